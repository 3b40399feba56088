// Drawing a full canvas offscreen: 2,000 images and 500 texts on the 2340 x 1080 reference
// canvas, in software (the renderer tests and screenshots use). The figure that matters is
// frame_share: the part of a 60 Hz frame (16.7 ms) that one frame's drawing takes. Each case
// runs at the reference size and at half of it (the default window).
//
// Upright: the images sit still (a table at rest: cards, chips, seats, road marks).
// Turning: every image turns about z and a fifth of them also about y (chips in flight, cards
// being turned), so every picture goes through the general triangle path.
// Counting: as Upright, and 50 of the texts change every frame (timers, chip counts).
// LayoutAndMeshes: the engine's own work of a Counting frame, before SDL draws anything.

#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int ImageCount = 2000;
constexpr int TextCount = 500;
constexpr double FrameBudget = 1.0 / 60.0;

PicturePtr makePicture(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    auto p = std::make_shared<Picture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A round chip with a soft edge, so alpha blending is exercised.
            float dx = x - size / 2.0f + 0.5f, dy = y - size / 2.0f + 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
            auto a = static_cast<std::uint8_t>(d > 1 ? 0 : d > 0.9f ? (1 - d) * 10 * 255 : 255);
            p->setPixel(x, y, { r, g, b, a });
        }
    return p;
}

struct BusyCanvas {
    Scene scene;
    OffscreenTarget target;
    std::vector<Image*> images;
    std::vector<Text*> texts;

    BusyCanvas(int width, int height)
        : target(width, height)
    {
        std::vector<PicturePtr> pictures {
            makePicture(64, 220, 40, 40), makePicture(64, 40, 180, 60), makePicture(128, 40, 80, 220),
            makePicture(96, 230, 200, 40), makePicture(32, 250, 250, 250),
        };
        Node& table = scene.root().createChild("Table");
        table.setSize({ 2340, 1080 });
        table.addComponent<Image>().setColor(Color::rgba8(10, 70, 40));
        for (int i = 0; i < ImageCount; ++i) {
            Node& n = table.createChild("Image" + std::to_string(i));
            float x = static_cast<float>((i * 37) % 2300) - 1150;
            float y = static_cast<float>((i * 53) % 1040) - 520;
            n.setLocalPosition({ x, y, 0 });
            float side = 40.0f + static_cast<float>(i % 5) * 20;
            n.setSize({ side, side });
            auto& image = n.addComponent<Image>();
            if (i % 4 != 3)
                image.setPicture(pictures[static_cast<std::size_t>(i) % pictures.size()]);
            image.setColor({ 1, 1, 1, i % 7 == 0 ? 0.6f : 1.0f });
            images.push_back(&image);
        }
        for (int i = 0; i < TextCount; ++i) {
            Node& n = table.createChild("Text" + std::to_string(i));
            n.setLocalPosition({ static_cast<float>((i * 131) % 2200) - 1100, static_cast<float>((i * 71) % 1000) - 500, 0 });
            n.setSize({ 260, 40 });
            auto& text = n.addComponent<Text>();
            text.setFontSize(24 + (i % 3) * 4);
            text.setFontStyle(i % 5 == 0 ? FontStyle::Bold : FontStyle::Normal);
            text.setText(i % 10 == 0 ? "<color=yellow>Banker</color> 1,250" : "Player " + std::to_string(i * 1000));
            texts.push_back(&text);
        }
        target.render(scene.root());
    }
};

void reportShare(benchmark::State& state, double seconds, const BusyCanvas& canvas)
{
    double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["frame_share"] = perFrame / FrameBudget;
    auto& stats = const_cast<BusyCanvas&>(canvas).target.sceneRenderer()->stats();
    state.counters["graphics"] = stats.graphics;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}

void BM_RenderUpright(benchmark::State& state)
{
    BusyCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!canvas.target.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        canvas.target.render(canvas.scene.root());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds, canvas);
}
BENCHMARK(BM_RenderUpright)->Args({ 2340, 1080 })->Args({ 1170, 540 })->Unit(benchmark::kMillisecond);

void BM_RenderTurning(benchmark::State& state)
{
    BusyCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double seconds = 0;
    float angle = 0;
    for (auto _ : state) {
        angle += 3;
        for (std::size_t i = 0; i < canvas.images.size(); ++i)
            canvas.images[i]->node().setLocalEulerAngles({ 0, i % 5 == 0 ? angle : 0.0f, angle + static_cast<float>(i) });
        auto start = std::chrono::steady_clock::now();
        canvas.target.render(canvas.scene.root());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds, canvas);
}
BENCHMARK(BM_RenderTurning)->Args({ 2340, 1080 })->Args({ 1170, 540 })->Unit(benchmark::kMillisecond);

void BM_RenderCounting(benchmark::State& state)
{
    BusyCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double seconds = 0;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < 50; ++i)
            canvas.texts[static_cast<std::size_t>(i) * 10 + 1]->setText(std::to_string(tick * 37 + i) + " chips");
        auto start = std::chrono::steady_clock::now();
        canvas.target.render(canvas.scene.root());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds, canvas);
}
BENCHMARK(BM_RenderCounting)->Args({ 2340, 1080 })->Args({ 1170, 540 })->Unit(benchmark::kMillisecond);

// The engine's own part of a frame, without SDL's drawing: layouts brought up to date and every
// graphic's mesh asked for (rebuilt for the 50 texts that change), as each frame does first.
void BM_LayoutAndMeshes(benchmark::State& state)
{
    BusyCanvas canvas(1170, 540);
    double seconds = 0;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < 50; ++i)
            canvas.texts[static_cast<std::size_t>(i) * 10 + 1]->setText(std::to_string(tick * 37 + i) + " chips");
        auto start = std::chrono::steady_clock::now();
        Layout::rebuild(canvas.scene.root());
        std::size_t vertices = 0;
        for (auto* image : canvas.images)
            vertices += image->mesh().vertices.size();
        for (auto* text : canvas.texts)
            vertices += text->mesh().vertices.size();
        benchmark::DoNotOptimize(vertices);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["frame_share"] = perFrame / FrameBudget;
}
BENCHMARK(BM_LayoutAndMeshes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
