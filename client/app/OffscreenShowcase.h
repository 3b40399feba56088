#pragma once

#include <filesystem>
#include <vector>

namespace engine {
class Scene;
}

namespace punto {

class ShowcaseView;

// Plays the showcase with no display: the scene runs at a steady 60 frames a second, the
// moments worth seeing are written as PNG files, and the question is answered by a click
// that goes through the UI's input queue like a real one.
class OffscreenShowcase {
public:
    struct Frame {
        double at;          // seconds from the start
        const char* file;   // written in the output folder
    };
    // The loader over the screen, the question with the welcome toast, the answer's toast.
    static const std::vector<Frame>& frames();
    // When the positive button is clicked.
    static constexpr double ClickAt = 3.0;

    // Returns the files written; a frame that cannot be written is logged and skipped.
    static std::vector<std::filesystem::path> run(engine::Scene& scene, ShowcaseView& screen, const std::filesystem::path& folder);
};

} // namespace punto
