#pragma once

#include "client/net/records/RankingModel.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}

namespace punto {

// The table's top-ranking card: one entry of the server's top players at a time, paged with
// next and previous, closing itself 30 s after it was shown or last paged. While the card is
// shown its open button is hidden, and the other way round.
class TableRankingView : public engine::Component {
public:
    static constexpr double CloseAfterSeconds = 30;

    engine::Ref<engine::Text> nickNameText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> listSize;
    engine::Ref<engine::Text> currentCount;
    engine::Ref<engine::Image> picImage;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> preButton;
    engine::Ref<engine::Node> TableRankingOpenButton;
    std::vector<RankingModel> rankingModels;
    std::int32_t current = -1;

    void setRankingModel(const std::vector<RankingModel>& models);
    void next();
    void pre();
    // Waits, then hides the card and shows the open button.
    engine::Routine waitForClose();

    // Each time the card is shown: a fresh close timer, and the open button hidden.
    void onEnable() override;

private:
    void restartCloseTimer();
    void showEntry();
};

} // namespace punto
