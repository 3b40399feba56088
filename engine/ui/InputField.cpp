/*
 * Holds the typed text as decoded characters, with a UTF-8 copy for callers, and shows a window of
 * it through a separate text component. Keys and typed text edit the characters at the caret;
 * changed() then renews the copy, raises the event and redraws. Redrawing in refresh() masks the
 * text, chooses the characters that fit, and sets the caret against the new layout. Caret
 * positions count characters of the whole text, so firstShown_ has to be added or subtracted
 * wherever the component's layout is used.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Pen positions of every character boundary of a one-line text: xs[i] is where character i
// starts, xs[n] where the last one ends.
std::vector<float> boundaries(Text& text, const std::u32string& shown)
{
    // Measured apart from the component, whose own layout holds just the visible window. Overflow
    // on both axes keeps the text from being wrapped or cut.
    TextLayoutSettings s;
    s.family = text.family();
    s.fontSize = text.shownFontSize();
    s.style = text.fontStyle();
    s.horizontalOverflow = HorizontalOverflow::Overflow;
    s.verticalOverflow = VerticalOverflow::Overflow;
    std::vector<TextRun> runs;
    if (!shown.empty())
        runs.push_back(TextRun { Utf8::encode(shown) });
    TextLayoutResult laid = TextLayout::layout(FontLibrary::instance(), runs, s);
    std::vector<float> xs(shown.size() + 1, 0);
    for (std::size_t i = 0; i < shown.size() && i < laid.places.size(); ++i) {
        xs[i] = laid.places[i].x0;
        // The next character overwrites this end with its own start, so after the loop the final
        // entry is the last character's end.
        xs[i + 1] = laid.places[i].x1;
    }
    return xs;
}

} // namespace

void InputField::setTextComponent(Text* text)
{
    textComponent_ = text;
    if (text) {
        // The field shows exactly what was typed, on one line that it scrolls itself.
        text->setRichText(RichTextTags::Ignore);
        text->setHorizontalOverflow(HorizontalOverflow::Overflow);
        text->setVerticalOverflow(VerticalOverflow::Overflow);
    }
    refresh();
}

void InputField::setPlaceholder(Node* placeholder)
{
    placeholder_ = placeholder;
    refresh();
}

void InputField::setContentType(ContentType type)
{
    contentType_ = type;
    // Filters the present text again under the new rule, without an event: "12a" becomes "12" when
    // the type changes to Pin.
    setText(text_, Notify::No);
    refresh();
}

void InputField::setCharacterLimit(int limit)
{
    characterLimit_ = std::max(limit, 0);
    setText(text_, Notify::No);
}

// Judges one character against the text it would join; current is that text before the insertion,
// and at is the index the character would take.
bool InputField::accepts(char32_t c, const std::u32string& current, std::size_t at) const
{
    // Control characters are refused for all types, which keeps newlines and tabs out of the
    // one-line field.
    if (c < 0x20 || c == 0x7f)
        return false;
    switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    case ContentType::Pin:
        return isDigit(c);
    case ContentType::IntegerNumber:
        return isDigit(c) || (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
        if (isDigit(c))
            return true;
        if (c == U'-')
            return at == 0 && current.find(U'-') == std::u32string::npos;
        return c == U'.' && current.find(U'.') == std::u32string::npos;
    case ContentType::Alphanumeric:
        return isAsciiLetter(c) || isDigit(c);
    case ContentType::Name:
        // Characters from 0x80 up are taken without further checks, so names in other scripts can
        // be entered.
        return isAsciiLetter(c) || c >= 0x80 || c == U' ' || c == U'\'' || c == U'-';
    case ContentType::EmailAddress:
        return isAsciiLetter(c) || isDigit(c) || std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
    }
    return false;
}

void InputField::setText(std::string text, Notify notify)
{
    std::u32string filtered;
    for (char32_t c : Utf8::decode(text)) {
        // The limit counts accepted characters, so refused ones do not use it up: Pin with limit 3
        // turns "a1b2c3" into "123".
        if (characterLimit_ > 0 && static_cast<int>(filtered.size()) >= characterLimit_)
            break;
        // Each character is judged as if typed at the end of what has passed so far: "1.2.3" as a
        // DecimalNumber becomes "1.23".
        if (accepts(c, filtered, filtered.size()))
            filtered.push_back(c);
    }
    bool differs = filtered != chars_;
    chars_ = std::move(filtered);
    text_ = Utf8::encode(chars_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(chars_.size()));
    // Raised after text_ and the caret are up to date, so a handler reads the new state.
    if (differs && notify == Notify::Yes)
        onValueChanged(text_);
    refresh();
}

void InputField::setCaretPosition(int position)
{
    caret_ = std::clamp(position, 0, static_cast<int>(chars_.size()));
    // Restarts the cycle in its visible half, so the caret can be seen while it moves.
    blink_ = 0;
    refresh();
}

void InputField::insert(std::string_view typed)
{
    bool any = false;
    for (char32_t c : Utf8::decode(typed)) {
        if (characterLimit_ > 0 && static_cast<int>(chars_.size()) >= characterLimit_)
            break;
        // Both this full stop and the comma are turned into a point before accepts() sees them,
        // since it knows no other decimal sign.
        if (c == U'\u3002' && contentType_ == ContentType::DecimalNumber)
            c = U'.';
        if (contentType_ == ContentType::DecimalNumber && c == U',')
            c = U'.';
        if (!accepts(c, chars_, static_cast<std::size_t>(caret_)))
            continue;
        chars_.insert(chars_.begin() + caret_, c);
        ++caret_;
        any = true;
    }
    // One event for the whole input, however many characters went in, and none if all were
    // refused.
    if (any)
        changed();
}

void InputField::changed()
{
    text_ = Utf8::encode(chars_);
    blink_ = 0;
    onValueChanged(text_);
    refresh();
}

void InputField::onTextInput(std::string_view typed)
{
    if (!focused_ || !interactable())
        return;
    insert(typed);
}

void InputField::onKeyDown(Key key, KeyModifiers)
{
    if (!focused_ || !interactable())
        return;
    int n = static_cast<int>(chars_.size());
    switch (key) {
    case Key::Backspace:
        if (caret_ > 0) {
            // The caret stands between characters. In "abc" with the caret at 2, Backspace removes
            // b and moves the caret to 1, while Delete removes c and leaves it at 2.
            chars_.erase(chars_.begin() + caret_ - 1);
            --caret_;
            changed();
        }
        break;
    case Key::Delete:
        if (caret_ < n) {
            chars_.erase(chars_.begin() + caret_);
            changed();
        }
        break;
    case Key::Left: setCaretPosition(caret_ - 1); break;
    case Key::Right: setCaretPosition(caret_ + 1); break;
    case Key::Home: setCaretPosition(0); break;
    case Key::End: setCaretPosition(n); break;
    case Key::Enter: {
        // Handlers get a copy, because one that calls setText would change text_ while the
        // argument still refers to it.
        std::string submitted = text_;
        onSubmit(submitted);
        // When this field holds the selection, editing ends by giving that up, so the event system
        // is not left with a selected field that is no longer edited.
        if (auto* events = EventSystem::current(); events && events->currentSelected() == &node())
            events->setSelected(nullptr);
        else
            endEdit();
        break;
    }
    default: break;
    }
}

void InputField::onSelect()
{
    Selectable::onSelect();
    // A field that is not interactable can be selected but never gains focus, so typing does not
    // reach it.
    if (!interactable())
        return;
    focused_ = true;
    caret_ = static_cast<int>(chars_.size());
    blink_ = 0;
    refresh();
}

void InputField::onDeselect()
{
    Selectable::onDeselect();
    endEdit();
}

void InputField::endEdit()
{
    // Enter, deselection, disabling and loss of interactability can all arrive for one edit; this
    // test lets onEndEdit fire once. The flag is cleared before the event, so a handler that leads
    // back here returns at once.
    if (!focused_)
        return;
    focused_ = false;
    firstShown_ = 0;
    refresh();
    std::string ended = text_;
    onEndEdit(ended);
}

void InputField::onInteractableChanged()
{
    if (!interactable())
        endEdit();
}

void InputField::onPointerDown(const PointerEvent& event)
{
    Selectable::onPointerDown(event);
    // Runs after the base handler, so if that selects the field and onSelect puts the caret at the
    // end, the pressed position still wins.
    if (focused_ && interactable())
        setCaretPosition(caretFromPoint(event.position));
}

void InputField::onEnable()
{
    Selectable::onEnable();
    refresh();
}

void InputField::onDisable()
{
    Selectable::onDisable();
    endEdit();
    // The caret node is a child of the text component's node, which can stay active when the field
    // is disabled, so it is hidden explicitly.
    if (Node* caret = caretNode_.get())
        caret->setActive(false);
}

void InputField::onFrame(double deltaTime)
{
    Selectable::onFrame(deltaTime);
    if (!focused_)
        return;
    // Unscaled time keeps the caret blinking at its normal rate when the game's clock is slowed or
    // paused.
    blink_ += static_cast<float>(scene().clock().unscaledDeltaTime());
    if (caretBlinkPeriod > 0)
        blink_ = std::fmod(blink_, caretBlinkPeriod);
    // The field may have been resized or its font changed: keep the caret where it belongs.
    refresh();
}

std::string InputField::shownText() const
{
    Text* text = textComponent_.get();
    return text ? text->text() : std::string {};
}

int InputField::caretFromPoint(Vec2 canvasPoint)
{
    Text* text = textComponent_.get();
    if (!text)
        return caret_;
    auto local = canvasToNodePoint(text->node(), canvasPoint);
    if (!local)
        return caret_;
    const TextLayoutResult& laid = text->layout();
    int best = 0;
    float bestDistance = 1e30f;
    int shown = static_cast<int>(laid.places.size());
    // Shown characters have one more boundary than their number, hence <=; the extra one is the
    // right edge of the last character.
    for (int i = 0; i <= shown; ++i) {
        float x = i < shown ? laid.places[static_cast<std::size_t>(i)].x0
                            : (shown > 0 ? laid.places[static_cast<std::size_t>(shown - 1)].x1 : 0);
        float d = std::abs(x - local->x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // The layout knows only the window: with firstShown_ at 3 and the nearest boundary 2, the
    // caret goes to 5.
    return std::clamp(firstShown_ + best, 0, static_cast<int>(chars_.size()));
}

Image* InputField::caretImage()
{
    Text* text = textComponent_.get();
    if (!text)
        return nullptr;
    // Created on first use, and again when the text component has been replaced, since the caret's
    // position is local to that component's node.
    if (!caretNode_ || caretNode_->parent() != &text->node()) {
        Node& caret = text->node().createChild("Caret");
        auto& image = caret.addComponent<Image>();
        // Presses must reach what lies under the caret, and layout groups must not give it a place
        // of its own.
        image.setRaycastTarget(false);
        caret.addComponent<LayoutElement>().participation = LayoutParticipation::Ignore;
        caretNode_ = &caret;
    }
    return caretNode_->getComponent<Image>();
}

void InputField::refresh()
{
    // Done before the text component is looked up, so the placeholder follows the text even when
    // there is no component.
    if (Node* p = placeholder_.get())
        p->setActive(chars_.empty());
    Text* text = textComponent_.get();
    if (!text) {
        return;
    }

    // One mask character stands for each typed one, so caret and window indexes hold for both
    // forms.
    std::u32string shown = masked() ? std::u32string(chars_.size(), maskCharacter) : chars_;
    int n = static_cast<int>(shown.size());
    caret_ = std::clamp(caret_, 0, n);
    std::vector<float> xs = boundaries(*text, shown);
    float room = text->rect().width;
    int first = 0, last = n;
    if (n > 0 && xs[static_cast<std::size_t>(n)] - xs[0] > room) {
        // Scroll so that the caret stays in view, moving as little as possible.
        first = std::clamp(firstShown_, 0, caret_);
        // Characters 10 wide, room 50, eight typed and the caret at 8: first moves from 0 to 3,
        // where 80 - 30 just fits, and last then runs to 8.
        while (first < caret_ && xs[static_cast<std::size_t>(caret_)] - xs[static_cast<std::size_t>(first)] > room)
            ++first;
        last = first;
        while (last < n && xs[static_cast<std::size_t>(last + 1)] - xs[static_cast<std::size_t>(first)] <= room)
            ++last;
        // Uses up room freed at the end. If one of those eight is deleted, characters 3 to 7 take
        // 40, so first steps back to 2 and the window is full again.
        while (last == n && first > 0 && xs[static_cast<std::size_t>(n)] - xs[static_cast<std::size_t>(first - 1)] <= room)
            --first;
        last = std::max(last, caret_);
    }
    // Stored, and the text set, before placeCaret, which subtracts firstShown_ and reads the
    // layout of the new window.
    firstShown_ = first;
    text->setText(Utf8::encode(shown.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first))));
    placeCaret();
}

void InputField::placeCaret()
{
    // Visible in the first half of each cycle: with a period of 1, while blink_ is below 0.5. A
    // period of 0 or less gives a steady caret.
    bool visible = focused_ && interactable() && isActiveAndEnabled() && (caretBlinkPeriod <= 0 || blink_ < caretBlinkPeriod * 0.5f);
    if (!visible) {
        if (Node* caret = caretNode_.get())
            caret->setActive(false);
        return;
    }
    Image* image = caretImage();
    Text* text = textComponent_.get();
    if (!image || !text)
        return;
    const TextLayoutResult& laid = text->layout();
    Rect box = text->rect();
    int index = caret_ - firstShown_;
    int shown = static_cast<int>(laid.places.size());
    float x = 0;
    if (shown == 0) {
        // Without characters the alignment decides. Its value counts in rows of three, so 5 means
        // column 2, the right edge, and row 1, the middle.
        int column = static_cast<int>(text->alignment()) % 3;
        x = column == 0 ? box.x : column == 1 ? box.center().x : box.xMax();
    } else if (index < shown) {
        x = laid.places[static_cast<std::size_t>(std::max(index, 0))].x0;
    } else {
        x = laid.places[static_cast<std::size_t>(shown - 1)].x1;
    }
    float top = 0, bottom = 0;
    if (!laid.lines.empty()) {
        top = laid.lines.front().top;
        bottom = laid.lines.front().bottom;
    } else {
        // No line to measure, so a height of 1.2 times the font size is used: 48 for size 40.
        float height = text->fontSize() * 1.2f;
        int row = static_cast<int>(text->alignment()) / 3;
        top = row == 0 ? box.yMax() : row == 1 ? box.center().y + height * 0.5f : box.y + height;
        bottom = top - height;
    }
    Node& caret = image->node();
    caret.setActive(true);
    // With the pivot in the centre, the position set below is the midpoint between top and bottom.
    caret.setPivot({ 0.5f, 0.5f });
    caret.setSize({ caretWidth, top - bottom });
    caret.setLocalPosition({ x, (top + bottom) * 0.5f, 0 });
    image->setColor(caretColor);
}

} // namespace engine
