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

    void addPlayer(const std::string& userId) { bed.addAccount(userId, StartingChips); }

    std::int64_t balance(const std::string& userId) { return bed.balance(userId); }

    void expectAnswer(const nlohmann::json& answer, bool status, std::string_view messageId)
    {
        EXPECT_EQ(answer["Status"], status) << answer.dump();
        EXPECT_EQ(answer["Message"], bed.messages[messageId].english) << answer.dump();
    }

    AccountTestBed bed;
};

} // namespace punto::account::testing
