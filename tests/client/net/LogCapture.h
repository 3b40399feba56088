#pragma once

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace punto::testing {

// Every line the default logger writes, for the tests that check what the channels log.
class LogCapture : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines()
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The index of the first line containing the text, or -1.
    int indexOf(std::string_view text)
    {
        auto all = lines();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    int count(std::string_view text)
    {
        auto all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    bool has(std::string_view text) { return count(text) > 0; }
    // The lines that start with the text.
    std::vector<std::string> startingWith(std::string_view text)
    {
        std::vector<std::string> found;
        for (auto& line : lines())
            if (line.rfind(text, 0) == 0)
                found.push_back(line);
        return found;
    }
    // Whether a whole line matches the pattern, in which '*' stands for any text, '#' for one
    // or more digits and '@' for one digit ("@@:@@:@@" is a time of day).
    bool anyMatches(std::string_view pattern)
    {
        auto all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return matches(pattern, line); });
    }

    static bool matches(std::string_view pattern, std::string_view text)
    {
        auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        if (pattern.empty())
            return text.empty();
        switch (pattern.front()) {
        case '*':
            for (std::size_t skip = 0; skip <= text.size(); ++skip)
                if (matches(pattern.substr(1), text.substr(skip)))
                    return true;
            return false;
        case '#': {
            std::size_t digits = 0;
            while (digits < text.size() && isDigit(text[digits]))
                ++digits;
            for (std::size_t n = digits; n >= 1; --n)
                if (matches(pattern.substr(1), text.substr(n)))
                    return true;
            return false;
        }
        case '@':
            return !text.empty() && isDigit(text.front()) && matches(pattern.substr(1), text.substr(1));
        default:
            return !text.empty() && text.front() == pattern.front() && matches(pattern.substr(1), text.substr(1));
        }
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        lines_.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override { }

private:
    std::vector<std::string> lines_;
};

} // namespace punto::testing
