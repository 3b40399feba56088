#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <array>
#include <memory>

namespace engine {
class Button;
class Image;
class Text;
}

namespace punto::layout {

// The layouts of the lobby and of a league's table list. Each builder puts its parts under the
// given root and answers the parts the behaviour needs; the templates attach the behaviour
// last and fill its fields from these.

struct LobbyLayoutRefs {
    // The header: nickname, level, chips, avatar and the unread-mail badge (its child "Count").
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> chips;
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Node> msgCount;
    engine::Ref<engine::Button> profileButton;
    engine::Ref<engine::Button> addButton;
    engine::Ref<engine::Button> messageButton;
    // The four leagues, from the rookies' to the grand masters'.
    std::array<engine::Ref<engine::Button>, 4> leagueButtons;
    // The bottom bar.
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> storageButton;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::Button> moneyButton;
    engine::Ref<engine::Button> historyButton;
    engine::Ref<engine::Button> rankingButton;
    engine::Ref<engine::Button> settingButton;
};

struct TableListLayoutRefs {
    engine::Ref<engine::Text> titleNameTxt;
    // The parent of the rows; rows are laid out from the top by the list itself.
    engine::Ref<engine::Node> content;
    engine::Ref<engine::Node> emptyView;
    engine::Ref<engine::Button> closeButton;
};

// A full-canvas screen: the felt, the profile header along the top, the four league cards in
// the middle and the bar of the account dialogs along the bottom.
LobbyLayoutRefs buildLobby(engine::Node& root);
// The dialog's panel on the root itself: the league's title, the column heads, the rows'
// place, the empty notice and the corner close button.
TableListLayoutRefs buildTableList(engine::Node& root);
// One row of the table list: a pressable strip (a Button on the row's root) with the four
// texts "SNO", "Tablename", "Blinds" and "Player".
std::unique_ptr<engine::Node> tableListRow();

// Where row `index` (from 0) of the table list stands under its content.
engine::Vec3 tableListRowPlace(std::size_t index);

} // namespace punto::layout
