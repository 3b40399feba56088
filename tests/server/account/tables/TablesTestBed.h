#pragma once

// The tables of the account service on a fresh database: the seeds run, the web RPCs
// added, the table server's link, and players made with starting chips.
#include "server/account/core/ChipLedger.h"
#include "server/account/tables/LedgerAccountLink.h"
#include "server/account/tables/TableRpcs.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace punto::account::testing {

class TablesTestBed : public AccountTestBed {
public:
    TablesTestBed()
    {
        runSeeds(tableSeeds(content));
        attach();
    }

    // A restart of the service: the database opened again from its file, a new link.
    void restart()
    {
        link.reset();
        reopen();
        attach();
    }

    // An account with its starting chips, as the sign-up gives them (through the ledger).
    void addPlayer(const std::string& userId, std::int64_t chips, const std::string& nickName = "")
    {
        addAccount(userId, chips, nickName);
        // Later players are younger: the ranking breaks ties by age.
        clock.advance(std::chrono::seconds(1));
    }

    std::int64_t chipsOf(const std::string& userId)
    {
        return database->transaction(
            [&](SqlSession& session) { return ChipLedger(session, clock).balance(userId).value_or(-1); });
    }

    std::vector<ChipLedger::Mismatch> audit()
    {
        return database->transaction([&](SqlSession& session) { return ChipLedger(session, clock).audit(); });
    }

    std::int64_t count(const std::string& sql)
    {
        return database->transaction([&](SqlSession& session) {
            SqlStatement& select = session.prepare(sql);
            select.step();
            return select.integer(0);
        });
    }

    // The link's answer to one call. It must have completed before the call returned.
    template<typename T, typename Call>
    table::LinkResult<T> ask(Call&& call)
    {
        std::optional<table::LinkResult<T>> answer;
        call(*link, [&](table::LinkResult<T> result) { answer = std::move(result); });
        if (!answer) {
            ADD_FAILURE() << "the link returned before it completed the call";
            return table::LinkResult<T>::failure("no completion");
        }
        return std::move(*answer);
    }

    std::unique_ptr<LedgerAccountLink> link;

private:
    void attach()
    {
        addTableRpcs(*router, *context);
        link = std::make_unique<LedgerAccountLink>(*context);
    }
};

} // namespace punto::account::testing
