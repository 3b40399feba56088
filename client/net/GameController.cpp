/*
 * Passes decoded game events on to the open table screen, holding back those of a round this
 * client cannot show from its start. A typical operation asks table() for the screen, which may be
 * null, and makes one call on it; table data, seats and the hand id are also stored here, so they
 * outlast a closed screen. Operations that show cards, bets or results first ask passesRoundStart,
 * which shares isRoundStartForMe and isPauseGame with onPause. A pause clears the first flag and
 * sets the second, and settleAfterResume lifts the second after its delay. An opening event must
 * then arrive before round events pass again.
 */
#include "client/net/GameController.h"

#include "client/foundation/framework/ToastView.h"
#include "client/net/TableEventsReceiver.h"
#include "engine/platform/Localization.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace punto {

namespace {

// How long a server notice stays on screen.
constexpr double FlashMessageSeconds = 1.5;

} // namespace

GameController::GameController() = default;

GameController::~GameController()
{
    // The check keeps a router that has already been replaced from clearing the Ref of its
    // successor. onDestroy does the same, so the Ref is cleared whichever of the two runs first.
    if (Instance.get() == this)
        Instance.reset();
}

void GameController::onCreate()
{
    Instance = this;
}

void GameController::onDestroy()
{
    if (Instance.get() == this)
        Instance.reset();
}

TableEvents* GameController::table(const char* operation)
{
    // Looked up anew on each call rather than stored, because the screen can open or close between
    // two events. Callers must test the result for null.
    TableEvents* open = TableEventsReceiver::open();
    if (!open)
        spdlog::warn("GameController::{}: no table screen is open; the event is dropped", operation);
    return open;
}

// ---- Round-start rule, pause and resume ------------------------------------------------------

bool GameController::passesRoundStart(RoundStartKind kind)
{
    // The flag is set even when no table is open, and nothing in the event handling clears it when
    // a round ends: once set, it lets later rounds through until the next pause.
    if (kind == RoundStartKind::Opening && !isPauseGame)
        isRoundStartForMe = true;
    if (isRoundStartForMe)
        return true;
    // A failed check asks for the dialog each time, so several dropped events in one round call
    // joinAtMiddelEnable several times.
    if (auto* view = table("joinAtMiddelEnable"))
        view->joinAtMiddelEnable();
    return false;
}

void GameController::onPause(bool paused)
{
    if (paused) {
        // Clearing the flag makes the client wait for a new opening, even if it had seen the start
        // of the round now running.
        isRoundStartForMe = false;
        isPauseGame = true;
        // A wait left over from an earlier resume must not end this pause early.
        if (resumeRoutine_.isRunning())
            stopRoutine(resumeRoutine_);
        return;
    }
    if (resumeRoutine_.isRunning())
        stopRoutine(resumeRoutine_);
    // isPauseGame stays true until this routine ends. With a resume at 0 s, an opening at 0.4 s
    // does not count and brings up the dialog, while one at 1.2 s starts the round. Stopping an
    // older wait first keeps at most one running.
    resumeRoutine_ = startRoutine(settleAfterResume());
}

engine::Routine GameController::settleAfterResume()
{
    co_await engine::wait(ResumeSettleSeconds);
    // Reached only if no further pause stopped the routine during the wait, so the flag needs no
    // second check here.
    isPauseGame = false;
}

// ---- Table data ------------------------------------------------------------------------------

void GameController::SetTableStructure(const TableInfo& info)
{
    // The table is told before the copy is stored: during tableInfoCalled the member tableInfo
    // still holds the previous description, or none.
    if (auto* view = table("SetTableStructure"))
        view->tableInfoCalled(info);
    tableInfo = info;
}

void GameController::ShowToastMessage(MsgModel message)
{
    // The message is taken by value so that its text can be swapped here. For Korean, KoreMsg
    // replaces Msg even when it is unset, and an unset text is shown as an empty one.
    if (engine::Localization::instance().language() == engine::Localization::Korean)
        message.Msg = message.KoreMsg;
    ToastView::show(message.Msg.value_or(""), FlashMessageSeconds);
}

void GameController::SetPlayersData(const std::vector<PlayerData>& players)
{
    // Stored before the table is called, and also when no table is open, so the latest seat list
    // is kept either way.
    playerDataList = players;
    if (auto* view = table("SetPlayersData"))
        view->sitPlayer(players);
}

void GameController::SetHandId(const HandIdModel& handId)
{
    handIdModel = handId;
}

void GameController::LeavePlayerResponse()
{
    if (auto* view = table("LeavePlayerResponse"))
        view->LeavePlayerResponse();
}

void GameController::TableLeaveResponse(const PlayerData& player)
{
    if (auto* view = table("TableLeaveResponse"))
        view->TableLeaveResponse(player);
}

void GameController::UpdateScore(const std::vector<BetModel>& scores)
{
    // Scores skip the round-start rule, so they also reach a table that is waiting for the next
    // opening.
    if (auto* view = table("UpdateScore"))
        view->UpdateScore(scores);
}

void GameController::ResetData()
{
    // The stored table data and the round-start flags are left as they are; the reset concerns the
    // screen alone.
    if (auto* view = table("ResetData"))
        view->ResetAllData();
}

void GameController::ResetTable()
{
    if (auto* view = table("ResetTable"))
        view->resetTable();
}

// ---- The round ---------------------------------------------------------------------------------

void GameController::BetCoinListResponse(const BetCoinList& coinList)
{
    // Runs before the table lookup because this event is itself an opening: it may set
    // isRoundStartForMe, which lets the round's later events pass.
    if (!passesRoundStart(RoundStartKind::Opening))
        return;
    if (auto* view = table("BetCoinListResponse"))
        view->setBetCoinList(coinList);
    spdlog::info("BetCoinListResponse:{}", coinList.BetAmountList ? coinList.BetAmountList->size() : 0);
}

void GameController::BlankCard(const BlankCardModel& blankCards)
{
    // Betting is over once cards are dealt, whether or not this client shows the round.
    if (auto* view = table("BlankCard"))
        view->enableAllCoins(false);
    if (!passesRoundStart(RoundStartKind::Opening))
        return;
    if (auto* view = table("BlankCard"))
        view->setBlankCards(blankCards);
}

void GameController::NewCard(const PlayerCardListModel& cards)
{
    if (!passesRoundStart(RoundStartKind::Round))
        return;
    if (auto* view = table("NewCard")) {
        // Coins are switched off here as well as in BlankCard, so betting is closed on the table
        // before setCard runs.
        view->enableAllCoins(false);
        view->setCard(cards);
    }
}

void GameController::CardCount(const CardCountModel& count)
{
    if (!passesRoundStart(RoundStartKind::Round))
        return;
    if (auto* view = table("CardCount"))
        view->setCountCount(count);
}

void GameController::BetResponse(const BetModel& bet)
{
    if (!passesRoundStart(RoundStartKind::Round))
        return;
    if (auto* view = table("BetResponse"))
        view->betResponse(bet);
}

void GameController::ClearBetRes(const ClearBetResModel& cleared)
{
    // Not held to the round-start rule, unlike BetResponse.
    if (auto* view = table("ClearBetRes"))
        view->clearBetRes(cleared);
}

void GameController::WinnerHighEvent(const WinnerHigh& winners)
{
    if (!passesRoundStart(RoundStartKind::Round))
        return;
    if (auto* view = table("WinnerHighEvent"))
        view->WinnerHighEvent(winners);
}

void GameController::WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights)
{
    if (!passesRoundStart(RoundStartKind::Round))
        return;
    if (auto* view = table("WinnerHighLightEvent"))
        view->WinnerHighLightEvent(highlights);
}

void GameController::WinnerResult(const WiningList& results)
{
    if (!passesRoundStart(RoundStartKind::Round))
        return;
    if (auto* view = table("WinnerResult"))
        view->Winner(results);
}

void GameController::NewUserGameUpdate(const std::optional<NewUserGameData>& state)
{
    // An event without a state changes nothing: neither the table nor the round-start flag is
    // touched.
    if (!state)
        return;
    // The joining client sees the round as far as it went: the cards first, then every bet in
    // the order it was placed, each under the round-start rule like the live events.
    if (state->Cards)
        NewCard(*state->Cards);
    // Cards and bets are independent, and either may be missing. For a client that has not seen
    // the opening, a state with cards and three bets fails the rule four times and asks for the
    // dialog four times.
    if (state->PlayerBetList) {
        for (const BetModel& bet : *state->PlayerBetList)
            BetResponse(bet);
    }
}

// ---- Roads, emoji, chat, profiles, ranking and levels ----------------------------------------

void GameController::BeadPlat(const BeadPlateDataModel& roads)
{
    if (auto* view = table("BeadPlat"))
        view->BeadPlat(roads);
}

void GameController::NewUserBeadPlat(const BeadPlateDataModel& roads)
{
    if (auto* view = table("NewUserBeadPlat"))
        view->NewUserBeadPlat(roads);
}

void GameController::Emoji(const EmojiSendModel& emoji)
{
    // Only the sender's seat and the picture name go to the table; the rest of the record is not
    // passed on.
    if (auto* view = table("Emoji"))
        view->emojiAnim(emoji.FromUserPos, emoji.Emoji);
}

void GameController::Chat(const ChatMessageModel&)
{
    // Table chat travels by the remote call "ChatReceive" between the clients of the room;
    // a chat event from the server has no place on the table.
    spdlog::error("GameController::Chat: chat by game event is not implemented; the event is dropped");
}

void GameController::PlayerProfile(const ProfileTablePlayer& profile)
{
    if (auto* view = table("PlayerProfile"))
        view->playerProfile(profile);
}

void GameController::PlayerLevelUp(const std::vector<LevelArrive>& levels)
{
    if (auto* view = table("PlayerLevelUp"))
        view->PlayerLevelUp(levels);
}

void GameController::ColloctLevelResponse(const LevelArrive& level)
{
    if (auto* view = table("ColloctLevelResponse"))
        view->ColloctLevelResponse(level);
}

void GameController::TopRanking(const std::vector<RankingModel>& ranking)
{
    if (auto* view = table("TopRanking"))
        view->TopRanking(ranking);
}

} // namespace punto
