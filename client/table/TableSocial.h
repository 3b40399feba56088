#pragma once

#include "client/foundation/NullableText.h"
#include "client/net/records/GameEventRecords.h"
#include "client/table/ChatView.h"
#include "client/table/LevelUpMessage.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace punto::layout {
struct TableSocialLayoutRefs;
}

namespace punto {

class EmojiView;
class PlayerView;
class ProfileTableDialog;
class TableRankingView;
class TableView;

// The table's social side: the chat panel, the emoji that pop over the seats, the profile
// popup of a pressed seat, the top-ranking card and the level-up message. Everything it shows
// of another player it takes from the seats, which know each player as the server seated him.
class TableSocial {
public:
    explicit TableSocial(TableView& table);
    ~TableSocial();

    // The scene's objects: the social layout's parts get their components here, with every
    // control bound. Called by the table's template, before the screen wakes up.
    void attach(const layout::TableSocialLayoutRefs& refs);
    // On the screen's creation: the seat panels' presses ask for profiles, and the dialog
    // layer gets the profile popup's template when it has none.
    void onCreate();

    engine::Ref<engine::Node> chatPanel;
    engine::Ref<engine::Node> emojiPanel;
    engine::Template emojiTemplate;
    // The profile popup once made; empty again once it is closed and gone.
    engine::Ref<ProfileTableDialog> profileTableDialog;
    engine::Ref<ChatView> chatView;
    engine::Ref<EmojiView> emojiView;
    engine::Ref<TableRankingView> rankingView;

    // Which panel shows a server position: the seats' lookup (SeatPanels::getPlayerView).
    std::function<PlayerView*(std::int32_t serverPos)> seatPanelOf;

    // ---- Chat and emoji ----
    void openChatPanel();
    void closeChatPanel();
    void openEmojiPanel();
    void closeEmojiPanel();
    void emojiAnim(std::int32_t serverPos, const NullableText& emojiName);
    // The author of a chat call: the user himself when the room stamped it with his own actor
    // number, else the seated player of that actor; none (logged) for an actor without a seat.
    std::optional<ChatSender> chatSenderOf(int actor, const ChatMessageModel& claimed) const;

    // ---- Profiles ----
    // The press of the seat panel that is selected now (the UI's last pressed control).
    void profileClick();
    void profileClick(const PlayerView* pressed);
    void playerProfile(const ProfileTablePlayer& profileTablePlayer);

    // ---- Ranking and level-up ----
    void getTopRanks();
    void TopRanking(const std::vector<RankingModel>& rankingModels);
    void PlayerLevelUp(const std::vector<LevelArrive>& levelArrive);
    void ColloctLevelResponse(const LevelArrive& levelArrive);

    // How long the chat panel takes to slide, and how an emoji pulses over a seat.
    static constexpr double ChatSlideSeconds = 0.5;
    static constexpr double EmojiPulseSeconds = 1.0;
    static constexpr float EmojiPulseScale = 1.5f;

private:
    void sendEmoji(const std::string& name);
    void moveChatPanel(float x);

    TableView& table_;
    LevelUpMessage levelUp_;
};

} // namespace punto
