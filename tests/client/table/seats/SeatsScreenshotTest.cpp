#include "tests/client/table/seats/SeatsScene.h"

#include "engine/render/OffscreenTarget.h"

#include <filesystem>

namespace punto::testing {
namespace {

std::filesystem::path outputDir()
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table";
    std::filesystem::create_directories(dir);
    return dir;
}

using SeatsScreenshotTest = SeatsTest;

// Seven players, bets on several areas, one payout and one win: the seats as a round shows
// them, with the stacks the flights left.
TEST_F(SeatsScreenshotTest, SevenSeatedPlayersWithWagersMarksAndStacks)
{
    struct Seat {
        std::int32_t pos;
        const char* name;
        const char* picture;
        std::int64_t chips;
    };
    const Seat seated[] {
        { 3, "Me", "4", 1'250'000 },
        { 4, "Ann", "1", 87'500 },
        { 5, "Bartholomew", "7", 2'000'000 },
        { 6, "Chen", "10", 15'000 },
        { 0, "Dana", "2", 640'000 },
        { 1, "Eko", "11", 9'900 },
        { 2, "Farah", "12", 320'000 },
    };
    std::vector<PlayerData> list;
    for (const auto& s : seated)
        list.push_back(s.pos == 3 ? me(s.pos, s.picture, s.chips) : player(s.pos, s.name, s.picture, s.chips));
    list.front().Name = "Me";
    seats().sitPlayer(list);

    struct Bet {
        std::int32_t pos;
        BetOn area;
        double amount;
    };
    const Bet bets[] {
        { 3, BetOn::PLAYER, 500 }, { 3, BetOn::PLAYERPAIR, 100 }, { 4, BetOn::BANKER, 50 }, { 5, BetOn::BANKER, 1000 },
        { 6, BetOn::TIE, 20 }, { 0, BetOn::PLAYER, 150 }, { 1, BetOn::BANKERPAIR, 10 }, { 2, BetOn::TIE, 250 },
    };
    for (const auto& bet : bets) {
        flights().betAnim(bet.amount, bet.pos, bet.area);
        if (PlayerView* view = seats().getPlayerView(bet.pos))
            view->SetBetType(static_cast<int>(bet.area));
    }
    run(1.2);
    // A win for one seat while the last bet's chips are still flying.
    PlayerView& winner = *seats().getPlayerView(5);
    winner.setWinAmount("+1.95K");
    winner.winBoxEnable(true);
    winner.WinPartical(1);
    flights().betAnim(400, 0, BetOn::TIE);
    run(1.2);
    flights().betAnim(300, 4, BetOn::PLAYER);
    run(0.35);

    for (std::size_t local = 0; local < 7; ++local)
        EXPECT_NE(pictureOn(panel(local)), "0") << "local panel " << local;
    EXPECT_EQ(chipsOn(panel(0)), "1250000");
    EXPECT_EQ(winner.winBox->localScale(), engine::Vec3::all(1.5f));
    EXPECT_GT(chipsOnTable(), 0u) << "the last bet is still flying";

    engine::OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    target.render(table().node());
    EXPECT_TRUE(target.savePng(outputDir() / "seats.png"));
    // The user's own seat, bottom left, shows his avatar's lime background left of the face.
    engine::Node& avatar = panel(0).profileImage->node();
    engine::Vec3 at = avatar.worldPosition();
    auto pixel = target.pixelAt({ at.x - avatar.size().x * 0.32f, at.y });
    EXPECT_GT(pixel[1], 150) << "green of the lime background";
}

} // namespace
} // namespace punto::testing
