/*
 * Paces frames with GL fences: markShownFrame() puts a fence behind the commands of the frame just
 * shown, and waitForLastFrame() blocks until the GL has passed it or the time limit runs out. The
 * constructor looks up the GL functions, and fenceSync_ doubles as the switch: while it is null no
 * fence is made, lastFrame_ stays null and both calls return at once.
 */
#include "engine/render/FrameFence.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cstring>

namespace engine {

namespace {

    // From the GL 3.2 / ARB_sync headers, which this file does not include.
    constexpr unsigned SyncGpuCommandsComplete = 0x9117;
    // Makes the wait flush the queue first; a fence still sitting in an unflushed queue might
    // never be reached.
    constexpr unsigned SyncFlushCommandsBit = 0x1;
    constexpr unsigned TimeoutExpired = 0x911B;
    constexpr unsigned WaitFailed = 0x911D;

    // A frame not drawn in this time is left to finish on its own; the next frame goes ahead.
    constexpr unsigned long long LongestWaitNanoseconds = 250'000'000ull;

    bool drawsWithGl(SDL_Renderer* renderer)
    {
        SDL_RendererInfo info {};
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
            return false;
        return std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0;
    }

    bool glHasFences()
    {
        int major = 0;
        int profile = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
        const bool es = (profile & SDL_GL_CONTEXT_PROFILE_ES) != 0;
        // On ES, fences are core from version 3; any other context must list the extension.
        return SDL_GL_ExtensionSupported("GL_ARB_sync") == SDL_TRUE || (es && major >= 3);
    }

} // namespace

FrameFence::FrameFence(SDL_Renderer* renderer)
{
    // The context check precedes glHasFences(), whose extension query needs a current context.
    if (!drawsWithGl(renderer) || !SDL_GL_GetCurrentContext() || !glHasFences())
        return;
    fenceSync_ = reinterpret_cast<FenceSync>(SDL_GL_GetProcAddress("glFenceSync"));
    clientWaitSync_ = reinterpret_cast<ClientWaitSync>(SDL_GL_GetProcAddress("glClientWaitSync"));
    deleteSync_ = reinterpret_cast<DeleteSync>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (!fenceSync_ || !clientWaitSync_ || !deleteSync_) {
        // Clearing this one pointer is enough, as the other two are used only on a fence it made.
        fenceSync_ = nullptr;
        spdlog::info("render: the GL has no fences; frames are queued as it likes");
    }
}

FrameFence::~FrameFence()
{
    release();
}

void FrameFence::release()
{
    // Without a current context the GL cannot be called, so the handle is only forgotten.
    if (lastFrame_ && deleteSync_ && SDL_GL_GetCurrentContext())
        deleteSync_(lastFrame_);
    lastFrame_ = nullptr;
}

void FrameFence::waitForLastFrame()
{
    if (!lastFrame_)
        return;
    const unsigned result = clientWaitSync_(lastFrame_, SyncFlushCommandsBit, LongestWaitNanoseconds);
    // Dropped whatever the result, so a frame that timed out is not waited for twice.
    release();
    if (result == WaitFailed) {
        spdlog::warn("render: waiting for the last frame failed; frames are no longer paced");
        // Nothing sets this again, so one failed wait ends pacing for the life of the object.
        fenceSync_ = nullptr;
    } else if (result == TimeoutExpired && !slowWaitLogged_) {
        slowWaitLogged_ = true;
        spdlog::warn("render: the last frame took more than {} ms to draw; going on without it",
            LongestWaitNanoseconds / 1'000'000);
    }
}

void FrameFence::markShownFrame()
{
    if (!fenceSync_)
        return;
    // Frees a fence that was never waited for, so marking twice in a row does not leak one.
    release();
    lastFrame_ = fenceSync_(SyncGpuCommandsComplete, 0);
}

} // namespace engine
