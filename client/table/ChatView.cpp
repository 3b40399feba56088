/*
 * Sends the typed chat line to everyone in the room and turns the chat calls that come back into
 * speech bubbles in a scrolling list. send() adds no bubble itself: the sender's own line also
 * arrives through onRemoteCall, which checks the call and asks senderOf who sent it before
 * ChatReceive picks the kind of bubble. onStart registers the callback under viewId and onDestroy
 * removes it, so viewId must stay the same in between. Bubble sizes come from character counts,
 * not from measured text.
 */
#include "client/table/ChatView.h"

#include "client/foundation/App.h"
#include "client/foundation/RecordJson.h"
#include "client/layout/TableSocialLayouts.h"
#include "client/net/RealtimeManager.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

constexpr int LineHeight = 69;
constexpr int CharacterWidth = 23;
constexpr std::string_view NameOpen = "<color=green>";
constexpr std::string_view NameClose = ": </color>";
constexpr char32_t WordJoiner = U'\u2060';

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u00A0' || c == U'\u3000'; }

} // namespace

// Integer division adds a line for each full 60 characters: 59 gives 69, 60 gives 138, and a full
// message of 200 gives 3 * 69 + 69 = 276.
int ChatView::bubbleHeight(std::size_t length)
{
    if (length <= 40)
        return LineHeight;
    return static_cast<int>(length / 60) * LineHeight + LineHeight;
}

int ChatView::ownBubbleWidth(std::size_t length)
{
    return length <= 60 ? static_cast<int>(length) * CharacterWidth + 66 : 1200;
}

// The length passed in includes the 21 characters of the two colour tags, which take no room on
// screen. The 417 is their 21 * 23 = 483 less the 66 that ownBubbleWidth adds, so 19 visible
// characters arrive as 40 and give 920 - 417 = 503, just as 19 * 23 + 66 does. A change to the
// tags or to CharacterWidth has to change it too.
int ChatView::otherBubbleWidth(std::size_t length)
{
    return length <= 60 ? static_cast<int>(length) * CharacterWidth - 417 : 1200;
}

std::string ChatView::literalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // '<' is one byte in UTF-8 and never occurs inside a longer character, so going byte by byte
    // splits nothing. Each joiner adds three bytes beyond what was reserved.
    for (char c : text) {
        out += c;
        if (c == '<')
            engine::Utf8::append(out, WordJoiner);
    }
    return out;
}

std::string ChatView::trimmed(std::string_view text)
{
    // Decoded first because two of the blanks, U+00A0 and U+3000, take several bytes. For a text
    // of blanks only, first reaches last and the result is empty, which send() relies on.
    std::u32string chars = engine::Utf8::decode(text);
    std::size_t first = 0, last = chars.size();
    while (first < last && isBlank(chars[first]))
        ++first;
    while (last > first && isBlank(chars[last - 1]))
        --last;
    return engine::Utf8::encode(std::u32string_view(chars).substr(first, last - first));
}

std::string ChatView::cut(std::string_view text, std::size_t limit)
{
    // Counts code points rather than bytes, so the cut never falls inside a UTF-8 character.
    std::u32string chars = engine::Utf8::decode(text);
    if (chars.size() <= limit)
        return engine::Utf8::encode(chars);
    return engine::Utf8::encode(std::u32string_view(chars).substr(0, limit));
}

// ---- Life cycle ------------------------------------------------------------------------------

void ChatView::onStart()
{
    if (!RealtimeManager::Instance) {
        spdlog::warn("ChatView: no realtime connection manager; the table chat neither sends nor receives");
        return;
    }
    attachedTo_ = RealtimeManager::Instance;
    // The callback holds a raw pointer to this view, so onDestroy has to detach it before the view
    // goes away.
    attachedTo_->AttachView(viewId, [this](const realtime::RemoteCallData& call) { onRemoteCall(call); });
}

void ChatView::onDestroy()
{
    if (attachedTo_)
        attachedTo_->DetachView(viewId);
    attachedTo_.reset();
}

// ---- Sending ---------------------------------------------------------------------------------

void ChatView::send()
{
    if (!message) {
        spdlog::warn("ChatView: the chat panel has no input field");
        return;
    }
    std::string text = trimmed(message->text());
    if (text.empty())
        return;
    ChatMessageModel model;
    model.FromUserId = App::profile.UserId;
    model.FromName = App::profile.NickName;
    // Cut after trimming, so that leading blanks do not use up the limit.
    model.Message = cut(text, MaxMessageLength);
    std::string call = toEngineJsonText(model);
    // Raised, and the input cleared, before the connection is checked, so listeners get the text
    // even when it cannot be sent.
    messageSent(call);
    message->setText("");
    if (!attachedTo_) {
        spdlog::warn("ChatView: not connected to the room; the message is not sent");
        return;
    }
    if (!attachedTo_->service().remoteCall(viewId, std::string(ReceiveMethod), realtime::Json::array({ call }), realtime::RemoteCallTarget::All))
        spdlog::warn("ChatView: not in a room; the message is not sent");
}

// ---- Receiving -------------------------------------------------------------------------------

void ChatView::onRemoteCall(const realtime::RemoteCallData& call)
{
    if (call.method != ReceiveMethod) {
        spdlog::warn("ChatView: actor {} called {}, which the chat panel does not have", call.sender, call.method);
        return;
    }
    // The shape is checked first because get_ref below needs a string; send() packs its JSON text
    // as exactly this one argument.
    if (!call.args.is_array() || call.args.size() != 1 || !call.args[0].is_string()) {
        spdlog::warn("ChatView: a chat call of actor {} without its one text; nothing is shown", call.sender);
        return;
    }
    const std::string& text = call.args[0].get_ref<const std::string&>();
    // Checked before parsing, so an oversized text never reaches the JSON reader; exactly 8192
    // bytes still pass.
    if (text.size() > MaxCallText) {
        spdlog::warn("ChatView: a chat call of actor {} of {} bytes; nothing is shown", call.sender, text.size());
        return;
    }
    auto claimed = fromJsonText<ChatMessageModel>(text);
    if (!claimed) {
        spdlog::warn("ChatView: a chat call of actor {} that does not read: {}", call.sender, claimed.error());
        return;
    }
    // Without a senderOf callback, or when it names no sender, the message is dropped without a
    // log line.
    std::optional<ChatSender> sender = senderOf ? senderOf(call.sender, claimed.value()) : std::nullopt;
    if (!sender)
        return;
    ChatReceive(text, *sender);
}

void ChatView::ChatReceive(const std::string& text, const ChatSender& sender)
{
    auto model = fromJsonText<ChatMessageModel>(text);
    if (!model) {
        spdlog::warn("ChatView: a chat message that does not read: {}", model.error());
        return;
    }
    // Only the message is taken from the text; the name comes from the sender argument. It is cut
    // again because another client may have sent more, and a missing message is shown as an empty
    // one.
    std::string shown = cut(model.value().Message.value_or(""), MaxMessageLength);
    if (sender.author == ChatAuthor::Me)
        showOwn(shown);
    else
        showOther(cut(sender.name, MaxNameLength), sender.seat, shown);
    messageShown();
}

void ChatView::showOwn(const std::string& shown)
{
    if (!container || !itemTemplateSender) {
        spdlog::warn("ChatView: no list or bubble template for own messages");
        return;
    }
    const std::size_t length = engine::Utf8::length(shown);
    engine::Node* row = engine::instantiate(itemTemplateSender, *container);
    if (!row)
        return;
    row->setActive(true);
    row->setLocalScale(engine::Vec3::one());
    // The row takes the height, while its first child is the visible bubble and has only its width
    // changed.
    row->setSize({ row->size().x, static_cast<float>(bubbleHeight(length)) });
    engine::Node* bubble = row->child(0);
    if (bubble) {
        const int width = ownBubbleWidth(length);
        bubble->setSize({ static_cast<float>(width), bubble->size().y });
        if (auto* back = bubble->getComponent<engine::Image>()) {
            auto& resources = engine::Resources::instance();
            back->setSprite(resources.sprite(layout::bubblePath(resources, layout::BubbleLook::Own, width, bubbleHeight(length))));
        }
        if (auto* text = bubble->getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes)) {
            // Shown as typed: the text's tags are off, so nothing in it is read as a tag.
            text->setRichText(engine::RichTextTags::Ignore);
            text->setText(shown);
        }
    }
    dropOldest();
    scrollToEnd();
}

void ChatView::showOther(const std::string& name, std::int32_t seat, const std::string& shown)
{
    if (!container || !itemTemplateReceiver) {
        spdlog::warn("ChatView: no list or bubble template for other players' messages");
        return;
    }
    // The sizes count the name's colour tags too, as the bubbles were measured for them.
    const std::size_t length = NameOpen.size() + engine::Utf8::length(name) + NameClose.size() + engine::Utf8::length(shown);
    engine::Node* bubble = engine::instantiate(itemTemplateReceiver, *container);
    if (!bubble)
        return;
    bubble->setActive(true);
    bubble->setLocalScale(engine::Vec3::one());
    const int width = otherBubbleWidth(length);
    const int height = bubbleHeight(length);
    bubble->setSize({ static_cast<float>(width), static_cast<float>(height) });
    if (auto* back = bubble->getComponent<engine::Image>()) {
        auto& resources = engine::Resources::instance();
        back->setSprite(resources.sprite(layout::bubblePath(resources, layout::BubbleLook::Other, width, height)));
    }
    if (auto* text = bubble->getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes)) {
        // Only the name's colour is a tag: the name and the message are made literal.
        text->setRichText(engine::RichTextTags::Parse);
        text->setText(std::string(NameOpen) + literalText(name) + std::string(NameClose) + literalText(shown));
    }
    // Seats count from 0 here and from 1 on screen, so 0 shows "Seat 1"; a negative seat leaves
    // the badge blank.
    if (engine::Node* badge = bubble->findChild("Seat"))
        if (auto* seatText = badge->getComponent<engine::Text>())
            seatText->setText(seat >= 0 ? "Seat " + std::to_string(seat + 1) : " ");
    dropOldest();
    scrollToEnd();
}

// Runs after the new bubble is in the list, so 101 children shrink to 100. The loop ends only
// because destroyNow lowers the count; a deferred destroy would keep it spinning.
void ChatView::dropOldest()
{
    // Destroyed now rather than at the end of the frame, so the count is right at once.
    while (container && container->childCount() > MaxBubbles)
        container->child(0)->destroyNow();
}

void ChatView::scrollToEnd()
{
    if (!scroll)
        return;
    // The new bubble may not be laid out yet; without the rebuild the end could be worked out from
    // the old content height.
    if (engine::Node* viewport = scroll->viewport())
        engine::Layout::rebuild(*viewport);
    scroll->setVerticalNormalizedPosition(0);
}

} // namespace punto
