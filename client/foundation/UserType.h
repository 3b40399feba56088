#pragma once

#include "client/foundation/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace punto {

// A hand side, or the tie result. Banker comes before Player: card hands and results are
// ordered this way.
enum class UserType : std::int32_t {
    NONE = 0,
    BANKER = 1,
    PLAYER = 2,
    TIE = 3,
};

template<>
struct EnumTraits<UserType> {
    static constexpr std::string_view typeName = "UserType";
    using M = EnumMember<UserType>;
    static constexpr std::array members {
        M { UserType::NONE, "NONE" },
        M { UserType::BANKER, "BANKER" },
        M { UserType::PLAYER, "PLAYER" },
        M { UserType::TIE, "TIE" },
    };
};

} // namespace punto
