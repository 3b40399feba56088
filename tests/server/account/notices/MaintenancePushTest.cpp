// A maintenance notice reaches the realtime service's operator endpoint, which tells every
// connected client; a wrong token or a missing endpoint is reported, not taken for success.
#include "server/account/notices/MaintenancePush.h"

#include "realtime/server/AdminEndpoint.h"

#include <gtest/gtest.h>

#include <mutex>

namespace punto::account {
namespace {

// Pushes maintenance notices over HTTP to an endpoint on the local machine and checks what arrives
// and what the sender learns. The endpoint's callback stores each notice and answers 3, which the
// push must return as the number told. The mutex guards the stored notices between callback and
// test.
const std::string Token = "operator-token-for-tests-0123";

class MaintenancePushTest : public ::testing::Test {
protected:
    MaintenancePushTest()
        : endpoint(Token, [this](const realtime::Json& notice) {
              std::lock_guard lock(mutex);
              received.push_back(notice);
              return std::size_t {3};
          })
    {
        // Port 0 lets the system choose a free port, and start answers which one it is.
        url = "http://127.0.0.1:" + std::to_string(endpoint.start(0));
    }
    ~MaintenancePushTest() override { endpoint.stop(); }

    std::mutex mutex;
    std::vector<realtime::Json> received;
    // Declared after the mutex and the list, so it is destroyed before them; its callback uses
    // both.
    realtime::AdminEndpoint endpoint;
    std::string url;
};

TEST_F(MaintenancePushTest, theNoticeReachesTheEndpointInBothLanguages)
{
    std::string error;
    std::optional<std::size_t> told = pushMaintenance(url, Token, {"Update", "Back at noon", "정오에 돌아옵니다", "10:00", "12:00"}, error);
    ASSERT_TRUE(told) << error;
    EXPECT_EQ(*told, 3u);
    std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["Msg"], "Back at noon");
    EXPECT_EQ(received[0]["KorMsg"], "정오에 돌아옵니다");
    EXPECT_EQ(received[0]["StartDate"], "10:00");
}

TEST_F(MaintenancePushTest, aWrongTokenOrNoEndpointIsAnError)
{
    std::string error;
    EXPECT_FALSE(pushMaintenance(url, "another-token-entirely-0123", {"", "m", "", "", ""}, error));
    EXPECT_NE(error.find("401"), std::string::npos) << error;
    // Port 1 stands for an address where nothing listens.
    EXPECT_FALSE(pushMaintenance("http://127.0.0.1:1", Token, {"", "m", "", "", ""}, error));
    EXPECT_NE(error.find("did not answer"), std::string::npos) << error;
    std::lock_guard lock(mutex);
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace punto::account
