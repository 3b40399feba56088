#pragma once

// What the web RPC channel and web service access tests share: the real realtime server on
// an ephemeral loopback port, a scripted stand-in for the account web service (cpp-httplib on
// loopback), a headless scene stepped frame by frame with a bounded deadline, and a capture of
// the log lines.
#include "tests/client/net/LogCapture.h"
#include "tests/support/WaitLimit.h"
#include "client/foundation/RecordJson.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "realtime/server/CustomPlugin.h"
#include "realtime/server/RealtimeServer.h"
#include "server/stack/GameAnswers.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace punto::net_test {

using namespace std::chrono_literals;

using punto::testing::LogCapture;

// A loopback port that nothing listens on: bound without listening, then closed.
inline int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The JSON text of an answer envelope as the account web service writes it.
inline std::string answerText(std::string_view method, bool status, const Json& data, std::string_view message = "",
                              const Json& korMessage = nullptr)
{
    Json envelope = Json::object();
    envelope["Method"] = method;
    envelope["Status"] = status;
    envelope["ActionCode"] = 0;
    envelope["Message"] = message;
    envelope["Data"] = data;
    envelope["KorMessage"] = korMessage;
    return jsonText(envelope);
}

// The account web service as these tests need it. Every web RPC (POST /<name>) is recorded
// and answered with the text scripted for its name, or with a plain success envelope; GET
// pages are served from a table of status and body.
class ScriptedAccountService {
public:
    struct Call {
        std::string name;
        std::string body;
    };
    enum class PageAnswer { AtOnce, WhenReleased };
    struct Page {
        int status = 200;
        std::string body;
        PageAnswer answer = PageAnswer::AtOnce;
    };

    ScriptedAccountService()
    {
        server_.set_tcp_nodelay(true);
        server_.Post(R"(/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1].str();
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                calls_.push_back({ name, request.body });
                auto scripted = answers_.find(name);
                reply = scripted != answers_.end() ? scripted->second : answerText(name, true, nullptr, "ok");
            }
            response.set_content(reply, "application/json");
        });
        server_.Get(R"(/pages/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++pagesRequested_;
            Page page;
            {
                std::lock_guard lock(mutex_);
                auto found = pages_.find(request.matches[1].str());
                if (found == pages_.end()) {
                    response.status = 500;
                    return;
                }
                page = found->second;
            }
            if (page.answer == PageAnswer::WhenReleased) {
                std::unique_lock lock(mutex_);
                releasedChanged_.wait(lock, [this] { return pagesReleased_; });
            }
            response.status = page.status;
            response.set_content(page.body, "text/plain");
            ++pagesServed_;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing until the accept loop runs: a test that ends at once would hang in
        // the destructor without this wait.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedAccountService()
    {
        releasePages();
        server_.stop();
        thread_.join();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answer(const std::string& name, std::string text)
    {
        std::lock_guard lock(mutex_);
        answers_[name] = std::move(text);
    }
    void page(const std::string& name, Page page)
    {
        std::lock_guard lock(mutex_);
        pages_[name] = std::move(page);
    }
    // Lets the pages held for release be answered, those waiting and those still to come.
    void releasePages()
    {
        {
            std::lock_guard lock(mutex_);
            pagesReleased_ = true;
        }
        releasedChanged_.notify_all();
    }
    std::vector<Call> calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::size_t callCount()
    {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    // Pages asked for, counted on arrival (a delayed page is in flight from then on), and
    // pages answered.
    int pagesRequested() const { return pagesRequested_; }
    int pagesServed() const { return pagesServed_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, Page> pages_;
    bool pagesReleased_ = false;
    std::condition_variable releasedChanged_;
    std::atomic<int> pagesRequested_ { 0 };
    std::atomic<int> pagesServed_ { 0 };
};

// The stack and the scene. Each test gets a fresh store of settings in a folder of its own,
// the phrase tables of the game and a device that is online.
class NetTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        capture = std::make_shared<LogCapture>();
        spdlog::default_logger()->sinks().push_back(capture);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path()
            / ("punto-net-rpc-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Settings::configure(folder);
        localization.load(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        device.overrideReachability(engine::Reachability::ReachableViaLocalArea);
        device.overrideAppVersion("1.4.2");
    }

    void TearDown() override
    {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), capture), sinks.end());
        // The scene goes first, so that the connection closes before the server stops.
        scene.reset();
        if (server)
            server->stop();
        accountService.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void startServer()
    {
        realtime::CustomPlugin::registerPlugin();
        accountService = std::make_unique<ScriptedAccountService>();
        realtime::RealtimeServerSettings settings;
        settings.transport.bindAddress = "127.0.0.1";
        settings.transport.port = 0;
        settings.transport.threads = 2;
        settings.webRpcBaseUrl = accountService->baseUrl();
        settings.answers = std::make_shared<punto::stack::GameAnswers>();
        server = std::make_unique<realtime::RealtimeServer>(settings);
        server->start();
    }

    std::string serverAddress() const
    {
        return server ? "ws://127.0.0.1:" + std::to_string(server->port())
                      : "ws://127.0.0.1:" + std::to_string(unusedPort());
    }

    // The long-lived singletons on one node, set up before they join the scene. Without a
    // server the connection manager points at a port nothing listens on.
    void createServices()
    {
        auto node = std::make_unique<engine::Node>("Services");
        auto& realtimeManager = node->addComponent<RealtimeManager>();
        realtimeManager.setDevice(device);
        realtimeManager.connectionSettings.address = serverAddress();
        auto& channel = node->addComponent<RpcController>();
        channel.setDevice(device);
        channel.setLocalization(localization);
        services = &scene->root().addChild(std::move(node));
        manager = &realtimeManager;
        rpc = &channel;
        scene->advance(1.0 / 60.0);
    }

    void connect()
    {
        manager->connectToServer();
        ASSERT_TRUE(runUntil([&] { return manager->isConnected(); }));
    }

    // Steps frames of 1/60 s until the condition holds or the wall-clock limit has passed.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = punto::testing::WaitLimit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            scene->advance(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // A few more frames, for the checks that nothing else happens.
    void settle(int frames = 20)
    {
        for (int i = 0; i < frames; ++i) {
            scene->advance(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
    }

    // Waits until the channel has logged this many answers in all.
    bool answersArrived(int count)
    {
        return runUntil([&] { return static_cast<int>(capture->startingWith("Res:").size()) >= count; });
    }

    std::shared_ptr<LogCapture> capture;
    std::filesystem::path folder;
    engine::Localization localization;
    engine::Device device;
    std::unique_ptr<ScriptedAccountService> accountService;
    std::unique_ptr<realtime::RealtimeServer> server;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    engine::Node* services = nullptr;
    RealtimeManager* manager = nullptr;
    RpcController* rpc = nullptr;
};

} // namespace punto::net_test
