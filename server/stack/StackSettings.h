#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace punto::stack {

// What the one-process stack listens on and keeps. Ports of 0 pick free ones; the defaults
// are the ones the client connects to when it is told no other address.
struct StackSettings {
    // Holds the account database ("account/") and the stack's secrets file ("secrets").
    std::filesystem::path dataDirectory;
    std::string bindAddress = "127.0.0.1";
    std::uint16_t realtimePort = 5058;
    std::uint16_t accountPort = 5059;
    // The realtime service's operator endpoint: -1 off, 0 any free loopback port.
    int adminPort = -1;
    int realtimeThreads = 2;
    // The emoji names players may send: the list the clients draw their pictures from.
    std::filesystem::path emojiFile;
    // The app version the clients must speak; rooms of another version are not joined.
    std::string gameVersion;
    // argon2id at its minimum cost: for tests and benchmarks only.
    bool fastPasswordHashing = false;
    // How long the start waits for the account side to describe each table.
    std::chrono::milliseconds tableReadTimeout { 10000 };
};

// The stack's data directory under the XDG data home ($XDG_DATA_HOME/punto, else
// ~/.local/share/punto, else ./punto-data).
std::filesystem::path defaultStackDataDirectory();
// assets/emoji/emoji.json under $PUNTO_ASSETS_DIR, else under the source tree's assets.
std::filesystem::path defaultEmojiFile();
std::string defaultGameVersion();

} // namespace punto::stack
