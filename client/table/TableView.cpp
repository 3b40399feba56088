/*
 * Hands what happens to the table screen on to the parts that do the work. Seven of them are built
 * with the screen and get a reference to it; the road scoreboards come later, through attachRoads,
 * so the code here checks for them before use. A network event goes straight to one part, while
 * creation, start and destruction call several parts in a fixed order. onCreate puts the screen in
 * Instance and onDestroy takes it out again.
 */
#include "client/table/TableView.h"

#include "client/scoreboard/views/TableRoads.h"
#include "client/table/BettingController.h"
#include "client/table/CardDealer.h"
#include "client/table/ChipFlights.h"
#include "client/table/RoundController.h"
#include "client/table/RoundResults.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableSocial.h"
#include "engine/ui/EventSystem.h"

#include <spdlog/spdlog.h>

#include <string>

namespace punto {

// The parts are made in the order the header declares them, while the screen is still being built.
// A part's constructor can keep the reference, but must not reach through it for a sibling
// declared later, whose pointer is still null.
TableView::TableView()
    : round_(std::make_unique<RoundController>(*this))
    , betting_(std::make_unique<BettingController>(*this))
    , cards_(std::make_unique<CardDealer>(*this))
    , results_(std::make_unique<RoundResults>(*this))
    , seats_(std::make_unique<SeatPanels>(*this))
    , chipFlights_(std::make_unique<ChipFlights>(*this))
    , social_(std::make_unique<TableSocial>(*this))
{
}

// Defined here, where the parts' headers are included, because unique_ptr needs the complete types
// to delete them. They go in reverse order of declaration, roads_ first and round_ last.
TableView::~TableView() = default;

void TableView::attachRoads(const layout::RoadLayoutRefs& refs)
{
    // The roads are built from the member, not from the caller's refs: the member lives as long as
    // the screen and is destroyed after roads_.
    roadScene = refs;
    roads_ = std::make_unique<TableRoads>(roadScene, scene.roundText);
}

void TableView::attachSocial(const layout::TableSocialLayoutRefs& refs) { social_->attach(refs); }

TableRoads* TableView::roadsFor(const char* operation)
{
    // A missing scoreboard gives null, so the caller has to test the result and drop the event.
    if (!roads_)
        missingRoads_.warn(std::string("TableView::") + operation + ": the table has no road scoreboards; the roads are not drawn");
    return roads_.get();
}

void TableView::onCreate()
{
    Activity::onCreate();
    // Set before the parts' own onCreate, so that code they run can already find this screen
    // through Instance.
    Instance = this;
    seats_->onCreate();
    betting_->onCreate();
    cards_->ResetCardPos();
    round_->onCreate();
    social_->onCreate();
}

void TableView::onStart()
{
    round_->onStart();
    if (roads_)
        roads_->onStart();
}

void TableView::onFrame(double deltaTime)
{
    // The back key first (Activity), then a press of the primary pointer on the areas.
    Activity::onFrame(deltaTime);
    auto* events = engine::EventSystem::current();
    if (events && events->pointerPressedThisFrame())
        betting_->areaPress(events->pointerPosition());
}

void TableView::onDestroy()
{
    round_->onDestroy();
    betting_->onDestroy();
    // A newer screen may have put itself in Instance before this one is destroyed; clearing it
    // unchecked would leave that screen unreachable.
    if (Instance.get() == this)
        Instance.reset();
}

void TableView::onPause(bool paused)
{
    // Only the end of a pause is passed on; its beginning does nothing here.
    if (!paused)
        round_->onResume();
}

void TableView::onFocus(bool focused)
{
    if (focused)
        round_->onFocusGained();
}

void TableView::onBackKey()
{
    round_->leaveTableOrGoToLobby();
}

void TableView::roomLeft() { round_->roomLeft(); }
void TableView::tableInfoCalled(const TableInfo& tableInfo) { round_->tableInfoCalled(tableInfo); }
void TableView::UpdateScore(const std::vector<BetModel>& scores) { round_->UpdateScore(scores); }
void TableView::resetTable() { round_->resetTable(); }
void TableView::ResetAllData() { round_->ResetAllData(); }
// Handled by the seats, unlike the calls around it, which go to the round.
void TableView::LeavePlayerResponse() { seats_->LeavePlayerResponse(); }
void TableView::joinAtMiddelEnable() { round_->joinAtMiddelEnable(); }

void TableView::setBetCoinList(const BetCoinList& coinList) { betting_->setBetCoinList(coinList); }
void TableView::betResponse(const BetModel& bet) { betting_->betResponse(bet); }
void TableView::clearBetRes(const ClearBetResModel& cleared) { betting_->clearBetRes(cleared); }
void TableView::enableAllCoins(bool enable) { betting_->enableAllCoins(enable); }

void TableView::setBlankCards(const BlankCardModel& blankCards) { cards_->setBlankCards(blankCards); }
void TableView::setCard(const PlayerCardListModel& cards) { cards_->setCard(cards); }
void TableView::setCountCount(const CardCountModel& count) { cards_->setCountCount(count); }

void TableView::WinnerHighEvent(const WinnerHigh& winners) { results_->WinnerHighEvent(winners); }
void TableView::WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights) { results_->WinnerHighLightEvent(highlights); }
void TableView::Winner(const WiningList& results) { results_->Winner(results); }

void TableView::sitPlayer(const std::vector<PlayerData>& players) { seats_->sitPlayer(players); }
void TableView::TableLeaveResponse(const PlayerData& player) { seats_->TableLeaveResponse(player); }

void TableView::BeadPlat(const BeadPlateDataModel& roads)
{
    if (auto* part = roadsFor("BeadPlat"))
        part->BeadPlat(roads);
}

void TableView::NewUserBeadPlat(const BeadPlateDataModel& roads)
{
    if (auto* part = roadsFor("NewUserBeadPlat"))
        part->NewUserBeadPlat(roads);
}

void TableView::emojiAnim(std::int32_t fromUserPos, const NullableText& emoji) { social_->emojiAnim(fromUserPos, emoji); }
void TableView::playerProfile(const ProfileTablePlayer& profile) { social_->playerProfile(profile); }
void TableView::TopRanking(const std::vector<RankingModel>& ranking) { social_->TopRanking(ranking); }
void TableView::PlayerLevelUp(const std::vector<LevelArrive>& levels) { social_->PlayerLevelUp(levels); }
void TableView::ColloctLevelResponse(const LevelArrive& level) { social_->ColloctLevelResponse(level); }

} // namespace punto
