#pragma once

// A bed for the reward, storage and shop RPCs: the seeded rewards and offers, two players, and
// the service's time zone nine hours east of UTC, so that its calendar day and UTC's differ.
#include "server/account/core/ChipLedger.h"
#include "server/account/rewards/RewardRpcs.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace punto::account::testing {

class RewardsTestBed : public ::testing::Test {
protected:
    static constexpr std::int64_t StartingChips = 100000;

    void SetUp() override
    {
        bed.settings.utcOffset = std::chrono::hours(9);
        bed.runSeeds(rewardSeeds(bed.content));
        addRewardRpcs(*bed.router, *bed.context);
        addPlayer("u1");
        addPlayer("u2");
    }

    void addPlayer(const std::string& userId)
    {
        bed.database->transaction([&](SqlSession& session) {
            session
                .prepare("INSERT INTO accounts (user_id, user_name, user_name_key, nick_name, mobile_no, password_hash,"
                         " created_at) VALUES (?, ?, ?, ?, '0101234567', 'x', ?)")
                .bind(1, userId).bind(2, userId).bind(3, userId).bind(4, userId).bind(5, isoTime(bed.clock.now()))
                .run();
            ChipLedger(session, bed.clock).post({userId, EntryKind::StartingChips, StartingChips, "start", "start:" + userId});
        });
    }

    std::int64_t balance(const std::string& userId)
    {
        return bed.database->transaction(
            [&](SqlSession& session) { return ChipLedger(session, bed.clock).balance(userId).value_or(-1); });
    }

    void expectAnswer(const nlohmann::json& answer, bool status, std::string_view messageId)
    {
        EXPECT_EQ(answer["Status"], status) << answer.dump();
        EXPECT_EQ(answer["Message"], bed.messages[messageId].english) << answer.dump();
    }

    AccountTestBed bed;
};

} // namespace punto::account::testing
