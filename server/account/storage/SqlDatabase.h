#pragma once

#include "server/account/storage/SqlSession.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace punto::account {

// A database that runs one transaction at a time. Every change the service makes is one
// call of transaction(): committed when the work returns, rolled back when it throws, so
// nothing is ever half-stored.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;

    template<typename Work>
    auto transaction(Work&& work) -> std::invoke_result_t<Work&, SqlSession&>
    {
        using Value = std::invoke_result_t<Work&, SqlSession&>;
        if constexpr (std::is_void_v<Value>) {
            runTransaction([&](SqlSession& session) { work(session); });
        } else {
            std::optional<Value> value;
            runTransaction([&](SqlSession& session) { value.emplace(work(session)); });
            return std::move(*value);
        }
    }

protected:
    virtual void runTransaction(const std::function<void(SqlSession&)>& work) = 0;
};

} // namespace punto::account
