/*
 * Drives an InputField the way a user would: pointer, text and key events go into the
 * EventSystem's queue, and advancing the scene by a frame delivers them. Focus decides where text
 * and keys go, so a test has to press a field before typing into it. The results are read from the
 * field's real text, the text it shows, its caret and the events it raises. The fixture's strings
 * collect the change and end-edit events in the order they arrive.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Form : ::testing::Test {
    // Declared before the scene so they outlive it: a field still being edited ends its edit
    // when the scene is destroyed, and that reaches the subscriber below.
    std::vector<std::string> changes;
    // Must stay above the scene for the same reason as the list of changes: members are destroyed
    // in reverse order of declaration.
    std::vector<std::string> ended;
    Scene scene;
    EventSystem& events = scene.root().addComponent<EventSystem>();
    InputQueue& input = events.input();
    // Initialised by a member function that uses the scene, so the scene has to be declared
    // earlier.
    InputField& field = makeField("Username", { 0, 100 });

    // Builds the set of nodes a field needs: an image to be pressed, a text for the content and a
    // placeholder, which are then handed to the field. At 80 high, the field at y 100 covers 60 to
    // 140, well clear of a second one at -100.
    InputField& makeField(const std::string& name, Vec2 position)
    {
        Node& n = scene.root().createChild(name);
        n.setLocalPosition({ position.x, position.y, 0 });
        n.setSize({ 600, 80 });
        n.addComponent<Image>();
        Node& textNode = n.createChild("Text");
        textNode.setSize({ 560, 60 });
        auto& text = textNode.addComponent<Text>();
        text.setFontSize(36);
        text.setAlignment(TextAnchor::MiddleLeft);
        Node& placeholder = n.createChild("Placeholder");
        placeholder.setSize({ 560, 60 });
        placeholder.addComponent<Text>().setText("Enter name");
        auto& f = n.addComponent<InputField>();
        f.setTextComponent(&text);
        f.setPlaceholder(&placeholder);
        return f;
    }

    void SetUp() override
    {
        field.onValueChanged.subscribe([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.subscribe([this](const std::string& t) { ended.push_back(t); });
    }

    // Down and up are queued together and handled in one frame, so this is a click without
    // movement. Typing and keys likewise get a frame each, so their effects can be checked right
    // after the call.
    void press(float x, float y)
    {
        input.pushPointerDown(x, y);
        input.pushPointerUp(x, y);
        scene.advance(1.0 / 60);
    }
    void type(std::string text)
    {
        input.pushText(std::move(text));
        scene.advance(1.0 / 60);
    }
    void key(Key k)
    {
        input.pushKey(k);
        scene.advance(1.0 / 60);
    }
    // The fixture creates no such child, so it comes from the field itself. The result may be
    // null, which is why the first test asserts it before use.
    Node* caret() { return field.textComponent()->node().findChild("Caret"); }
};

} // namespace

TEST_F(Form, TypingGoesIntoTheFieldThatWasPressed)
{
    type("ignored");
    EXPECT_EQ(field.text(), "") << "nothing is focused yet";
    press(0, 100);
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(events.wantsTextInput());
    EXPECT_TRUE(field.placeholder()->activeSelf()) << "the placeholder shows while the text is empty";
    type("dealer");
    type("7");
    EXPECT_EQ(field.text(), "dealer7");
    EXPECT_EQ(field.shownText(), "dealer7");
    EXPECT_FALSE(field.placeholder()->activeSelf());
    // One queued text makes one change event, however many characters it holds, and the text typed
    // before the press left no entry.
    EXPECT_EQ(changes, (std::vector<std::string> { "dealer", "dealer7" }));
    ASSERT_NE(caret(), nullptr);
    EXPECT_TRUE(caret()->activeSelf());
    const auto& laid = field.textComponent()->layout();
    EXPECT_FLOAT_EQ(caret()->localPosition().x, laid.places.back().x1) << "the caret stands after the last character";
}

TEST_F(Form, CaretMovesAndDeletes)
{
    press(0, 100);
    type("baccarat");
    // Home and Delete turn the word into "accarat". End and Left put the caret at 6, before the
    // final t, and Backspace removes the a at index 5, leaving "accart" with the caret at 5.
    key(Key::Home);
    key(Key::Delete);
    key(Key::End);
    key(Key::Left);
    key(Key::Backspace);
    EXPECT_EQ(field.text(), "accart");
    EXPECT_EQ(field.caretPosition(), 5);
    type("a");
    EXPECT_EQ(field.text(), "accarat");
}

TEST_F(Form, EditingEndsWithEnterOrAPressElsewhere)
{
    InputField& other = makeField("Password", { 0, -100 });
    std::vector<std::string> submitted;
    field.onSubmit.subscribe([&](const std::string& t) { submitted.push_back(t); });
    press(0, 100);
    type("first");
    key(Key::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string> { "first" }));
    EXPECT_EQ(ended, (std::vector<std::string> { "first" }));
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(caret()->activeSelf());

    press(0, 100);
    // The field still holds "first" after the submit, and the new character is added at its end.
    type("!");
    press(0, -100);
    EXPECT_EQ(ended, (std::vector<std::string> { "first", "first!" }));
    EXPECT_TRUE(other.isFocused());
    type("x");
    EXPECT_EQ(other.text(), "x");
    EXPECT_EQ(field.text(), "first!");
}

TEST_F(Form, PasswordShowsMasksAndPinTakesDigitsOnly)
{
    field.setContentType(ContentType::Password);
    press(0, 100);
    type("s3cret");
    EXPECT_EQ(field.text(), "s3cret");
    EXPECT_EQ(field.shownText(), "******");
    field.setContentType(ContentType::Pin);
    // The change of type filters text that is already there. The caret stood at 6 and the text is
    // now one character long, yet the next digits land right behind the 3.
    EXPECT_EQ(field.text(), "3") << "switching to digits keeps only what digits allow";
    type("4a5");
    EXPECT_EQ(field.text(), "345");
}

struct ContentCase {
    ContentType type;
    std::string typed;
    std::string kept;
};

// Form already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContentTypes : public Form, public ::testing::WithParamInterface<ContentCase> { };

TEST_P(ContentTypes, KeepOnlyWhatTheTypeAllows)
{
    field.setContentType(GetParam().type);
    press(0, 100);
    type(GetParam().typed);
    EXPECT_EQ(field.text(), GetParam().kept);
}

// Each string arrives as a single text event and is filtered character by character. A minus
// counts at the front of an integer and is dropped later, and a decimal keeps its first point, so
// "1.5.0,2" becomes "1.502". Names keep spaces and hyphens, including a trailing space.
INSTANTIATE_TEST_SUITE_P(InputField, ContentTypes,
    ::testing::Values(ContentCase { ContentType::Standard, "a b\tc\n", "a bc" },
        ContentCase { ContentType::IntegerNumber, "-12-3.4", "-1234" },
        ContentCase { ContentType::DecimalNumber, "1.5.0,2", "1.502" },
        ContentCase { ContentType::Alphanumeric, "ab_12 ?", "ab12" },
        ContentCase { ContentType::Name, "Kim Ji-woo 3", "Kim Ji-woo " },
        ContentCase { ContentType::EmailAddress, "me @host.kr", "me@host.kr" }));

TEST_F(Form, CharacterLimitCountsCharactersNotBytes)
{
    field.setCharacterLimit(4);
    press(0, 100);
    // The input is 15 bytes, three per syllable, and 12 of them stay. A limit counted in bytes
    // would cut the second syllable apart.
    type("\xEB\xB1\x85\xEC\xBB\xA4\xEB\x9D\xBC\xED\x8A\xB8\xEB\x8A\x94"); // five Hangul syllables
    EXPECT_EQ(field.text(), "\xEB\xB1\x85\xEC\xBB\xA4\xEB\x9D\xBC\xED\x8A\xB8");
    // Text set from code is held to the same limit as typed text.
    field.setText("abcdefgh");
    EXPECT_EQ(field.text(), "abcd");
}

TEST_F(Form, LongTextScrollsSoTheCaretStaysInView)
{
    press(0, 100);
    type(std::string(60, 'W'));
    std::string shown = field.shownText();
    // The text shown is a window onto the content that has to fit the width of 560, so it is
    // shorter than what was typed.
    EXPECT_LT(shown.size(), 60u);
    EXPECT_LE(field.textComponent()->layout().extent.x, field.textComponent()->rect().width);
    key(Key::Home);
    EXPECT_EQ(field.caretPosition(), 0);
    EXPECT_FLOAT_EQ(caret()->localPosition().x, field.textComponent()->rect().x) << "back at the start, the start shows";
}

TEST_F(Form, AFieldThatIsNotInteractableTakesNoTyping)
{
    field.setInteractable(false);
    press(0, 100);
    type("x");
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(field.isFocused());
}
