#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Settings;
class Toggle;
}

namespace punto {

// The statistics panel that carries the roads, on the panel's node: it slides to local y 0 to
// open and one panel height down to close, in half a second, and a slide asked for while one
// runs is dropped, not queued. It also keeps the stored auto-open choice ("autoStatical"):
// while it is on, every betting window opens the panel.
class StatisticsPanelView : public engine::Component {
public:
    static constexpr double SlideSeconds = 0.5;

    engine::Ref<engine::Toggle> autoStaticalToggle;
    // The store of the auto-open choice; the platform's own unless a test gives one.
    engine::Settings* settings = nullptr;

    bool autoStaticalEnable() const { return autoStaticalEnable_; }
    // False while a slide runs.
    bool isMovable() const { return isMovable_; }

    void openStatiscal();
    void closeStatiscal();
    // The toggle changed: remember the choice, and store "Y" or "N".
    void autoStaticalOpenChange(bool enable);
    // A betting window opened.
    void bettingWindowOpened();
    // The table screen's first frame: read the stored choice and set the toggle to match.
    void readStoredChoice();

private:
    void slideTo(float localY);
    engine::Settings& store() const;

    bool autoStaticalEnable_ = true;
    bool isMovable_ = true;
};

} // namespace punto
