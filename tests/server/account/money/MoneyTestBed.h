/*
 * Sets up what the money suites share: seeded banking details, the registered money RPCs and two
 * players with equal chips and the same password. Its helpers file requests for u1 through the
 * router and read balances and counts from the database, so tests can compare an answer with the
 * stored state.
 */
#pragma once

// A bed for the money RPCs and the operator's desk: two players with a password and chips.
#include "server/account/core/ChipLedger.h"
#include "server/account/money/MoneyRpcs.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::account::testing {

class MoneyTestBed : public ::testing::Test {
protected:
    static constexpr const char* Password = "secret-1";
    static constexpr std::int64_t StartingChips = 10000;

    void SetUp() override
    {
        // Stores the banking details that getbankinginformation is later expected to answer.
        bed.runSeeds({bankingSeed(bed.content)});
        addMoneyRpcs(*bed.router, *bed.context);
        addPlayer("u1");
        addPlayer("u2");
    }

    // The account gets the hash, while withdrawals send the plain password to be checked against
    // it.
    void addPlayer(const std::string& userId) { bed.addAccount(userId, StartingChips, "", bed.passwords.hash(Password)); }

    std::int64_t balance(const std::string& userId) { return bed.balance(userId); }

    // The query has to give a row with an integer in its first column, as COUNT(*) does.
    std::int64_t count(const std::string& sql)
    {
        return bed.database->transaction([&](SqlSession& session) {
            SqlStatement& select = session.prepare(sql);
            select.step();
            return select.integer(0);
        });
    }

    void expectAnswer(const nlohmann::json& answer, bool status, std::string_view messageId)
    {
        EXPECT_EQ(answer["Status"], status) << answer.dump();
        EXPECT_EQ(answer["Message"], bed.messages[messageId].english) << answer.dump();
    }

    // A request body as the dialogs send it, every member present.
    static nlohmann::json requestBody(const std::string& amount, const nlohmann::json& password = nullptr)
    {
        // UserId is fixed to u1; a test for another player has to replace it.
        return {{"Amount", amount},       {"UserId", "u1"},     {"AccountHolderName", "Kim Minsu"},
                {"BankName", "Hana Bank"}, {"Account", "1234567890"}, {"Mobile", "01012345678"},
                {"WithdrawlPassword", password}};
    }

    nlohmann::json withdraw(const std::string& amount, const nlohmann::json& password = Password)
    {
        return bed.call("createwithdrawlinformation", "u1", requestBody(amount, password));
    }
    nlohmann::json deposit(const std::string& amount)
    {
        return bed.call("createdepositinformation", "u1", requestBody(amount));
    }

    AccountTestBed bed;
};

} // namespace punto::account::testing
