#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Dropdown;
class Text;
class Toggle;
}

namespace punto::layout {

// The layouts of the ranking, the settings and the information pages. Each builder puts its
// parts under the given root (the dialog's panel on the root itself) and answers the parts the
// behaviour needs; the templates attach the behaviour last and fill its fields from these.

struct RankingLayoutRefs {
    // The parent of the rows: a column that grows with its rows inside a scrolling window.
    engine::Ref<engine::Node> container;
    engine::Ref<engine::Button> closeButton;
};

struct SettingLayoutRefs {
    // Entry 0 English, entry 1 Korean.
    engine::Ref<engine::Dropdown> languageDd;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Button> aboutButton;
    engine::Ref<engine::Button> rulesButton;
    engine::Ref<engine::Button> supportButton;
    engine::Ref<engine::Button> faqButton;
    engine::Ref<engine::Button> closeButton;
};

struct InformationLayoutRefs {
    // The page's text, in a window that scrolls when the text is longer than it.
    engine::Ref<engine::Text> text;
    // The version line under the page, when the layout has one.
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Button> closeButton;
};

struct SupportLayoutRefs {
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Button> closeButton;
};

// The ranking: title, column heads over the rows' window, corner close button.
RankingLayoutRefs buildRanking(engine::Node& root);
// One ranking line: a strip with the direct child texts "Rank", "Level", "NickName",
// "Accumulated" and "WinRate", under the column heads of buildRanking.
std::unique_ptr<engine::Node> rankingRow();

// The settings: the language drop-down, the sound and vibration switches, the app version
// and the four buttons of the information pages.
SettingLayoutRefs buildSetting(engine::Node& root);

// An information page with the given title: a scrolling text that shows `text` until the
// page's own text arrives, and a version line when asked for.
enum class VersionLine { No, Yes };
InformationLayoutRefs buildInformationPage(engine::Node& root, const std::string& title, const std::string& text,
    VersionLine versionLine);

// The support page: the contact details and the version line.
SupportLayoutRefs buildSupport(engine::Node& root);

} // namespace punto::layout
