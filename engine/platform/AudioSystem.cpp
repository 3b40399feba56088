/*
 * Holds the one backend the process shares, made when first asked for and guarded by a mutex.
 */
#include "engine/platform/AudioSystem.h"

#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/SilentAudioBackend.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

std::mutex backendMutex;
std::shared_ptr<AudioBackend> current;

std::shared_ptr<AudioBackend> createDefault()
{
    const char* choice = std::getenv("PUNTO_AUDIO");
    if (choice && std::strcmp(choice, "silent") == 0) {
        spdlog::info("audio: PUNTO_AUDIO=silent, sounds are kept silent");
        return std::make_shared<SilentAudioBackend>();
    }
    if (auto sdl = SdlAudioBackend::open())
        return sdl;
    spdlog::warn("audio: no sound device at all; sounds are kept silent");
    return std::make_shared<SilentAudioBackend>();
}

} // namespace

std::shared_ptr<AudioBackend> AudioSystem::backend()
{
    std::lock_guard lock(backendMutex);
    // Created under the lock, so two threads asking at once get the same backend. After
    // setBackend(nullptr) the next call comes through here again.
    if (!current)
        current = createDefault();
    return current;
}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend)
{
    std::lock_guard lock(backendMutex);
    current = std::move(backend);
}

void AudioSystem::advance(double realSeconds)
{
    // The copy keeps the backend alive if another thread replaces it, and lets advance() run
    // without the lock. Before first use there is nothing to advance, and none is created.
    std::shared_ptr<AudioBackend> b;
    {
        std::lock_guard lock(backendMutex);
        b = current;
    }
    if (b)
        b->advance(realSeconds);
}

} // namespace engine
