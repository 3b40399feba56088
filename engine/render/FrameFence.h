#pragma once

struct SDL_Renderer;

namespace engine {

// Keeps at most one shown frame unfinished in the renderer's GL. A GL queues frames and draws
// them later; a software GL (llvmpipe) keeps each queued frame's whole command list, tens of
// megabytes at a busy table, for as long as it is queued. Waiting for the last frame before
// the next is shown costs nothing when it is done, and still lets the frame's own work overlap
// the drawing of the one before.
//
// Only GL renderers with fences (GL 3.2 or ARB_sync) take part; with any other renderer both
// calls do nothing.
class FrameFence {
public:
    explicit FrameFence(SDL_Renderer* renderer);
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    bool active() const { return fenceSync_ != nullptr; }

    // Before a present: waits until the frame shown last has been drawn.
    void waitForLastFrame();
    // After a present: marks the frame just shown.
    void markShownFrame();

private:
    void release();

    using FenceSync = void* (*)(unsigned condition, unsigned flags);
    using ClientWaitSync = unsigned (*)(void* sync, unsigned flags, unsigned long long timeout);
    using DeleteSync = void (*)(void* sync);

    FenceSync fenceSync_ = nullptr;
    ClientWaitSync clientWaitSync_ = nullptr;
    DeleteSync deleteSync_ = nullptr;
    void* lastFrame_ = nullptr;
    bool slowWaitLogged_ = false;
};

} // namespace engine
