#pragma once

#include <string>
#include <utility>
#include <variant>

namespace punto {

// A value or the reason there is none. Decoding outside input (JSON records, numbers typed
// or sent as text) returns one of these instead of throwing, so a malformed message ends as a
// log line at the call site rather than as an exception unwinding through the frame loop.
template<typename T>
class Result {
public:
    static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result failure(std::string message) { return Result(std::in_place_index<1>, std::move(message)); }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }

    // The value, or the given one when there is an error.
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Only meaningful when !ok(); empty otherwise.
    const std::string& error() const
    {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }

private:
    template<std::size_t Index, typename Arg>
    Result(std::in_place_index_t<Index> index, Arg&& arg) : state_(index, std::forward<Arg>(arg)) { }

    std::variant<T, std::string> state_;
};

} // namespace punto
