/*
 * Turns text with colour, size, bold and italic tags into runs of uniformly styled text. The text
 * is first cut into tokens, then closing tags are paired with opening ones, and last a stack of
 * styles is walked to build the runs. Pairing has to finish before the walk, because an opening
 * tag takes effect only if its closing tag was found. Whatever is not a valid, paired tag stays in
 * the output as ordinary characters.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {

namespace {

enum class TagKind { Color, Size, Bold, Italic };

struct Token {
    enum class Type { Text, Open, Close } type = Type::Text;
    // A view into the string being parsed, so tokens must not outlive it.
    std::string_view raw; // the source text of the token
    TagKind kind = TagKind::Bold;
    Color color {};
    int size = 0;
    // Set for both halves of a pair by matchTags; a tag left false is printed as text.
    bool matched = false;
};

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view unquote(std::string_view v)
{
    // Only a complete pair of quotes is removed. A lone quote stays in the value, which then fails
    // to parse as a colour or size.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag body between '<' and '>' into the token; false when it is no tag.
bool readTag(std::string_view body, Token& token)
{
    // The whole body must equal a tag name, ignoring case: "B" is accepted, "b " with a space is
    // not.
    std::string name = lower(body);
    if (name == "b" || name == "i") {
        token.type = Token::Type::Open;
        token.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    if (name == "/b" || name == "/i" || name == "/color" || name == "/size") {
        token.type = Token::Type::Close;
        token.kind = name == "/b" ? TagKind::Bold : name == "/i" ? TagKind::Italic : name == "/color" ? TagKind::Color : TagKind::Size;
        return true;
    }
    auto eq = body.find('=');
    if (eq == std::string_view::npos)
        return false;
    std::string key = lower(body.substr(0, eq));
    std::string_view value = unquote(body.substr(eq + 1));
    if (key == "color") {
        auto color = value.starts_with('#') ? RichText::hexColor(value) : RichText::namedColor(value);
        if (!color)
            return false;
        token.type = Token::Type::Open;
        token.kind = TagKind::Color;
        token.color = *color;
        return true;
    }
    if (key == "size") {
        int size = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must fill the whole value, so "12px" is refused, as are zero, negative sizes
        // and those above MaxSize.
        if (error != std::errc {} || end != value.data() + value.size() || size <= 0 || size > RichText::MaxSize)
            return false;
        token.type = Token::Type::Open;
        token.kind = TagKind::Size;
        token.size = size;
        return true;
    }
    return false;
}

std::vector<Token> tokenize(std::string_view text)
{
    // Tags are short; a '<' whose '>' is far away (or behind another '<') opens no tag.
    constexpr std::size_t LongestTag = 40;
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    std::size_t i = 0;
    auto flushText = [&](std::size_t end) {
        if (end > textStart)
            tokens.push_back(Token { Token::Type::Text, text.substr(textStart, end - textStart) });
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = text.find_first_of("<>", i + 1);
        // The distance counts the '<' but not the '>', so a tag body may be at most 39 characters.
        if (close == std::string_view::npos || text[close] != '>' || close - i > LongestTag) {
            // Moves on by one character only, so the second '<' of "<<b>" still gets its chance.
            // textStart stays put, which keeps the rejected '<' in the surrounding text.
            ++i;
            continue;
        }
        Token tag;
        if (!readTag(text.substr(i + 1, close - i - 1), tag)) {
            ++i;
            continue;
        }
        // The text before the tag goes out first, to keep the tokens in source order.
        flushText(i);
        tag.raw = text.substr(i, close - i + 1);
        tokens.push_back(tag);
        i = close + 1;
        textStart = i;
    }
    flushText(text.size());
    return tokens;
}

// Pairs each closing tag with the open tag on top of the stack; anything unpaired stays text.
void matchTags(std::vector<Token>& tokens)
{
    // Indices of open tags still waiting for a partner. In "<b><i>x</b></i>" the </b> meets <i> on
    // top and stays unpaired, then </i> pairs with <i>; the result is a plain "<b>" followed by an
    // italic "x</b>".
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type == Token::Type::Open) {
            open.push_back(i);
        } else if (t.type == Token::Type::Close && !open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
}

} // namespace

std::optional<Color> RichText::namedColor(std::string_view name)
{
    static const std::array<std::pair<std::string_view, std::uint32_t>, 23> named { {
        { "aqua", 0x00ffff }, { "black", 0x000000 }, { "blue", 0x0000ff }, { "brown", 0xa52a2a },
        { "cyan", 0x00ffff }, { "darkblue", 0x0000a0 }, { "fuchsia", 0xff00ff }, { "green", 0x008000 },
        { "grey", 0x808080 }, { "lightblue", 0xadd8e6 }, { "lime", 0x00ff00 }, { "magenta", 0xff00ff },
        { "maroon", 0x800000 }, { "navy", 0x000080 }, { "olive", 0x808000 }, { "orange", 0xffa500 },
        { "purple", 0x800080 }, { "red", 0xff0000 }, { "silver", 0xc0c0c0 }, { "teal", 0x008080 },
        { "white", 0xffffff }, { "yellow", 0xffff00 }, { "gray", 0x808080 },
    } };
    // The table's names are lower case, so lowering the key makes the lookup ignore case.
    std::string key = lower(name);
    for (auto& [n, rgb] : named)
        if (n == key)
            return Color::rgba8(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    return std::nullopt;
}

std::optional<Color> RichText::hexColor(std::string_view code)
{
    if (!code.starts_with('#') || (code.size() != 7 && code.size() != 9))
        return std::nullopt;
    std::uint32_t value = 0;
    auto digits = code.substr(1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Stops at the first character that is not a hex digit, so a code with a stray one is refused
    // whole.
    if (error != std::errc {} || end != digits.data() + digits.size())
        return std::nullopt;
    // Six digits carry no alpha, so an opaque one is added to give both forms the same layout:
    // #ff8000 becomes 0xff8000ff.
    if (digits.size() == 6)
        value = (value << 8) | 0xff;
    return Color::rgba8(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

std::vector<TextRun> RichText::parse(std::string_view text)
{
    std::vector<Token> tokens = tokenize(text);
    matchTags(tokens);

    struct Style {
        std::optional<Color> color;
        std::optional<int> size;
        int bold = 0;
        int italic = 0;
    };
    // One entry per open tag in force, so a closing tag restores what was before it.
    std::vector<Style> stack { Style {} };
    std::vector<TextRun> runs;
    auto append = [&](std::string_view piece) {
        if (piece.empty())
            return;
        const Style& s = stack.back();
        TextRun run { {}, s.color, s.size, s.bold > 0, s.italic > 0 };
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Text in the same style as the previous run joins it, so "a<b></b>c" gives the single
            // run "ac". Nested bold tags compare equal too, since only a count above zero matters.
            if (last.color == run.color && last.size == run.size && last.bold == run.bold && last.italic == run.italic) {
                last.text.append(piece);
                return;
            }
        }
        run.text.assign(piece);
        runs.push_back(std::move(run));
    };
    for (const Token& t : tokens) {
        if (t.type == Token::Type::Text || !t.matched) {
            append(t.raw);
            continue;
        }
        if (t.type == Token::Type::Close) {
            // Cannot remove the base style: a matched closing tag comes after its own opening tag,
            // which pushed an entry.
            stack.pop_back();
            continue;
        }
        // Starts from a copy of the style in force, so an inner tag changes one property and
        // inherits the others.
        Style next = stack.back();
        switch (t.kind) {
        case TagKind::Color: next.color = t.color; break;
        case TagKind::Size: next.size = t.size; break;
        case TagKind::Bold: ++next.bold; break;
        case TagKind::Italic: ++next.italic; break;
        }
        stack.push_back(next);
    }
    return runs;
}

std::string RichText::stripTags(std::string_view text)
{
    std::string out;
    // Goes through the full parse, so only paired tags vanish: "<b>x</b></i>" becomes "x</i>".
    for (auto& run : parse(text))
        out += run.text;
    return out;
}

} // namespace engine
