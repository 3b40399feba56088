/*
 * Builds the login screen, the registration screen and the password-recovery dialog under a root
 * the caller owns. The two screens start with the shared felt and put a panel on it, while the
 * dialog makes the root itself the panel. Each builder then adds captions, fields and buttons, and
 * returns references to the parts that behaviour will be attached to. The panel pictures are named
 * by their size, so the three size constants serve both the building and the later release. Text
 * goes through a phrase key with an English text beside it, except the game's name.
 */
#include "client/layout/SignInLayouts.h"

#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "client/layout/ShowcaseArt.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

// The panel's picture includes its shadow, so anything placed from the bottom edge adds this
// margin first to land on the visible panel.
constexpr float Margin = FrameworkArt::ShadowMargin;

// Changing a size here moves the parts that are derived from it, but the rows and buttons given as
// plain numbers stay where they are and need checking.
constexpr Vec2 LoginPanelSize { 1060, 960 };
constexpr Vec2 RegistrationPanelSize { 1900, 980 };
constexpr Vec2 RecoveryPanelSize { 1400, 900 };

// Must run before anything else is put on the root, since the felt covers the whole canvas.
void background(Node& root)
{
    // The splash's and the lobby's felt: one picture and one texture for all three.
    ShowcaseArt::registerWith(engine::Resources::instance());
    root.setSize(engine::Canvas::referenceSize());
    picture(root, "Felt", ShowcaseArt::Felt, engine::Canvas::referenceSize());
}

// Returns the panel's node, so that its contents are placed from the panel's centre and move with
// it.
Node& panel(Node& root, std::string name, Vec2 size, Vec2 position)
{
    return picture(root, std::move(name), panelPicture(size), size, position).node();
}

// A line of text that acts as a button: a clear surface to press, the words in ivory.
engine::Button& textButton(Node& parent, std::string name, std::string text, Vec2 size, Vec2 position,
    engine::Color colour = palette::Ivory)
{
    // The surface has alpha 0, so only the words are seen, yet the press area is the full size
    // given and not just the letters. The button sits on this surface and the label is its child.
    auto& surface = plain(parent, std::move(name), engine::Color::white().withAlpha(0), size, position);
    label(surface.node(), "Label", std::move(text), size, {},
        textStyle(34, colour, engine::FontStyle::Normal, engine::TextAnchor::MiddleCenter));
    return surface.node().addComponent<engine::Button>();
}

// The game's name over two cards, filling the left of the login screen.
void brand(Node& root, Vec2 centre)
{
    // The login screen has registered these pictures already through its background; the repeated
    // call ends at the marker and keeps this function usable alone.
    ShowcaseArt::registerWith(engine::Resources::instance());
    // The centres are 240 apart and a card is 230 wide, so upright cards would just clear each
    // other; the opposite tilts make them lean together.
    auto& back = picture(root, "CardBack", ShowcaseArt::CardBack, ShowcaseArt::CardSize, { centre.x - 120, centre.y - 150 });
    back.node().setLocalEulerAngles({ 0, 0, 12 });
    auto& face = picture(root, "CardFace", ShowcaseArt::CardFace, ShowcaseArt::CardSize, { centre.x + 120, centre.y - 150 });
    face.node().setLocalEulerAngles({ 0, 0, -10 });
    // The same boxes and sizes as the cards of the showcase, so that this nine matches them.
    label(face.node(), "Rank", "9\n\u2665", { 90, 140 }, { -50, 75 },
        textStyle(56, palette::Burgundy, engine::FontStyle::Bold, engine::TextAnchor::UpperLeft, TitleFamily));
    label(face.node(), "Suit", "\u2665", { 200, 200 }, { 15, -45 },
        textStyle(150, palette::Burgundy, engine::FontStyle::Normal, engine::TextAnchor::MiddleCenter, TitleFamily));

    label(root, "GameTitle", "PUNTO", { 900, 190 }, { centre.x, centre.y + 250 },
        textStyle(170, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily));
    suitsOrnament(root, { centre.x, centre.y + 130 });
    label(root, "Tagline", phraseOr("SignInTagline", "Live baccarat at your table"), { 900, 60 }, { centre.x, centre.y + 70 },
        textStyle(40, palette::Ivory, engine::FontStyle::Italic));
}

} // namespace

// Fills the left half with the brand and the right half with the panel. The panel is 1060 wide
// around x = 560, so it runs from 30 to 1090 and stays clear of the title, which ends at -110.
LoginLayoutRefs buildLogin(Node& root)
{
    background(root);
    brand(root, { -560, 0 });

    LoginLayoutRefs refs;
    Node& p = panel(root, "Panel", LoginPanelSize, { 560, 0 });
    crown(p, LoginPanelSize, phraseOr("SignInTitle", "Sign in"));
    // 1060 - 260 leaves fields of 800, with 130 on each side of the panel.
    const float fieldWidth = LoginPanelSize.x - 260;
    // The login's user name is the user ID: it shares its caption with the registration's ID
    // field, not with the nickname.
    refs.username = captionedField(p, "Username", phraseOr("UserIdCaption", "User ID"), { 0, 140 }, fieldWidth, engine::ContentType::Standard);
    refs.password = captionedField(p, "Password", phraseOr("PasswordCaption", "Password"), { 0, -40 }, fieldWidth, engine::ContentType::Password);
    // Aligned to the right end of the fields: the centre is 400 - 210 = 190 and the button is 420
    // wide, so it ends at 400, as the fields do.
    refs.forgotButton = textButton(p, "Forgot", phraseOr("ForgotPasswordLink", "Forgot password?"), { 420, 56 },
        { fieldWidth * 0.5f - 210, -125 }, palette::GoldLight);
    refs.loginButton = pillButton(p, "Login", phraseOr("LoginButton", "LOGIN"), { -200, -250 }, ButtonLook::Gold);
    refs.registrationButton = pillButton(p, "Registration", phraseOr("RegisterButton", "REGISTER"), { 200, -250 }, ButtonLook::Burgundy);
    refs.termsButton = textButton(p, "Terms", phraseOr("TermsOfServiceLink", "Terms of service"), { 520, 56 },
        { 0, -LoginPanelSize.y * 0.5f + Margin + 60 });
    return refs;
}

// Builds one wide panel with two columns of three fields. The fields are created row by row, left
// before right, so the order of the panel's children is the reading order.
RegistrationLayoutRefs buildRegistration(Node& root)
{
    background(root);
    RegistrationLayoutRefs refs;
    Node& p = panel(root, "Panel", RegistrationPanelSize, { 0, 0 });
    crown(p, RegistrationPanelSize, phraseOr("RegistrationTitle", "Create your account"));

    const float fieldWidth = 760;
    // The columns sit at -435 and 435. With fields 760 wide the left one covers -815 to -55 and
    // the right one 55 to 815, which leaves a gap of 110 and 135 to each side of the panel.
    const float left = -RegistrationPanelSize.x * 0.25f + 40;
    const float right = RegistrationPanelSize.x * 0.25f - 40;
    const float rows[] = { 170, 0, -170 };
    refs.id = captionedField(p, "ID", phraseOr("UserIdCaption", "User ID"), { left, rows[0] }, fieldWidth, engine::ContentType::Standard);
    // The node is called "Username" and the reference userName, but the caption asks for the
    // nickname; the ID used to sign in is the field before it.
    refs.userName = captionedField(p, "Username", phraseOr("NickNameCaption", "Nickname"), { right, rows[0] }, fieldWidth, engine::ContentType::Standard);
    refs.mobile = captionedField(p, "Mobile", phraseOr("MobileCaption", "Mobile number"), { left, rows[1] }, fieldWidth, engine::ContentType::Standard);
    refs.affiliation = captionedField(p, "Affiliation", phraseOr("AffiliationCaption", "Affiliation code (optional)"), { right, rows[1] },
        fieldWidth, engine::ContentType::Standard);
    refs.password = captionedField(p, "Password", phraseOr("PasswordCaption", "Password"), { left, rows[2] }, fieldWidth, engine::ContentType::Password);
    refs.repassword = captionedField(p, "RePassword", phraseOr("RePasswordCaption", "Repeat the password"), { right, rows[2] }, fieldWidth,
        engine::ContentType::Password);

    // Measured from the bottom edge, so the buttons follow a change of the panel's height.
    const float buttonsY = -RegistrationPanelSize.y * 0.5f + Margin + 95;
    refs.loginBackButton = pillButton(p, "LoginBack", phraseOr("BackButton", "BACK"), { -220, buttonsY }, ButtonLook::Burgundy);
    refs.registerButton = pillButton(p, "Register", phraseOr("RegisterButton", "REGISTER"), { 220, buttonsY }, ButtonLook::Gold);
    return refs;
}

// Unlike the two screens this adds no felt and no child panel: the root becomes the panel, so the
// parts are direct children of the root.
ForgotPasswordLayoutRefs buildForgotPassword(Node& root)
{
    const Vec2 size = RecoveryPanelSize;
    panelRoot(root, size);
    crown(root, size, phraseOr("RecoveryTitle", "Password recovery"));

    // The message and the contact start as empty texts and are returned, for the dialog to fill
    // in.
    ForgotPasswordLayoutRefs refs;
    // The service's message runs to five lines in either language.
    refs.message = label(root, "Message", "", { size.x - 200, 240 }, { 0, 150 }, textStyle(34, palette::Ivory));
    // The caption is right-aligned and ends at -20, and the contact is left-aligned and starts at
    // 0, so the pair reads as one line whatever the length of the words.
    label(root, "ContactsCaption", phraseOr("ContactCaption", "Contact"), { 300, 50 }, { -170, 0 },
        textStyle(34, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight));
    refs.contacts = label(root, "Contacts", "", { 500, 50 }, { 250, 0 },
        textStyle(36, palette::GoldLight, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
    refs.mobileNo = captionedField(root, "MobileNo", phraseOr("RecoveryMobileCaption", "Mobile number (10 digits)"), { 0, -150 },
        size.x - 400, engine::ContentType::Standard);
    refs.sendButton = pillButton(root, "Send", phraseOr("SendButton", "SEND"), { 0, -size.y * 0.5f + Margin + 95 }, ButtonLook::Gold);
    refs.closeButton = cornerCloseButton(root, size);
    return refs;
}

// Forgets just the three panels, by the same names the builders used. The felt and the cards are
// left alone because other screens show them. A size used for a new sign-in panel has to join this
// list.
void releaseSignInArt()
{
    auto& resources = engine::Resources::instance();
    for (Vec2 size : { LoginPanelSize, RegistrationPanelSize, RecoveryPanelSize })
        resources.forget(panelPicture(size));
}

} // namespace punto::layout
