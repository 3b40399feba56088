/*
 * Logs the first message an instance receives and drops later ones, even with different text.
 */
#include "client/scoreboard/views/WarnOnce.h"

#include <spdlog/spdlog.h>

namespace punto {

void WarnOnce::warn(std::string_view message)
{
    if (said_)
        return;
    said_ = true;
    spdlog::warn("{}", message);
}

} // namespace punto
