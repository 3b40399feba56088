// One frame of a busy scene: 5,000 nodes in a tree four levels deep, a component on most of
// them, 500 tweens and 200 routines running. The figure that matters is frame_share: the part
// of a 60 Hz frame (16.7 ms) that Scene::advance takes.

#include "engine/core/Routine.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int NodeCount = 5000;
constexpr int TweenCount = 500;
constexpr int RoutineCount = 200;
constexpr double FrameBudget = 1.0 / 60.0;

// A view component of the kind screens are made of: a little work every frame.
class Blinker : public Component {
public:
    void onFrame(double deltaTime) override
    {
        elapsed_ += deltaTime;
        if (elapsed_ > 0.5) {
            elapsed_ = 0;
            ++blinks;
        }
    }
    int blinks = 0;

private:
    double elapsed_ = 0;
};

// A graphic: what the UI's images are to the colour tweens.
class Graphic : public Component, public Tintable {
public:
    Color tint() const override { return color_; }
    void setTint(Color color) override { color_ = color; }

private:
    Color color_ = Color::white();
};

Routine ticking(Node& node)
{
    for (;;) {
        node.setLocalPosition(node.localPosition() + Vec3 { 0.01f, 0, 0 });
        co_await nextFrame();
    }
}

Routine waiting(Node& node)
{
    for (;;) {
        co_await wait(0.05);
        node.setActive(true);
    }
}

struct BusyScene {
    Scene scene;
    std::vector<Node*> nodes;
    std::vector<Graphic*> graphics;
    std::vector<Component*> owners;

    BusyScene()
    {
        // Screens, panels, rows and the widgets of each row: 5 x 10 x 10 x 9 leaves, cut at
        // 5,000 nodes, as the layouts of a table screen nest.
        nodes.reserve(NodeCount);
        auto add = [&](Node& parent, std::string name) -> Node& {
            Node& n = parent.createChild(std::move(name));
            nodes.push_back(&n);
            return n;
        };
        for (int s = 0; s < 5 && static_cast<int>(nodes.size()) < NodeCount; ++s) {
            Node& screen = add(scene.root(), "Screen" + std::to_string(s));
            screen.addComponent<Blinker>();
            for (int p = 0; p < 10 && static_cast<int>(nodes.size()) < NodeCount; ++p) {
                Node& panel = add(screen, "Panel" + std::to_string(p));
                panel.addComponent<Blinker>();
                for (int r = 0; r < 10 && static_cast<int>(nodes.size()) < NodeCount; ++r) {
                    Node& row = add(panel, "Row" + std::to_string(r));
                    owners.push_back(&row.addComponent<Blinker>());
                    for (int w = 0; w < 10 && static_cast<int>(nodes.size()) < NodeCount; ++w) {
                        Node& widget = add(row, "Widget" + std::to_string(w));
                        widget.setLocalPosition({ w * 20.0f, r * 30.0f, 0 });
                        // Two widgets in three carry a graphic; the rest are plain nodes.
                        if (w % 3 != 2)
                            graphics.push_back(&widget.addComponent<Graphic>());
                    }
                }
            }
        }
        // The tweens loop for ever so that every measured frame has all 500 running.
        for (int i = 0; i < TweenCount; ++i) {
            Node& target = *nodes[static_cast<std::size_t>(i * 9 % static_cast<int>(nodes.size()))];
            switch (i % 5) {
            case 0:
                tween::moveLocal(target, target.localPosition() + Vec3 { 40, 10, 0 }, 0.8).setLoops(Tween::InfiniteLoops, LoopType::Yoyo);
                break;
            case 1:
                tween::scale(target, 1.2f, 0.5).setLoops(Tween::InfiniteLoops, LoopType::Yoyo);
                break;
            case 2:
                tween::rotateLocal(target, { 0, 0, 360 }, 2.0, RotateMode::Beyond360).setLoops(Tween::InfiniteLoops, LoopType::Incremental);
                break;
            case 3:
                tween::fade(*graphics[static_cast<std::size_t>(i) % graphics.size()], 0.2f, 0.4).setLoops(Tween::InfiniteLoops, LoopType::Yoyo);
                break;
            case 4:
                tween::shakePosition(target, 0.3, Vec3::all(4), 20).setLoops(Tween::InfiniteLoops);
                break;
            }
        }
        for (int i = 0; i < RoutineCount; ++i) {
            Component& owner = *owners[static_cast<std::size_t>(i) % owners.size()];
            owner.startRoutine(i % 2 == 0 ? ticking(owner.node()) : waiting(owner.node()));
        }
        scene.advanceFrames(2); // every component has started
    }
};

void reportShare(benchmark::State& state, double seconds)
{
    double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["frame_share"] = perFrame / FrameBudget;
}

void BM_Frame(benchmark::State& state)
{
    BusyScene busy;
    if (busy.scene.tweens().activeCount() != TweenCount || busy.scene.routines().runningCount() != RoutineCount) {
        state.SkipWithError("the scene is not as busy as it should be");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        busy.scene.advance(FrameBudget);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds);
    state.counters["nodes"] = static_cast<double>(busy.nodes.size());
    state.counters["tweens"] = static_cast<double>(busy.scene.tweens().activeCount());
    state.counters["routines"] = static_cast<double>(busy.scene.routines().runningCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// The tweens alone, to tell their share of the frame from the walk of the tree.
void BM_TweenStep(benchmark::State& state)
{
    BusyScene busy;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        busy.scene.tweens().step(FrameBudget, FrameBudget);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds);
}
BENCHMARK(BM_TweenStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
