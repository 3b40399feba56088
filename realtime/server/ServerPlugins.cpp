/*
 * Puts the test plugin into the plugin registry or takes it out, as the caller chooses, and logs a
 * warning when it is on.
 */
#include "realtime/server/ServerPlugins.h"

#include "realtime/server/CustomPlugin.h"
#include "realtime/server/PluginRegistry.h"

#include <spdlog/spdlog.h>

namespace realtime {

void registerServerPlugins(TestPluginUse testPlugin)
{
    if (testPlugin == TestPluginUse::On) {
        CustomPlugin::registerPlugin();
        spdlog::warn("the test plugin {} is enabled: rooms may run it", CustomPlugin::Name);
    } else {
        PluginRegistry::remove(CustomPlugin::Name);
    }
}

} // namespace realtime
