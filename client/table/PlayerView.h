#pragma once

#include "client/net/records/PlayerData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Node;
class Text;
}

namespace punto {

// One seat panel: the player's picture, name and chips; during a round the wager box and the
// five bet-type marks; after a win the win box with its grow animation and particles.
class PlayerView : public engine::Component {
public:
    // Set by the seat panel's template.
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> chips;
    engine::Ref<engine::Text> wagerAmount;
    engine::Ref<engine::Text> winAmount;
    engine::Ref<engine::Node> wagerBox;
    engine::Ref<engine::Node> winBox;
    std::int32_t positionAtServer = -1;
    std::int32_t positionAtLocal = 0;
    engine::Ref<engine::Node> WinParticalAnim;
    bool isEmpty = true;
    std::array<engine::Ref<engine::Image>, 5> BetTypeImage;
    // The player seated here; none for an empty seat.
    std::optional<PlayerData> playerData;

    void setEmpty();
    void setImage(const std::string& picNo);
    void setPlayerName(const std::string& pName);
    void setChips(const std::string& value);
    void setPositionAtServer(std::int32_t position) { positionAtServer = position; }
    void setPositionAtLocal(std::int32_t position) { positionAtLocal = position; }
    void setWagerAmount(const std::string& value);
    void setWinAmount(const std::string& value);
    void wagerBoxEnable(bool enable);
    void winBoxEnable(bool enable);
    void WinPartical(int status);
    void SetBetType(int BetIndex);
    void ResetBetType();

    void onStart() override;

private:
    // Logs a scene object the panel lacks, once per object.
    void reportMissing(std::string_view field);
    void showPicture(const std::string& picNo);
    void twinkle(bool on);

    std::set<std::string, std::less<>> reported_;
    // A setter ran before the first frame (a seat list can arrive in the frame the table
    // opens); the first frame then keeps what it wrote instead of emptying the panel.
    bool filledEarly_ = false;
    bool started_ = false;
};

} // namespace punto
