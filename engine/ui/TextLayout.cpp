/*
 * Turns styled runs into lines and glyph positions inside a box. Layout decodes the runs into one
 * flat character array, cuts it into spans, measures line heights until the box is full, then
 * places each kept line. Spans, places and glyph indexes all count in that flat array. The y axis
 * points up, so lines descend from the box's yMax. Best fit repeats the whole layout at different
 * scales and keeps one result.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

// A decoded character with its run's index and the face for that run's size and style. Where the
// face is null, the character has no width and gets no glyph.
struct Char {
    char32_t cp;
    std::size_t run;
    FontFace* face;
};

bool isSpace(char32_t cp)
{
    return cp == U' ' || cp == U'\t' || cp == U'\u3000';
}

int column(TextAnchor a)
{
    // Relies on TextAnchor listing the anchors row by row: MiddleRight is 5, so 5 % 3 gives 2
    // (right) and, in row(), 5 / 3 gives 1 (middle).
    return static_cast<int>(a) % 3; // 0 left, 1 centre, 2 right
}

int row(TextAnchor a)
{
    return static_cast<int>(a) / 3; // 0 upper, 1 middle, 2 lower
}

} // namespace

TextLayoutResult TextLayout::layout(FontLibrary& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& s, float sizeScale)
{
    TextLayoutResult result;
    result.fontSize = std::max(1, static_cast<int>(std::lround(s.fontSize * sizeScale)));
    FontFace* baseFace = fonts.face(s.family, s.style, result.fontSize);

    bool baseBold = s.style == FontStyle::Bold || s.style == FontStyle::BoldItalic;
    bool baseItalic = s.style == FontStyle::Italic || s.style == FontStyle::BoldItalic;
    std::vector<Char> chars;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        // A run's own size scales with the rest: at scale 0.5 a run of size 20 is laid out at 10.
        int size = run.size ? std::max(1, static_cast<int>(std::lround(*run.size * sizeScale))) : result.fontSize;
        FontFace* face = fonts.face(s.family, fontStyle(baseBold || run.bold, baseItalic || run.italic), size);
        for (char32_t cp : Utf8::decode(run.text))
            chars.push_back({ cp, r, face });
    }
    // Sized before the early return, so there is one place per character even when no line is laid
    // out.
    result.places.resize(chars.size());
    if (chars.empty() || !baseFace)
        return result;

    // Kerning looks at the previous character, so it is skipped at a line start, which also keeps
    // k - 1 from going below zero, and between different faces.
    auto advance = [&](std::size_t k, bool lineStart) -> float {
        const Char& c = chars[k];
        if (!c.face || c.cp == U'\n' || (c.cp < 0x20 && c.cp != U'\t'))
            return 0;
        if (c.cp == U'\t')
            return c.face->advance(U' ') * 4;
        float a = c.face->advance(c.cp);
        if (!lineStart && chars[k - 1].face == c.face)
            a += c.face->kerning(chars[k - 1].cp, c.cp);
        return a;
    };

    // Line breaking: at a newline, and, when wrapping, at the last space before the line gets
    // too wide (or before the character that overflows when a word alone is too wide).
    struct Span {
        std::size_t first, end;
    };
    std::vector<Span> spans;
    // A box without width turns wrapping off; otherwise every character would be pushed to a line
    // of its own.
    bool wrap = s.horizontalOverflow == HorizontalOverflow::Wrap && s.box.width > 0;
    std::size_t start = 0, lastSpace = None, i = 0;
    float x = 0;
    while (i < chars.size()) {
        char32_t cp = chars[i].cp;
        if (cp == U'\n') {
            spans.push_back({ start, i });
            start = i + 1;
            i = start;
            x = 0;
            lastSpace = None;
            continue;
        }
        float a = advance(i, i == start);
        // Requiring i > start gives each line at least one character, without which one wider than
        // the box would loop forever. Spaces never cause a break; they hang over the edge.
        if (wrap && i > start && !isSpace(cp) && x + a > s.box.width + 0.01f) {
            if (lastSpace != None) {
                // The space belongs to neither line. With characters 1 wide and a box 4 wide, "ab
                // cd" overflows at d, giving [0, 2) and a new start at 3.
                spans.push_back({ start, lastSpace });
                start = lastSpace + 1;
            } else {
                spans.push_back({ start, i });
                start = i;
            }
            // Goes back to the new start, because the characters after the break must be measured
            // again from x = 0.
            i = start;
            x = 0;
            lastSpace = None;
            continue;
        }
        x += a;
        if (isSpace(cp))
            lastSpace = i;
        ++i;
    }
    // Pushed even when empty, so a text ending in a newline gets an empty last line.
    spans.push_back({ start, chars.size() });

    // Vertical metrics of each line, from the largest face on it.
    struct Metrics {
        float ascent, height;
    };
    std::vector<Metrics> metrics;
    float total = 0;
    std::size_t kept = 0;
    for (auto& span : spans) {
        float ascent = 0, skip = 0;
        bool any = false;
        for (std::size_t k = span.first; k < span.end; ++k) {
            if (!chars[k].face)
                continue;
            ascent = std::max(ascent, chars[k].face->ascent());
            skip = std::max(skip, chars[k].face->lineSkip());
            any = true;
        }
        // An empty line has no characters to measure, so it takes the base face's height.
        if (!any) {
            ascent = baseFace->ascent();
            skip = baseFace->lineSkip();
        }
        float height = skip * s.lineSpacing;
        // Stops at the first line that does not fit, so later lines are dropped even if they are
        // shorter.
        if (s.verticalOverflow == VerticalOverflow::Truncate && kept > 0 && total + height > s.box.height + 0.5f) {
            result.fits = false;
            break;
        }
        metrics.push_back({ ascent, height });
        total += height;
        ++kept;
    }
    // Catches what truncation lets through: a first line taller than the box, or any excess in
    // Overflow mode.
    if (total > s.box.height + 0.5f)
        result.fits = false;

    float top = s.box.yMax();
    // With a box from 0 to 100 and 60 of text, the middle row starts at 80 and the lower row at
    // 60.
    if (row(s.alignment) == 1)
        top = s.box.yMax() - (s.box.height - total) * 0.5f;
    else if (row(s.alignment) == 2)
        top = s.box.y + total;
    top = std::round(top);

    float widest = 0;
    float y = top;
    for (std::size_t l = 0; l < kept; ++l) {
        const Span& span = spans[l];
        // Pen positions along the line, and its width without trailing spaces.
        std::vector<float> offsets(span.end - span.first + 1, 0);
        float pen = 0, width = 0;
        for (std::size_t k = span.first; k < span.end; ++k) {
            offsets[k - span.first] = pen;
            pen += advance(k, k == span.first);
            // The pen moves over trailing spaces but the width does not, so they do not shift
            // centred or right-aligned text.
            if (!isSpace(chars[k].cp))
                width = pen;
        }
        // The extra last entry gives the final character its right edge.
        offsets.back() = pen;
        widest = std::max(widest, width);
        if (!wrap && width > s.box.width + 0.5f)
            result.fits = false;

        TextLayoutResult::Line line;
        line.top = y;
        line.baseline = std::round(y - metrics[l].ascent);
        line.bottom = y - metrics[l].height;
        line.width = width;
        line.first = span.first;
        line.end = span.end;
        float left = s.box.x;
        if (column(s.alignment) == 1)
            left = s.box.x + (s.box.width - width) * 0.5f;
        else if (column(s.alignment) == 2)
            left = s.box.xMax() - width;
        line.left = std::round(left);

        for (std::size_t k = span.first; k < span.end; ++k) {
            float x0 = line.left + offsets[k - span.first];
            float x1 = line.left + offsets[k - span.first + 1];
            // The line is pushed only after this loop, so lines.size() is still its own index
            // here.
            result.places[k] = { result.lines.size(), x0, x1 };
            char32_t cp = chars[k].cp;
            if (chars[k].face && !isSpace(cp) && cp >= 0x20)
                result.glyphs.push_back({ cp, chars[k].face, { x0, line.baseline }, chars[k].run, k });
        }
        // The newline or space that ended the line is not drawn: it stands just after the
        // line's last character.
        if (span.end < chars.size() && (l + 1 >= spans.size() || spans[l + 1].first == span.end + 1)) {
            // After a break inside a word, span.end is the next line's first character and gets
            // its place there, so the condition skips it.
            float xe = line.left + offsets.back();
            result.places[span.end] = { result.lines.size(), xe, xe };
        }
        result.lines.push_back(line);
        y -= metrics[l].height;
    }
    result.extent = { widest, total };
    return result;
}

// Binary search over whole sizes, which takes for granted that when a size fits, the smaller ones
// do too.
TextLayoutResult TextLayout::bestFit(FontLibrary& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
    int minSize, int maxSize)
{
    minSize = std::clamp(minSize, 1, FontLibrary::MaxFontSize);
    maxSize = std::clamp(maxSize, minSize, FontLibrary::MaxFontSize);
    float base = static_cast<float>(std::max(settings.fontSize, 1));
    auto at = [&](int size) { return layout(fonts, runs, settings, static_cast<float>(size) / base); };

    // Also the fallback: if even the smallest size does not fit, it is returned with fits false.
    TextLayoutResult best = at(minSize);
    if (!best.fits)
        return best;
    int lo = minSize, hi = maxSize;
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: with 10 and 11 left it tries 11, where
        // rounding down would try 10 forever.
        int mid = lo + (hi - lo + 1) / 2;
        TextLayoutResult tried = at(mid);
        if (tried.fits) {
            lo = mid;
            // Keeps best as the layout for lo, so nothing is laid out again at the end.
            best = std::move(tried);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace engine
