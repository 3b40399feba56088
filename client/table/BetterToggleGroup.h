#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ToggleGroup.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Toggle;
}

namespace punto {

// The chip selector's group: one chip on at a time, and one event that names the chip that
// just turned on. The table recolours the chip labels from it.
class BetterToggleGroup : public engine::ToggleGroup {
public:
    // Raised with the newly active toggle each time a toggle of the group turns on.
    engine::Event<engine::Toggle*> OnChange;

    ~BetterToggleGroup() override;

    // Raises OnChange when someone listens.
    virtual void DoOnChange(engine::Toggle* newActive);
    // The first toggle of the group that is on, or null.
    engine::Toggle* Active() const;
    // Turns on the group's toggle whose object has this name; false when there is none.
    bool select(std::string_view toggleName);

    // Listens to every registered toggle, then lets the group turn its first one on, so that
    // the chip chosen by default is announced like any other.
    void onStart() override;
    void onDestroy() override;

private:
    void stopListening();

    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::Event<bool>::Id>> listening_;
};

} // namespace punto
