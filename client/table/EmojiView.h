#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
}

namespace punto {

// The emoji picker: one button per emoji, whose picture carries the emoji's name. A press
// sends that emoji to the table; the picker stays open for the next one.
class EmojiView : public engine::Component {
public:
    // The name of the last emoji picked; emptied each time the picker is shown.
    engine::Ref<engine::Text> selectedSpriteName;

    // Sends the emoji picked (the table sets it).
    std::function<void(const std::string& emoji)> onPicked;

    // The press of the emoji button that is selected now (the UI's last pressed control).
    void buttonClick();
    // The press of the button showing this image.
    void buttonClick(const engine::Image& pressed);

    void onEnable() override;
};

} // namespace punto
