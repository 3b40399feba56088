#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <string>

namespace engine {
class Button;
class Image;
class Node;
}

namespace punto {

// The avatar picker: a grid of every avatar picture of the app (the empty seat's picture "0"
// is never offered) with the current one marked. A tile's press moves the mark; the confirm
// button reports the marked picture's name through SelectedImageEventer and closes the picker.
class AvatarDialog : public DialogBase {
public:
    // The name of the picture confirmed in the picker. Raised on the main thread.
    static inline engine::Event<const std::string&> SelectedImageEventer;

    // The picture never offered: the silhouette of a free seat.
    static constexpr std::string_view HiddenPicture = "0";

    // The parent of the tiles.
    engine::Ref<engine::Node> Content;
    // Makes one tile: an Image with a Button on its root, whose first child is the mark.
    engine::Template itemTemplate;
    // The button that confirms the choice.
    engine::Ref<engine::Button> confirmButton;

    // The tile image that shows the mark, or none.
    engine::Ref<engine::Image> lastSelectedImage;
    // The name of the marked picture (the current avatar until a tile is pressed).
    std::string selectedSpriteName;

    // Called by the opener right after opening: forgets the mark, takes the current avatar's
    // name and fills the grid (again from empty when it was filled before).
    void selectedImage(std::string imageName);
    // The press of a tile: the mark moves to it and its picture becomes the chosen one.
    void buttonClick(engine::Image& tile);
    // The confirm button: reports the chosen name (when anyone listens) and closes the picker.
    void updateImage();

    void onCreate() override;

private:
    static void showMark(engine::Image& tile, bool shown);
};

} // namespace punto
