#include "client/table/BetterToggleGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

namespace punto {

BetterToggleGroup::~BetterToggleGroup() { stopListening(); }

void BetterToggleGroup::DoOnChange(engine::Toggle* newActive)
{
    if (OnChange.hasSubscribers())
        OnChange(newActive);
}

engine::Toggle* BetterToggleGroup::Active() const { return firstActiveToggle(); }

bool BetterToggleGroup::select(std::string_view toggleName)
{
    for (const auto& toggle : toggles()) {
        if (toggle && toggle->node().name() == toggleName) {
            toggle->setIsOn(true);
            return true;
        }
    }
    spdlog::warn("BetterToggleGroup: no toggle named '{}' in the group", toggleName);
    return false;
}

void BetterToggleGroup::onStart()
{
    stopListening();
    engine::Ref<BetterToggleGroup> self(this);
    for (const auto& toggle : toggles()) {
        if (!toggle)
            continue;
        // The toggle that turned on is the group's active one: a toggle reports its change
        // before the group turns the others off, so Active() may still name the old one here.
        auto id = toggle->onValueChanged.subscribe([self, turned = toggle](bool isOn) {
            if (self && isOn && turned)
                self->DoOnChange(turned.get());
        });
        listening_.emplace_back(toggle, id);
    }
    engine::ToggleGroup::onStart();
}

void BetterToggleGroup::onDestroy() { stopListening(); }

void BetterToggleGroup::stopListening()
{
    // A toggle destroyed first took its event with it.
    for (auto& [toggle, id] : listening_)
        if (toggle)
            toggle->onValueChanged.unsubscribe(id);
    listening_.clear();
}

} // namespace punto
