#pragma once

// A table plugin in a fake room, with accounts in memory and helpers to raise requests and
// read what the table sent. Times are virtual: nothing runs until the test moves the clock.
#include "client/foundation/RecordJson.h"
#include "client/net/records/BetModel.h"
#include "client/net/records/PlayerData.h"
#include "server/table/InMemoryAccountLink.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SeededRandom.h"
#include "tests/server/table/cards/RiggedShoe.h"
#include "tests/server/table/plugin/FakePluginHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace punto::table::testing {

using namespace std::chrono_literals;

inline constexpr const char* TableName = "T-baccarat-1";

struct TableSetup {
    std::vector<std::int32_t> chips{50, 100, 500, 1000};
    std::int64_t minBlind = 100;
    std::int64_t maxBlind = 1000;
    // 20 s leaves 5 s of betting before the cut-off.
    int bettingSeconds = 20;
    int bots = 0;
};

// A shoe that deals the same hand `hands` times (the cards in dealing order, four or six of
// them), then kings. The cut card comes out with the last card of the last scripted hand, so
// the table opens a new shoe right after it. Each shoe gets its own salt.
inline Shoe shoeOfHands(const std::vector<std::string_view>& hand, int hands, std::uint8_t saltByte)
{
    std::vector<Card> order{card("AD"), card("QD")};
    for (int i = 0; i < hands; ++i)
        for (auto code : hand)
            order.push_back(card(code));
    constexpr std::size_t Tail = 14;
    for (std::size_t i = 0; i < Tail; ++i)
        order.push_back(card("KC"));
    Shoe::Salt salt{};
    salt[0] = saltByte;
    return Shoe::fromOrder(std::move(order), salt, Tail + 1).value();
}

// The dealing orders of the hands the tests play.
// Player 4-4 (a natural 8 and a pair) beats Banker 3-2 (5); no third card.
inline const std::vector<std::string_view> PlayerNaturalPair{"4H", "3C", "4D", "2S"};
// Player 2-3 and Banker K-5 both draw a 4: a tie at 9.
inline const std::vector<std::string_view> TieOnThirdCards{"2H", "KS", "3D", "5C", "4H", "4C"};

// From the opening of a window (HAND_ID, BET_COINS_LIST) with a 20 s window.
inline constexpr std::chrono::milliseconds CutOff{5000};
inline constexpr std::chrono::milliseconds FaceDown{6500};
inline constexpr std::chrono::milliseconds ResultsOfTwoCardHand{23500};

inline std::string userBody(const std::string& userId) { return realtime::Json{{"UserId", userId}}.dump(); }

inline std::string betBody(int position, const std::string& userId, BetOn area, std::int64_t amount)
{
    BetModel model;
    model.Pos = position;
    model.UserId = userId;
    model.BetType = BetType::BET;
    model.BetAmount = amount;
    model.BetOn = area;
    return toJsonText(model);
}

class TableFixture : public ::testing::Test {
protected:
    ~TableFixture() override { plugin.reset(); }

    // Deals `hand` over and over from every shoe.
    void scriptHands(std::vector<std::string_view> hand, int handsPerShoe = 50)
    {
        services.newShoe = [this, hand, handsPerShoe](RandomSource&) {
            return shoeOfHands(hand, handsPerShoe, ++shoesMade);
        };
    }

    void openTable(const TableSetup& setup = {})
    {
        TableRecord record;
        record.info.TableId = TableName;
        record.info.LobbyName = "Lobby";
        record.info.MinBlind = setup.minBlind;
        record.info.MaxBlind = setup.maxBlind;
        record.info.MaxPlayer = 7;
        record.chips = setup.chips;
        record.bettingSeconds = setup.bettingSeconds;
        record.bots = setup.bots;
        link.addTable(record);
        // The creator's TableInfo names the table only; the rest comes from the account side.
        TableInfo claimed;
        claimed.TableId = TableName;
        claimed.MinBlind = 1;
        host.setRoomProperty("TableInfo", toEngineJsonText(claimed));
        plugin = std::make_unique<TablePlugin>(host, services);
        plugin->onCreate(host.options());
        host.runDue();
    }

    // A signed-in player comes in and asks for the table; his seat is taken once the clock
    // runs what is due.
    void signIn(int actor, const std::string& userId, std::int64_t chips = 5000)
    {
        link.addAccount(userId, "Name of " + userId, chips);
        enter(actor, userId, realtime::JoinKind::Joined);
    }

    void enter(int actor, const std::string& userId, realtime::JoinKind kind)
    {
        host.addActor(actor, userId);
        plugin->onJoin(host.actor(actor), kind);
        raise(actor, GameEvent::GAME_INIT, userBody(userId));
    }

    void raise(int actor, GameEvent code, realtime::Json content)
    {
        plugin->onEvent(actor, static_cast<std::uint8_t>(code), content);
        host.runDue();
    }
    void raise(int actor, GameEvent code, const std::string& text) { raise(actor, code, realtime::Json(text)); }

    void bet(int actor, int position, const std::string& userId, BetOn area, std::int64_t amount)
    {
        raise(actor, GameEvent::PLAYER_BET, betBody(position, userId, area, amount));
    }

    // Moves the clock on until the next betting window opens (at most two minutes).
    void advanceToNextWindow()
    {
        std::size_t windows = eventsOf(GameEvent::BET_COINS_LIST).size();
        for (int step = 0; step < 240 && eventsOf(GameEvent::BET_COINS_LIST).size() == windows; ++step)
            host.advance(500ms);
        ASSERT_GT(eventsOf(GameEvent::BET_COINS_LIST).size(), windows) << "no new betting window";
    }

    std::vector<SentEvent> eventsOf(GameEvent code, std::size_t from = 0) const
    {
        std::vector<SentEvent> found;
        const auto& sent = host.sent();
        for (std::size_t i = from; i < sent.size(); ++i)
            if (sent[i].code == static_cast<std::uint8_t>(code))
                found.push_back(sent[i]);
        return found;
    }

    std::vector<SentEvent> sentSince(std::size_t from) const
    {
        const auto& sent = host.sent();
        return {sent.begin() + static_cast<std::ptrdiff_t>(std::min(from, sent.size())), sent.end()};
    }

    template <typename Record>
    static Record bodyOf(const SentEvent& event)
    {
        auto decoded = fromJson<Record>(event.body);
        EXPECT_TRUE(decoded) << decoded.error() << " in " << event.body.dump();
        return decoded ? decoded.value() : Record{};
    }

    // The last PLAYER_DATA's entry of the user, or none.
    std::optional<PlayerData> seatOf(const std::string& userId) const
    {
        auto lists = eventsOf(GameEvent::PLAYER_DATA);
        if (lists.empty())
            return std::nullopt;
        for (const PlayerData& data : bodyOf<std::vector<PlayerData>>(lists.back()))
            if (data.UserId.text() == userId)
                return data;
        return std::nullopt;
    }

    InMemoryAccountLink link;
    TableServices services{link, {"Smile", "Angry"}, [] { return std::make_unique<SeededRandom>(20240611); },
                           [] { return std::uint64_t{77}; }, nullptr};
    std::uint8_t shoesMade = 0;
    FakePluginHost host;
    std::unique_ptr<TablePlugin> plugin;
};

inline std::string codeName(std::uint8_t code)
{
    return std::string(enumName(static_cast<GameEvent>(code)));
}

} // namespace punto::table::testing
