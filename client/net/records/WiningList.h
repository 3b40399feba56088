#pragma once

#include "client/foundation/RecordFields.h"
#include "client/net/records/Winner.h"

#include <optional>
#include <vector>

namespace punto {

// The results of a finished round (WINNER).
struct WiningList {
    // One entry per seated player, shown in list order.
    std::optional<std::vector<Winner>> WinnerList;
};

template<>
struct RecordFields<WiningList> : RecordDeclaration<WiningList> {
    static constexpr std::string_view name = "WiningList";
    static constexpr std::tuple members {
        field("WinnerList", &WiningList::WinnerList),
    };
};

static_assert(memberCount<WiningList>() == 1);

} // namespace punto
