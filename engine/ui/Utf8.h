#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 helpers for texts and input fields. Malformed bytes decode as U+FFFD, one per bad
// byte, so broken input from outside never stops a text from showing.
class Utf8 {
public:
    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view text);
    static void append(std::string& out, char32_t codepoint);
    static std::size_t length(std::string_view text);
};

} // namespace engine
