/*
 * Plays out a round on a complete table screen, built afresh by RoundScene for each case, and
 * compares what the player would see with the values the round and betting controllers hold.
 * Server messages go in as direct calls on the table or as raised static events, user input goes
 * in through the event system or a dialog's click methods, and stepping frames moves the virtual
 * clock. The timer's wall clock is computed from that same virtual clock, so shifting wallSeconds
 * moves the countdown without moving the frames. Most scenarios need the screen's first frame
 * before anything else, because it opens the middle-join dialog and clears the stored room.
 */
#include "client/foundation/StoredSettings.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "client/table/CardDealer.h"
#include "client/table/RoundResults.h"
#include "engine/scene/NodeTweens.h"
#include "tests/client/table/round/RoundScene.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

namespace punto::testing {
namespace {

// ---- The first frame -------------------------------------------------------------------------

struct AutoStaticalCase {
    // No value means the key is never written, which is a different case from a key holding some
    // other text.
    std::optional<std::string> stored;
    bool expected;
};

TEST(RoundFirstFrame, ReadsTheStoredStatisticsSwitchClearsTheRoomAndAsksForTheGame)
{
    // A missing key counts as on, and so does exactly "Y". Any other text tried here, even "yes",
    // switches it off.
    for (const auto& c : { AutoStaticalCase { std::nullopt, true }, AutoStaticalCase { "Y", true }, AutoStaticalCase { "N", false },
             AutoStaticalCase { "yes", false } }) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        RoundScene s;
        // The settings have to be in place before the first frame, which is when the screen reads
        // them.
        if (c.stored)
            s.settings.setString("autoStatical", *c.stored);
        s.settings.setString("ROOM_NAME", "room-9");
        // Starting from the opposite value means the check can only pass if the frame really
        // assigns the switch.
        s.round().autoStaticalEnable = !c.expected;
        s.frame();
        EXPECT_EQ(s.round().autoStaticalEnable, c.expected);
        // The fallback "absent" tells an emptied key from a removed one: the room name must still
        // be stored, as an empty text.
        EXPECT_EQ(s.settings.getString("ROOM_NAME", "absent"), "");
        ASSERT_FALSE(s.requests.empty());
        // Taking the front of the list also checks the order: nothing may be sent to the server
        // ahead of GAME_INIT.
        EXPECT_EQ(s.requests.front().event, GameEvent::GAME_INIT);
        EXPECT_EQ(s.requests.front().body, Json({ { "UserId", MyUserId } }));
    }
}

TEST(RoundFirstFrame, OpensTheMiddleJoinDialogWhoseOnlyButtonAsksToLeave)
{
    RoundScene s;
    s.frame();
    auto questions = s.openQuestions();
    ASSERT_EQ(questions.size(), 1u);
    ConfirmDialogView* dialog = questions.front();
    EXPECT_EQ(s.round().cdv.get(), dialog);
    EXPECT_EQ(dialog->message->text(),
        "This round has already started. Please wait for the next round.\n\nDo you want to leave the table?");
    EXPECT_FALSE(dialog->negativeButton->node().activeSelf());
    EXPECT_FALSE(dialog->closeButton->node().activeSelf());
    EXPECT_EQ(dialog->positiveButton->node().getComponentInChildren<engine::Text>()->text(), "OK");

    dialog->positiveClick();
    // The click sends its request at once. The dialog drops out of openQuestions in the same step
    // because that reader skips dialogs that are already closing.
    EXPECT_EQ(s.sent(GameEvent::GAME_LEAVE_REQUEST).size(), 1u);
    EXPECT_TRUE(s.openQuestions().empty());
    EXPECT_TRUE(s.tableIsOpen()) << "the table is left when the server answers";
}

TEST(RoundFirstFrame, TheBettingWindowClosesTheMiddleJoinDialog)
{
    RoundScene s;
    // openWindow first runs the opening frame if it has not run yet, so the dialog does get opened
    // before the betting window closes it.
    s.openWindow();
    EXPECT_TRUE(s.openQuestions().empty());
    // A closing dialog leaves the list of open questions straight away, but its node lives on for
    // a while. The extra second lets it go, after which cdv must read as empty.
    s.run(1);
    EXPECT_FALSE(s.round().cdv);
    EXPECT_TRUE(s.sent(GameEvent::GAME_LEAVE_REQUEST).empty());
}

TEST(RoundFirstFrame, JoiningMidRoundShowsTheSameDialogAgainOrANewOneOnceItIsGone)
{
    RoundScene s;
    s.frame();
    ConfirmDialogView* dialog = s.round().cdv.get();
    ASSERT_NE(dialog, nullptr);
    // Hiding the node is not closing it: cdv still refers to the dialog, so the next call has to
    // show that one again instead of making another.
    dialog->node().setActive(false);
    s.table->joinAtMiddelEnable();
    EXPECT_TRUE(dialog->node().activeSelf());
    EXPECT_EQ(s.round().cdv.get(), dialog);

    // This time the dialog is really closed, and the second that follows lets its node disappear,
    // so the next call finds cdv empty and has to build a new dialog.
    dialog->OnClose();
    s.run(1);
    ASSERT_FALSE(s.round().cdv);
    s.table->joinAtMiddelEnable();
    ASSERT_TRUE(s.round().cdv);
    EXPECT_EQ(s.openQuestions().size(), 1u);
}

TEST(RoundFirstFrame, TheBackKeyDuringTheMiddleJoinDialogOpensASecondLeaveConfirmation)
{
    RoundScene s;
    s.frame();
    s.pushBackKey();
    auto questions = s.openQuestions();
    ASSERT_EQ(questions.size(), 2u);
    // Questions come in the child order of the dialog layer, so the last one is the newest.
    ConfirmDialogView* leave = questions.back();
    EXPECT_NE(leave, s.round().cdv.get());
    EXPECT_EQ(leave->message->text(), "Do you want to leave the table?");
    EXPECT_FALSE(leave->closeButton->node().activeSelf());
    EXPECT_TRUE(leave->negativeButton->node().activeSelf());

    // Declining closes only the confirmation on top and sends nothing.
    leave->negativeClick();
    EXPECT_TRUE(s.sent(GameEvent::GAME_LEAVE_REQUEST).empty());
    ASSERT_EQ(s.openQuestions().size(), 1u) << "the middle-join dialog stays";

    s.pushBackKey();
    s.openQuestions().back()->positiveClick();
    EXPECT_EQ(s.sent(GameEvent::GAME_LEAVE_REQUEST).size(), 1u);
    EXPECT_TRUE(s.tableIsOpen());
}

// ---- The table description and the round number ------------------------------------------

TEST(RoundTableInfo, ShowsTheLimitsCoinFormattedAndJoinedBySlash)
{
    struct Case {
        std::string_view language;
        std::int64_t min, max;
        std::string expected;
    };
    // English shortens 1000 to 1K and 100000 to 1 Lac. Korean counts in units of 10000, so 100000
    // becomes 10만 while 1000 stays below the first unit and is written out.
    for (const auto& c : { Case { engine::Localization::English, 1000, 100000, "1K / 1 Lac" },
             Case { engine::Localization::Korean, 1000, 100000, "1000 / 10만" },
             Case { engine::Localization::English, 0, 250, "0 / 250" } }) {
        SCOPED_TRACE(c.expected);
        RoundScene s;
        // The language must be set before tableInfoCalled, which writes the text. It belongs to a
        // shared instance that outlives the scene, hence the return to English after the loop.
        engine::Localization::instance().setLanguage(c.language);
        TableInfo info;
        info.MinBlind = c.min;
        info.MaxBlind = c.max;
        info.RoomName = "room-1";
        s.table->tableInfoCalled(info);
        EXPECT_EQ(s.refs().minMaxText->text(), c.expected);
        ASSERT_TRUE(s.round().tableInfo);
        EXPECT_EQ(s.round().tableInfo->RoomName, "room-1");
    }
    engine::Localization::instance().setLanguage(engine::Localization::English);
}

TEST(RoundTableInfo, ResetTableSetsTheRoundNumberToOne)
{
    RoundScene s;
    // 42 differs from both openWindow's default round number and the 1 expected after the reset,
    // so each text can only come from its own call.
    s.openWindow(UsualChips, 20, 42);
    EXPECT_EQ(s.refs().roundText->text(), "42");
    s.table->resetTable();
    EXPECT_EQ(s.refs().roundText->text(), "1");
    EXPECT_TRUE(s.betting().isBetEnable) << "the roads' reset leaves the round alone";
}

// ---- The betting timer -----------------------------------------------------------------------

// What the timer showed over a run, frame by frame.
struct TimerTrace {
    struct Shown {
        double at;
        std::string text;
    };
    std::vector<Shown> changes; // each new text of the timer, with the time it appeared
    // Times count from the start of the trace. This one stays empty when no frame showed the
    // toast.
    std::optional<double> toastAt;
    std::string textAtToast;
    // The first frame on which isBetEnable was false, which is 0 if betting was already closed
    // when the trace began.
    std::optional<double> closedAt;
    std::string textAtClose;
    std::optional<double> hiddenAt;
};

// Steps frames for that long after a window opened, calling `each` with the text every frame.
TimerTrace traceTimer(RoundScene& s, double seconds, const std::function<void(const std::string&)>& each = {})
{
    // Samples the screen once per frame. The optional times are set on first sight only, so later
    // frames cannot overwrite them, and the callback runs last, so whatever it changes shows up in
    // a later sample at the earliest.
    TimerTrace trace;
    const double start = s.scene.clock().time();
    auto look = [&] {
        const double at = s.scene.clock().time() - start;
        const std::string text = s.refs().timerText->text();
        if (trace.changes.empty() || trace.changes.back().text != text)
            trace.changes.push_back({ at, text });
        if (!trace.toastAt && s.toastShows("No more bets!")) {
            trace.toastAt = at;
            trace.textAtToast = text;
        }
        if (!trace.closedAt && !s.betting().isBetEnable) {
            trace.closedAt = at;
            trace.textAtClose = text;
        }
        if (!trace.hiddenAt && !s.refs().TimerPanel->activeSelf())
            trace.hiddenAt = at;
        if (each)
            each(text);
    };
    // One look before any frame is stepped, so that what the opening call itself did is recorded
    // at time 0.
    look();
    while (s.scene.clock().time() - start < seconds) {
        s.frame();
        look();
    }
    return trace;
}

// The parameter is the part of a wall-clock second, from 0 up to but not including 1, that has
// already passed when the window opens.
class RoundTimerAlignment : public ::testing::TestWithParam<double> { };

// Wherever in its second the wall clock stands when the window opens (the timer's clock counts
// whole seconds).
TEST_P(RoundTimerAlignment, CountsDownTheServersWindowOnceASecondWithTheToastAtFifteen)
{
    const double fraction = GetParam();
    RoundScene s;
    s.frame();
    // The timer reads wallSeconds plus the scene's time, rounded down. Taking the current scene
    // time off makes that sum start at exactly the wanted fraction. The opening frame has already
    // run above, so openWindow does not step another one and shift it.
    s.wallSeconds = 1'700'000'000.0 + fraction - s.scene.clock().time();
    s.openWindow(UsualChips, 20);
    EXPECT_TRUE(s.refs().TimerPanel->activeSelf());
    // 23 s covers the 20 s window, the step that shows 0 and the one after it that hides the
    // panel.
    TimerTrace trace = traceTimer(s, 23);

    ASSERT_GE(trace.changes.size(), 2u);
    const std::string& first = trace.changes.front().text;
    EXPECT_TRUE(first == "20" || first == "19") << first;
    // Every whole second from the first down to 0, each once and in order, then the blank.
    int expected = std::stoi(first);
    std::optional<double> zeroAt;
    // The last change is left out because it is the blank, which is not a number and is checked
    // after the loop.
    for (std::size_t k = 0; k + 1 < trace.changes.size(); ++k) {
        EXPECT_EQ(trace.changes[k].text, std::to_string(expected)) << "change " << k;
        // One step of 0.98 s, or two when the whole-second clock did not move on between them.
        if (k > 0) {
            // With fraction 0.0 the step at 0.98 s still falls in the starting second and shows 20
            // again, so 19 appears only at about 1.96 s. With 0.5 the same step already reads the
            // next second, and 19 appears after 0.98 s.
            const double apart = trace.changes[k].at - trace.changes[k - 1].at;
            EXPECT_TRUE(apart > 0.96 && apart < 1.98) << "change " << k << " after " << apart << " s";
        }
        if (trace.changes[k].text == "0")
            zeroAt = trace.changes[k].at;
        --expected;
    }
    // The count has gone one past 0, which proves that 0 was shown and that no number was skipped
    // on the way.
    EXPECT_EQ(expected, -1);
    EXPECT_EQ(trace.changes.back().text, " ");
    ASSERT_TRUE(zeroAt);
    // The window ends 20 s after the whole second the timer started in; the step after that shows 0.
    EXPECT_GE(*zeroAt, 20 - fraction - 0.02);
    EXPECT_LE(*zeroAt, 20 - fraction + 1.0);
    ASSERT_TRUE(trace.hiddenAt);
    EXPECT_NEAR(*trace.hiddenAt - *zeroAt, 0.98, 0.02) << "the panel goes on the step after 0";

    ASSERT_TRUE(trace.toastAt);
    EXPECT_EQ(trace.textAtToast, "15");
    ASSERT_TRUE(trace.closedAt);
    EXPECT_EQ(trace.textAtClose, "15");
    // Toast and closing must fall on the same frame, so the player is never told that betting is
    // over while chips still work.
    EXPECT_EQ(*trace.closedAt, *trace.toastAt);
}

// Right on a tick, halfway between two, and just before the next one.
INSTANTIATE_TEST_SUITE_P(StartWithinTheSecond, RoundTimerAlignment, ::testing::Values(0.0, 0.5, 0.99));

TEST(RoundTimer, NoMoreBetsLocksTheChipsAndTheClearButton)
{
    RoundScene s;
    s.openWindow();
    // No bet is placed here, so the button is enabled by hand. Otherwise the check below could
    // pass without the timer having locked anything.
    s.refs().clearButton->setInteractable(true);
    // The scene's wall clock starts at half a second, so the steps near 3.92 s and 4.9 s show 16
    // and 15. Betting is therefore still open at 4.5 s and closed by 5.5 s.
    s.run(4.5);
    ASSERT_TRUE(s.betting().isBetEnable);
    EXPECT_TRUE(s.chip(0).toggle->interactable());
    s.run(1.0);
    ASSERT_TRUE(s.toastShows("No more bets!"));
    EXPECT_FALSE(s.betting().isBetEnable);
    EXPECT_FALSE(s.refs().clearButton->interactable());
    for (const auto& chip : s.refs().betCoinButtons)
        EXPECT_FALSE(chip.toggle->interactable());
    s.run(1.6);
    EXPECT_FALSE(s.toastShows("No more bets!")) << "shown for 1.5 s";
}

TEST(RoundTimer, AStepThatJumpsOverFifteenClosesBettingWithoutTheToast)
{
    RoundScene s;
    s.openWindow(UsualChips, 20);
    bool jumped = false;
    TimerTrace trace = traceTimer(s, 8, [&](const std::string& text) {
        // The flag limits the jump to one second. Without it the clock would move on again for
        // every frame that still shows 16.
        if (text == "16" && !jumped) {
            s.wallSeconds += 1; // the device stalled for a second
            jumped = true;
        }
    });
    ASSERT_TRUE(jumped);
    EXPECT_FALSE(trace.toastAt);
    ASSERT_TRUE(trace.closedAt);
    // One step takes the text from 16 to 14. Closing needs only a value of 15 or less, while the
    // toast needs 15 itself, so betting closes silently.
    EXPECT_EQ(trace.textAtClose, "14");
}

TEST(RoundTimer, AWindowShorterThanFifteenClosesAtOnceAndToastsOnlyOnFifteenExactly)
{
    struct Case {
        std::int32_t seconds;
        bool toast;
    };
    for (const auto& c : { Case { 10, false }, Case { 14, false }, Case { 15, true } }) {
        SCOPED_TRACE(c.seconds);
        RoundScene s;
        s.openWindow(UsualChips, c.seconds);
        // No frame has run since the window was set, so the timer must take its first step inside
        // that call.
        EXPECT_FALSE(s.betting().isBetEnable) << "closed by the timer's first step";
        EXPECT_EQ(s.refs().timerText->text(), std::to_string(c.seconds));
        EXPECT_EQ(s.toastShows("No more bets!"), c.toast);
        // Two seconds more than the window leaves time for the 0 and for the step after it, which
        // hides the panel.
        TimerTrace trace = traceTimer(s, c.seconds + 2.0);
        EXPECT_EQ(trace.toastAt.has_value(), c.toast);
        EXPECT_TRUE(trace.hiddenAt);
    }
}

TEST(RoundTimer, TheStartFlashGrowsForFourTenthsThenHidesAndTheRingKeepsTurningAfterTheEnd)
{
    RoundScene s;
    s.openWindow(UsualChips, 5);
    engine::Node* flash = s.refs().TimerPanel->child(2);
    EXPECT_TRUE(flash->activeSelf());
    // The flash runs for 0.4 s. At 0.38 s it is still visible and more than five times its normal
    // size, and at 0.43 s it is hidden with its scale back at zero.
    s.run(0.38);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_GT(flash->localScale().x, 5.0f);
    s.run(0.05);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_EQ(flash->localScale(), engine::Vec3::all(0));

    engine::Node& ring = s.refs().TimerImage->node();
    s.run(8);
    ASSERT_FALSE(s.refs().TimerPanel->activeSelf()) << "the 5 s window is over";
    // The angle accumulates and is not wrapped into one turn, so turning clockwise keeps making it
    // smaller.
    const float before = ring.localEulerAngles().z;
    s.run(1);
    EXPECT_LT(ring.localEulerAngles().z, before) << "still turning, clockwise";
    s.run(100);
    // -3240 degrees is nine full turns, where the ring comes to rest. The 100 s before this are
    // more than it needs.
    EXPECT_FLOAT_EQ(ring.localEulerAngles().z, -3240.0f);
}

TEST(RoundTimer, TheClosedAreasTakeTheColoursOfTheBetsOnThem)
{
    RoundScene s;
    s.openWindow();
    // A chip has to be selected first, since the presses on the areas bet its value.
    s.chip(1).toggle->setIsOn(true);
    s.press(BetOn::PLAYER);
    s.press(BetOn::TIE);
    ASSERT_TRUE(s.betting().PlayerBetPlaced && s.betting().TieBetPlaced);
    // Gives the colour of the amount box first and that of the area itself second.
    auto colours = [&](BetOn betOn) {
        return std::pair { s.amountBox(betOn).getComponent<engine::Image>()->color(), s.area(betOn).getComponent<engine::Image>()->color() };
    };
    const auto banker = colours(BetOn::BANKER);
    // Used only to step the frames past 15, where the timer closes betting. The trace itself is
    // not needed.
    traceTimer(s, 6);
    ASSERT_FALSE(s.betting().isBetEnable);

    // Both parts take the bet's own colour: the area fully opaque, the amount box with a lower
    // alpha.
    EXPECT_EQ(colours(BetOn::TIE), std::pair(engine::Color::rgba8(0, 255, 0, 134), engine::Color::rgba8(0, 255, 0, 255)));
    EXPECT_EQ(colours(BetOn::PLAYER), std::pair(engine::Color::rgba8(109, 164, 255, 160), engine::Color::rgba8(109, 164, 255, 255)));
    EXPECT_EQ(colours(BetOn::BANKER), banker) << "no Banker bet";
}

TEST(RoundTimer, ANewWindowReplacesTheRunningTimer)
{
    RoundScene s;
    s.openWindow(UsualChips, 20);
    // After 3 s the first window is down to about 17. If its timer kept running beside the new
    // one, numbers below 20 would turn up in the trace, while the new window only gets from 30 to
    // 20 in 10 s.
    s.run(3);
    BetCoinList window;
    window.BetAmountList = UsualChips;
    window.TimeForGameStart = 30;
    s.table->setBetCoinList(window);
    TimerTrace trace = traceTimer(s, 10);
    for (const auto& shown : trace.changes)
        EXPECT_GE(std::stoi(shown.text), 20) << "only the new window counts";
}

// ---- The reset between rounds ----------------------------------------------------------------

// The state a reset sets, as the screen shows it.
struct ResetState {
    std::vector<bool> amountsShown;
    std::vector<engine::Color> labelColours;
    std::array<std::int32_t, 5> betOnvalueByMe;
    std::string playerTotal, bankerTotal;
    bool highLight;
    // Counts only what was added to the table's runningRoutines. The betting timer is held
    // separately in timerRoutine and does not appear here.
    std::size_t routines;
    bool operator==(const ResetState&) const = default;
};

// Reads the five areas by their BetOn number, 0 to 4, so position k in each list belongs to the
// same area.
ResetState stateOf(const RoundScene& s)
{
    ResetState state;
    for (int k = 0; k < 5; ++k) {
        state.amountsShown.push_back(s.amountShown(static_cast<BetOn>(k)));
        state.labelColours.push_back(s.labelColour(static_cast<BetOn>(k)));
    }
    state.betOnvalueByMe = s.betting().betOnvalueByMe;
    state.playerTotal = s.refs().pCardCount->text();
    state.bankerTotal = s.refs().bCardCount->text();
    state.highLight = s.table->results().HighLightImage;
    state.routines = s.table->runningRoutines.runningCount();
    return state;
}

// Waits far longer than the test runs, so the routine can only vanish from the count if the reset
// stops it.
engine::Routine waitLong() { co_await engine::wait(1000); }

TEST(RoundReset, EmptiesTheRoundAndTwoResetsLeaveTheStateOfOne)
{
    RoundScene s;
    // Everything ResetState records is first moved away from its cleared value, so a reset that
    // forgets one field is noticed. The two bets differ on purpose: the user's own goes into
    // betOnvalueByMe, the other player's only shows an amount.
    s.openWindow();
    s.table->betResponse(RoundScene::reported(MyPos, MyUserId, BetOn::PLAYER, 500, 900));
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::TIE, 100, 100));
    s.refs().pCardCount->setText("7");
    s.refs().bCardCount->setText("9");
    s.table->results().HighLightImage = true;
    s.table->runningRoutines.add(s.table->startRoutine(waitLong()));
    s.betting().SetTextColorBetOn(BetOn::BANKER, engine::Color::rgba8(1, 2, 3));
    ASSERT_EQ(s.betting().betOnvalueByMe[1], 500);

    s.table->ResetAllData();
    const ResetState once = stateOf(s);
    EXPECT_EQ(once.amountsShown, std::vector<bool>(5, false));
    EXPECT_EQ(once.labelColours, std::vector<engine::Color>(5, engine::Color::black()));
    EXPECT_EQ(once.betOnvalueByMe, (std::array<std::int32_t, 5> {}));
    EXPECT_EQ(once.playerTotal, " ");
    EXPECT_EQ(once.bankerTotal, " ");
    EXPECT_FALSE(once.highLight);
    EXPECT_EQ(once.routines, 0u);
    EXPECT_TRUE(s.round().timerRoutine.isRunning()) << "the reset leaves the timer";

    // Comparing whole snapshots proves that a second reset changes nothing, which matters because
    // a resume resets twice.
    s.table->ResetAllData();
    EXPECT_EQ(stateOf(s), once);
}

// ---- Leaving, connection, logout, resume and focus --------------------------------------------

std::unique_ptr<engine::Node> screenNamed(const char* name) { return std::make_unique<engine::Node>(name); }

TEST(RoundLeaving, ALeftRoomOpensTheLobbyAndFinishesTheScreen)
{
    for (bool withLobby : { true, false }) {
        SCOPED_TRACE(withLobby);
        RoundScene s;
        // Without a lobby factory there is no screen to open, yet the table still has to finish.
        if (withLobby)
            s.ui.getComponent<UIManager>()->lobbyView = [] { return screenNamed("LobbyView"); };
        s.frame();
        s.table->roomLeft();
        EXPECT_EQ(s.ui.findChild("LobbyView") != nullptr, withLobby);
        EXPECT_TRUE(s.openQuestions().empty()) << "the screen's dialogs close with it";
        // A dropped connection reports its disconnection right after the left room: the screen
        // still hears it in this frame, and goes at its end.
        EXPECT_TRUE(s.tableIsOpen());
        s.frame();
        EXPECT_FALSE(s.tableIsOpen());
        // Frames must keep running once the table is gone.
        s.run(1);
    }
}

TEST(RoundLeaving, ADisconnectStoresTheRoomOnlyWhenTheTableIsKnown)
{
    struct Case {
        RealtimeCallbackType type;
        bool known;
        std::string stored;
    };
    // Only a disconnect with a known table stores the room. The first frame emptied ROOM_NAME, so
    // "room-77" can come from nowhere but the handler.
    for (const auto& c : { Case { RealtimeCallbackType::DISCONNECT, true, "room-77" }, Case { RealtimeCallbackType::DISCONNECT, false, "" },
             Case { RealtimeCallbackType::CONNECTED, true, "" }, Case { RealtimeCallbackType::FAILED, true, "" } }) {
        SCOPED_TRACE(enumName(c.type));
        RoundScene s;
        s.frame();
        if (c.known) {
            TableInfo info;
            info.RoomName = "room-77";
            s.table->tableInfoCalled(info);
        }
        RealtimeManager::OnConnectedToRealtimeEventer(c.type);
        EXPECT_EQ(s.settings.getString("ROOM_NAME"), c.stored);
        EXPECT_TRUE(s.tableIsOpen()) << "the room's leaving moves the screen, not the disconnect";
    }
    // The event is static and outlives every scene, so a subscription left behind would call into
    // a destroyed screen.
    EXPECT_EQ(RealtimeManager::OnConnectedToRealtimeEventer.subscriberCount(), 0u) << "the screens unsubscribed";
}

TEST(RoundLeaving, ALogoutForgetsTheUserAndOpensTheLogin)
{
    RoundScene s;
    s.ui.getComponent<UIManager>()->loginView = [] { return screenNamed("LoginView"); };
    s.frame();
    s.settings.setString("USERI_ID", "me-0001");
    RpcController::OnLogoutEventer(RpcResponseModel {});
    EXPECT_EQ(s.settings.getString("USERI_ID", "absent"), "");
    EXPECT_NE(s.ui.findChild("LoginView"), nullptr);
    // No frame is stepped here: after a logout the table goes at once, whereas a left room keeps
    // it until the end of the frame.
    EXPECT_FALSE(s.tableIsOpen());
    EXPECT_EQ(RpcController::OnLogoutEventer.subscriberCount(), 0u);
}

enum class AppEvent { Resume, FocusGained, FocusLost };

TEST(RoundLeaving, ResumeAndFocusSendTheUserToTheLobbyWhenTheConnectionIsNotReady)
{
    struct Case {
        AppEvent event;
        bool connected;
        bool stays;
    };
    // Resuming or gaining focus checks the connection and leaves the table if it is not ready.
    // Losing focus must not, even when disconnected.
    for (const auto& c : { Case { AppEvent::Resume, false, false }, Case { AppEvent::Resume, true, true },
             Case { AppEvent::FocusGained, false, false }, Case { AppEvent::FocusGained, true, true },
             Case { AppEvent::FocusLost, false, true } }) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.event) << " connected " << c.connected);
        RoundScene s;
        s.ui.getComponent<UIManager>()->lobbyView = [] { return screenNamed("LobbyView"); };
        s.frame();
        // Switched only after the opening frame, so the event is the first thing to meet the lost
        // connection.
        s.connected = c.connected;
        switch (c.event) {
        case AppEvent::Resume:
            // A resume is the change from paused back to running, so the scene has to be paused
            // first.
            s.scene.setPaused(true);
            s.scene.setPaused(false);
            break;
        case AppEvent::FocusGained: s.scene.setFocused(true); break;
        case AppEvent::FocusLost: s.scene.setFocused(false); break;
        }
        // The table finishes at the end of a frame, so its absence can only be seen after one.
        s.frame();
        EXPECT_EQ(s.tableIsOpen(), c.stays);
        EXPECT_EQ(s.ui.findChild("LobbyView") == nullptr, c.stays);
    }
}

TEST(RoundLeaving, AResumeCompletesTheTweensAndResetsNowAndAgainAfterAWhile)
{
    RoundScene s;
    s.openWindow();
    engine::Node* flash = s.refs().TimerPanel->child(2);
    ASSERT_TRUE(flash->activeSelf());
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::TIE, 0, 300));
    ASSERT_TRUE(s.amountShown(BetOn::TIE));

    // The flash and the ring are both in the middle of their tweens here. The resume must take
    // them to their end values at once, hidden and -3240 degrees, and not let them play on.
    s.scene.setPaused(true);
    s.scene.setPaused(false);
    EXPECT_FALSE(flash->activeSelf()) << "the flash's tween ran to its end";
    EXPECT_FLOAT_EQ(s.refs().TimerImage->node().localEulerAngles().z, -3240.0f);
    EXPECT_EQ(s.scene.tweens().activeCount(), 0u);
    EXPECT_FALSE(s.amountShown(BetOn::TIE)) << "the first reset";

    s.run(0.5);
    // A bet placed between the two resets makes the second one visible: it is still shown 0.9 s
    // after the resume and gone at 1.0 s.
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::TIE, 0, 300));
    s.run(0.4);
    EXPECT_TRUE(s.amountShown(BetOn::TIE));
    s.run(0.1);
    EXPECT_FALSE(s.amountShown(BetOn::TIE)) << "the second reset, 0.95 s after the first";
    EXPECT_TRUE(s.tableIsOpen());
}

} // namespace
} // namespace punto::testing
