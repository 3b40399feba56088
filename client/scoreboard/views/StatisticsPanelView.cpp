/*
 * Slides the panel between two heights and keeps the auto-open choice in step with the settings
 * store. Opening and closing share slideTo, whose isMovable_ flag admits one slide at a time.
 */
#include "client/scoreboard/views/StatisticsPanelView.h"

#include "client/foundation/StoredSettings.h"
#include "engine/platform/Settings.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Toggle.h"

namespace punto {

engine::Settings& StatisticsPanelView::store() const { return settings ? *settings : engine::Settings::instance(); }

void StatisticsPanelView::openStatiscal() { slideTo(0); }

void StatisticsPanelView::closeStatiscal() { slideTo(-node().size().y); }

void StatisticsPanelView::slideTo(float localY)
{
    if (!isMovable_)
        return;
    isMovable_ = false;
    // The callbacks may run after the panel is gone, so they hold a checked reference. They are
    // set for both completion and kill; otherwise a slide cut short would leave the panel locked.
    engine::Ref<StatisticsPanelView> self(this);
    auto movable = [self] {
        if (self)
            self->isMovable_ = true;
    };
    auto slide = engine::tween::moveLocalY(node(), localY, SlideSeconds).onComplete(movable).onKill(movable);
    if (!slide.isActive()) {
        // Outside a running scene there is nothing to animate: the panel just goes there.
        engine::Vec3 position = node().localPosition();
        position.y = localY;
        node().setLocalPosition(position);
        isMovable_ = true;
    }
}

void StatisticsPanelView::autoStaticalOpenChange(bool enable)
{
    autoStaticalEnable_ = enable;
    StoredSettings::writeSwitch(store(), StoredSettings::AutoStatical, enable);
}

void StatisticsPanelView::bettingWindowOpened()
{
    if (autoStaticalEnable_)
        openStatiscal();
}

void StatisticsPanelView::readStoredChoice()
{
    autoStaticalEnable_ = StoredSettings::readSwitch(store(), StoredSettings::AutoStatical);
    // Set without notifying, since the toggle's handler would write the value just read back to
    // the store.
    if (autoStaticalToggle)
        autoStaticalToggle->setIsOn(autoStaticalEnable_, engine::Notify::No);
}

} // namespace punto
