#pragma once

namespace realtime {

enum class TestPluginUse { Off, On };

// Registers the plugins the realtime-server process offers its rooms. The test plugin
// (CustomPlugin) relays what clients ask it to, so it is offered only on request
// (--enable-test-plugin); with Off it is taken out of the registry if it was there.
void registerServerPlugins(TestPluginUse testPlugin);

} // namespace realtime
