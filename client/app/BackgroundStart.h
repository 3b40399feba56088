#pragma once

#include "client/app/ServerChoice.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>

namespace punto {

// What a start makes on threads of its own while the window opens on the main thread: the
// game's sounds, the splash's pictures and, when the game plays on servers of its own, those
// servers. Each takes tens of milliseconds, about as long as opening the window.
class BackgroundStart {
public:
    // Starts the embedded servers too when `embeddedData` is given (an empty path means the
    // user's data folder).
    explicit BackgroundStart(std::optional<std::filesystem::path> embeddedData);

    // Waits for the splash's pictures. Nothing may use the picture store before: they are
    // painted into it.
    void waitForPictures();

    bool startsServers() const { return servers_.valid(); }
    // Waits for the servers; throws what their start threw. Only once, and only when
    // startsServers().
    std::unique_ptr<EmbeddedServers> servers();

private:
    std::future<void> sounds_;
    std::future<void> pictures_;
    std::future<std::unique_ptr<EmbeddedServers>> servers_;
};

} // namespace punto
