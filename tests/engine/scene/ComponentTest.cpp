/*
 * Drives components through a Scene and checks when their callbacks run, by comparing a log of
 * strings or a counter after each step. Entering the scene wakes a component at once, while start
 * and frame wait for an advance. Destroying or removing takes effect at the end of the next
 * advance, after one last frame, unless destroyNow is used.
 */
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Appends one "tag:callback" entry per call to a vector it only points to, so order and repetition
// show in a single comparison.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>& out, std::string name) : log(&out), tag(std::move(name)) { }
    void note(const char* what) { log->push_back(tag + ":" + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame(double) override { note("frame"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onPause(bool paused) override { note(paused ? "pause" : "resume"); }
};

// Counts up every 0.1 seconds in a routine whose loop has no exit, so it goes on until its owner
// is gone.
struct Ticker : Component {
    int* ticks;
    explicit Ticker(int& counter) : ticks(&counter) { }
    void onStart() override { startRoutine(tick()); }
    Routine tick()
    {
        for (;;) {
            ++*ticks;
            co_await engine::wait(0.1);
        }
    }
};

} // namespace

TEST(Component, LifecycleRunsInOrderAndWaitsForTheSceneAndActivity)
{
    std::vector<std::string> log; // outlives the scene, whose teardown still logs
    Scene scene;
    Template make = [&] {
        auto node = std::make_unique<Node>("Made");
        node->addComponent<Recorder>(log, "r");
        return node;
    };
    auto tree = make();
    EXPECT_TRUE(log.empty()) << "a component outside the scene has not woken up";

    Node& node = scene.root().addChild(std::move(tree));
    EXPECT_EQ(log, (std::vector<std::string> { "r:create", "r:enable" }));
    scene.advance(0.016);
    scene.advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string> { "r:create", "r:enable", "r:start", "r:frame", "r:frame" }));

    log.clear();
    node.setActive(false);
    scene.advance(0.016);
    // This call finds the node inactive, so no pause appears between disable and enable. The two
    // calls yield one pause entry, enabling again brings no second start, and frames go on while
    // paused.
    scene.setPaused(true);
    node.setActive(true);
    scene.setPaused(true);
    scene.advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string> { "r:disable", "r:enable", "r:pause", "r:frame" }));

    log.clear();
    node.destroy();
    EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
    scene.advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string> { "r:frame", "r:disable", "r:destroy" }));
}

TEST(Component, DeferredDestroyEmptiesRefsAtTheEndOfTheFrame)
{
    std::vector<std::string> log; // outlives the scene, whose teardown still logs
    Scene scene;
    Node& parent = scene.root().createChild("Parent");
    Node& child = parent.createChild("Child");
    auto& recorder = child.addComponent<Recorder>(log, "child");
    Ref<Node> parentRef(parent);
    Ref<Node> childRef(child);
    Ref<Recorder> recorderRef(recorder);

    // Takes the child and its component along: all three Refs are empty after one advance.
    parent.destroy();
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(parentRef->isDestroying());
    scene.advance(0.016);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.get(), nullptr);
    EXPECT_EQ(log.back(), "child:destroy");
    EXPECT_EQ(scene.root().childCount(), 0u);
}

TEST(Component, DestroyNowRemovesAtOnce)
{
    Scene scene;
    Node& node = scene.root().createChild("Gone");
    Ref<Node> ref(node);
    // Needs no advance, and leaves the node reference dangling; from here on the Ref is what may
    // be asked.
    node.destroyNow();
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.root().childCount(), 0u);
}

TEST(Component, RoutinesStopWithTheirOwner)
{
    Scene scene;
    int ticks = 0;
    Node& node = scene.root().createChild("Ticking");
    node.addComponent<Ticker>(ticks);
    scene.advanceTime(0.5);
    // The count comes before the wait, so ticks at about 0, 0.1, 0.2, 0.3 and 0.4 seconds make
    // five; a lower bound leaves room for one more at the end.
    EXPECT_GE(ticks, 5);
    node.destroy();
    scene.advance(1.0 / 60.0); // the destroying frame still runs; the node goes at its end
    // Read after the destroying frame, since the routine may still tick in it.
    int before = ticks;
    scene.advanceTime(0.5);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST(Component, AComponentRemovedDuringAFrameEndsAtItsEnd)
{
    std::vector<std::string> log; // outlives the scene, whose teardown still logs
    Scene scene;
    Node& node = scene.root().createChild("Host");
    auto& recorder = node.addComponent<Recorder>(log, "r");
    // Gets create, enable and start out of the way, so that the cleared log goes on to hold just
    // the removal.
    scene.advance(0.016);
    log.clear();
    node.removeComponent(recorder);
    scene.advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string> { "r:frame", "r:disable", "r:destroy" }));
    EXPECT_EQ(node.getComponent<Recorder>(), nullptr);
}

TEST(Component, ChildrenAddedDuringAFrameStartOnTheNext)
{
    std::vector<std::string> log; // outlives the scene, whose teardown still logs
    Scene scene;
    struct Spawner : Component {
        std::vector<std::string>* log;
        explicit Spawner(std::vector<std::string>& out) : log(&out) { }
        void onFrame(double) override
        {
            // Spawns once; without the check the second frame would add another child, whose
            // create and enable could end the log instead of the frame entry.
            if (node().childCount() == 0)
                node().createChild("Spawned").addComponent<Recorder>(*log, "spawned");
        }
    };
    Node& node = scene.root().createChild("Spawner");
    node.addComponent<Spawner>(log);
    scene.advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string> { "spawned:create", "spawned:enable" }));
    scene.advance(0.016);
    EXPECT_EQ(log.back(), "spawned:frame");
}
