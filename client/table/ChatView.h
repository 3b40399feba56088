#pragma once

#include "client/net/records/ChatMessageModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "realtime/client/RealtimeClient.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class InputField;
class Node;
class ScrollList;
}

namespace punto {

class RealtimeManager;

enum class ChatAuthor { Me, Other };

// Who really sent a chat message, as the table knows him from the room's stamp on the call:
// never what the message itself claims.
struct ChatSender {
    ChatAuthor author = ChatAuthor::Other;
    std::string name;
    std::int32_t seat = -1; // server position; -1 for the user himself
};

// The chat panel: the typed message goes to every client of the room (the sender too) as the
// remote call "ChatReceive" of this networked view, and every client shows what comes back as
// a speech bubble. Messages are plain text: tags typed into them show as typed.
class ChatView : public engine::Component {
public:
    // The view id the table's chat panel has on every client.
    static constexpr int TableChatViewId = 1;
    static constexpr std::string_view ReceiveMethod = "ChatReceive";
    // Longer messages are cut to this many characters, when sent and when shown.
    static constexpr std::size_t MaxMessageLength = 200;
    // Player names are cut to this many characters in a bubble.
    static constexpr std::size_t MaxNameLength = 24;
    // A call's text longer than this many bytes is not read at all.
    static constexpr std::size_t MaxCallText = 8 * 1024;
    // The oldest bubbles go once there are this many.
    static constexpr std::size_t MaxBubbles = 100;

    // Set by the scene.
    engine::Ref<engine::InputField> message;
    engine::Ref<engine::Node> container;
    engine::Template itemTemplate; // not used
    engine::Template itemTemplateReceiver;
    engine::Template itemTemplateSender;
    engine::Ref<engine::ScrollList> scroll;
    int viewId = TableChatViewId;

    // Who sent a call: the table answers from its seats; none drops the message.
    std::function<std::optional<ChatSender>(int actor, const ChatMessageModel& claimed)> senderOf;
    // Raised with the call's text just before it is sent.
    engine::Event<const std::string&> messageSent;
    // Raised after a bubble was added (the table opens the panel then).
    engine::Event<> messageShown;

    // Sends the typed message, trimmed; spaces alone send nothing and keep the input.
    void send();
    // Shows one message of the given sender from the call's JSON text.
    void ChatReceive(const std::string& text, const ChatSender& sender);
    // One remote call addressed to this view.
    void onRemoteCall(const realtime::RemoteCallData& call);

    // Bubble sizes for a shown text of `length` characters.
    static int bubbleHeight(std::size_t length);
    static int ownBubbleWidth(std::size_t length);
    static int otherBubbleWidth(std::size_t length);
    // The text with every '<' followed by an invisible word joiner, so that no rich-text tag
    // can start in it while it reads the same.
    static std::string literalText(std::string_view text);
    // Spaces, tabs and line breaks removed from both ends.
    static std::string trimmed(std::string_view text);
    // The first `limit` characters of a UTF-8 text.
    static std::string cut(std::string_view text, std::size_t limit);

    void onStart() override;
    void onDestroy() override;

private:
    void showOwn(const std::string& shown);
    void showOther(const std::string& name, std::int32_t seat, const std::string& shown);
    void dropOldest();
    void scrollToEnd();

    engine::Ref<RealtimeManager> attachedTo_;
};

} // namespace punto
