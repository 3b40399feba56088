#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace punto {

// The type of every text member of a record: a text, or none. A text that was never set (or
// arrived as JSON null) is none, which is not the same as the empty text "": the wire keeps
// the difference and so do the records.
//
// It reads like std::optional<std::string> (has_value, *, ->, value_or, reset, = std::nullopt)
// but keeps the text and the flag side by side instead of in a union: g++ 12 at -O2 reports
// "may be used uninitialized" for plain assignments to a std::optional<std::string>, and
// records are assigned everywhere. While none, the text is kept empty, so comparisons can
// look at both parts.
class NullableText {
public:
    NullableText() = default;
    NullableText(std::nullopt_t) { }
    NullableText(std::string text) : text_(std::move(text)), present_(true) { }
    NullableText(std::string_view text) : text_(text), present_(true) { }
    NullableText(const char* text) : text_(text ? text : ""), present_(text != nullptr) { }
    NullableText(const std::optional<std::string>& text) : text_(text.value_or("")), present_(text.has_value()) { }

    NullableText& operator=(std::nullopt_t)
    {
        reset();
        return *this;
    }

    bool has_value() const { return present_; }
    explicit operator bool() const { return present_; }

    // The text; empty while none (unlike std::optional, reading it is never undefined).
    const std::string& operator*() const { return text_; }
    std::string& operator*() { return text_; }
    const std::string* operator->() const { return &text_; }
    std::string* operator->() { return &text_; }
    const std::string& text() const { return text_; }

    std::string value_or(std::string_view fallback) const { return present_ ? text_ : std::string(fallback); }

    // Makes it a text (empty unless given) and returns it for filling in.
    std::string& emplace(std::string text = {})
    {
        text_ = std::move(text);
        present_ = true;
        return text_;
    }

    void reset()
    {
        text_.clear();
        present_ = false;
    }

    std::optional<std::string> toOptional() const { return present_ ? std::optional<std::string>(text_) : std::nullopt; }

    friend bool operator==(const NullableText&, const NullableText&) = default;
    friend bool operator==(const NullableText& a, std::string_view b) { return a.present_ && a.text_ == b; }
    friend bool operator==(const NullableText& a, const std::string& b) { return a.present_ && a.text_ == b; }
    friend bool operator==(const NullableText& a, const char* b) { return a == NullableText(b); }
    friend bool operator==(const NullableText& a, std::nullopt_t) { return !a.present_; }

    friend std::ostream& operator<<(std::ostream& out, const NullableText& text)
    {
        if (!text.present_)
            return out << "<none>";
        return out << '"' << text.text_ << '"';
    }

private:
    std::string text_;
    bool present_ = false;
};

} // namespace punto
