/*
 * Writes the shoe's five counters to the top plate. Each update is also kept in shown_, which
 * onStart writes out again, so an update that came before the start still shows.
 */
#include "client/scoreboard/views/BeadPlate.h"

#include "engine/ui/Text.h"

#include <string>

namespace punto {

namespace {

void show(const engine::Ref<engine::Text>& text, std::int32_t value)
{
    if (text)
        text->setText(std::to_string(value));
}

} // namespace

void BeadPlate::onStart()
{
    Instance = this;
    updateTopBeatPlatValues(shown_);
}

void BeadPlate::onDestroy()
{
    if (Instance.get() == this)
        Instance.reset();
}

void BeadPlate::updateTopBeatPlatValues(const ShoeCounters& counters)
{
    // From onStart this assigns shown_ to itself, which changes nothing for plain integers.
    shown_ = counters;
    show(pCount, counters.valueOf(ShoeCounter::Player));
    show(ppCount, counters.valueOf(ShoeCounter::PlayerPair));
    show(tCount, counters.valueOf(ShoeCounter::Tie));
    show(bCount, counters.valueOf(ShoeCounter::Banker));
    show(bpCount, counters.valueOf(ShoeCounter::BankerPair));
}

} // namespace punto
