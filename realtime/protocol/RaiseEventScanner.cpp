/*
 * Reads a raiseEvent in one forward pass over its text, without a tree for the envelope. A cursor
 * class offers small steps that take a token or report failure; the field loop matches each key
 * against a name table and hands the value to the reader for that field. Failure at any point is
 * passed straight up and ends the scan with nullopt, so neither the cursor nor the half-filled
 * event has to be restored. Only the content goes to the JSON parser, and only when it is not a
 * plain ASCII string.
 */
#include "realtime/protocol/RaiseEventScanner.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace realtime::protocol {

namespace {

// The envelope is one level of nesting; the message as a whole may have 32.
constexpr int MaxContentDepth = 31;
// A longer list makes the scan decline, leaving the decision to the tree reader.
constexpr std::size_t MaxTargets = 256;

// A cursor over text it does not own. The views it hands out point into that text and are valid
// only as long as it is.
class Scanner {
public:
    explicit Scanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // On a mismatch only white space has been passed, so a caller can try one character and then
    // go on with another, as readTargets does with ']' before the first number.
    bool take(char c)
    {
        skipSpace();
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }

    bool atEnd()
    {
        skipSpace();
        return at_ == end_;
    }

    // A string of printable ASCII without escapes: its bytes are its value.
    bool plainString(std::string_view& out)
    {
        skipSpace();
        if (at_ == end_ || *at_ != '"')
            return false;
        const char* start = ++at_;
        for (; at_ != end_; ++at_) {
            auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(at_ - start));
                ++at_;
                return true;
            }
            // Bytes above 0x7E are declined too, so UTF-8 text is left to the parser, which also
            // validates it.
            if (c == '\\' || c < 0x20 || c > 0x7E)
                return false;
        }
        return false;
    }

    // A non-negative integer of digits alone (no sign, fraction or exponent), at most max.
    bool digits(std::uint64_t max, std::uint64_t& out)
    {
        skipSpace();
        const char* start = at_;
        std::uint64_t value = 0;
        for (; at_ != end_ && *at_ >= '0' && *at_ <= '9'; ++at_) {
            value = value * 10 + static_cast<std::uint64_t>(*at_ - '0');
            // Tested after each digit, so the value never grows far past max: with max 255, "256"
            // goes 2, 25, 256 and stops. The largest max passed here is UINT32_MAX, which keeps
            // the multiplication well within 64 bits.
            if (value > max)
                return false;
        }
        auto count = at_ - start;
        // No digits covers a minus sign or a value of another type; a leading zero, as in "007",
        // is not valid JSON.
        if (count == 0 || (count > 1 && *start == '0'))
            return false;
        // "1.0" or "1e2" would otherwise be read as 1 with the rest left over.
        if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E'))
            return false;
        out = value;
        return true;
    }

    bool boolean(bool& out)
    {
        skipSpace();
        if (word("true")) {
            out = true;
            return true;
        }
        if (word("false")) {
            out = false;
            return true;
        }
        return false;
    }

    // The text of one value, found by following strings and brackets; whether it is valid
    // JSON is for the parser to say. False when it nests deeper than maxDepth.
    bool valueText(int maxDepth, std::string_view& out)
    {
        skipSpace();
        const char* start = at_;
        int depth = 0;
        while (at_ != end_) {
            char c = *at_;
            if (c == '"') {
                if (!skipString())
                    return false;
            } else if (c == '{' || c == '[') {
                if (++depth > maxDepth)
                    return false;
                ++at_;
            } else if (c == '}' || c == ']') {
                // For "12}" the brace belongs to the envelope and stays unread for the caller.
                // Bracket kinds are not matched up: "[1}" is cut out as one value and then refused
                // by the parser.
                if (depth == 0)
                    break; // the envelope closes behind a number or a word
                --depth;
                ++at_;
            } else if (depth == 0 && (c == ',' || isSpace(c))) {
                break;
            } else {
                ++at_;
            }
            // A string, object or array ends with its own closing character. In "[1,2],..." the
            // inner comma is passed at depth 1, the ']' brings the depth back to 0, and the text
            // is "[1,2]".
            if (depth == 0 && (*start == '"' || *start == '{' || *start == '['))
                break;
        }
        if (at_ == start)
            return false;
        out = std::string_view(start, static_cast<std::size_t>(at_ - start));
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        while (at_ != end_ && isSpace(*at_))
            ++at_;
    }

    // Does not look at what follows: "truex" matches here, and the scan then fails on the 'x',
    // where a comma or closing brace is expected.
    bool word(std::string_view text)
    {
        if (static_cast<std::size_t>(end_ - at_) < text.size() || std::string_view(at_, text.size()) != text)
            return false;
        at_ += text.size();
        return true;
    }

    // Enters with the cursor on the opening quote and leaves it behind the closing one. The
    // character after a backslash is skipped unseen, so an escaped quote does not end the string.
    bool skipString()
    {
        for (++at_; at_ != end_;) {
            char c = *at_++;
            if (c == '\\') {
                if (at_ == end_)
                    return false;
                ++at_;
            } else if (c == '"') {
                return true;
            }
        }
        return false;
    }

    const char* at_;
    const char* end_;
};

// The values index FieldNames and the seen flags, so the order here and in FieldNames must stay
// the same. FieldCount is both the size and the mark for a key that was not found.
enum Field {
    OpField,
    IdField,
    CodeField,
    ContentField,
    ReliableField,
    CachingField,
    EncryptField,
    TargetsField,
    ReceiversField,
    FieldCount
};

constexpr std::array<std::string_view, FieldCount> FieldNames{
    "op", "id", "code", "content", "reliable", "caching", "encrypt", "targetActors", "receivers"};

// The content as the tree would hold it; false when it is not JSON.
bool readContent(std::string_view text, Json& out)
{
    // Most contents are short strings of plain ASCII: their bytes are their value.
    if (text.size() >= 2 && text.front() == '"') {
        // valueText ends a text that starts with a quote at its closing quote, so dropping the
        // first and last byte leaves the inner bytes. An empty string passes as plain.
        std::string_view inner = text.substr(1, text.size() - 2);
        bool plain = true;
        for (char c : inner) {
            auto byte = static_cast<unsigned char>(c);
            if (byte == '\\' || byte == '"' || byte < 0x20 || byte > 0x7E) {
                plain = false;
                break;
            }
        }
        if (plain) {
            out = std::string(inner);
            return true;
        }
    }
    // The parser takes a zero byte for the end of its input: the tree, which reads the
    // whole message, then finds the message cut short, but the content alone would parse.
    if (text.find('\0') != std::string_view::npos)
        return false;
    // With exceptions off, a syntax error gives a discarded value, which is tested below.
    out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    return !out.is_discarded();
}

bool readTargets(Scanner& in, std::vector<int>& out)
{
    if (!in.take('['))
        return false;
    if (in.take(']'))
        return true;
    // Another number must follow each comma, so "[1,]" is declined. Order and duplicates are kept.
    do {
        std::uint64_t target = 0;
        if (out.size() == MaxTargets || !in.digits(INT_MAX, target))
            return false;
        out.push_back(static_cast<int>(target));
    } while (in.take(','));
    return in.take(']');
}

bool readField(Scanner& in, Field field, ClientEnvelope& envelope, RaiseEvent& event)
{
    std::string_view text;
    std::uint64_t number = 0;
    switch (field) {
    case OpField:
        return in.plainString(text) && text == "raiseEvent";
    case IdField:
        if (!in.digits(UINT32_MAX, number))
            return false;
        envelope.id = static_cast<std::uint32_t>(number);
        return true;
    case CodeField:
        if (!in.digits(255, number))
            return false;
        event.code = static_cast<std::uint8_t>(number);
        return true;
    case ContentField:
        return in.valueText(MaxContentDepth, text) && readContent(text, event.content);
    case ReliableField: {
        bool reliable = true;
        if (!in.boolean(reliable))
            return false;
        event.delivery = reliable ? Delivery::Reliable : Delivery::Unreliable;
        return true;
    }
    case CachingField:
        if (!in.plainString(text))
            return false;
        if (auto named = eventCachingNamed(text)) {
            event.caching = *named;
            return true;
        }
        return false;
    case EncryptField:
        return in.boolean(event.encrypt);
    case TargetsField: {
        std::vector<int> targets;
        if (!readTargets(in, targets))
            return false;
        // An empty array still sets the optional, so it stays distinct from a message without the
        // field.
        event.targetActors = std::move(targets);
        return true;
    }
    case ReceiversField:
        if (!in.plainString(text))
            return false;
        if (auto named = receiversNamed(text)) {
            event.receivers = *named;
            return true;
        }
        return false;
    case FieldCount:
        break;
    }
    return false;
}

} // namespace

std::optional<ClientEnvelope> scanRaiseEvent(std::string_view text)
{
    Scanner in(text);
    if (!in.take('{'))
        return std::nullopt;
    // The envelope needs some message to start with; LeaveLobby is a cheap placeholder that the
    // finished event replaces at the end.
    ClientEnvelope envelope{std::nullopt, LeaveLobby{}};
    RaiseEvent event;
    std::array<bool, FieldCount> seen{};
    do {
        std::string_view key;
        if (!in.plainString(key) || !in.take(':'))
            return std::nullopt;
        std::size_t field = 0;
        while (field < FieldCount && FieldNames[field] != key)
            ++field;
        if (field == FieldCount || seen[field])
            return std::nullopt;
        seen[field] = true;
        if (!readField(in, static_cast<Field>(field), envelope, event))
            return std::nullopt;
    } while (in.take(','));
    // Only the op and the code are required; other fields left out keep the defaults of
    // RaiseEvent. The fields may come in any order, so this can be tested only once the object has
    // closed.
    if (!in.take('}') || !in.atEnd() || !seen[OpField] || !seen[CodeField])
        return std::nullopt;
    envelope.message = std::move(event);
    return envelope;
}

} // namespace realtime::protocol
