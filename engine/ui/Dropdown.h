#pragma once

#include "engine/core/Event.h"
#include "engine/platform/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/Selectable.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Image;
class Text;

struct DropdownOption {
    std::string text;
    std::optional<Sprite> image;
};

// A control that shows the chosen option and, when clicked, opens a list of every option over
// everything else; choosing one sets `value` and raises onValueChanged, and a press anywhere
// outside the list closes it. Long lists scroll.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    // How the opened list looks. An item template, when set, builds each row: its first Text
    // (anywhere below it) shows the option and its first Image (anywhere below it, not its
    // own) the option's picture.
    struct ListStyle {
        float itemHeight = 80;
        int maxVisibleItems = 6;
        Color background = Color::rgba8(30, 30, 36, 245);
        Color item = Color::rgba8(48, 48, 56);
        Color selectedItem = Color::rgba8(90, 70, 30);
        Color text = Color::white();
        int fontSize = 36;
        std::string family { "DejaVuSans" };
        Template itemTemplate;
    };

    Event<int> onValueChanged;
    ListStyle listStyle;

    const std::vector<DropdownOption>& options() const { return options_; }
    void setOptions(std::vector<DropdownOption> options);
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes (unless told not to).
    void setValue(int value, Notify notify = Notify::Yes);

    Text* captionText() const { return caption_.get(); }
    void setCaptionText(Text* text);
    Image* captionImage() const { return captionImage_.get(); }
    void setCaptionImage(Image* image);
    // Shows the chosen option in the caption.
    void refreshShownValue();

    void show();
    void hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The opened list's node, while open.
    Node* list() const { return list_.get(); }

    void onPointerClick(const PointerEvent& event) override;
    void onDisable() override;
    void onDestroy() override;

private:
    void choose(int index);
    Node& buildItem(Node& parent, int index);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    Ref<Node> list_;
    Ref<Node> blocker_;
};

} // namespace engine
