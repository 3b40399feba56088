#pragma once

#include "client/foundation/RecordJson.h"
#include "client/net/records/BetModel.h"
#include "client/net/records/PlayerCardListModel.h"
#include "realtime/server/Plugin.h"
#include "server/table/AccountLink.h"
#include "server/table/HandBets.h"
#include "server/table/Seats.h"
#include "server/table/TableBots.h"
#include "server/table/TableNotices.h"
#include "server/table/TableRequests.h"
#include "server/table/TableServices.h"
#include "server/table/cards/Hand.h"
#include "server/table/cards/Shoe.h"
#include "server/table/roads/RoadBook.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace punto::table {

// One baccarat table in one room of the realtime service: it seats the vouched users, runs
// the betting window and the deal on the room's timers, takes and refuses bets, settles
// through the account link and keeps the roads. Every state change is an event it sends.
// Like every plugin it runs on the room's thread, one call at a time; account answers come
// back through the room's poster.
class TablePlugin : public realtime::Plugin {
public:
    static constexpr const char* Name = "TablePlugin";

    TablePlugin(realtime::PluginHost& host, TableServices& services);
    ~TablePlugin() override;

    // Registers the factory under Name (or another name) with the realtime service.
    static void registerWith(TableServices& services, const std::string& name = Name);

    void onCreate(const realtime::RoomOptions& options) override;
    void onClose() override;
    void onJoin(const realtime::ActorInfo& actor, realtime::JoinKind kind) override;
    void onLeave(const realtime::ActorInfo& actor, realtime::LeaveKind kind) override;
    void onEvent(int sender, std::uint8_t code, const realtime::Json& content) override;

private:
    enum class Phase { WaitingForTable, Unavailable, Idle, Betting, Closed, Dealing, Results };
    enum class Refusal { Notice, NoticeAndUnlock };

    // Requests.
    void gameInit(int actor);
    void seatUser(int actor, const std::string& userId);
    void leave(int actor);
    void bet(int actor, const BetModel& request);
    void rebet(int actor, BetOn area);
    void clearBet(int actor);
    void emoji(int actor, const EmojiSendModel& request);
    void profile(int actor, const ProfileRequest& request);
    void ranking(int actor);
    void collectLevel(int actor, const LevelArrive& level);

    // Bets, from players and bots alike.
    std::optional<Notice> checkBet(const Seat& seat, BetOn area, std::int64_t amount, bool isRepeat) const;
    void placeBet(Seat& seat, BetOn area, std::int64_t amount, bool isRepeat);
    // A bet as everyone is told of it, with the totals so far.
    BetModel betResponseOf(const PlacedBet& bet) const;
    void announceBet(const PlacedBet& bet);
    void announcePass(const Seat& seat);
    void refuse(int actor, const Notice& notice, Refusal refusal);

    // The round.
    void startTable(TableRecord record);
    void nextRound();
    void openWindow();
    void closeBetting();
    void deal();
    void reveal(UserType side, std::size_t index);
    void sendCount(UserType side, bool twoCards);
    void results();
    void resetTable();
    void newShoe();
    void finishShoe();
    void settle(HandSettlement settlement, std::chrono::milliseconds retryAfter);
    void offerLevels(const std::string& userId);
    void after(std::chrono::milliseconds delay, std::function<void()> step);

    // Seats.
    // The lowest free position that holds no bets of the hand in play: the bets of a player
    // who left stay on his place until they are settled, so nobody else sits there meanwhile.
    std::optional<int> openPosition() const;
    void freeSeat(Seat& seat, bool tellLeaver);
    void sendPlayerData();
    void sendJoinerState(int actor);
    void reportSeat(const Seat& seat, bool taken);
    void tellKeeper();

    // Bots.
    void botsSit();
    void botsBet();
    void botsAfterRound();
    bool makeRoomForHuman();

    // Sending.
    template <typename Record>
    void send(GameEvent code, const Record& record, const realtime::EventTargets& targets);
    void sendEmpty(GameEvent code, const realtime::EventTargets& targets);
    void flash(int actor, const Notice& notice);
    // Runs `work` on the room's thread once the account side answers, if the plugin still lives.
    template <typename T>
    Completion<T> onRoomThread(std::function<void(LinkResult<T>)> work);

    std::string newBetId();
    PlayerCardListModel revealedCards() const;
    std::optional<std::string> vouchedUser(int actor) const;

    realtime::PluginHost& host_;
    TableServices& services_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void(std::function<void()>)> poster_;

    Phase phase_ = Phase::WaitingForTable;
    std::optional<TableRecord> record_;
    std::string tableId_;
    std::unique_ptr<RandomSource> shuffleRandom_;
    std::optional<Shoe> shoe_;
    std::string shoeId_;
    int handNumber_ = 0;
    std::optional<Hand> hand_;
    std::size_t revealedCount_ = 0; // cards of hand_'s dealing order shown so far
    HandBets bets_;
    Seats seats_;
    RoadBook roads_;
    TableBots bots_;
    realtime::TimerId stepTimer_ = 0;
    std::uint64_t nextBet_ = 1;
    std::vector<std::string> waitingToSit_; // users whose profile is being read
    std::vector<int> initBeforeTable_;      // actors who sent GAME_INIT before the table was read
    std::set<std::string> levelsOffered_;
};

} // namespace punto::table
