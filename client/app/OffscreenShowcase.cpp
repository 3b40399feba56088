/*
 * Steps a scene through a fixed plan of moments, saves a picture at each and clicks the question's
 * positive button once on the way. Time comes from the frame number and not from a clock, so the
 * run goes as fast as the machine allows and takes its pictures at the same frames every time. The
 * loop ends with the last planned picture.
 */
#include "client/app/OffscreenShowcase.h"

#include "client/app/ShowcaseView.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <spdlog/spdlog.h>

#include <system_error>

namespace punto {

const std::vector<OffscreenShowcase::Frame>& OffscreenShowcase::frames()
{
    // Must stay in ascending order of time: run() walks the list with one index and never looks
    // back.
    static const std::vector<Frame> list {
        { 1.0, "1-loader.png" },
        { 2.7, "2-confirmation.png" },
        { 3.8, "3-toast.png" },
    };
    return list;
}

namespace {

// Presses and releases the pointer over the button, as a player's tap would arrive.
void click(engine::Button& button)
{
    auto* events = engine::EventSystem::current();
    if (!events) {
        spdlog::error("showcase: no event system to click with");
        return;
    }
    engine::Vec3 at = button.node().worldPosition();
    events->input().pushPointerDown(at.x, at.y);
    events->input().pushPointerUp(at.x, at.y);
}

} // namespace

std::vector<std::filesystem::path> OffscreenShowcase::run(engine::Scene& scene, ShowcaseView& screen,
    const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> written;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        spdlog::error("showcase: cannot make the folder {}: {}", folder.string(), ec.message());
        return written;
    }
    // The folder and the target are checked before any frame runs, so a failure here returns an
    // empty list with the scene untouched.
    engine::OffscreenTarget target;
    if (!target.ok()) {
        spdlog::error("showcase: cannot draw offscreen: {}", target.error());
        return written;
    }
    engine::Ref<ShowcaseView> view(screen);
    constexpr double Step = 1.0 / 60.0;
    constexpr int FramesPerSecond = 60;
    bool clicked = false;
    std::size_t next = 0;
    const auto& plan = frames();
    for (int frame = 1; next < plan.size(); ++frame) {
        scene.advance(Step);
        // Divided from the frame count rather than summed step by step, so that rounding errors do
        // not pile up.
        double now = static_cast<double>(frame) / FramesPerSecond;
        // The flag is set before the attempt, so there is a single try, at frame 180, between the
        // second and third pictures.
        if (!clicked && now >= ClickAt) {
            clicked = true;
            if (view && view->question && view->question->positiveButton)
                click(*view->question->positiveButton);
            else
                spdlog::warn("showcase: no question on screen to answer at {} s", ClickAt);
        }
        // Half a step of tolerance picks the nearest frame even if rounding leaves the time a hair
        // short. For 2.7 s, frame 161 gives 2.692 and is too early; frame 162 is taken.
        if (now + Step / 2 >= plan[next].at) {
            target.render(scene.root());
            auto path = folder / plan[next].file;
            std::string error;
            if (target.savePng(path, &error))
                written.push_back(path);
            else
                spdlog::error("showcase: cannot write {}: {}", path.string(), error);
            // Moves on after a failed save too; otherwise the same picture would be tried on every
            // frame and the loop would not end.
            ++next;
        }
    }
    return written;
}

} // namespace punto
