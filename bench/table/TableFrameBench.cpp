// The busiest frame of a round at the live table: seven seats betting (five chips in flight for
// every bet), the area glows pulsing, the timer spinning, and both hands' cards being dealt and
// turned, the Player's second card squeezed. What is measured is the client's own work of a frame:
// the scene's frame (events handled, routines, tweens, components), the layouts, and the meshes
// and world transforms of everything drawn; rasterisation is the renderer's and is left out.
// The figure that matters is frame_share: that work as a part of a 60 Hz frame (16.7 ms).

#include "client/foundation/App.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "client/table/TableScreenTemplate.h"
#include "client/table/TableView.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace punto;

namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr int Seats = 7;

PlayerData seated(int position)
{
    PlayerData player;
    player.UserId = position == 0 ? App::profile.UserId : NullableText("bot-" + std::to_string(position));
    player.Name = "Player " + std::to_string(position);
    player.Pos = position;
    player.PicUrl = std::to_string(position + 1);
    player.Chips = 250000 + position * 1000;
    return player;
}

BetModel betOf(int position, BetOn area, std::int64_t amount, std::int64_t total)
{
    BetModel bet;
    bet.UserId = seated(position).UserId;
    bet.Pos = position;
    bet.BetType = BetType::BET;
    bet.BetOn = area;
    bet.BetAmount = amount;
    bet.Chips = amount;
    bet.TotalBetOn = total;
    bet.TotalBetOnByMe = position == 0 ? amount : 0;
    return bet;
}

BlankCardModel fourBlankCards()
{
    BlankCardModel blank;
    std::vector<CardTodistributModel> cards;
    for (int k = 0; k < 4; ++k) {
        CardTodistributModel card;
        card.UserType = k % 2 == 0 ? UserType::PLAYER : UserType::BANKER;
        card.Index = k / 2;
        cards.push_back(card);
    }
    blank.CardDistributeModel = cards;
    return blank;
}

PlayerCardListModel faceOf(UserType userType, std::int32_t index, const char* code)
{
    PlayerCardModel hand;
    hand.UserType = userType;
    CardModel card;
    card.Index = index;
    card.Card = code;
    hand.CurrentCards = card;
    PlayerCardListModel list;
    list.CardList = std::vector<PlayerCardModel> { hand };
    return list;
}

// The table screen as the app opens it, seated full, in its betting window.
struct BusyTable {
    engine::Scene scene;
    engine::Node& ui = scene.root().addChild(layout::uiRoot());
    TableView* table = nullptr;
    std::vector<engine::Graphic*> graphics;
    std::int64_t total = 0;

    BusyTable()
    {
        engine::Localization::instance().setLanguage(engine::Localization::English);
        App::profile.UserId = "bench-user";
        scene.advance(0);
        auto* screens = ui.getComponent<UIManager>();
        screens->tableView = tableScreen;
        table = screens->openTableView();
        scene.advanceFrames(2);
        std::vector<PlayerData> players;
        for (int k = 0; k < Seats; ++k)
            players.push_back(seated(k));
        table->sitPlayer(players);
        BetCoinList window;
        window.BetAmountList = std::vector<std::int32_t> { 100, 500, 1000, 5000, 10000 };
        window.TimeForGameStart = 20;
        window.Round = 12;
        table->setBetCoinList(window);
        scene.advanceFrames(2);
    }

    // Every seat bets at once: 35 chips take off.
    void everySeatBets()
    {
        static constexpr BetOn Areas[] = { BetOn::PLAYER, BetOn::BANKER, BetOn::TIE, BetOn::PLAYERPAIR, BetOn::BANKERPAIR };
        for (int k = 0; k < Seats; ++k) {
            total += 500;
            table->betResponse(betOf(k, Areas[k % 5], 500, total));
        }
    }

    // The cards of a hand come while the chips fly: the deal, then both first cards and the
    // Player's second, which is squeezed in the middle.
    void cardsCome()
    {
        table->setBlankCards(fourBlankCards());
        table->setCard(faceOf(UserType::PLAYER, 0, "KH"));
        table->setCard(faceOf(UserType::BANKER, 0, "4D"));
        table->setCard(faceOf(UserType::PLAYER, 1, "7S"));
    }

    // The client's work of one frame, rasterisation apart.
    void frame()
    {
        scene.advance(Frame);
        engine::Layout::rebuild(scene.root());
        meshesOf(scene.root(), engine::Mat4 {});
    }

    // As the renderer gathers: each world transform from its parent's, each mesh brought up to date.
    void meshesOf(engine::Node& node, const engine::Mat4& parentWorld)
    {
        if (!node.activeSelf())
            return;
        engine::Mat4 world = parentWorld * node.localMatrix();
        benchmark::DoNotOptimize(world);
        if (auto* graphic = node.getComponent<engine::Graphic>())
            benchmark::DoNotOptimize(graphic->mesh().vertices.size());
        for (std::size_t k = 0; k < node.childCount(); ++k)
            meshesOf(*node.child(k), world);
    }
};

void BM_BusiestTableFrame(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    BusyTable busy;
    // A new wave of bets every half second and new cards every five, so every measured frame
    // has chips in flight and cards turning, as at the busiest moment of a round. The reset
    // between rounds (fresh card panels) comes with every new deal.
    int frame = 0;
    auto play = [&] {
        if (frame % 30 == 0)
            busy.everySeatBets();
        if (frame % 300 == 0) {
            busy.table->ResetAllData();
            busy.cardsCome();
        }
        busy.frame();
        ++frame;
    };
    // Two deals first, so that the card faces and the texts' glyphs, drawn once per run, are
    // not counted as a frame's work.
    while (frame < 600)
        play();
    std::vector<double> roundFrames; // the frames in the middle of a round
    std::vector<double> resetFrames; // the frames that reset the table and deal
    double spent = 0;
    for (auto _ : state) {
        bool resets = frame % 300 == 0;
        auto start = std::chrono::steady_clock::now();
        play();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        spent += seconds;
        (resets ? resetFrames : roundFrames).push_back(seconds);
    }
    // The 99th percentile rather than the maximum: on a shared machine the slowest frame
    // measures the scheduler, not the table.
    auto p99 = [](std::vector<double>& times) {
        if (times.empty())
            return 0.0;
        auto at = times.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(times.size() - 1) * 0.99);
        std::nth_element(times.begin(), at, times.end());
        return *at;
    };
    double perFrame = spent / static_cast<double>(state.iterations());
    double busiest = p99(roundFrames);
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["frame_share"] = perFrame / Frame;
    state.counters["p99_frame_ms"] = busiest * 1e3;
    state.counters["p99_frame_share"] = busiest / Frame;
    state.counters["reset_frame_ms"] = p99(resetFrames) * 1e3;
}
BENCHMARK(BM_BusiestTableFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
