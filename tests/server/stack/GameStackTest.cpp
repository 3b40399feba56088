// The one-process stack on free loopback ports in a fresh data directory: a client registers
// through it, sits at a table and gets the table's description; a restart keeps the secrets
// and the accounts.
#include "server/stack/GameStack.h"

#include "client/foundation/RecordJson.h"
#include "client/net/records/GameEventRecords.h"
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace punto::stack {
namespace {

using realtime::testing::TestClient;
using Envelope = nlohmann::json;

// Gives each test its own data folder and at most one stack at a time. The helpers build on each
// other: startStack() comes first, then connect(), then rpc() or registerUser() on the connected
// client.
class GameStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path()
            / ("punto-stack-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run can leave a folder behind, and process ids are reused. Old secrets or
        // accounts would spoil a test that expects a first start.
        std::filesystem::remove_all(folder);
        settings.dataDirectory = folder;
        // Port 0 lets the system choose a free port, so connect() has to ask the started stack for
        // the real number.
        settings.realtimePort = 0;
        settings.accountPort = 0;
        settings.fastPasswordHashing = true;
    }
    void TearDown() override
    {
        // The stack goes before its folder, so that it is not still using files while they are
        // deleted.
        stack.reset();
        std::filesystem::remove_all(folder);
    }

    // A failed ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well. The new stack is constructed before the assignment destroys an old one; for
    // a restart on the same folder, reset the pointer first.
    void startStack()
    {
        stack = std::make_unique<GameStack>(settings);
        ASSERT_NO_THROW(stack->start());
    }

    void connect(TestClient& client)
    {
        // A true result from connect() is not yet a connection. The client has to be pumped until
        // it reports that it reached the master, or the wait limit passes.
        ASSERT_TRUE(client.client.connect(realtime::testing::clientSettings(stack->realtimePort(), defaultGameVersion())));
        ASSERT_TRUE(realtime::testing::pumpUntil({ &client }, [&] { return client.connectedToMaster > 0; }, punto::testing::WaitLimit));
    }

    // Sends one call and waits for its answer. On a timeout or an error code it records a failure
    // and returns an empty object, so a caller's value("Status", false) reads false instead of
    // throwing.
    Envelope rpc(TestClient& client, const std::string& name, const Envelope& data)
    {
        // The count is taken before sending, so answers[before] is the first answer to arrive
        // afterwards. That is the right one only while no other call of this client is open.
        std::size_t before = client.answers.size();
        Envelope request { { "Method", name }, { "ActionCode", 0 }, { "Data", data } };
        // The envelope travels as a JSON string holding serialized JSON, not as a nested object.
        EXPECT_TRUE(client.client.webRpc(name, realtime::Json(request.dump())));
        if (!realtime::testing::pumpUntil({ &client }, [&] { return client.answers.size() > before; }, punto::testing::WaitLimit)) {
            ADD_FAILURE() << "no answer to " << name;
            return Envelope::object();
        }
        const auto& answer = client.answers[before];
        if (answer.returnCode != realtime::ErrorCode::Ok || !answer.answerText()) {
            ADD_FAILURE() << name << " failed: " << answer.message;
            return Envelope::object();
        }
        // With exceptions switched off, malformed text gives a discarded value instead of a throw.
        return Envelope::parse(*answer.answerText(), nullptr, false);
    }

    // The nickname and device id are derived from the name. The restart test signs in with the
    // same password and device id, so a change here must be repeated there.
    Envelope registerUser(TestClient& client, const std::string& name)
    {
        return rpc(client, "createuserprofile",
                   { { "RegistrationType", "UserId" }, { "UserName", name }, { "NickName", name + "-nick" },
                     { "Password", "secret-1" }, { "MobileNo", "0101234567" }, { "DeviceId", "device-of-" + name },
                     { "DeviceType", "Android" } });
    }

    std::filesystem::path folder;
    // Kept across restarts within a test, so a second stack gets the same data folder as the
    // first.
    StackSettings settings;
    std::unique_ptr<GameStack> stack;
};

TEST_F(GameStackTest, AClientRegistersThroughTheStackAndSitsAtATable)
{
    ASSERT_NO_FATAL_FAILURE(startStack());
    EXPECT_FALSE(stack->tables().empty());
    TestClient client;
    ASSERT_NO_FATAL_FAILURE(connect(client));
    Envelope registered = registerUser(client, "newcomer");
    ASSERT_EQ(registered.value("Status", false), true) << registered.dump();
    const std::string userId = registered["Data"].value("UserId", "");
    ASSERT_FALSE(userId.empty());

    realtime::JoinRandomRoomParams params;
    params.lobby = realtime::TypedLobby { "baccarat-RookieLeague", realtime::LobbyKind::Sql };
    ASSERT_TRUE(client.client.joinRandomRoom(params));
    // The wait also ends on a refused join, so that case fails at once with its own message
    // instead of running into the time limit.
    ASSERT_TRUE(realtime::testing::pumpUntil({ &client }, [&] { return client.joined || client.randomFailed; }, punto::testing::WaitLimit));
    ASSERT_TRUE(client.joined) << "no table room to join";

    // The table's description is awaited only after this event, which carries the user id from the
    // registration. Its content is again JSON inside a string, as is the description that comes
    // back.
    ASSERT_TRUE(client.client.raiseEvent(static_cast<std::uint8_t>(GameEvent::GAME_INIT),
                                         realtime::Json(Envelope { { "UserId", userId } }.dump()),
                                         realtime::testing::toActors({ 0 })));
    const int tableInfo = static_cast<int>(enumNumber(GameEvent::TABLE_INFO));
    ASSERT_TRUE(realtime::testing::pumpUntil({ &client }, [&] { return !client.eventsWithCode(tableInfo).empty(); },
                                             punto::testing::WaitLimit))
        << "the table did not describe itself";
    auto info = Envelope::parse(client.eventsWithCode(tableInfo).front().content.get<std::string>());
    EXPECT_EQ(info.value("LobbyName", ""), "baccarat-RookieLeague");
}

TEST_F(GameStackTest, TheFirstStartWritesPrivateSecretsThatARestartKeepsWithItsAccounts)
{
    ASSERT_NO_FATAL_FAILURE(startStack());
    const auto secrets = folder / "secrets";
    struct stat status {};
    ASSERT_EQ(::stat(secrets.c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds. 0600
    // means read and write for the owner and nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::string written;
    {
        std::ifstream in(secrets);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Without this check, two empty files would pass the comparison after the restart.
    EXPECT_NE(written.find("shared_secret = "), std::string::npos);
    {
        // The block ends the client's life before the stack it is connected to is destroyed.
        TestClient client;
        ASSERT_NO_FATAL_FAILURE(connect(client));
        ASSERT_EQ(registerUser(client, "regular").value("Status", false), true);
    }
    // The first stack must be gone before the second opens the same folder.
    stack.reset();

    ASSERT_NO_FATAL_FAILURE(startStack());
    std::ifstream again(secrets);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), written) << "the secrets are kept";
    TestClient client;
    ASSERT_NO_FATAL_FAILURE(connect(client));
    // The sign-in uses the same method as the registration, told apart by RegistrationType. It can
    // succeed only if the account made before the restart was stored.
    Envelope login = rpc(client, "createuserprofile",
                         { { "RegistrationType", "Login" }, { "UserName", "regular" }, { "Password", "secret-1" },
                           { "DeviceId", "device-of-regular" }, { "DeviceType", "Android" } });
    EXPECT_EQ(login.value("Status", false), true) << "the account is kept: " << login.dump();
}

TEST_F(GameStackTest, ABadEmojiListStopsTheStartWithTheReasonAndLeavesNothingRunning)
{
    // SetUp() cleared the folder and nothing writes this file, so the path is certain to be
    // missing.
    settings.emojiFile = folder / "missing-emoji.json";
    stack = std::make_unique<GameStack>(settings);
    try {
        stack->start();
        FAIL() << "started without its emoji list";
    } catch (const std::runtime_error& error) {
        // Only the word "emoji" is required, which leaves the rest of the message free to change.
        EXPECT_NE(std::string(error.what()).find("emoji"), std::string::npos) << error.what();
    }
    // Nothing of the failed start is left: a second stack starts on the same folder.
    settings.emojiFile.clear();
    stack.reset();
    ASSERT_NO_FATAL_FAILURE(startStack());
}

} // namespace
} // namespace punto::stack
