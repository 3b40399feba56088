/*
 * Runs one Player and Banker card table inside a realtime room, from the first read of the table's
 * record to the settlement of each hand. The round is a chain of timed steps: nextRound,
 * openWindow, closeBetting, deal, results, resetTable and back to nextRound. Requests enter
 * through onEvent and are judged against the shared phase_, seats_ and bets_. Chips of human
 * players are held on the account side, whose answers come back later through onRoomThread, so
 * callbacks look up seats and bets anew instead of keeping pointers to them.
 */
#include "server/table/TablePlugin.h"

#include "client/net/records/BetCoinList.h"
#include "client/net/records/BlankCardModel.h"
#include "client/net/records/CardCountModel.h"
#include "client/net/records/ClearBetResModel.h"
#include "client/net/records/EmojiSendModel.h"
#include "client/net/records/HandIdModel.h"
#include "client/net/records/MsgModel.h"
#include "client/net/records/NewUserGameData.h"
#include "client/net/records/PairWins.h"
#include "client/net/records/PlayerData.h"
#include "client/net/records/WinnerHighLight.h"
#include "client/net/records/WiningList.h"
#include "realtime/server/PluginRegistry.h"
#include "server/table/TableRoomKeeper.h"
#include "server/table/RoundTimeline.h"
#include "server/table/cards/Payout.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

namespace punto::table {

namespace {

using realtime::EventTargets;
using namespace std::chrono_literals;

EventTargets only(int actor) { return EventTargets::actors({actor}); }

std::string newShoeId(RandomSource& random)
{
    // Time first, so that ids sort by age; random bits make them unique across rooms and
    // restarts on one clock.
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // Six bytes become twelve hex digits, high half first: 0x3f gives '3' (0x3f >> 4 is 3) and
    // then 'f' (0x3f & 15 is 15).
    std::array<std::uint8_t, 6> bytes{};
    random.fill(bytes);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id = "S" + std::to_string(now) + "-";
    for (std::uint8_t byte : bytes) {
        id += Hex[byte >> 4];
        id += Hex[byte & 15];
    }
    return id;
}

// How a hand ended, for the players' history: "Banker 7 - Player 5 Player Pair".
std::string handResultText(const Hand& hand)
{
    // The winner's total stands first, so a Player win of 8 to 3 reads "Player 8 - Banker 3". The
    // pair suffixes do not depend on the winner, and both can follow a single result.
    std::string text = hand.outcome == UserType::BANKER ? fmt::format("Banker {} - Player {}", hand.banker.total, hand.player.total)
        : hand.outcome == UserType::PLAYER            ? fmt::format("Player {} - Banker {}", hand.player.total, hand.banker.total)
                                                      : fmt::format("Tie {} - {}", hand.player.total, hand.banker.total);
    if (hand.playerPair)
        text += " Player Pair";
    if (hand.bankerPair)
        text += " Banker Pair";
    return text;
}

// Bots start with a hundred maximum bets and are topped up when they run low.
std::int64_t botPurse(const TableRecord& record) { return std::max<std::int64_t>(record.info.MaxBlind, 1000) * 100; }

} // namespace

// The poster is fetched once here because onRoomThread copies it into its callbacks, which may be
// called after the plugin is gone. Without a botSeed service the bots get the fixed seed 1.
TablePlugin::TablePlugin(realtime::PluginHost& host, TableServices& services)
    : host_(host), services_(services), poster_(host.poster()),
      bots_(services.botSeed ? services.botSeed() : 1)
{
}

// Turns away answers still under way: closures made by onRoomThread test this flag before they
// touch the plugin.
TablePlugin::~TablePlugin()
{
    *alive_ = false;
}

void TablePlugin::registerWith(TableServices& services, const std::string& name)
{
    // The factory keeps a reference to services, so that object must outlive the registration and
    // the rooms made from it. Each call of the factory builds a plugin of its own.
    realtime::PluginRegistry::add(name, [&services](realtime::PluginHost& host) {
        return std::make_unique<TablePlugin>(host, services);
    });
}

// Wraps work so that it runs on the room's thread, wherever the account side answers. The outer
// closure only posts; the alive_ test sits in the posted closure, right before work runs, so an
// answer that comes after the destructor is dropped without using `this`. Both closures move their
// contents out, so a completion is good for one call.
template <typename T>
Completion<T> TablePlugin::onRoomThread(std::function<void(LinkResult<T>)> work)
{
    return [poster = poster_, alive = std::weak_ptr<bool>(alive_), work = std::move(work)](LinkResult<T> result) mutable {
        poster([alive, work = std::move(work), result = std::move(result)]() mutable {
            auto living = alive.lock();
            if (living && *living)
                work(std::move(result));
        });
    };
}

template <typename Record>
void TablePlugin::send(GameEvent code, const Record& record, const EventTargets& targets)
{
    host_.sendEvent(static_cast<std::uint8_t>(code), realtime::Json(toJsonText(record)), targets);
}

void TablePlugin::sendEmpty(GameEvent code, const EventTargets& targets)
{
    // The body is a JSON string that holds the text of an empty object, not an object itself,
    // which is the form send uses for its records.
    host_.sendEvent(static_cast<std::uint8_t>(code), realtime::Json(std::string("{}")), targets);
}

void TablePlugin::flash(int actor, const Notice& notice)
{
    MsgModel message;
    message.Msg = std::string(notice.english);
    message.KoreMsg = std::string(notice.korean);
    message.MsgType = "Info";
    send(GameEvent::FLASH_MESSAGE, message, only(actor));
}

// For the steps of the round, of which one is pending at a time. Bot bets and settlement retries
// call host_.startTimer directly, so that they do not take the place of the round's next step in
// stepTimer_.
void TablePlugin::after(std::chrono::milliseconds delay, std::function<void()> step)
{
    stepTimer_ = host_.startTimer(delay, std::move(step));
}

// Takes the user id from the host's own actor list, never from a request body. An actor who has
// left the list, or who has an empty id, gives nullopt, so callers can use this both as a sign-in
// test and as a test of presence.
std::optional<std::string> TablePlugin::vouchedUser(int actor) const
{
    for (const auto& info : host_.actors())
        if (info.actor == actor && !info.userId.empty())
            return info.userId;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Life of the room

void TablePlugin::onCreate(const realtime::RoomOptions&)
{
    // newShoe dereferences this source, so it has to be set before the table's answer can reach
    // startTable.
    shuffleRandom_ = services_.shuffleRandom();
    // The table's id is the only thing taken from the room's TableInfo: the client that
    // created the room wrote it, so limits and chips come from the account side instead.
    const auto& properties = host_.roomProperties();
    auto info = properties.find("TableInfo");
    // A missing property, one that is not a string and one that does not decode all leave tableId_
    // as it was, and the test for an empty id below catches them together.
    if (info != properties.end() && info->is_string()) {
        auto decoded = fromJsonText<TableInfo>(info->get<std::string>());
        if (decoded)
            tableId_ = decoded.value().TableId.text();
    }
    if (tableId_.empty()) {
        spdlog::warn("table room \"{}\": no table id in its TableInfo; the room deals nothing", host_.roomName());
        phase_ = Phase::Unavailable;
        return;
    }
    // Until this answers, record_ stays empty: gameInit puts its callers on a list and nextRound
    // returns at once. A failed read is final for the room, because phase_ becomes Unavailable and
    // no retry is started.
    services_.accounts.readTable(tableId_, onRoomThread<TableRecord>([this](LinkResult<TableRecord> result) {
        if (!result.ok()) {
            spdlog::warn("table room \"{}\": table \"{}\" could not be read: {}", host_.roomName(), tableId_,
                         result.error);
            phase_ = Phase::Unavailable;
            return;
        }
        startTable(std::move(*result.value));
    }));
}

void TablePlugin::onClose()
{
    // Bots are skipped because their seats are not reported when taken either; seatUser reports
    // human players only.
    for (Seat* seat : seats_.all())
        if (!seat->isBot)
            reportSeat(*seat, false);
    if (services_.keeper && host_.isHeldByServer())
        services_.keeper->roomClosed(tableId_, host_.roomName());
}

void TablePlugin::startTable(TableRecord record)
{
    // The rest of the class relies on these rules without testing them again: checkBet compares
    // against both limits, and openWindow offers the chip list as it is. A table with limits 100
    // to 50 stops here, since no stake could meet both.
    if (record.chips.empty() || record.info.MinBlind <= 0 || record.info.MaxBlind < record.info.MinBlind) {
        spdlog::warn("table \"{}\" has no chips or no sound limits; room \"{}\" deals nothing", tableId_,
                     host_.roomName());
        phase_ = Phase::Unavailable;
        return;
    }
    record.info.RoomName = host_.roomName();
    record_ = std::move(record);
    // Replaces the TableInfo that the room's creator wrote with the account side's record, so the
    // room property shows the same limits that checkBet applies.
    host_.setRoomProperties({{"TableInfo", toEngineJsonText(record_->info)}});
    newShoe();
    phase_ = Phase::Idle;
    spdlog::info("table \"{}\" runs in room \"{}\": bets {}-{}, window {} s, {} bots", tableId_, host_.roomName(),
                 record_->info.MinBlind, record_->info.MaxBlind, record_->bettingSeconds, record_->bots);
    // The bots sit before nextRound is called because nextRound goes idle when no seat is taken. A
    // table with bots therefore starts its rounds without waiting for a human player.
    botsSit();
    // Players who asked to start before the table was read.
    std::vector<int> waiting;
    // The swap empties the member before gameInit runs, so the list being walked cannot change
    // underneath the loop. Actors who have left or gone inactive since they asked are passed over.
    waiting.swap(initBeforeTable_);
    for (int actor : waiting)
        for (const auto& info : host_.actors())
            if (info.actor == actor && !info.inactive)
                gameInit(actor);
    nextRound();
}

void TablePlugin::onJoin(const realtime::ActorInfo& actor, realtime::JoinKind)
{
    // Joining changes only the head count. A seat is given later, when the client sends its game
    // init request.
    tellKeeper();
    (void)actor;
}

// An actor who becomes inactive keeps his seat, and seatUser hands it back by user id when he
// returns. Other kinds of leaving free the seat. The keeper is told in both cases, even for an
// actor who only watched, because the counts have changed.
void TablePlugin::onLeave(const realtime::ActorInfo& actor, realtime::LeaveKind kind)
{
    Seat* seat = seats_.ofActor(actor.actor);
    if (seat) {
        if (kind == realtime::LeaveKind::BecameInactive) {
            // The seat waits for him, and his confirmed bets stand.
            seat->away = true;
            sendPlayerData();
        } else {
            freeSeat(*seat, false);
        }
    }
    tellKeeper();
}

void TablePlugin::tellKeeper()
{
    if (!services_.keeper || !host_.isHeldByServer() || tableId_.empty())
        return;
    // Inactive actors fill the room but do not keep it active. With a limit of 8 and 8 actors, all
    // inactive, the state is {true, true}: full, and without an active actor. A limit of 0 means
    // no limit, so such a room is never reported as full.
    int inRoom = static_cast<int>(host_.actors().size());
    int limit = host_.options().maxPlayers;
    int active = 0;
    for (const auto& info : host_.actors())
        active += !info.inactive;
    RoomState state{limit != 0 && inRoom >= limit, active == 0};
    if (services_.keeper->roomChanged(tableId_, host_.roomName(), state) == KeeperAdvice::Release)
        host_.releaseHold();
}

// ---------------------------------------------------------------------------------------
// Requests

void TablePlugin::onEvent(int sender, std::uint8_t code, const realtime::Json& content)
{
    auto decoded = decodeTableRequest(code, content);
    if (!decoded) {
        spdlog::warn("table room \"{}\": actor {}: {}", host_.roomName(), sender, decoded.error());
        // A bet that cannot be decoded still needs the answer that unlocks the client's chips. For
        // other codes the log line is the only effect.
        if (code == static_cast<std::uint8_t>(GameEvent::PLAYER_BET))
            refuse(sender, notices::BetFailed, Refusal::NoticeAndUnlock);
        return;
    }
    const TableRequest& request = decoded.value();
    // A body that names a user names the sender himself, or it is refused.
    auto claimed = [&]() -> std::optional<std::string> {
        if (const auto* user = std::get_if<UserRequest>(&request))
            return user->userId;
        if (const auto* bet = std::get_if<BetRequest>(&request))
            return bet->bet.UserId.text();
        // myId is the asker and is compared with the sender. playerId, the user whose profile is
        // wanted, may be somebody else and is left out of the comparison.
        if (const auto* profileRequest = std::get_if<ProfileRequest>(&request))
            return profileRequest->myId;
        return std::nullopt;
    }();
    auto vouched = vouchedUser(sender);
    // The comparison needs both ids. A request that names no user, such as a ranking request, goes
    // straight on, and an actor without a vouched id is told to sign in when he asks for a seat
    // through gameInit.
    if (claimed && vouched && *claimed != *vouched) {
        spdlog::warn("table room \"{}\": actor {} (user {}) sent a request for user \"{}\"", host_.roomName(), sender,
                     *vouched, *claimed);
        refuse(sender, notices::NotYourSeat,
               kindOf(request) == RequestKind::Bet ? Refusal::NoticeAndUnlock : Refusal::Notice);
        return;
    }

    // From here on the sender's actor number decides who acts. The handlers that need a seat look
    // it up by that number and not by a user id from the body.
    switch (kindOf(request)) {
    case RequestKind::GameInit: return gameInit(sender);
    case RequestKind::Leave: return leave(sender);
    case RequestKind::Bet: return bet(sender, std::get<BetRequest>(request).bet);
    case RequestKind::RebetPlayer: return rebet(sender, BetOn::PLAYER);
    case RequestKind::RebetBanker: return rebet(sender, BetOn::BANKER);
    case RequestKind::ClearBet: return clearBet(sender);
    case RequestKind::Ranking: return ranking(sender);
    case RequestKind::Emoji: return emoji(sender, std::get<EmojiRequest>(request).emoji);
    case RequestKind::Profile: return profile(sender, std::get<ProfileRequest>(request));
    case RequestKind::CollectLevel: return collectLevel(sender, std::get<CollectRequest>(request).level);
    case RequestKind::Chat:
        spdlog::debug("table room \"{}\": a chat request from actor {} is dropped (chat is a remote call)",
                      host_.roomName(), sender);
        return;
    }
}

void TablePlugin::gameInit(int actor)
{
    if (phase_ == Phase::Unavailable)
        return flash(actor, notices::TableUnavailable);
    // The search keeps an actor who asks several times from being answered several times once
    // startTable works through the list.
    if (!record_) {
        // Answered once the table is read (startTable).
        if (std::find(initBeforeTable_.begin(), initBeforeTable_.end(), actor) == initBeforeTable_.end())
            initBeforeTable_.push_back(actor);
        return;
    }
    // Sent before the sign-in test, so an actor without a user id still gets the table to watch
    // and then the notice.
    sendJoinerState(actor);
    auto user = vouchedUser(actor);
    if (!user)
        return flash(actor, notices::SignInFirst);
    seatUser(actor, *user);
}

void TablePlugin::seatUser(int actor, const std::string& userId)
{
    if (Seat* seat = seats_.ofUser(userId)) {
        // His seat waited for him: same position, same chips, bets of this hand standing.
        seat->actor = actor;
        seat->away = false;
        sendPlayerData();
        return;
    }
    // Covers the time between the profile request and its answer, when the user has no seat yet.
    // Without it a second request would start a second read. The callback removes the entry first,
    // on success and on failure, so that the user can try again.
    if (std::find(waitingToSit_.begin(), waitingToSit_.end(), userId) != waitingToSit_.end())
        return;
    // Checked before the profile is read, so a full table answers at once. A bot may already give
    // up its seat here, but the position is not held for the user and is looked for again below.
    if (!openPosition() && !makeRoomForHuman())
        return flash(actor, notices::TableFull);
    waitingToSit_.push_back(userId);
    services_.accounts.readProfile(userId, onRoomThread<SeatProfile>([this, actor, userId](LinkResult<SeatProfile> result) {
        std::erase(waitingToSit_, userId);
        if (!result.ok()) {
            spdlog::warn("table room \"{}\": the profile of {} could not be read: {}", host_.roomName(), userId,
                         result.error);
            return flash(actor, notices::RequestFailed);
        }
        // The room has moved on during the read. The actor may have left, the number may belong to
        // another user, or this user may have been seated through another connection; in those
        // cases the profile is dropped without a notice.
        auto stillHere = vouchedUser(actor);
        if (!stillHere || *stillHere != userId || seats_.ofUser(userId))
            return;
        // Another player may have taken the position that was open when the read began, so a
        // second bot may have to make room now.
        auto position = openPosition();
        if (!position && makeRoomForHuman())
            position = openPosition();
        if (!position)
            return flash(actor, notices::TableFull);
        Seat seat;
        seat.position = *position;
        seat.actor = actor;
        seat.userId = userId;
        seat.name = result.value->name;
        seat.picture = result.value->picture;
        seat.chips = result.value->chips;
        const Seat& taken = seats_.take(std::move(seat));
        reportSeat(taken, true);
        sendPlayerData();
        // Idle means that nextRound found no taken seat and set no timer, so the new player has to
        // start the chain again. In other phases a step is already pending, and a second call
        // would run two rounds side by side.
        if (phase_ == Phase::Idle)
            nextRound();
    }));
}

// Bets are booked by position. A seat whose player left in the middle of a hand stays closed while
// the book still holds bets on it; otherwise a newcomer would take over those totals, and results
// would mix two users under one position.
std::optional<int> TablePlugin::openPosition() const
{
    for (int position = 0; position < SeatCount; ++position)
        if (!seats_.at(position) && !bets_.seatHasBets(position))
            return position;
    return std::nullopt;
}

// Gives up the seat, not the room: the actor stays connected and can go on watching. The response
// is sent even to an actor who had no seat, and freeSeat then informs the others.
void TablePlugin::leave(int actor)
{
    sendEmpty(GameEvent::GAME_LEAVE_RESPONSE, only(actor));
    if (Seat* seat = seats_.ofActor(actor))
        freeSeat(*seat, false);
}

// The seat refers to an entry of seats_, so its data, its actor number and its report are all
// dealt with before seats_.free. The reference must not be used after that call. With tellLeaver
// false the leaver is left out of the broadcast.
void TablePlugin::freeSeat(Seat& seat, bool tellLeaver)
{
    PlayerData data = Seats::playerData(seat);
    std::vector<int> others;
    for (const auto& info : host_.actors())
        if (!info.inactive && (tellLeaver || info.actor != seat.actor))
            others.push_back(info.actor);
    if (!seat.isBot)
        reportSeat(seat, false);
    // His confirmed bets of this hand stay in the book and are settled with the hand.
    seats_.free(seat.position);
    send(GameEvent::TABLE_LEAVE_RESPONSE, data, EventTargets::actors(std::move(others)));
}

// The callback holds copies only and no `this`, so it needs no onRoomThread and can still log
// after onClose, when the plugin may be gone. A failed report is logged and not repeated.
void TablePlugin::reportSeat(const Seat& seat, bool taken)
{
    SeatReport report{seat.userId, tableId_, host_.roomName(), seat.position};
    auto logged = [room = host_.roomName(), user = seat.userId, taken](LinkResult<Done> result) {
        if (!result.ok())
            spdlog::warn("table room \"{}\": the seat of {} could not be reported {}: {}", room, user,
                         taken ? "taken" : "left", result.error);
    };
    if (taken)
        services_.accounts.seatTaken(report, logged);
    else
        services_.accounts.seatLeft(report, logged);
}

void TablePlugin::sendPlayerData()
{
    send(GameEvent::PLAYER_DATA, seats_.playerDataList(), EventTargets::all());
}

void TablePlugin::sendJoinerState(int actor)
{
    if (!record_)
        return;
    // The table info and the seat list go to the whole room, while the bets, cards and roads
    // further down go to the joiner alone.
    send(GameEvent::TABLE_INFO, record_->info, EventTargets::all());
    sendPlayerData();
    NewUserGameData state;
    // Confirmed bets only. A bet still waiting for its reservation has not been announced to
    // anybody, and the joiner will get it with the ordinary BET_RESPONSE once it is confirmed.
    std::vector<BetModel> placed;
    for (const PlacedBet& bet : bets_.confirmed())
        placed.push_back(betResponseOf(bet));
    state.PlayerBetList = std::move(placed);
    state.Cards = revealedCards();
    send(GameEvent::NEW_USER_GAME_UPDATE, state, only(actor));
    send(GameEvent::NEW_USER_BEADPLATE, roads_.everything(), only(actor));
}

// Rebuilds what the table currently shows, for someone who arrives in the middle of a hand. The
// whole hand is known from the start of deal, so the limit by revealedCount_ is what keeps the
// cards still face down from being sent.
PlayerCardListModel TablePlugin::revealedCards() const
{
    PlayerCardListModel cards;
    if (!hand_)
        return cards;
    for (UserType side : {UserType::PLAYER, UserType::BANKER}) {
        PlayerCardModel hand;
        hand.UserType = side;
        // revealedCount_ counts along the dealing order, not per side. At 3, the first three cards
        // dealt are looked at and shared out between the two sides; a side with none of them is
        // left out of the list.
        for (std::size_t i = 0; i < revealedCount_; ++i) {
            const DealtCard& dealt = hand_->dealingOrder()[i];
            if (dealt.side == side)
                hand.Cards.push_back(CardModel{static_cast<std::int32_t>(dealt.index), std::string(dealt.card.code())});
        }
        if (!hand.Cards.empty())
            cards.CardList.push_back(std::move(hand));
    }
    return cards;
}

// ---------------------------------------------------------------------------------------
// Bets

std::string TablePlugin::newBetId()
{
    // This id ties a bet to its reservation, release and settlement, so it must not repeat.
    // nextBet_ is not set back by a new hand or a new shoe, which keeps two bets in one hand apart
    // as well.
    return shoeId_ + "-" + std::to_string(handNumber_) + "-" + std::to_string(nextBet_++);
}

void TablePlugin::refuse(int actor, const Notice& notice, Refusal refusal)
{
    flash(actor, notice);
    // Actor 0 marks a seat without a connection, as in offerLevels, so there is no client to
    // unlock.
    if (refusal == Refusal::NoticeAndUnlock && actor != 0) {
        // The client locks its chips until the next bet response; this one names no area
        // and no seat, so it unlocks them and changes nothing else.
        BetModel unlock;
        unlock.Pos = -1;
        unlock.UserId = vouchedUser(actor).value_or("");
        unlock.BetType = BetType::BET;
        unlock.BetOn = BetOn::NONE;
        send(GameEvent::BET_RESPONSE, unlock, only(actor));
    }
}

// Returns the first rule that the bet breaks, or nothing if it may be placed. It changes no state,
// and human and bot bets both pass through it. For a human player a clean result is not final,
// because placeBet still asks the account side for the chips.
std::optional<Notice> TablePlugin::checkBet(const Seat& seat, BetOn area, std::int64_t amount, bool isRepeat) const
{
    if (phase_ != Phase::Betting)
        return notices::BettingClosed;
    if (!isArea(area))
        return notices::UnknownArea;
    if (bets_.passed(seat.position))
        return notices::AlreadyPassed;
    const auto& chips = record_->chips;
    // A repeat carries a remembered stake, not a chip, so it need not be on the list. It still has
    // to pass the range test below and the area limits.
    if (!isRepeat && std::find(chips.begin(), chips.end(), amount) == chips.end())
        return notices::ChipNotOffered;
    if (amount <= 0 || amount > MaxStake)
        return notices::ChipNotOffered;
    if (area == BetOn::PLAYER && bets_.seatTotal(seat.position, BetOn::BANKER) > 0)
        return notices::PlayerOrBanker;
    if (area == BetOn::BANKER && bets_.seatTotal(seat.position, BetOn::PLAYER) > 0)
        return notices::PlayerOrBanker;
    // Both limits apply to the seat's total on the area. With limits 100 to 1000, a first chip of
    // 50 is refused, but after a chip of 100 the same 50 makes 150 and passes. With 900 down, a
    // chip of 200 makes 1100 and is refused.
    std::int64_t onArea = bets_.seatTotal(seat.position, area) + amount;
    if (onArea > record_->info.MaxBlind)
        return notices::AboveLimit;
    if (onArea < record_->info.MinBlind)
        return notices::BelowMinimum;
    // A human seat's chips go down only when the account side confirms, so stakes still on their
    // way are taken off here. With 1000 chips and 800 in flight, 200 are left and a bet of 300 is
    // refused.
    if (amount > seat.chips - bets_.seatStakeInFlight(seat.position))
        return notices::NotEnoughChips;
    return std::nullopt;
}

void TablePlugin::bet(int actor, const BetModel& request)
{
    Seat* seat = seats_.ofActor(actor);
    if (!seat)
        return refuse(actor, notices::SeatFirst, Refusal::NoticeAndUnlock);
    if (request.Pos != seat->position) {
        spdlog::warn("table room \"{}\": actor {} bet for seat {}, his is {}", host_.roomName(), actor, request.Pos,
                     seat->position);
        return refuse(actor, notices::NotYourSeat, Refusal::NoticeAndUnlock);
    }
    // A pass does not go through checkBet, so the window is tested here. Once the seat is marked,
    // checkBet refuses its later bets in this hand with AlreadyPassed.
    if (request.BetType == BetType::PASS) {
        if (phase_ != Phase::Betting)
            return refuse(actor, notices::BettingClosed, Refusal::NoticeAndUnlock);
        bets_.markPassed(seat->position);
        return announcePass(*seat);
    }
    if (request.BetType != BetType::BET)
        return refuse(actor, notices::UnknownArea, Refusal::NoticeAndUnlock);
    if (auto problem = checkBet(*seat, request.BetOn, request.BetAmount, false)) {
        spdlog::info("table room \"{}\": refused a bet of {} on {} from {}: {}", host_.roomName(), request.BetAmount,
                     enumName(request.BetOn), seat->userId, problem->english);
        return refuse(actor, *problem, Refusal::NoticeAndUnlock);
    }
    placeBet(*seat, request.BetOn, request.BetAmount, false);
}

void TablePlugin::rebet(int actor, BetOn area)
{
    Seat* seat = seats_.ofActor(actor);
    if (!seat)
        return refuse(actor, notices::SeatFirst, Refusal::NoticeAndUnlock);
    // Remembered by user id, so a player who has changed seats can still repeat. The result is
    // zero or less when there is nothing to repeat on this area.
    std::int64_t amount = bets_.lastRound(seat->userId, area);
    if (amount <= 0)
        return refuse(actor, notices::NothingToRepeat, Refusal::NoticeAndUnlock);
    if (auto problem = checkBet(*seat, area, amount, true))
        return refuse(actor, *problem, Refusal::NoticeAndUnlock);
    placeBet(*seat, area, amount, true);
}

// Expects a bet that checkBet has just passed. A bot's bet is final on return. A human player's
// bet stays pending until the account side answers, and is then confirmed and announced, given
// back, or refused.
void TablePlugin::placeBet(Seat& seat, BetOn area, std::int64_t amount, bool)
{
    PlacedBet bet;
    bet.betId = newBetId();
    bet.position = seat.position;
    bet.userId = seat.userId;
    bet.area = area;
    bet.amount = amount;
    bet.isBot = seat.isBot;
    // Entered before the reservation is asked for, so that checkBet already counts this stake when
    // the player sends the next chip before the answer arrives.
    bets_.addPending(bet);
    // Bot chips exist only in the seat. They are taken off here and paid back in results, without
    // a call to the account side.
    if (seat.isBot) {
        seat.chips -= amount;
        bets_.confirm(bet.betId);
        return announceBet(bet);
    }
    BetReservation reservation{bet.betId, seat.userId, tableId_, amount, std::string(enumName(area))};
    int hand = handNumber_;
    services_.accounts.reserveBet(
        reservation, onRoomThread<std::int64_t>([this, bet, hand](LinkResult<std::int64_t> result) {
            PlacedBet* pending = bets_.pending(bet.betId);
            Seat* owner = seats_.ofUser(bet.userId);
            // The hand number and the phase are compared as they are now. A reservation asked for
            // in hand 4 that answers after closeBetting, or during hand 5, has missed its hand
            // even if the bet is still pending.
            bool stillTaken = pending && hand == handNumber_ && phase_ == Phase::Betting;
            if (result.ok() && !stillTaken) {
                // Cleared, or the window closed while the account side answered: give it back.
                services_.accounts.releaseBets(bet.userId, {bet.betId}, [](LinkResult<std::int64_t>) {});
                // clearBet has already taken a cleared bet out of the book, so there is something
                // to drop only when the window closed first.
                if (pending)
                    bets_.drop(bet.betId);
                if (owner && owner->actor)
                    refuse(owner->actor, notices::BettingClosed, Refusal::NoticeAndUnlock);
                return;
            }
            if (!result.ok()) {
                spdlog::info("table room \"{}\": the account side refused bet {} of {}: {}", host_.roomName(), bet.betId,
                             bet.userId, result.error);
                // The reservation may have been made with only its answer lost: release it, which
                // gives nothing when there was none, so the chips are never left held.
                services_.accounts.releaseBets(bet.userId, {bet.betId}, [](LinkResult<std::int64_t>) {});
                bets_.drop(bet.betId);
                if (owner && owner->actor)
                    refuse(owner->actor, result.error == "not enough chips" ? notices::NotEnoughChips : notices::BetFailed,
                           Refusal::NoticeAndUnlock);
                return;
            }
            // The order matters for the announcement: betResponseOf reads the confirmed totals and
            // the seat's chips, so both must be up to date before announceBet. A player who gave
            // up his seat meanwhile has no owner entry, yet his bet stands and is settled by user
            // id.
            bets_.confirm(bet.betId);
            if (owner)
                owner->chips = *result.value;
            announceBet(bet);
        }));
}

BetModel TablePlugin::betResponseOf(const PlacedBet& bet) const
{
    BetModel model;
    model.Pos = bet.position;
    model.UserId = bet.userId;
    model.BetType = BetType::BET;
    model.BetAmount = bet.amount;
    model.Chips = bet.amount;
    model.BetOn = bet.area;
    if (const Seat* seat = seats_.at(bet.position))
        model.ScoreAfter = seat->chips;
    // These are the totals at the time of the call, not at the time of the bet. In the list for a
    // joiner, two bets of one seat on one area therefore carry the same totals.
    model.TotalBetOnByMe = bets_.confirmedSeatTotal(bet.position, bet.area);
    model.TotalBetOn = bets_.confirmedAreaTotal(bet.area);
    return model;
}

void TablePlugin::announceBet(const PlacedBet& bet)
{
    send(GameEvent::BET_RESPONSE, betResponseOf(bet), EventTargets::all());
}

void TablePlugin::announcePass(const Seat& seat)
{
    BetModel model;
    model.Pos = seat.position;
    model.UserId = seat.userId;
    model.BetType = BetType::PASS;
    model.BetOn = BetOn::NONE;
    model.ScoreAfter = seat.chips;
    send(GameEvent::BET_RESPONSE, model, EventTargets::all());
}

void TablePlugin::clearBet(int actor)
{
    Seat* seat = seats_.ofActor(actor);
    if (!seat)
        return flash(actor, notices::SeatFirst);
    if (phase_ != Phase::Betting)
        return flash(actor, notices::BettingClosed);
    if (!bets_.seatHasBets(seat->position))
        return flash(actor, notices::NothingToClear);
    // Takes pending and confirmed bets out together. This must come before the totals for the
    // response are read, so that they no longer include this seat.
    std::vector<PlacedBet> cleared = bets_.clearSeat(seat->position);
    std::vector<std::string> ids;
    std::set<BetOn> areas;
    for (const PlacedBet& bet : cleared) {
        // A pending bet is released when its reservation answers and finds it gone.
        if (bet.confirmed)
            ids.push_back(bet.betId);
        areas.insert(bet.area);
    }
    ClearBetResModel response;
    std::vector<BetModel> states;
    for (BetOn area : areas) {
        // One entry per area, however many bets were on it. BetAmount is left unset and TotalBetOn
        // is what remains from the others: with 700 on the area, 200 of it from this seat, the
        // entry says 500.
        BetModel state;
        state.Pos = seat->position;
        state.UserId = seat->userId;
        state.BetType = BetType::BET;
        state.BetOn = area;
        state.TotalBetOn = bets_.confirmedAreaTotal(area);
        states.push_back(std::move(state));
    }
    response.PlayerBetResponseModels = std::move(states);
    send(GameEvent::CLEAR_BET_RESPONSE, response, EventTargets::all());
    // If all the cleared bets were still pending, there is nothing to release here; placeBet gives
    // each one back when its reservation answers.
    if (ids.empty())
        return;
    services_.accounts.releaseBets(
        seat->userId, ids, onRoomThread<std::int64_t>([this, userId = seat->userId](LinkResult<std::int64_t> result) {
            if (!result.ok()) {
                spdlog::error("table room \"{}\": cleared bets of {} were not released: {}", host_.roomName(), userId,
                              result.error);
                return;
            }
            // The chips come back to the seat only now, with the balance that the account side
            // reports, and not when the bets were cleared. A player who has left his seat
            // meanwhile needs no update here.
            if (Seat* owner = seats_.ofUser(userId)) {
                owner->chips = *result.value;
                sendPlayerData();
            }
        }));
}

// ---------------------------------------------------------------------------------------
// Other table requests

void TablePlugin::emoji(int actor, const EmojiSendModel& request)
{
    Seat* seat = seats_.ofActor(actor);
    if (!seat)
        return flash(actor, notices::SeatFirst);
    // The name is passed on to the whole room, so it must be one from the set the server knows.
    if (services_.emoji.count(request.Emoji.text()) == 0)
        return flash(actor, notices::UnknownEmoji);
    EmojiSendModel response;
    response.FromUserPos = seat->position;
    response.Emoji = request.Emoji;
    send(GameEvent::EMOJI_RESPONSE, response, EventTargets::all());
}

void TablePlugin::profile(int actor, const ProfileRequest& request)
{
    const Seat* seated = seats_.ofUser(request.playerId);
    if (!seated)
        return flash(actor, notices::RequestFailed);
    // The account side is not asked about bots. Their profile is put together from the seat, with
    // fixed values for level, ranking and record, and their current chips also serve as the
    // accumulated sum.
    if (seated->isBot) {
        ProfileTablePlayer bot;
        bot.UserId = seated->userId;
        bot.NickName = seated->name;
        bot.ProfilePic = seated->picture;
        bot.Chips = std::to_string(seated->chips);
        bot.Level = "1";
        bot.CurrentRanking = "-";
        bot.Accumulated = std::to_string(seated->chips);
        bot.WinRate = "0";
        bot.TotalWins = "0";
        bot.TotalLoss = "0";
        return send(GameEvent::PLAYER_PROFILE_RESPONSE, bot, only(actor));
    }
    services_.accounts.readPlayerProfile(
        request.playerId, onRoomThread<ProfileTablePlayer>([this, actor](LinkResult<ProfileTablePlayer> result) {
            if (!result.ok())
                return flash(actor, notices::RequestFailed);
            send(GameEvent::PLAYER_PROFILE_RESPONSE, *result.value, only(actor));
        }));
}

void TablePlugin::ranking(int actor)
{
    services_.accounts.readRanking(
        tableId_, onRoomThread<std::vector<RankingModel>>([this, actor](LinkResult<std::vector<RankingModel>> result) {
            if (!result.ok())
                return flash(actor, notices::RequestFailed);
            send(GameEvent::RANKING_RESPONSE, *result.value, only(actor));
        }));
}

void TablePlugin::collectLevel(int actor, const LevelArrive& level)
{
    Seat* seat = seats_.ofActor(actor);
    if (!seat || seat->isBot)
        return flash(actor, notices::SeatFirst);
    services_.accounts.collectLevel(
        seat->userId, level.LevelId.text(),
        onRoomThread<LevelArrive>([this, actor, userId = seat->userId](LinkResult<LevelArrive> result) {
            if (!result.ok())
                return flash(actor, notices::RequestFailed);
            send(GameEvent::COLLECT_LEVEL_RESPONSE, *result.value, only(actor));
            // The key was stored by offerLevels. It is removed only after the collection
            // succeeded, so a level that failed to be collected is not offered a second time by
            // the next hand.
            levelsOffered_.erase(userId + ":" + result.value->LevelId.text());
            // The new balance is read from the account side and not worked out from the answer.
            // The user may have left his seat during this second call, so the seat is looked up
            // again before the score goes to the room.
            services_.accounts.readProfile(userId, onRoomThread<SeatProfile>([this, userId](LinkResult<SeatProfile> p) {
                Seat* owner = seats_.ofUser(userId);
                if (!p.ok() || !owner)
                    return;
                owner->chips = p.value->chips;
                BetModel score;
                score.Pos = owner->position;
                score.UserId = userId;
                score.Chips = owner->chips;
                send(GameEvent::UPDATE_PLAYER_SCORE, std::vector<BetModel>{score}, EventTargets::all());
            }));
        }));
}

void TablePlugin::offerLevels(const std::string& userId)
{
    services_.accounts.readLevelProgress(
        userId, onRoomThread<std::vector<LevelArrive>>([this, userId](LinkResult<std::vector<LevelArrive>> result) {
            // Tested before levels are marked as offered. A player who has gone, or who has no
            // connection, therefore does not lose an offer he never received.
            Seat* seat = seats_.ofUser(userId);
            if (!result.ok() || !seat || seat->actor == 0)
                return;
            std::vector<LevelArrive> fresh;
            // insert reports true only for a key that was not there yet, so a level that stays
            // open over many hands is sent once and not after each hand.
            for (const LevelArrive& level : *result.value)
                if (levelsOffered_.insert(userId + ":" + level.LevelId.text()).second)
                    fresh.push_back(level);
            if (!fresh.empty())
                send(GameEvent::PLAYER_RANK, fresh, only(seat->actor));
        }));
}

// ---------------------------------------------------------------------------------------
// The round

void TablePlugin::nextRound()
{
    if (!record_ || phase_ == Phase::Unavailable)
        return;
    // Stops the chain: no timer is set, and seatUser starts it again when the next player sits
    // down.
    if (seats_.taken() == 0) {
        phase_ = Phase::Idle;
        return;
    }
    // There is no shoe after deal has thrown one away. finishShoe then returns without a reveal;
    // otherwise the old shoe is opened before newShoe replaces its id and cards.
    if (!shoe_ || shoe_->cutCardOut()) {
        finishShoe();
        newShoe();
        sendEmpty(GameEvent::GAME_REFRESH, EventTargets::all());
        // Bets are refused during the pause after a new shoe, because checkBet accepts them only
        // in the Betting phase.
        phase_ = Phase::Closed;
        return after(timeline::AfterNewShoe, [this] { openWindow(); });
    }
    openWindow();
}

// Starts a shoe with an id of its own, hand number 0 and empty roads; openWindow raises the
// number, so the first hand is 1. It must not run while a hand is open, since bet ids and the
// late-answer checks depend on the shoe id and hand number.
void TablePlugin::newShoe()
{
    shoe_.emplace(services_.newShoe ? services_.newShoe(*shuffleRandom_) : Shoe(*shuffleRandom_));
    shoeId_ = newShoeId(*shuffleRandom_);
    handNumber_ = 0;
    roads_.clear();
    // The reveal is left empty. The commitment is published before a card of this shoe is dealt,
    // and finishShoe publishes the reveal when the shoe is done, so the two can be compared
    // afterwards.
    ShoeRecord record{shoeId_, tableId_, shoe_->commitment(), {}};
    host_.setRoomProperties({{"ShoeCommitment", {{"ShoeId", shoeId_}, {"Commitment", record.commitment}}}});
    services_.accounts.recordShoe(record, [room = host_.roomName()](LinkResult<Done> result) {
        if (!result.ok())
            spdlog::warn("table room \"{}\": a shoe's commitment was not recorded: {}", room, result.error);
    });
}

void TablePlugin::finishShoe()
{
    if (!shoe_)
        return;
    ShoeRecord record{shoeId_, tableId_, shoe_->commitment(), shoe_->revealText()};
    // Kept under a property of its own, because newShoe overwrites ShoeCommitment right
    // afterwards. The old shoe's id, commitment and reveal stay together and readable while the
    // next shoe is played.
    host_.setRoomProperties({{"LastShoeReveal",
                              {{"ShoeId", shoeId_}, {"Commitment", record.commitment}, {"Reveal", record.reveal}}}});
    services_.accounts.recordShoe(record, [room = host_.roomName()](LinkResult<Done> result) {
        if (!result.ok())
            spdlog::warn("table room \"{}\": a shoe's reveal was not recorded: {}", room, result.error);
    });
}

void TablePlugin::openWindow()
{
    // Raised before anything else, since the hand id sent to clients, new bet ids and the
    // late-answer checks in placeBet and botsBet all use this number.
    ++handNumber_;
    phase_ = Phase::Betting;
    hand_.reset();
    revealedCount_ = 0;
    bets_.startHand();

    HandIdModel handId;
    handId.HandId = shoeId_ + "-" + std::to_string(handNumber_);
    send(GameEvent::HAND_ID, handId, EventTargets::all());
    BetCoinList window;
    window.BetAmountList = record_->chips;
    window.TimeForGameStart = record_->bettingSeconds;
    window.Round = handNumber_;
    send(GameEvent::BET_COINS_LIST, window, EventTargets::all());

    // Clients are told the full time, but the server closes earlier by BettingStopsBeforeEnd. If
    // that were 2 s, a window of 15 s would close after 13 s, and one of 1 s would come out at -1
    // s, which the std::max below turns into 0.
    auto betting = std::chrono::milliseconds(record_->bettingSeconds * 1000) - timeline::BettingStopsBeforeEnd;
    botsBet();
    after(std::max(betting, std::chrono::milliseconds(0)), [this] { closeBetting(); });
}

// Once the phase is Closed, placeBet gives back reservations that answer late. The confirmed bets
// are therefore fixed before deal draws the first card.
void TablePlugin::closeBetting()
{
    phase_ = Phase::Closed;
    after(timeline::NoMoreBetsPause, [this] { deal(); });
}

void TablePlugin::deal()
{
    // The whole hand, third cards included, is drawn here in one go. What follows only decides
    // when clients get to see it, so code that sends hand data in this phase must hold back what
    // is not yet revealed.
    phase_ = Phase::Dealing;
    hand_ = dealHand(*shoe_);
    if (!hand_) {
        // Cannot happen with a cut card 14 or more cards from the end; a new shoe mends it.
        spdlog::error("table room \"{}\": the shoe ran out in hand {}", host_.roomName(), handNumber_);
        shoe_.reset();
        return after(timeline::AfterReset, [this] { nextRound(); });
    }
    BlankCardModel faceDown;
    std::vector<CardTodistributModel> cards;
    for (std::size_t i = 0; i < 4; ++i) {
        const DealtCard& dealt = hand_->dealingOrder()[i];
        CardTodistributModel card;
        card.UserType = dealt.side;
        card.Index = static_cast<std::int32_t>(dealt.index);
        cards.push_back(card); // no face: the card is dealt face down
    }
    faceDown.CardDistributeModel = std::move(cards);
    send(GameEvent::BLANK_CARD, faceDown, EventTargets::all());

    // The reveals, in dealing order, each after the clients' animation of the one before.
    struct Step {
        // Counted from the end of the step before, not from the start of the deal.
        std::chrono::milliseconds wait;
        std::function<void()> run;
    };
    // Shared, because the list must outlive this call: the timers that work through it hold it
    // until the last step has run.
    auto steps = std::make_shared<std::vector<Step>>();
    const auto order = hand_->dealingOrder();
    steps->push_back({timeline::FaceDownDeal, [this] { reveal(UserType::PLAYER, 0); }});
    steps->push_back({timeline::FirstCardFlip, [this] { reveal(UserType::BANKER, 0); }});
    steps->push_back({timeline::FirstCardFlip, [this] { reveal(UserType::PLAYER, 1); }});
    // The player's two-card total is sent only now, after the time given to the squeeze of his
    // second card, and together with the banker's second card.
    steps->push_back({timeline::PlayerSqueeze, [this] {
                          sendCount(UserType::PLAYER, true);
                          reveal(UserType::BANKER, 1);
                      }});
    steps->push_back({timeline::BankerUncover, [this] { sendCount(UserType::BANKER, true); }});
    // From the fifth card on there are only third cards. The side is read from the card because
    // the banker may draw when the player does not. A hand of four cards makes 6 steps in all, one
    // of six cards makes 10.
    for (std::size_t i = 4; i < order.size(); ++i) {
        UserType side = order[i].side;
        steps->push_back({std::chrono::milliseconds(0), [this, side] { reveal(side, 2); }});
        steps->push_back({timeline::ThirdCard, [this, side] { sendCount(side, false); }});
    }
    steps->push_back({timeline::BeforeResults, [this] { results(); }});

    // The function holds only a weak pointer to itself, because a shared one would be a cycle that
    // is never freed. Between steps the pending timer's closure holds the strong pointer; when the
    // last step is done nobody does, and the chain is released.
    auto run = std::make_shared<std::function<void(std::size_t)>>();
    *run = [this, steps, weakRun = std::weak_ptr(run)](std::size_t next) {
        // Nothing is scheduled past the end. The last step, results, has already set the timer for
        // resetTable through after, and that one must stay in place.
        if (next >= steps->size())
            return;
        auto self = weakRun.lock();
        after((*steps)[next].wait, [steps, self, next] {
            (*steps)[next].run();
            (*self)(next + 1);
        });
    };
    (*run)(0);
}

// Turns up one card of a side and sends that side's open cards again, with the new one also as
// CurrentCards. The index counts within the side, from 0, so 2 is the third card.
void TablePlugin::reveal(UserType side, std::size_t index)
{
    const auto order = hand_->dealingOrder();
    PlayerCardModel cards;
    cards.UserType = side;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].side != side)
            continue;
        CardModel card{static_cast<std::int32_t>(order[i].index), std::string(order[i].card.code())};
        if (order[i].index <= index)
            cards.Cards.push_back(card);
        if (order[i].index == index) {
            cards.CurrentCards = card;
            // Turns the place in the dealing order into a count: the card at place 3 makes it 4.
            // The maximum keeps the count from falling, as revealedCards reads it as a prefix.
            revealedCount_ = std::max(revealedCount_, i + 1);
        }
    }
    PlayerCardListModel model;
    model.IsDealtCard = true;
    model.IsThirdCard = index == 2;
    model.CardList.push_back(std::move(cards));
    send(GameEvent::NEW_CARD, model, EventTargets::all());
}

// Computes the total from the cards instead of taking the stored one, because the hand already
// contains a third card that may still be face down. With twoCards set, only the first two are
// added.
void TablePlugin::sendCount(UserType side, bool twoCards)
{
    const HandSide& cards = side == UserType::PLAYER ? hand_->player : hand_->banker;
    int total = 0;
    for (std::size_t i = 0; i < (twoCards ? 2 : cards.count); ++i)
        total += cards.cards[i].points();
    // Only the last digit counts: 7 and 8 make 15, which is sent as 5.
    total %= 10;
    CardCountModel count;
    count.UserType = side;
    count.Strength = total;
    count.Taem = total;
    count.HandType = twoCards && cards.natural ? "Natural" : "";
    send(GameEvent::CARD_COUNT, count, EventTargets::all());
}

void TablePlugin::results()
{
    phase_ = Phase::Results;
    const HandResult result = hand_->result();
    // Pending bets are left out. Their reservations are given back when they answer, so they
    // neither win nor lose.
    std::vector<PlacedBet> placed = bets_.confirmed();

    // What each area paid, and each seat's part of the hand.
    std::array<std::int64_t, AreaCount> paidOnArea{};
    // Keyed by position, which stands for one user during a hand because openPosition does not
    // reopen a position that has bets. The map also puts the winners list in seat order.
    std::map<int, SeatSettlement> bySeat;
    for (const PlacedBet& bet : placed) {
        Payout payout = payoutFor(bet.area, bet.amount, result);
        SeatSettlement& part = bySeat[bet.position];
        part.seat = bet.position;
        part.userId = bet.userId;
        part.betIds.push_back(bet.betId);
        part.staked += bet.amount;
        // The credit includes the stake. If 100 comes back as 200, returned grows by 200 and so
        // does the area's total. A stake handed back unchanged has a net of 0 and goes into
        // returned alone, so it does not show as a win on the area.
        part.returned += payout.credited;
        if (payout.net > 0)
            paidOnArea[areaIndex(bet.area)] += payout.credited;
    }

    std::vector<WinnerHighLight> highlights;
    auto light = [&](BetOn area) { highlights.push_back({area, static_cast<float>(paidOnArea[areaIndex(area)])}); };
    // The winning area is lit even if nobody bet on it; its sum is then 0.
    light(result.outcome == UserType::PLAYER ? BetOn::PLAYER : result.outcome == UserType::BANKER ? BetOn::BANKER : BetOn::TIE);
    std::vector<BetOn> pairs;
    if (result.playerPair) {
        light(BetOn::PLAYERPAIR);
        pairs.push_back(BetOn::PLAYERPAIR);
    }
    if (result.bankerPair) {
        light(BetOn::BANKERPAIR);
        pairs.push_back(BetOn::BANKERPAIR);
    }
    send(GameEvent::WINNER_HIGHLIGHT, highlights, EventTargets::all());
    PairWins pairWins;
    pairWins.PairWinList = pairs;
    send(GameEvent::PAIR_WIN_LIST, pairWins, EventTargets::all());

    WiningList winners;
    std::vector<punto::Winner> list;
    HandSettlement settlement{shoeId_, handNumber_, tableId_, {}, handResultText(*hand_)};
    for (auto& [position, part] : bySeat) {
        punto::Winner winner;
        winner.Pos = position;
        winner.UserId = part.userId;
        winner.PotIndex = "0";
        // The net result over all areas, which can be negative: 300 staked and 200 returned gives
        // -100. Seats that lost are in this list too.
        winner.WinChips = static_cast<float>(part.returned - part.staked);
        list.push_back(std::move(winner));
        // Looked up by user and not by position, since the player may have left and sat down
        // elsewhere. The full return is added, not the net, because the stake had already left the
        // chips when the bet was placed.
        Seat* seat = seats_.ofUser(part.userId);
        if (seat)
            seat->chips += part.returned;
        // Without a seat the id's prefix has to tell. Bots stay out of the settlement because no
        // chips were ever reserved for their bets.
        bool isBot = seat ? seat->isBot : part.userId.starts_with("bot-");
        if (!isBot)
            settlement.seats.push_back(part);
    }
    winners.WinnerList = std::move(list);
    send(GameEvent::WINNER, winners, EventTargets::all());

    std::vector<BetModel> scores;
    for (const Seat* seat : seats_.all()) {
        BetModel score;
        score.Pos = seat->position;
        score.UserId = seat->userId;
        score.Chips = seat->chips;
        scores.push_back(std::move(score));
    }
    send(GameEvent::UPDATE_PLAYER_SCORE, scores, EventTargets::all());

    RoundResult road;
    road.winner = result.outcome == UserType::PLAYER ? Winner::Player
        : result.outcome == UserType::BANKER          ? Winner::Banker
                                                      : Winner::Tie;
    // On a tie both totals are equal, so taking the player's is enough.
    road.total = result.outcome == UserType::BANKER ? hand_->banker.total : hand_->player.total;
    // Two independent bits: 1 for a player pair and 2 for a banker pair, so both together give 3.
    road.pairs = static_cast<Pairs>((result.playerPair ? 1 : 0) | (result.bankerPair ? 2 : 0));
    roads_.add(road);
    send(GameEvent::BEAD_RESPONSE, roads_.afterLastHand(), EventTargets::all());

    // Has to run while the hand's bets are still in the book, before resetTable calls startHand.
    // rebet reads the stored amounts through lastRound.
    bets_.rememberForRepeats();
    if (!settlement.seats.empty())
        settle(std::move(settlement), timeline::FirstSettlementRetry);
    for (const Seat* seat : seats_.all())
        if (!seat->isBot && seat->actor != 0)
            offerLevels(seat->userId);
    after(timeline::ResultsShown, [this] { resetTable(); });
}

// Repeats until the account side accepts, while the rounds go on without waiting. The same record
// with the same shoe id, hand number and bet ids is sent again each time. The wait doubles up to a
// cap: starting at 1000 ms with a cap of 5000, it would run 1000, 2000, 4000, 5000 and stay there.
void TablePlugin::settle(HandSettlement settlement, std::chrono::milliseconds retryAfter)
{
    services_.accounts.settleHand(
        settlement, onRoomThread<std::vector<SeatBalance>>([this, settlement, retryAfter](
                                                                LinkResult<std::vector<SeatBalance>> result) {
            if (result.ok())
                return;
            spdlog::warn("table room \"{}\": hand {} of shoe {} is not settled yet ({}); trying again in {} ms",
                         host_.roomName(), settlement.hand, settlement.shoeId, result.error, retryAfter.count());
            auto next = std::min(retryAfter * 2, timeline::LongestSettlementRetry);
            host_.startTimer(retryAfter, [this, settlement, next] { settle(settlement, next); });
        }));
}

// Clears the cards and the book before the bots come and go, so a position that a bot gives up
// holds no bets and can be taken at once. Betting stays closed until nextRound opens the next
// window.
void TablePlugin::resetTable()
{
    sendEmpty(GameEvent::RESET_DATA, EventTargets::all());
    hand_.reset();
    revealedCount_ = 0;
    bets_.startHand();
    botsAfterRound();
    phase_ = Phase::Closed;
    after(timeline::AfterReset, [this] { nextRound(); });
}

// ---------------------------------------------------------------------------------------
// Bots

void TablePlugin::botsSit()
{
    if (!record_)
        return;
    bool changed = false;
    // Fills up to the number in the table's record, or stops early when no position is free. Each
    // bot's purse is 100 times the maximum bet, taken as at least 1000: a maximum of 500 gives
    // 100000, and one of 5000 gives 500000.
    while (seats_.bots() < record_->bots && seats_.freePosition()) {
        seats_.take(bots_.newBot(*seats_.freePosition(), botPurse(*record_)));
        changed = true;
    }
    if (changed)
        sendPlayerData();
}

bool TablePlugin::makeRoomForHuman()
{
    // A bot with bets in this hand is passed over, because openPosition would keep its position
    // closed anyway. The loop returns right after freeSeat, since the seat pointer is no longer
    // valid then.
    for (Seat* seat : seats_.all())
        if (seat->isBot && !bets_.seatHasBets(seat->position)) {
            freeSeat(*seat, true);
            return true;
        }
    return false;
}

void TablePlugin::botsBet()
{
    std::vector<const Seat*> bots;
    for (const Seat* seat : seats_.all())
        if (seat->isBot)
            bots.push_back(seat);
    if (bots.empty())
        return;
    auto betting = std::chrono::milliseconds(record_->bettingSeconds * 1000) - timeline::BettingStopsBeforeEnd;
    // Kept with each timer, because a planned bet may fire after the hand it was meant for.
    int hand = handNumber_;
    for (const auto& planned : bots_.planBets(bots, record_->chips, record_->info.MinBlind, record_->info.MaxBlind,
                                              betting)) {
        // The position alone is not enough: by the time the timer fires, a human player or another
        // bot may sit there, so the occupant's id is compared too.
        std::string botId = seats_.at(planned.position)->userId;
        host_.startTimer(planned.at, [this, planned, botId, hand] {
            Seat* bot = seats_.at(planned.position);
            if (!bot || bot->userId != botId || hand != handNumber_ || phase_ != Phase::Betting)
                return;
            // A plan without an area is a pass. It is skipped if the bot already has a stake in
            // this hand.
            if (planned.area == BetOn::NONE) {
                if (!bets_.seatHasBets(bot->position)) {
                    bets_.markPassed(bot->position);
                    announcePass(*bot);
                }
                return;
            }
            // The plan is tested against the state at firing time, under the same rules as a human
            // bet. A bet that no longer fits is dropped without a notice, as nobody is waiting for
            // an answer.
            if (!checkBet(*bot, planned.area, planned.amount, false))
                placeBet(*bot, planned.area, planned.amount, false);
        });
    }
    if (auto emojiPlan = bots_.maybeEmoji(bots, services_.emoji)) {
        std::string botId = seats_.at(emojiPlan->position)->userId;
        // Sent halfway through the window. Unlike a bet it depends neither on the phase nor on the
        // hand, only on the same bot still sitting there.
        host_.startTimer(betting / 2, [this, plan = *emojiPlan, botId] {
            Seat* bot = seats_.at(plan.position);
            if (!bot || bot->userId != botId)
                return;
            EmojiSendModel response;
            response.FromUserPos = bot->position;
            response.Emoji = plan.name;
            send(GameEvent::EMOJI_RESPONSE, response, EventTargets::all());
        });
    }
}

void TablePlugin::botsAfterRound()
{
    std::vector<const Seat*> bots;
    for (const Seat* seat : seats_.all())
        if (seat->isBot)
            bots.push_back(seat);
    // The pointers in bots may refer to seats freed here, so the code below walks seats_.all()
    // again and does not use that list.
    for (int position : bots_.leaving(bots))
        if (Seat* bot = seats_.at(position))
            freeSeat(*bot, true);
    // Tops up a bot that cannot cover three maximum bets: with a maximum of 500, one holding less
    // than 1500 is set back to 100000.
    for (Seat* seat : seats_.all())
        if (seat->isBot && seat->chips < record_->info.MaxBlind * 3)
            seat->chips = botPurse(*record_);
    // At most one bot sits down per round, and only if bots_ decides so. Places given up by
    // leaving bots, or cleared by makeRoomForHuman, therefore fill up again gradually.
    if (record_ && seats_.bots() < record_->bots && seats_.freePosition() && bots_.oneSits()) {
        seats_.take(bots_.newBot(*seats_.freePosition(), botPurse(*record_)));
        sendPlayerData();
    }
}

} // namespace punto::table
