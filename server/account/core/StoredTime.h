#pragma once

#include "server/account/core/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace punto::account {

// The time of a stored ISO text ("2026-12-24T23:05:09Z", as isoTime writes it); none when the
// text is not of that form.
std::optional<Clock::TimePoint> storedTime(std::string_view iso);

// A stored time as the player is shown it (shownTime in the service's time zone); a text that
// does not read as a time is shown as it is rather than hidden.
std::string shownStoredTime(std::string_view iso, std::chrono::minutes utcOffset);

// The decimal id of a row as a client sends it back ("42"); none for anything else, so that a
// forged id is "no such row" and never an error.
std::optional<std::int64_t> rowId(std::string_view text);

} // namespace punto::account
