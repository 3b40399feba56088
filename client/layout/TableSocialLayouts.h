#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class InputField;
class Resources;
class ScrollList;
class Text;
}

namespace punto::layout {

// The social corner of the live table: the chat panel that slides in from the right, the
// emoji picker, the emoji that pops over a seat, the top-ranking card with its open button,
// and the player profile popup. Like the table's own layout it carries no behaviour: the
// builders hand back references, and the table attaches its components to them.

// Where the chat panel stands (local x): shown, and pushed out past the canvas's right edge.
inline constexpr float ChatPanelIn = 0;
inline constexpr float ChatPanelOut = 2340;

struct ChatPanelRefs {
    // Canvas-sized, so that moving it by the canvas width hides it whole.
    engine::Ref<engine::Node> chatPanel;
    engine::Ref<engine::InputField> message;
    // The list the bubbles go in (a vertical layout inside a scroll list).
    engine::Ref<engine::Node> container;
    engine::Ref<engine::ScrollList> scroll;
    engine::Template itemTemplate;
    // A bubble node carrying its background and its text (tags read), a seat badge in child 0.
    engine::Template itemTemplateReceiver;
    // A row as wide as the list; child 0 the bubble, right-aligned and as tall as the row,
    // with its text inside it.
    engine::Template itemTemplateSender;
    engine::Ref<engine::Button> sendButton;
    engine::Ref<engine::Button> closeButton;
};

struct EmojiPanelRefs {
    engine::Ref<engine::Node> emojiPanel;
    engine::Ref<engine::Text> selectedSpriteName;
    // One button per emoji of the list; the button's image shows the emoji and carries its
    // name as the sprite name.
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Button> closeButton;
};

struct RankingCardRefs {
    engine::Ref<engine::Node> card;
    engine::Ref<engine::Text> nickNameText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> listSize;
    engine::Ref<engine::Text> currentCount;
    engine::Ref<engine::Image> picImage;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> preButton;
    // Its node is the card's mirror: shown while the card is hidden.
    engine::Ref<engine::Button> openButton;
};

struct TableSocialLayoutRefs {
    engine::Ref<engine::Button> chatButton;
    engine::Ref<engine::Button> emojiButton;
    ChatPanelRefs chat;
    EmojiPanelRefs emoji;
    // A popping emoji: an image whose sprite the table sets.
    engine::Template emojiTemplate;
    RankingCardRefs ranking;
};

// Adds the social parts to the table (sized to the canvas), above everything built before.
TableSocialLayoutRefs buildTableSocial(engine::Node& table);

// The two chat bubble templates and a popping emoji, on their own.
std::unique_ptr<engine::Node> chatSenderItem();
std::unique_ptr<engine::Node> chatReceiverItem();
std::unique_ptr<engine::Node> poppingEmoji();

// The bubble picture of that look and size (registered on first use, one per size).
enum class BubbleLook { Own, Other };
std::string bubblePath(engine::Resources& resources, BubbleLook look, int width, int height);

struct ProfilePopupRefs {
    engine::Ref<engine::Image> picImage;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> currentRankText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> accumulatedText;
    engine::Ref<engine::Text> winRateText;
    engine::Ref<engine::Text> totalWinsText;
    engine::Ref<engine::Text> totalLossText;
    engine::Ref<engine::Button> closeButton;
};

// The profile popup's panel, without its dialog component (the table attaches it).
std::unique_ptr<engine::Node> profileTablePopup(ProfilePopupRefs& refs);

} // namespace punto::layout
