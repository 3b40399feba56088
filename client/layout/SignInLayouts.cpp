#include "client/layout/SignInLayouts.h"

#include "client/layout/ArtCanvas.h"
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

#include <algorithm>
#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr float FieldHeight = 96;
constexpr std::string_view Felt = "SignIn/Felt";

constexpr Vec2 LoginPanelSize { 1060, 960 };
constexpr Vec2 RegistrationPanelSize { 1900, 980 };
constexpr Vec2 RecoveryPanelSize { 1400, 900 };

// Panels and field boxes are generated at the size they are laid out with, once per size.
std::string panelPath(Vec2 size)
{
    auto& resources = engine::Resources::instance();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    std::string path = "SignIn/Panel/" + std::to_string(width) + "x" + std::to_string(height);
    if (!resources.exists(path))
        resources.registerPicture(path, [width, height] { return FrameworkArt::panel(width, height); });
    return path;
}

std::string fieldPath(Vec2 size)
{
    auto& resources = engine::Resources::instance();
    const int width = std::clamp(static_cast<int>(size.x), 8, 4096);
    const int height = std::clamp(static_cast<int>(size.y), 8, 4096);
    std::string path = "SignIn/Field/" + std::to_string(width) + "x" + std::to_string(height);
    if (!resources.exists(path))
        resources.registerPicture(path, [width, height] {
            ArtCanvas art(width, height);
            const Vec2 centre { width * 0.5f, height * 0.5f };
            const Vec2 half { width * 0.5f - 1, height * 0.5f - 1 };
            const float radius = height * 0.3f;
            art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
                [&](Vec2 p) {
                    // A little darker at the top, as if the box were pressed into the panel.
                    const float t = std::min(1.0f, p.y / static_cast<float>(height) * 1.6f);
                    const engine::Color top = engine::Color::rgba8(0xE6, 0xDD, 0xC6);
                    const engine::Color bottom = palette::Ivory;
                    return engine::Color { engine::lerp(top.r, bottom.r, t), engine::lerp(top.g, bottom.g, t),
                        engine::lerp(top.b, bottom.b, t), 1 };
                });
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), 3); },
                [&](Vec2) { return palette::Gold; });
            return art.picture();
        });
    return path;
}

void background(Node& root)
{
    auto& resources = engine::Resources::instance();
    if (!resources.exists(Felt))
        resources.registerPicture(Felt, [] {
            return ShowcaseArt::felt(static_cast<int>(ShowcaseArt::FeltPictureSize.x), static_cast<int>(ShowcaseArt::FeltPictureSize.y));
        });
    root.setSize(engine::Canvas::referenceSize());
    picture(root, "Felt", Felt, engine::Canvas::referenceSize());
}

Node& panel(Node& root, std::string name, Vec2 size, Vec2 position)
{
    return picture(root, std::move(name), panelPath(size), size, position).node();
}


// A panel's crown: the suits, the title in gold and the divider under it.
void crown(Node& parent, Vec2 panelSize, std::string title)
{
    const float top = panelSize.y * 0.5f - Margin;
    suitsOrnament(parent, { 0, top - 44 });
    label(parent, "Title", std::move(title), { panelSize.x - 240, 76 }, { 0, top - 110 },
        textStyle(58, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily));
    picture(parent, "Divider", FrameworkArt::Divider, FrameworkArt::DividerSize, { 0, top - 162 });
}

// A captioned input: the caption in gold above an ivory box that holds the typed text.
engine::InputField& field(Node& parent, std::string name, std::string caption, Vec2 position, float width,
    engine::ContentType type)
{
    const Vec2 size { width, FieldHeight };
    label(parent, name + "Caption", std::move(caption), { width - 20, 46 }, { position.x, position.y + FieldHeight * 0.5f + 30 },
        textStyle(34, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    auto& box = picture(parent, std::move(name), fieldPath(size), size, position);
    auto& typed = label(box.node(), "Text", "", { width - 60, FieldHeight - 20 }, {},
        textStyle(42, palette::Ink, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
    typed.setRichText(engine::RichTextTags::Ignore);
    typed.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
    auto& input = box.node().addComponent<engine::InputField>();
    input.setTextComponent(&typed);
    input.setContentType(type);
    input.caretColor = palette::Ink;
    return input;
}

// A line of text that acts as a button: a clear surface to press, the words in ivory.
engine::Button& textButton(Node& parent, std::string name, std::string text, Vec2 size, Vec2 position,
    engine::Color colour = palette::Ivory)
{
    auto& surface = plain(parent, std::move(name), engine::Color::white().withAlpha(0), size, position);
    label(surface.node(), "Label", std::move(text), size, {},
        textStyle(34, colour, engine::FontStyle::Normal, engine::TextAnchor::MiddleCenter));
    return surface.node().addComponent<engine::Button>();
}

// The game's name over two cards, filling the left of the login screen.
void brand(Node& root, Vec2 centre)
{
    ShowcaseArt::registerWith(engine::Resources::instance());
    auto& back = picture(root, "CardBack", ShowcaseArt::CardBack, ShowcaseArt::CardSize, { centre.x - 120, centre.y - 150 });
    back.node().setLocalEulerAngles({ 0, 0, 12 });
    auto& face = picture(root, "CardFace", ShowcaseArt::CardFace, ShowcaseArt::CardSize, { centre.x + 120, centre.y - 150 });
    face.node().setLocalEulerAngles({ 0, 0, -10 });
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

LoginLayoutRefs buildLogin(Node& root)
{
    background(root);
    brand(root, { -560, 0 });

    LoginLayoutRefs refs;
    Node& p = panel(root, "Panel", LoginPanelSize, { 560, 0 });
    crown(p, LoginPanelSize, phraseOr("SignInTitle", "Sign in"));
    const float fieldWidth = LoginPanelSize.x - 260;
    refs.username = field(p, "Username", phraseOr("UserIdCaption", "User ID"), { 0, 140 }, fieldWidth, engine::ContentType::Standard);
    refs.password = field(p, "Password", phraseOr("PasswordCaption", "Password"), { 0, -40 }, fieldWidth, engine::ContentType::Password);
    refs.forgotButton = textButton(p, "Forgot", phraseOr("ForgotPasswordLink", "Forgot password?"), { 420, 56 },
        { fieldWidth * 0.5f - 210, -125 }, palette::GoldLight);
    refs.loginButton = pillButton(p, "Login", phraseOr("LoginButton", "LOGIN"), { -200, -250 }, ButtonLook::Gold);
    refs.registrationButton = pillButton(p, "Registration", phraseOr("RegisterButton", "REGISTER"), { 200, -250 }, ButtonLook::Burgundy);
    refs.termsButton = textButton(p, "Terms", phraseOr("TermsOfServiceLink", "Terms of service"), { 520, 56 },
        { 0, -LoginPanelSize.y * 0.5f + Margin + 60 });
    return refs;
}

RegistrationLayoutRefs buildRegistration(Node& root)
{
    background(root);
    RegistrationLayoutRefs refs;
    Node& p = panel(root, "Panel", RegistrationPanelSize, { 0, 0 });
    crown(p, RegistrationPanelSize, phraseOr("RegistrationTitle", "Create your account"));

    const float fieldWidth = 760;
    const float left = -RegistrationPanelSize.x * 0.25f + 40;
    const float right = RegistrationPanelSize.x * 0.25f - 40;
    const float rows[] = { 170, 0, -170 };
    refs.id = field(p, "ID", phraseOr("UserIdCaption", "User ID"), { left, rows[0] }, fieldWidth, engine::ContentType::Standard);
    refs.userName = field(p, "Username", phraseOr("NickNameCaption", "Nickname"), { right, rows[0] }, fieldWidth, engine::ContentType::Standard);
    refs.mobile = field(p, "Mobile", phraseOr("MobileCaption", "Mobile number"), { left, rows[1] }, fieldWidth, engine::ContentType::Standard);
    refs.affiliation = field(p, "Affiliation", phraseOr("AffiliationCaption", "Affiliation code (optional)"), { right, rows[1] },
        fieldWidth, engine::ContentType::Standard);
    refs.password = field(p, "Password", phraseOr("PasswordCaption", "Password"), { left, rows[2] }, fieldWidth, engine::ContentType::Password);
    refs.repassword = field(p, "RePassword", phraseOr("RePasswordCaption", "Repeat the password"), { right, rows[2] }, fieldWidth,
        engine::ContentType::Password);

    const float buttonsY = -RegistrationPanelSize.y * 0.5f + Margin + 95;
    refs.loginBackButton = pillButton(p, "LoginBack", phraseOr("BackButton", "BACK"), { -220, buttonsY }, ButtonLook::Burgundy);
    refs.registerButton = pillButton(p, "Register", phraseOr("RegisterButton", "REGISTER"), { 220, buttonsY }, ButtonLook::Gold);
    return refs;
}

ForgotPasswordLayoutRefs buildForgotPassword(Node& root)
{
    const Vec2 size = RecoveryPanelSize;
    root.setSize(size);
    auto& face = root.addComponent<engine::Image>();
    auto& resources = engine::Resources::instance();
    std::string path = panelPath(size);
    face.setSprite(resources.sprite(path), path);
    crown(root, size, phraseOr("RecoveryTitle", "Password recovery"));

    ForgotPasswordLayoutRefs refs;
    // The service's message runs to five lines in either language.
    refs.message = label(root, "Message", "", { size.x - 200, 240 }, { 0, 150 }, textStyle(34, palette::Ivory));
    label(root, "ContactsCaption", phraseOr("ContactCaption", "Contact"), { 300, 50 }, { -170, 0 },
        textStyle(34, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight));
    refs.contacts = label(root, "Contacts", "", { 500, 50 }, { 250, 0 },
        textStyle(36, palette::GoldLight, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
    refs.mobileNo = field(root, "MobileNo", phraseOr("RecoveryMobileCaption", "Mobile number (10 digits)"), { 0, -150 },
        size.x - 400, engine::ContentType::Standard);
    refs.sendButton = pillButton(root, "Send", phraseOr("SendButton", "SEND"), { 0, -size.y * 0.5f + Margin + 95 }, ButtonLook::Gold);
    refs.closeButton = closeButton(root, { size.x * 0.5f - Margin - 58, size.y * 0.5f - Margin - 58 });
    return refs;
}

} // namespace punto::layout
