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
// Pictures are decoded or generated on first use and cached by path. Each is given its file or
// generator as its source (see Picture), so the renderer may free its pixels once it holds them
// as a texture; a generator must therefore draw the same picture each time it runs. Paths often carry data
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
    // Forgets the picture of one path (of a file or a generator), so that it goes once nothing
    // else holds it, its texture with it; the next use makes it again.
    void forget(std::string_view path);

    // Frees the pixels of the pictures made since the last call (see Picture::dropPixels):
    // those the renderer drew have given them back already, and those not drawn (the looks of
    // an element kept hidden until something happens) are made again when first drawn. The
    // frame loop calls it after each frame.
    // Returns the bytes freed.
    std::size_t releaseMadePixels();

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
    std::vector<std::weak_ptr<const Picture>> made_; // since the last releaseMadePixels()
};

} // namespace engine
