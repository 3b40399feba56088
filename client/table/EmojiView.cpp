/*
 * Turns a press on an emoji button into its picture's sprite name: one buttonClick finds the
 * pressed image through the event system, the other writes its name to the label and hands it to
 * onPicked.
 */
#include "client/table/EmojiView.h"

#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

void EmojiView::onEnable()
{
    if (selectedSpriteName)
        selectedSpriteName->setText("");
}

void EmojiView::buttonClick()
{
    auto* events = engine::EventSystem::current();
    engine::Node* pressed = events ? events->currentSelected() : nullptr;
    const engine::Image* image = pressed ? pressed->getComponent<engine::Image>() : nullptr;
    if (!image) {
        spdlog::warn("EmojiView: an emoji press without a pressed emoji button");
        return;
    }
    buttonClick(*image);
}

void EmojiView::buttonClick(const engine::Image& pressed)
{
    const std::string& name = pressed.spriteName();
    // The name is the emoji's only identity here, so an image without one picks nothing and leaves
    // the label as it was.
    if (name.empty()) {
        spdlog::warn("EmojiView: the pressed button shows no emoji");
        return;
    }
    if (selectedSpriteName)
        selectedSpriteName->setText(name);
    spdlog::info("Selected={}", name);
    if (onPicked)
        onPicked(name);
}

} // namespace punto
