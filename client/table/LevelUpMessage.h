#pragma once

#include "client/net/records/LevelArrive.h"

#include <optional>
#include <string_view>
#include <vector>

namespace punto {

class TableView;

// The level-up message of the table: a plain notice when the new level has no bonus (the
// bonus is collected when it is closed), or a question offering the bonus.
class LevelUpMessage {
public:
    explicit LevelUpMessage(TableView& table);

    void PlayerLevelUp(const std::vector<LevelArrive>& levelArrive);
    // The collection's answer changes nothing here: new chips and levels arrive by the
    // server's other messages.
    void ColloctLevelResponse(const LevelArrive& levelArrive);

    // The bonus amount: "0" followed by the text, read as a number, so an empty bonus is 0;
    // none when that does not read as a number.
    static std::optional<double> readBonus(std::string_view levelBonus);

private:
    // Static: the dialogs that call it may outlive the table.
    static void collect(const LevelArrive& level);

    TableView& table_;
};

} // namespace punto
