/*
 * Keeps the server's seat list and draws it on the local panels, turned around the signed-in user.
 * onCreate has to run first, since the length of the panel list is the seat count that the
 * position checks rely on. A new list goes through sitPlayer, which blanks the panels, stores the
 * list and fills them again; a departure edits the stored list and takes the same path. A lookup
 * by server position checks the range, finds the player and then turns the position into a panel
 * index.
 */
#include "client/table/SeatPanels.h"

#include "client/foundation/App.h"
#include "client/foundation/StoredSettings.h"
#include "client/table/PlayerView.h"
#include "client/table/TableView.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>
#include <utility>

namespace punto {

SeatPanels::SeatPanels(TableView& table) : table_(table) { }

void SeatPanels::onCreate()
{
    // Emptied first, so that an index in this list stays the local seat index even if this runs
    // again.
    playerSit.clear();
    for (std::size_t k = 0; k < table_.scene.playerSit.size(); ++k) {
        const layout::SeatPanelRefs& refs = table_.scene.playerSit[k];
        if (!refs.panel) {
            // The seat keeps its place in the list, so the other seats do not move; nothing
            // is ever shown on it.
            spdlog::error("SeatPanels: the table has no seat panel {}; that seat shows nothing", k);
            playerSit.emplace_back();
            continue;
        }
        auto& view = refs.panel->addComponent<PlayerView>();
        view.profileImage = refs.profileImage;
        view.playerName = refs.playerName;
        view.chips = refs.chips;
        view.wagerAmount = refs.wagerAmount;
        view.winAmount = refs.winAmount;
        view.wagerBox = refs.wagerBox;
        view.winBox = refs.winBox;
        view.WinParticalAnim = refs.WinParticalAnim;
        view.BetTypeImage = refs.BetTypeImage;
        playerSit.emplace_back(view);
    }
}

bool SeatPanels::isSeat(std::int32_t posAtServer) const
{
    const auto seats = static_cast<std::int32_t>(playerSit.size());
    // With no panels the count is 0 and every position fails, which also keeps localIndex from
    // taking a remainder by zero.
    if (posAtServer >= 0 && posAtServer < seats)
        return true;
    spdlog::warn("SeatPanels: seat position {} is outside 0 to {}; skipped", posAtServer, seats - 1);
    return false;
}

std::optional<std::size_t> SeatPanels::localIndex(std::int32_t posAtServer, std::int32_t myPos) const
{
    if (!isSeat(posAtServer))
        return std::nullopt;
    const auto seats = static_cast<std::int64_t>(playerSit.size());
    // With the user's own position out of range as well, the remainder still lands on a seat
    // (in 64 bits, so that no position from the server can overflow it).
    std::int64_t turned = ((static_cast<std::int64_t>(posAtServer) - myPos) % seats + seats) % seats;
    // With 7 seats and the user at 5, position 5 gives panel 0 and 6 gives panel 1. Position 2
    // gives -3, which the added 7 turns into panel 4; without that addition the remainder would
    // stay negative.
    return static_cast<std::size_t>(turned);
}

void SeatPanels::resetPlayerSit()
{
    for (const auto& seat : playerSit) {
        PlayerView* view = seat.get();
        if (!view)
            continue;
        // These values stand for an empty seat, and -1 is no server position. The view's
        // playerData is not touched here.
        view->setImage("0");
        view->setPlayerName(" ");
        view->setChips(" ");
        view->setPositionAtServer(-1);
    }
}

std::int32_t SeatPanels::myPositionAtServer(const std::optional<std::vector<PlayerData>>& players) const
{
    const NullableText& me = App::profile.UserId;
    // Without a list, a signed-in id or a match the answer is 0, which leaves the table unturned:
    // panel k shows position k.
    if (!players || !me)
        return 0;
    for (const PlayerData& player : *players)
        if (player.UserId == me)
            return player.Pos;
    return 0;
}

const PlayerData* SeatPanels::getPlayerData(std::int32_t posAtServer) const
{
    if (!playerDataList)
        return nullptr;
    // If two records share a position, the first one is found. The pointer leads into
    // playerDataList and holds until that list changes.
    auto found = std::find_if(playerDataList->begin(), playerDataList->end(), [&](const PlayerData& p) { return p.Pos == posAtServer; });
    return found == playerDataList->end() ? nullptr : &*found;
}

PlayerData* SeatPanels::getPlayerData(std::int32_t posAtServer)
{
    // as_const picks the const overload; without it this method would call itself without end.
    // Casting the const away is allowed because the list is not const here.
    return const_cast<PlayerData*>(std::as_const(*this).getPlayerData(posAtServer));
}

PlayerView* SeatPanels::getPlayerView(std::int32_t playerServerPos) const
{
    spdlog::info("Player Data List size={} playerServerPos={}", playerDataList ? playerDataList->size() : 0, playerServerPos);
    if (!isSeat(playerServerPos))
        return nullptr;
    // A free seat has no record, so the answer is null even though its panel exists.
    const PlayerData* player = getPlayerData(playerServerPos);
    if (!player)
        return nullptr;
    auto index = localIndex(player->Pos, myPositionAtServer(playerDataList));
    return index ? playerSit[*index].get() : nullptr;
}

void SeatPanels::sitPlayer(const std::vector<PlayerData>& players)
{
    // Taken first: the caller may hand over the list kept here.
    std::vector<PlayerData> list = players;
    // All panels are blanked first, because the loop below fills just the occupied ones.
    resetPlayerSit();
    playerDataList = std::move(list);
    const std::int32_t myPos = myPositionAtServer(playerDataList);
    const PlayerData* mine = getPlayerData(myPos);
    myPlayerData = mine ? std::optional<PlayerData>(*mine) : std::nullopt;
    mySitPosAtServer = myPos;
    if (myPos < 0 || myPos >= static_cast<std::int32_t>(playerSit.size()))
        spdlog::warn("SeatPanels: the user's seat position {} is outside the table; the seats are turned by its remainder", myPos);
    if (playerDataList->size() > playerSit.size())
        spdlog::warn("SeatPanels: {} players for {} seats; only those with a seat of their own are shown", playerDataList->size(),
            playerSit.size());

    // Positions outside the table are skipped through localIndex. Should two players share a
    // position, the later one stays on the panel.
    for (const PlayerData& player : *playerDataList) {
        auto index = localIndex(player.Pos, myPos);
        if (!index)
            continue;
        PlayerView* view = playerSit[*index].get();
        if (!view)
            continue;
        view->playerData = player;
        view->setImage(player.PicUrl.value_or(""));
        view->setPlayerName(player.Name.value_or(""));
        view->setChips(std::to_string(player.Chips));
        view->setPositionAtServer(player.Pos);
    }
}

void SeatPanels::LeavePlayerResponse()
{
    // Just the stored room name is overwritten; the panels and the seat list stay as they are.
    StoredSettings::write(StoredSettings::RoomName, "");
}

void SeatPanels::TableLeaveResponse(const PlayerData& player)
{
    // Looked up while the leaver is still in the list, since getPlayerView finds no panel for a
    // position without a record.
    if (PlayerView* view = getPlayerView(player.Pos)) {
        view->setWagerAmount("0");
        view->wagerBoxEnable(false);
        view->ResetBetType();
        // resetPlayerSit leaves playerData alone, so it is dropped here; otherwise a press on the
        // freed seat would still ask for the leaver's profile.
        view->playerData.reset();
    }
    if (!playerDataList)
        return;
    auto& list = *playerDataList;
    auto leaver = std::find_if(list.begin(), list.end(), [&](const PlayerData& p) { return p.Pos == player.Pos; });
    if (leaver != list.end())
        list.erase(leaver);
    // If the user himself left, his position falls back to 0 and the remaining players are drawn
    // in server order.
    sitPlayer(list);
}

void SeatPanels::ResetPayerData()
{
    for (const auto& seat : playerSit) {
        PlayerView* view = seat.get();
        if (!view)
            continue;
        // Names, chips and the seat list stay, so the players remain seated.
        view->ResetBetType();
        view->winBoxEnable(false);
        view->wagerBoxEnable(false);
    }
}

} // namespace punto
