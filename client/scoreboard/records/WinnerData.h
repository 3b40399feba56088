#pragma once

#include "client/foundation/RecordFields.h"

#include <optional>
#include <vector>

namespace punto {

// One result of the shoe as the road records carry it: the winning side and the pairs that
// also won. Every member is a property; the JSON form is the same as for plain fields.
struct WinnerData {
    // "P" Player, "B" Banker, "T" Tie.
    NullableText Type;
    // Decimal text of the number shown inside the big road mark.
    NullableText No;
    NullableText Clr;
    bool IsBP = false;
    bool IsPP = false;
    std::optional<std::vector<NullableText>> WUList;
};

template<>
struct RecordFields<WinnerData> : RecordDeclaration<WinnerData> {
    static constexpr std::string_view name = "WinnerData";
    static constexpr std::tuple members {
        property("Type", &WinnerData::Type),
        property("No", &WinnerData::No),
        property("Clr", &WinnerData::Clr),
        property("IsBP", &WinnerData::IsBP),
        property("IsPP", &WinnerData::IsPP),
        property("WUList", &WinnerData::WUList),
    };
};

static_assert(memberCount<WinnerData>() == 6);

} // namespace punto
