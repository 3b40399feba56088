#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off. Unless
// allowSwitchOff, one is always on once the group has a toggle on, and the group turns its
// first toggle on when it starts with none.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    // The first toggle that is on, or null.
    Toggle* firstActiveToggle() const;
    void setAllTogglesOff();

    // Called by a toggle that turned on.
    void notifyToggleOn(Toggle& toggle, bool sendCallbacks);

    void onStart() override;

private:
    void purge();

    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
