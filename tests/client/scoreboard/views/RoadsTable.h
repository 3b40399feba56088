#pragma once

#include "client/layout/LayoutParts.h"
#include "client/layout/RoadLayouts.h"
#include "client/scoreboard/views/TableRoads.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace punto::testing {

// A headless scene holding the road scoreboards on a table root, the table's round text and
// the roads part, as the table screen owns them.
struct RoadsTable {
    engine::Scene scene;
    engine::Node& root = canvasRoot(scene);
    engine::Text& roundText = layout::label(root, "Round", "1", { 100, 40 }, { 0, 0 });
    layout::RoadLayoutRefs refs = layout::buildRoads(root);
    TableRoads roads;

    explicit RoadsTable(engine::Settings& settings) : roads(refs, roundText, &settings) { }

    void run(double seconds) { scene.advanceTime(seconds, 0.01); }

    static engine::Node& canvasRoot(engine::Scene& scene)
    {
        engine::Node& root = scene.root().createChild("TableView");
        root.setSize(engine::Canvas::referenceSize());
        return root;
    }
};

// A settings store in a folder of its own, removed afterwards.
struct ScratchSettings {
    std::filesystem::path folder;
    engine::Settings settings;

    explicit ScratchSettings(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("punto-roads-" + name + "-" + std::to_string(::getpid())))
        , settings((std::filesystem::create_directories(folder), folder))
    {
    }
    ~ScratchSettings()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace punto::testing
