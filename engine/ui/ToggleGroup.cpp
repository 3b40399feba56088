/*
 * Tracks toggles through Refs and turns the others off when one reports that it is on. Refs can
 * become null while listed, so loops check them, and registering, unregistering and starting erase
 * the null ones.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::purge()
{
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
}

void ToggleGroup::registerToggle(Toggle& toggle)
{
    purge();
    for (auto& t : toggles_)
        if (t.get() == &toggle)
            return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::unregisterToggle(Toggle& toggle)
{
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

bool ToggleGroup::anyTogglesOn() const
{
    return firstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const
{
    std::vector<Toggle*> on;
    for (auto& t : toggles_)
        if (t && t->isOn())
            on.push_back(t.get());
    return on;
}

Toggle* ToggleGroup::firstActiveToggle() const
{
    for (auto& t : toggles_)
        if (t && t->isOn())
            return t.get();
    return nullptr;
}

void ToggleGroup::setAllTogglesOff()
{
    bool old = allowSwitchOff;
    // Lifts the rule in Toggle::setIsOn that would keep the last toggle on.
    allowSwitchOff = true;
    // Walks a copy, since listeners run by setIsOn may register or unregister toggles and change
    // the list.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t)
            t->setIsOn(false);
    allowSwitchOff = old;
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool sendCallbacks)
{
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != &toggle)
            t->setState(false, sendCallbacks ? Notify::Yes : Notify::No);
}

void ToggleGroup::onStart()
{
    // Must come first: front() below is dereferenced without a null check.
    purge();
    if (!allowSwitchOff && !anyTogglesOn() && !toggles_.empty())
        toggles_.front()->setIsOn(true);
}

} // namespace engine
