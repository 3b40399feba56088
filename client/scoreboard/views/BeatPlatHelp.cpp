/*
 * Writes each shoe counter with its share of the rounds to the statistics panel. No counters are
 * kept here, so the texts change only when an update comes in.
 */
#include "client/scoreboard/views/BeatPlatHelp.h"

#include "engine/ui/Text.h"

namespace punto {

void BeatPlatHelp::onStart() { Instance = this; }

void BeatPlatHelp::onDestroy()
{
    if (Instance.get() == this)
        Instance.reset();
}

void BeatPlatHelp::updateBeadPlatRatio(const ShoeCounters& counters)
{
    // Unset texts stay in the table as null and are skipped below.
    const std::pair<ShoeCounter, engine::Text*> texts[] = {
        { ShoeCounter::Player, playerValue.get() },
        { ShoeCounter::PlayerPair, playerPairValue.get() },
        { ShoeCounter::Tie, tieValue.get() },
        { ShoeCounter::Banker, bankerValue.get() },
        { ShoeCounter::BankerPair, bankerPairValue.get() },
    };
    for (auto [counter, text] : texts)
        if (text)
            text->setText(counters.ratioText(counter));
}

} // namespace punto
