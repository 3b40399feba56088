// ServerManager in a headless scene with the dialog layer, the realtime connection manager and
// the web RPC channel, against the real realtime server (or a port nothing listens on) and a
// scripted stand-in for the account web service's pages.
#include "client/net/ServerManager.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/client/net/rpc/NetTestStack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace punto {
namespace {

using namespace net_test;
using engine::Node;

// Bare dialog templates of the framework's shape: a message with a close button, a question
// with two more buttons, and a loader with its message.
engine::Button& addButton(Node& parent, const std::string& name)
{
    Node& node = parent.createChild(name);
    node.addComponent<engine::Image>();
    return node.addComponent<engine::Button>();
}

std::unique_ptr<Node> messageTemplate()
{
    // The dialog keeps plain pointers to its text and button. Both sit on child nodes that the
    // returned root owns, so they live as long as the tree does. A child removed from the template
    // would leave its pointer dangling.
    auto root = std::make_unique<Node>("MessagePop");
    auto& dialog = root->addComponent<MessagePopDialog>();
    dialog.message = &root->createChild("Message").addComponent<engine::Text>();
    dialog.closeButton = &addButton(*root, "Close");
    return root;
}

std::unique_ptr<Node> confirmTemplate()
{
    auto root = std::make_unique<Node>("Confirm");
    auto& dialog = root->addComponent<ConfirmDialogView>();
    // The question carries the same message and close button as a plain message dialog, which is
    // why messageOf and the closeButton checks work on it too.
    dialog.message = &root->createChild("Message").addComponent<engine::Text>();
    dialog.closeButton = &addButton(*root, "Close");
    dialog.positiveButton = &addButton(*root, "Positive");
    dialog.negativeButton = &addButton(*root, "Negative");
    return root;
}

std::unique_ptr<Node> loaderTemplate()
{
    auto root = std::make_unique<Node>("Loader");
    auto& dialog = root->addComponent<LoaderDialog>();
    dialog.message = &root->createChild("Message").addComponent<engine::Text>();
    return root;
}

// Each test picks its world before calling createManagers: with startServer there is something to
// connect to, without it every attempt fails. From then on the realtime reports pile up in one
// list for the whole test, and the dialogs are read straight from the children of the layer node.
class ServerManagerTest : public NetTestBase {
protected:
    void SetUp() override
    {
        NetTestBase::SetUp();
        // The client posts its completions to the scene's main thread queue, so the scene that the
        // base class sets up has to exist first.
        http = std::make_unique<engine::HttpClient>(scene->mainThread());
        Node& dialogLayer = scene->root().createChild("Dialogs");
        dialogLayer.addComponent<engine::Image>();
        auto& layer = dialogLayer.addComponent<DialogManager>();
        // The layer is handed the template functions themselves, not finished nodes, so nothing is
        // built until the layer calls them.
        layer.messagePopDialog = messageTemplate;
        layer.confirmDialogView = confirmTemplate;
        layer.loaderDialog = loaderTemplate;
        dialogs = &dialogLayer;
        // The handler captures this fixture, so the subscription must not outlive it; TearDown
        // drops it explicitly.
        subscriptions.emplace_back(RealtimeManager::OnConnectedToRealtimeEventer,
            [this](RealtimeCallbackType type) { reports.push_back(type); });
    }

    void TearDown() override
    {
        // Unsubscribing comes first, so that nothing reported while the rest is taken down still
        // lands in the list.
        subscriptions.clear();
        // The HTTP client goes before the scene's queue that it posts to.
        http.reset();
        NetTestBase::TearDown();
    }

    // The services, then the manager on a node of its own, all awake after one frame.
    void createManagers()
    {
        createServices();
        auto node = std::make_unique<Node>("ServerManager");
        // The reference stays good after the node is moved into the scene below: moving the
        // unique_ptr changes the owner, not the address of the node or its component.
        auto& created = node->addComponent<ServerManager>();
        // Device, HTTP client and localization are set while the node is still outside the scene,
        // so they are in place before its first frame runs.
        created.setDevice(device);
        created.setHttpClient(*http);
        created.setLocalization(localization);
        scene->root().addChild(std::move(node));
        watch = &created;
        scene->advance(1.0 / 60.0);
    }

    // The dialogs of that type on the layer that are open (not closing).
    template<typename Dialog>
    std::vector<Dialog*> openDialogs()
    {
        // A dialog on its way out can still be a child of the layer, so both its closing flag and
        // its node's destroying flag rule it out. Without them a test that looks right after a
        // click would count the dialog just closed.
        std::vector<Dialog*> found;
        for (auto& child : dialogs->children()) {
            auto* dialog = child->getComponent<Dialog>();
            // A question is a message too: count each kind exactly.
            if (dialog && typeid(*dialog) == typeid(Dialog) && !dialog->isClosing() && !child->isDestroying())
                found.push_back(dialog);
        }
        return found;
    }

    // A dialog without a text component reads as an empty message, so a comparison with real text
    // fails as an ordinary expectation instead of crashing on the null pointer.
    static std::string messageOf(MessagePopDialog& dialog) { return dialog.message ? dialog.message->text() : ""; }
    static std::string messageOf(LoaderDialog& dialog) { return dialog.message ? dialog.message->text() : ""; }

    // Both counts run over every report since SetUp and never start again, so tests compare
    // totals: after a second connection the value is 2, not 1.
    int failures() const { return static_cast<int>(std::count(reports.begin(), reports.end(), RealtimeCallbackType::FAILED)); }
    int connections() const { return static_cast<int>(std::count(reports.begin(), reports.end(), RealtimeCallbackType::CONNECTED)); }

    // The retry wait runs on the scene's clock; a few seconds of frames cover it.
    bool questionShown()
    {
        return runUntil([&] { return !openDialogs<ConfirmDialogView>().empty(); });
    }

    std::unique_ptr<engine::HttpClient> http;
    // Both pointers only observe; the scene owns the nodes behind them. The manager's pointer is
    // set by createManagers and is dead once a test destroys its node.
    Node* dialogs = nullptr;
    ServerManager* watch = nullptr;
    std::vector<engine::Subscription> subscriptions;
    std::vector<RealtimeCallbackType> reports;
};

// ---- Connection watch ------------------------------------------------------------------------

TEST_F(ServerManagerTest, failingTwiceInARowAsksOnceWhetherToRetry)
{
    // No server is started, so each attempt fails. The run goes: first failure, loader text
    // changes to the disconnect phrase, retry wait, second failure, question.
    createManagers();
    watch->ConnectToServer();
    auto loaders = openDialogs<LoaderDialog>();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(messageOf(*loaders[0]), localization.text(PhraseKeys::PleaseWait));

    ASSERT_TRUE(runUntil([&] { return failures() == 1; }));
    EXPECT_EQ(messageOf(*openDialogs<LoaderDialog>().at(0)), localization.text(PhraseKeys::Disconnect));
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty()) << "the first failure retries on its own";

    ASSERT_TRUE(questionShown());
    EXPECT_EQ(failures(), 2) << "one automatic attempt, then the question";
    // The count includes the first attempt as well as the automatic one, so it stands at 2 when
    // the question appears.
    EXPECT_EQ(watch->retryCount, 2);
    auto questions = openDialogs<ConfirmDialogView>();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(messageOf(*questions[0]), localization.text(PhraseKeys::NotResponded));
    EXPECT_FALSE(questions[0]->closeButton->node().activeSelf()) << "the question cannot be dismissed";
    EXPECT_EQ(openDialogs<LoaderDialog>().size(), 1u) << "one loader throughout";

    // A further failure while the question is open asks nothing more.
    manager->connectToServer();
    ASSERT_TRUE(runUntil([&] { return failures() == 3; }));
    // The clock moves half a second past the retry delay, so an attempt wrongly scheduled by the
    // third failure would have had its chance to run before the two checks below.
    scene->advanceTime(ServerManager::RetryDelaySeconds + 0.5);
    EXPECT_EQ(openDialogs<ConfirmDialogView>().size(), 1u);
    EXPECT_EQ(failures(), 3) << "no attempt is made past the limit";
}

TEST_F(ServerManagerTest, retryingOnTheQuestionResetsTheCountSoOneMoreAutomaticAttemptFollows)
{
    createManagers();
    watch->ConnectToServer();
    ASSERT_TRUE(questionShown());
    ASSERT_EQ(failures(), 2);

    openDialogs<ConfirmDialogView>().at(0)->positiveClick();
    // Read right after the click with no frame in between: the reset and the closing of the
    // question happen within the click itself.
    EXPECT_EQ(watch->retryCount, 0);
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty());
    // The click's own attempt fails, one automatic attempt follows, then the question again.
    ASSERT_TRUE(questionShown());
    // Two failures led to the first question; the click's attempt and the automatic one after it
    // add two more. A count left at its old value would have brought the question back after a
    // total of three.
    EXPECT_EQ(failures(), 2 + 2);
    EXPECT_EQ(openDialogs<ConfirmDialogView>().size(), 1u);
    EXPECT_FALSE(device.isQuitRequested());
}

TEST_F(ServerManagerTest, givingUpOnTheQuestionQuitsTheApp)
{
    createManagers();
    watch->ConnectToServer();
    ASSERT_TRUE(questionShown());
    // No frame runs between the click and the checks, so both the quit request and the closing
    // have to come from the click directly.
    openDialogs<ConfirmDialogView>().at(0)->negativeClick();
    EXPECT_TRUE(device.isQuitRequested());
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty());
}

TEST_F(ServerManagerTest, aConnectionClosesTheLoaderAndALostOneIsReconnected)
{
    startServer();
    createManagers();
    watch->ConnectToServer();
    // The wait is for the connected report, and the checks after it show what the manager has done
    // by then: count at zero, loader gone.
    ASSERT_TRUE(runUntil([&] { return connections() == 1; }));
    EXPECT_TRUE(watch->isFirstTimeConnected);
    EXPECT_EQ(watch->retryCount, 0);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty());

    // A dropped connection shows "Disconnect" and is taken up again after the retry wait.
    manager->service().abortConnection();
    // Taking the last report is valid here because the connected one is already in the list; on an
    // empty vector back() would be undefined.
    ASSERT_TRUE(runUntil([&] { return reports.back() == RealtimeCallbackType::DISCONNECT; }));
    ASSERT_EQ(openDialogs<LoaderDialog>().size(), 1u);
    EXPECT_EQ(messageOf(*openDialogs<LoaderDialog>()[0]), localization.text(PhraseKeys::Disconnect));
    ASSERT_TRUE(runUntil([&] { return connections() == 2; }));
    // The count is back at zero after the reconnection, so a later loss starts with its full
    // allowance of automatic attempts.
    EXPECT_EQ(watch->retryCount, 0);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty());
}

// ---- Reachability notice ---------------------------------------------------------------------

TEST_F(ServerManagerTest, lostReachabilityShowsOneNoticeUntilItReturns)
{
    createManagers();
    device.overrideReachability(engine::Reachability::NotReachable);
    // Reachability stays lost over this whole stretch, which gives a manager that opened a notice
    // at every check the time to stack several.
    settle(10);
    auto notices = openDialogs<MessagePopDialog>();
    ASSERT_EQ(notices.size(), 1u) << "one notice however long it lasts";
    EXPECT_EQ(messageOf(*notices[0]), localization.text(PhraseKeys::Disconnect));
    EXPECT_FALSE(notices[0]->closeButton->node().activeSelf());

    device.overrideReachability(engine::Reachability::ReachableViaLocalArea);
    settle(2);
    EXPECT_TRUE(openDialogs<MessagePopDialog>().empty());
    // The manager must let go of its notice as well as close it; the second loss below shows that
    // a new one can then open.
    EXPECT_FALSE(watch->mpdisconnect);

    // Each loss has its notice.
    device.overrideReachability(engine::Reachability::NotReachable);
    settle(2);
    EXPECT_EQ(openDialogs<MessagePopDialog>().size(), 1u);
}

TEST_F(ServerManagerTest, aConnectionMadeWhileTheNoticeShowsClosesIt)
{
    startServer();
    createManagers();
    // Only the device's answer is overridden. The local server can still be reached, so the
    // connection below succeeds although the device reports no network.
    device.overrideReachability(engine::Reachability::NotReachable);
    settle(2);
    ASSERT_EQ(openDialogs<MessagePopDialog>().size(), 1u);

    watch->ConnectToServer();
    ASSERT_TRUE(runUntil([&] { return connections() == 1; }));
    // Reachability is never restored in this test, so the notice can only have been closed by the
    // connection.
    EXPECT_TRUE(openDialogs<MessagePopDialog>().empty());
    EXPECT_FALSE(watch->mpdisconnect);
}

// ---- Maintenance notice ----------------------------------------------------------------------

TEST_F(ServerManagerTest, aSecondMaintenanceNoticeIsIgnoredAndClosingTheFirstQuits)
{
    startServer();
    createManagers();
    connect();
    std::vector<std::string> announced;
    // This listener hears every announcement, including the one that must not open a dialog.
    // Without it, finding a single notice could just mean that the second had not arrived yet. It
    // is declared after the list it writes to, so it is released first.
    engine::Subscription listen(RpcController::OnMaintainceEventer,
        [&](const MaintenanceModel& data, const RpcResponseModel&) { announced.push_back(data.Msg.value_or("")); });

    realtime::Json first{{"Title", "Maintenance"}, {"Msg", "Back at 06:00"}};
    ASSERT_EQ(server->announceMaintenance(first), 1u);
    // Waiting for the first announcement before sending the second fixes which of the two is
    // shown.
    ASSERT_TRUE(runUntil([&] { return announced.size() == 1; }));
    realtime::Json second = first;
    second["Msg"] = "Back at 07:00";
    ASSERT_EQ(server->announceMaintenance(second), 1u);
    ASSERT_TRUE(runUntil([&] { return announced.size() == 2; }));

    auto notices = openDialogs<MessagePopDialog>();
    ASSERT_EQ(notices.size(), 1u);
    // The text tells an ignored second notice from one that replaced the first: both would leave a
    // single dialog, but a replacement would read 07:00.
    EXPECT_EQ(messageOf(*notices[0]), "Back at 06:00");
    EXPECT_FALSE(device.isQuitRequested());

    // The close handler is called directly, standing in for a press of the close button.
    notices[0]->OnClose();
    EXPECT_FALSE(watch->mpd);
    EXPECT_TRUE(device.isQuitRequested());
}

// ---- HTTP GET --------------------------------------------------------------------------------

TEST_F(ServerManagerTest, handsTheBodyOfAnAnswerOfAnyStatusToTheCallback)
{
    accountService = std::make_unique<ScriptedAccountService>();
    // One page answers 200 with JSON, the other 404 with plain text. Both bodies must arrive
    // character for character, so the status is not turned into an error and the body is not
    // parsed on the way.
    accountService->page("notice", { 200, R"({"success":true,"data":null})" });
    accountService->page("missing", { 404, "no such page" });
    createManagers();

    struct Case {
        std::string page;
        std::string body;
    };
    for (const Case& c : { Case { "notice", R"({"success":true,"data":null})" }, Case { "missing", "no such page" } }) {
        SCOPED_TRACE(c.page);
        // The optional tells a callback that brought an empty text from a callback that has not
        // run yet.
        std::optional<std::string> received;
        watch->wsGet(accountService->baseUrl() + "/pages/" + c.page, [&](const std::string& text) { received = text; });
        ASSERT_TRUE(runUntil([&] { return received.has_value(); }));
        EXPECT_EQ(*received, c.body);
    }
}

TEST_F(ServerManagerTest, handsTheErrorTextToTheCallbackWhenNoAnswerComes)
{
    createManagers();
    std::optional<std::string> received;
    watch->wsGet("http://127.0.0.1:" + std::to_string(unusedPort()) + "/pages/notice",
        [&](const std::string& text) { received = text; });
    ASSERT_TRUE(runUntil([&] { return received.has_value(); }));
    // The wording of the error comes from the network layer, so only its presence is checked.
    EXPECT_FALSE(received->empty());
    EXPECT_EQ(capture->count("ServerManager: GET http://127.0.0.1:"), 1);
}

TEST_F(ServerManagerTest, aGetStoppedWithItsOwnerIsCancelledAndCallsBackNothing)
{
    accountService = std::make_unique<ScriptedAccountService>();
    // This page is held back until releasePages, which lets the test put the owner's end between
    // the request and its answer.
    accountService->page("slow", { 200, "late", ScriptedAccountService::PageAnswer::WhenReleased });
    createManagers();
    bool called = false;
    watch->wsGet(accountService->baseUrl() + "/pages/slow", [&](const std::string&) { called = true; });
    // The owner goes while the request is at the service, and the answer comes after that.
    ASSERT_TRUE(runUntil([&] { return accountService->pagesRequested() == 1; }));
    watch->node().destroy();
    // The destroyed node goes with this frame, and the static instance is empty afterwards. The
    // watch pointer must not be used from here on.
    scene->advance(1.0 / 60.0);
    EXPECT_FALSE(ServerManager::Instance);
    accountService->releasePages();

    // The service has to have sent its answer before silence proves anything; a flag checked
    // earlier would be false in any case.
    ASSERT_TRUE(runUntil([&] { return accountService->pagesServed() == 1; }));
    // Once the transfer is over, a completion that got through would run in the next frames.
    ASSERT_TRUE(runUntil([&] { return http->pendingCount() == 0; }));
    settle(10);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace punto
