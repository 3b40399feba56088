#pragma once

#include "client/scoreboard/placement/NextWinColours.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace punto {

// The next-win indicators: for a Player win (p) and a Banker win (b), the colour each derived
// road would gain next, on an image in that road's shape. They keep their last colours until
// a record brings new ones.
class NextWinView : public engine::Component {
public:
    static inline engine::Ref<NextWinView> Instance;

    engine::Ref<engine::Image> pBERR;
    engine::Ref<engine::Image> pSRR;
    engine::Ref<engine::Image> pCPR;
    engine::Ref<engine::Image> bBERR;
    engine::Ref<engine::Image> bSRR;
    engine::Ref<engine::Image> bCPR;

    void setPColors(const NextWinColours& colours);
    void setBColors(const NextWinColours& colours);

    void onStart() override;
    void onDestroy() override;
};

} // namespace punto
