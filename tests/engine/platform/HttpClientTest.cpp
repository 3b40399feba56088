#include "engine/platform/HttpClient.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include "tests/engine/platform/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

using namespace std::chrono_literals;

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A loopback port that nothing listens on: bound without listening, then closed.
int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A real HTTP server on a loopback port, with the answers the tests need.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Picture picture(3, 2);
        picture.fill({ 10, 20, 30, 255 });
        ASSERT_TRUE(savePicturePng(picture, dir / "p.png"));
        png = fileText(dir / "p.png");

        server.set_tcp_nodelay(true);
        // Enough workers for every connection of the routine tests, each freed after one answer:
        // an idle kept-alive connection holds its worker, and later ones would wait behind it.
        server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server.set_keep_alive_max_count(1);
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Round-Number", "7");
            res.set_content("hello 안녕", "text/plain; charset=utf-8");
        });
        server.Get("/picture", [this](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        server.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Client"), "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowArrived;
            // Answers late, but gives up as soon as the test ends, so stopping stays quick.
            for (int i = 0; i < 300 && !stopping; ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        // Answers with the path it was asked for, so a client can tell that its address arrived whole.
        server.Get(R"(/echo-path/\d+/\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.path, "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing until the accept loop runs: a test that ends at once would hang in
        // TearDown without this wait.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override
    {
        stopping = true;
        server.stop();
        if (serverThread.joinable())
            serverThread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Runs the frame loop's part: drains the queue until the request is done (bounded).
    bool drainUntilDone(const HttpRequestPtr& request)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(1ms);
        }
        return request->isDone();
    }

    // Waits until the server has this many requests for /slow, so their transfers are running.
    bool slowRequestsArrived(int count)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (slowArrived < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return slowArrived == count;
    }

    test::TempFolder dir;
    std::string png;
    httplib::Server server;
    std::atomic<bool> stopping { false };
    std::atomic<int> slowArrived { 0 };
    int port = 0;
    std::thread serverThread;
    MainThreadQueue queue;
};

TEST_F(HttpClientTest, TextGetCompletesOnTheMainThreadWithStatusHeadersAndBody)
{
    HttpClient client(queue);
    std::thread::id completedOn;
    int completions = 0;
    auto request = client.get(url("/text"), [&](const HttpResponse& response) {
        completedOn = std::this_thread::get_id();
        ++completions;
        EXPECT_EQ(response.body, "hello 안녕");
    });
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(drainUntilDone(request));

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    const HttpResponse& r = request->response();
    EXPECT_FALSE(r.isNetworkError()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.header("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(r.header("X-ROUND-NUMBER"), "7");
    EXPECT_FALSE(r.hasHeader("X-Absent"));
    EXPECT_EQ(r.header("X-Absent"), "");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, PictureGetDecodesTheBody)
{
    HttpClient client(queue);
    auto request = client.getPicture(url("/picture"));
    ASSERT_TRUE(drainUntilDone(request));
    const HttpResponse& r = request->response();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.header("Content-Type"), "image/png");
    ASSERT_TRUE(r.picture) << r.pictureError;
    EXPECT_EQ(r.picture->width(), 3);
    EXPECT_EQ(r.picture->pixel(2, 1), (Picture::Pixel { 10, 20, 30, 255 }));

    // A body that is no picture: the response is there, the picture is not.
    auto text = client.getPicture(url("/text"));
    ASSERT_TRUE(drainUntilDone(text));
    EXPECT_EQ(text->response().status, 200);
    EXPECT_FALSE(text->response().picture);
    EXPECT_FALSE(text->response().pictureError.empty());
}

TEST_F(HttpClientTest, ErrorStatusIsAResponseNotANetworkError)
{
    HttpClient client(queue);
    auto request = client.get(url("/missing"));
    ASSERT_TRUE(drainUntilDone(request));
    EXPECT_FALSE(request->response().isNetworkError());
    EXPECT_EQ(request->response().status, 404);
    EXPECT_EQ(request->response().body, "no such page");
}

TEST_F(HttpClientTest, RedirectsAreFollowedButNeverIntoLocalFiles)
{
    HttpClient client(queue);
    auto web = client.get(url("/redirect"));
    auto file = client.get(url("/to-file"));
    ASSERT_TRUE(drainUntilDone(web));
    ASSERT_TRUE(drainUntilDone(file));
    EXPECT_EQ(web->response().status, 200);
    EXPECT_EQ(web->response().body, "hello 안녕");
    EXPECT_EQ(web->response().header("X-Round-Number"), "7");
    EXPECT_TRUE(file->response().isNetworkError());
    EXPECT_TRUE(file->response().body.empty());
}

TEST_F(HttpClientTest, NetworkFailuresGiveErrorText)
{
    HttpClient client(queue);
    // A port that was just free: nothing listens there.
    int freePort = unusedPort();

    HttpRequestOptions small;
    small.maxBodyBytes = 1000;
    HttpRequestOptions quick;
    quick.timeout = 200ms;

    auto refused = client.get("http://127.0.0.1:" + std::to_string(freePort) + "/x");
    auto tooBig = client.get(url("/big"), {}, small);
    auto timedOut = client.get(url("/slow"), {}, quick);
    auto badScheme = client.get("gopher://127.0.0.1/");
    auto garbage = client.get("not a url at all");
    for (const auto& r : { refused, tooBig, timedOut, badScheme, garbage }) {
        ASSERT_TRUE(drainUntilDone(r)) << r->url();
        EXPECT_TRUE(r->response().isNetworkError()) << r->url();
        EXPECT_EQ(r->response().status, 0) << r->url();
    }
    EXPECT_NE(tooBig->response().error.find("larger than 1000"), std::string::npos) << tooBig->response().error;
}

TEST_F(HttpClientTest, RequestHeadersAreSent)
{
    HttpClient client(queue);
    HttpRequestOptions options;
    options.headers = { { "X-Client", "punto-test" } };
    auto request = client.get(url("/echo-header"), {}, options);
    ASSERT_TRUE(drainUntilDone(request));
    EXPECT_EQ(request->response().body, "punto-test");
}

TEST_F(HttpClientTest, LocalFilesLoadThroughFileAddresses)
{
    HttpClient client(queue);
    std::ofstream(dir / "notice.json") << R"({"msg":"hi"})";
    HttpRequestOptions local;
    local.localFiles = LocalFiles::Allow;
    auto text = client.get("file://" + (dir / "notice.json").string(), {}, local);
    auto picture = client.getPicture("file://" + (dir / "p.png").string(), {}, local);
    auto missing = client.getPicture("file://" + (dir / "absent.png").string(), {}, local);
    // Without the permission a file address is refused: it may have come from the server.
    auto refused = client.get("FILE://" + (dir / "notice.json").string());
    for (const auto& r : { text, picture, missing, refused })
        ASSERT_TRUE(drainUntilDone(r));
    EXPECT_TRUE(refused->response().isNetworkError());
    EXPECT_TRUE(refused->response().body.empty());
    EXPECT_EQ(text->response().status, 200);
    EXPECT_EQ(text->response().body, R"({"msg":"hi"})");
    ASSERT_TRUE(picture->response().picture);
    EXPECT_EQ(picture->response().picture->height(), 2);
    EXPECT_TRUE(missing->response().isNetworkError());
    EXPECT_FALSE(missing->response().picture);
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes)
{
    HttpClient client(queue);
    bool called = false;
    auto request = client.get(url("/slow"), [&](const HttpResponse&) { called = true; });
    request->cancel();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->response().error, "cancelled");

    // Other requests go on normally; the cancelled one stays silent.
    auto other = client.get(url("/text"));
    ASSERT_TRUE(drainUntilDone(other));
    auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
    while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        queue.drain();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ShutdownCancelsWhatIsStillRunning)
{
    bool called = false;
    HttpRequestPtr slow;
    {
        HttpClient client(queue);
        EXPECT_EQ(HttpClient::instance(), &client);
        slow = client.get(url("/slow"), [&](const HttpResponse&) { called = true; });
        ASSERT_TRUE(slowRequestsArrived(1));
    }
    EXPECT_EQ(HttpClient::instance(), nullptr);
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->response().error, "cancelled");
    queue.drain();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CompletionMayDropTheLastHandleToItsRequest)
{
    HttpClient client(queue);
    HttpRequestPtr request;
    std::string body;
    request = client.get(url("/text"), [&](const HttpResponse& response) {
        body = response.body;
        request.reset();
    });
    HttpRequestPtr watch = request;
    ASSERT_TRUE(drainUntilDone(watch));
    EXPECT_EQ(body, "hello 안녕");
    EXPECT_FALSE(request);
}

// Records the thread it is destroyed on.
struct ReleaseRecorder {
    std::thread::id* releasedOn;
    ~ReleaseRecorder() { *releasedOn = std::this_thread::get_id(); }
};

TEST_F(HttpClientTest, ShutdownReleasesTheCompletionOfAnUnheldRequestOnTheMainThread)
{
    std::thread::id releasedOn;
    bool called = false;
    {
        HttpClient client(queue);
        auto recorder = std::make_shared<ReleaseRecorder>(&releasedOn);
        // Nobody keeps the request: the running transfer holds the only handle to it.
        (void)client.get(url("/slow"), [recorder, &called](const HttpResponse&) { called = true; });
        recorder.reset();
        ASSERT_TRUE(slowRequestsArrived(1));
    }
    queue.drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
}

// What the fetching routines saw, checked once the frame loop is over.
struct FetchLog {
    int started = 0;
    int finished = 0;
    int cancelled = 0;
    int answeredBeforeCancel = 0; // asked to cancel, but the answer had arrived already
    std::vector<std::string> mismatches;
};

// A routine as a game screen writes one: the address is a temporary built in the call, the
// other arguments are the defaults, and the request is awaited with waitUntil. It cancels one
// request halfway when asked to, and ends at the first cancellation it did not ask for.
Routine fetchInRoutine(HttpClient* client, int port, int index, int rounds, bool cancelHalfway, FetchLog& log)
{
    for (int round = 0; round < rounds; ++round) {
        ++log.started;
        HttpRequestPtr request = client->get(
            "http://127.0.0.1:" + std::to_string(port) + "/echo-path/" + std::to_string(index) + "/" + std::to_string(round));
        bool cancelling = cancelHalfway && round == rounds / 2;
        if (cancelling) {
            co_await nextFrame();
            request->cancel();
        }
        co_await waitUntil([&] { return request->isDone(); });
        const HttpResponse& r = request->response();
        std::string expectedPath = "/echo-path/" + std::to_string(index) + "/" + std::to_string(round);
        std::string expectedUrl = "http://127.0.0.1:" + std::to_string(port) + expectedPath;
        bool cancelled = r.error == "cancelled";
        ++log.finished;
        if (request->url() != expectedUrl || r.url != expectedUrl)
            log.mismatches.push_back("url " + request->url() + " / " + r.url + " for " + expectedUrl);
        else if (!cancelled && (r.status != 200 || r.body != expectedPath))
            log.mismatches.push_back(expectedUrl + " gave " + std::to_string(r.status) + " '" + r.body + "' " + r.error);
        if (cancelled) {
            ++log.cancelled;
            if (!cancelling)
                co_return;
        } else if (cancelling) {
            ++log.answeredBeforeCancel;
        }
    }
}

TEST_F(HttpClientTest, ManyRoutinesAwaitingGetsWithTemporaryAddresses)
{
    constexpr int routineCount = 48;
    constexpr int rounds = 4;
    auto cancels = [](int i) { return i % 7 == 3; };
    auto ownerGoes = [&](int i) { return i % 11 == 5 && !cancels(i); };
    Clock clock;
    RoutineScheduler routines(clock);
    FetchLog log;
    int cancelling = 0;
    int ownersGone = 0;
    {
        HttpClient client(queue);
        // Owner tokens, as a component's lifetime; some owners go away while their request is out.
        std::vector<std::shared_ptr<int>> owners;
        for (int i = 0; i < routineCount; ++i) {
            owners.push_back(std::make_shared<int>(i));
            cancelling += cancels(i) ? 1 : 0;
            routines.start(fetchInRoutine(&client, port, i, rounds, cancels(i), log), owners.back());
        }
        EXPECT_EQ(log.started, routineCount);

        // The frame loop: queued completions first, then routines, as Scene::advance runs them.
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        int frame = 0;
        while (routines.runningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            clock.advance(1.0 / 60.0);
            queue.drain();
            routines.step();
            // A routine ends at most one round a frame, so none of these has finished its last.
            if (++frame == 3)
                for (int i = 0; i < routineCount; ++i)
                    if (ownerGoes(i)) {
                        owners[i].reset();
                        ++ownersGone;
                    }
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(routines.runningCount(), 0u);
        // Requests of routines that went away still complete, into handles nobody holds.
        while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(client.pendingCount(), 0u);
    }
    queue.drain();

    ASSERT_GT(ownersGone, 0);
    EXPECT_TRUE(log.mismatches.empty()) << log.mismatches.size() << " wrong answers, first: " << log.mismatches.front();
    // A cancel a frame after the start finds the answer there already, or ends the request.
    EXPECT_EQ(log.cancelled + log.answeredBeforeCancel, cancelling);
    EXPECT_LE(log.finished, routineCount * rounds - ownersGone);
    EXPECT_GE(log.finished, (routineCount - ownersGone) * rounds);
}

// The same routines, with the client destroyed while every one of them has a request out.
TEST_F(HttpClientTest, ClientDestroyedUnderRoutinesAwaitingGets)
{
    constexpr int routineCount = 48;
    Clock clock;
    RoutineScheduler routines(clock);
    FetchLog log;
    {
        HttpClient client(queue);
        for (int i = 0; i < routineCount; ++i)
            routines.start(fetchInRoutine(&client, port, i, 1000, false, log));
        for (int frame = 0; frame < 20; ++frame) {
            clock.advance(1.0 / 60.0);
            queue.drain();
            routines.step();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(routines.runningCount(), static_cast<std::size_t>(routineCount));
    }
    // Each routine's request became done as cancelled: every routine sees it on its next step
    // and ends, without touching the client again.
    clock.advance(1.0 / 60.0);
    queue.drain();
    routines.step();
    EXPECT_EQ(log.cancelled, routineCount);
    EXPECT_EQ(routines.runningCount(), 0u);
    EXPECT_TRUE(log.mismatches.empty()) << log.mismatches.size() << " wrong answers, first: " << log.mismatches.front();
}

} // namespace
} // namespace engine
