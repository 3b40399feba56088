#pragma once

#include "engine/platform/Picture.h"
#include "engine/platform/Sprite.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The app's pictures by path ("Avatar/3", "Cards/S12"): picture files under the assets folder
// (PNG or JPEG, the extension left out of the path), or pictures made in code by a generator
// registered for one path or for a whole folder. A file on disk takes the place of a generated
// picture of the same path, so real art replaces a generated stand-in without a code change.
//
// Pictures are decoded or generated on first use and cached by path. Paths often carry data
// from the server (an avatar name), so a path that tries to leave the assets folder ("..",
// an absolute path, a backslash) is refused and logged. Used from the main thread only.
class Resources {
public:
    struct NamedPicture {
        std::string name; // the last path segment, without the extension
        PicturePtr picture;
    };
    using Generator = std::function<PicturePtr()>;
    using FolderGenerator = std::function<std::vector<NamedPicture>()>;

    // Pictures are looked up under `root`; empty means assetsDirectory().
    explicit Resources(std::filesystem::path root = {});

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    static Resources& instance();

    // Makes `path` a generated picture. The generator runs at most once, on first use.
    void registerPicture(std::string_view path, Generator generator);
    // Makes every picture that `generator` returns part of `folder`. It runs at most once, when
    // the folder or one of its pictures is first asked for.
    void registerFolder(std::string_view folder, FolderGenerator generator);

    // The picture at `path`, or null (logged once per path) when there is none.
    PicturePtr picture(std::string_view path);
    // The whole picture as a sprite with the given pivot and scale; empty when there is none.
    std::optional<Sprite> sprite(std::string_view path, Vec2 pivot = { 0.5f, 0.5f },
        float pixelsPerUnit = Sprite::DefaultPixelsPerUnit);
    bool exists(std::string_view path);

    // Every picture directly in `folder`, files and generated ones together, in natural order
    // of their names ("2" before "10").
    std::vector<NamedPicture> folder(std::string_view folder);

    // Forgets the decoded pictures; generators and files are asked again on next use.
    void clearCache();

    const std::filesystem::path& root() const { return root_; }

    // "Avatar/3" stays "Avatar/3"; "/Avatar//3/" becomes "Avatar/3"; a path with "..", ".",
    // a backslash or a NUL gives nothing.
    static std::optional<std::string> normalizePath(std::string_view path);

private:
    std::optional<std::filesystem::path> findFile(const std::string& path) const;
    void runFolderGenerator(const std::string& folder);

    std::filesystem::path root_;
    std::map<std::string, Generator, std::less<>> generators_;
    std::map<std::string, FolderGenerator, std::less<>> folderGenerators_;
    std::map<std::string, std::vector<NamedPicture>, std::less<>> generatedFolders_;
    std::map<std::string, PicturePtr, std::less<>> cache_;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace engine
