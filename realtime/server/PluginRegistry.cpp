/*
 * Keeps a process-wide table from plugin name to factory, guarded by one mutex that each static
 * method takes before touching the table; create copies the factory out and calls it after
 * unlocking.
 */
#include "realtime/server/PluginRegistry.h"

#include <map>
#include <mutex>

namespace realtime {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, PluginFactory> factories;
};

Registry& registry()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Registry instance;
    return instance;
}

} // namespace

void PluginRegistry::add(const std::string& name, PluginFactory factory)
{
    std::lock_guard lock(registry().mutex);
    registry().factories[name] = std::move(factory);
}

void PluginRegistry::remove(const std::string& name)
{
    std::lock_guard lock(registry().mutex);
    registry().factories.erase(name);
}

bool PluginRegistry::contains(const std::string& name)
{
    std::lock_guard lock(registry().mutex);
    return registry().factories.count(name) != 0;
}

std::unique_ptr<Plugin> PluginRegistry::create(const std::string& name, PluginHost& host)
{
    PluginFactory factory;
    {
        std::lock_guard lock(registry().mutex);
        auto it = registry().factories.find(name);
        if (it == registry().factories.end())
            return nullptr;
        // A copy, so a concurrent remove or replacement cannot destroy the factory while it runs.
        factory = it->second;
    }
    // The factory runs outside the lock so that it may look up other plugins.
    return factory(host);
}

} // namespace realtime
