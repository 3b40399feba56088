#pragma once

#include "realtime/server/Plugin.h"

#include <memory>
#include <string>

namespace realtime {

// The plugins a room may name, by name. Process-wide, so that the table plugin can
// register itself wherever the server is started. Thread-safe.
class PluginRegistry {
public:
    // Replaces an earlier factory of the same name.
    static void add(const std::string& name, PluginFactory factory);
    static void remove(const std::string& name);
    static bool contains(const std::string& name);
    // Null when no plugin of that name is registered.
    static std::unique_ptr<Plugin> create(const std::string& name, PluginHost& host);
};

} // namespace realtime
