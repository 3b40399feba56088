#pragma once

#include <string_view>

namespace punto {

// The two languages of the localization package, by the names it reports. Where the server
// sends a text in two versions, the Korean one is shown when the language is Korean.
struct Languages {
    static constexpr std::string_view English = "English";
    static constexpr std::string_view Korean = "Korean";
};

} // namespace punto
