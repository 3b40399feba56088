#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Image;
class Node;
class Text;

// What an input field accepts. Password and Pin show each character as the mask character.
enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

// A one-line text entry. Selecting it (a press on it) starts editing: typed text goes in at the
// caret, which blinks, moves with Left, Right, Home and End, and deletes with Backspace and
// Delete; Enter or selecting something else ends editing. The text shows in `textComponent`
// (masked in password modes, scrolled so the caret stays in view), and `placeholder` shows
// while the text is empty.
class InputField : public Selectable, public TextInputHandler {
public:
    Event<const std::string&> onValueChanged;
    // Editing ended (Enter, or the field lost the selection), with the text as it stands.
    Event<const std::string&> onEndEdit;
    // Enter was pressed.
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (filtered and cut to the limit, as typing would be).
    void setText(std::string text, Notify notify = Notify::Yes);

    Text* textComponent() const { return textComponent_.get(); }
    void setTextComponent(Text* text);
    Node* placeholder() const { return placeholder_.get(); }
    void setPlaceholder(Node* placeholder);

    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType type);
    // Characters (not bytes) at most; 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);
    char32_t maskCharacter = U'*';

    Color caretColor = Color::rgba8(50, 50, 50);
    float caretWidth = 3;
    // Seconds for one on-and-off cycle of the caret.
    float caretBlinkPeriod = 1.0f;

    bool isFocused() const { return focused_; }
    // In characters from the start.
    int caretPosition() const { return caret_; }
    void setCaretPosition(int position);

    // What the text component shows (masked, and only the part that fits).
    std::string shownText() const;

    void onPointerDown(const PointerEvent& event) override;
    void onSelect() override;
    void onDeselect() override;
    void onTextInput(std::string_view text) override;
    void onKeyDown(Key key, KeyModifiers modifiers) override;
    void onEnable() override;
    void onDisable() override;
    void onFrame(double deltaTime) override;

protected:
    void onInteractableChanged() override;

private:
    bool accepts(char32_t c, const std::u32string& current, std::size_t at) const;
    bool masked() const { return contentType_ == ContentType::Password || contentType_ == ContentType::Pin; }
    void insert(std::string_view typed);
    void changed();
    void endEdit();
    void refresh();
    void placeCaret();
    Image* caretImage();
    int caretFromPoint(Vec2 canvasPoint);

    std::u32string chars_;
    std::string text_;
    Ref<Text> textComponent_;
    Ref<Node> placeholder_;
    Ref<Node> caretNode_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    int caret_ = 0;
    int firstShown_ = 0; // first character shown when the text is wider than the field
    bool focused_ = false;
    float blink_ = 0;
};

} // namespace engine
