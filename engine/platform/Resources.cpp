/*
 * Resolves a picture path by trying sources in a fixed order: the cache, a file under the root,
 * the path's own generator, then the generator of its parent folder. Paths are normalized before
 * they serve as map keys, so registrations and lookups of differently written paths meet.
 * picture() does the main work and sprite() and folder() go through it, while exists() checks the
 * same places without decoding a file. Pictures that can be made again are also listed for
 * releaseMadePixels(). The maps have no lock.
 */
#include "engine/platform/Resources.h"

#include "engine/platform/NaturalOrder.h"
#include "engine/platform/PlatformPaths.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

// The order is the priority: with both "3.png" and "3.jpg" on disk, findFile() returns the PNG.
constexpr const char* PictureExtensions[] = { ".png", ".jpg", ".jpeg" };

bool isPictureExtension(std::string ext)
{
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(PictureExtensions), std::end(PictureExtensions), ext) != std::end(PictureExtensions);
}

// "Avatar/3" -> ("Avatar", "3"); "Logo" -> ("", "Logo").
std::pair<std::string_view, std::string_view> splitParent(std::string_view path)
{
    // Both returned parts are views into the argument, so the caller's string must outlive them.
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return { {}, path };
    return { path.substr(0, slash), path.substr(slash + 1) };
}

std::string join(std::string_view folder, std::string_view name)
{
    return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

} // namespace

Resources::Resources(std::filesystem::path root)
    : root_(root.empty() ? assetsDirectory() : std::move(root))
{
}

Resources& Resources::instance()
{
    // Built on the first call, so the assets folder is looked up then and kept for the rest of the
    // run.
    static Resources resources;
    return resources;
}

// Rebuilds the path from its non-empty segments and refuses it whole if one segment is bad; ".."
// is not resolved. Dropping empty segments also removes a leading slash, which matters because
// joining root_ with an absolute path would discard root_. An empty path, or one of slashes only,
// gives nothing.
std::optional<std::string> Resources::normalizePath(std::string_view path)
{
    std::string result;
    std::size_t start = 0;
    // The bound is inclusive so that start may equal the size after a trailing slash.
    // "/Avatar//3/" yields "", "Avatar", "", "3" and "", which leaves "Avatar/3".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (!segment.empty()) {
            if (segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos
                || segment.find('\0') != std::string_view::npos)
                return std::nullopt;
            if (!result.empty())
                result += '/';
            result += segment;
        }
        start = end + 1;
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

void Resources::registerPicture(std::string_view path, Generator generator)
{
    auto normal = normalizePath(path);
    if (!normal || !generator) {
        spdlog::error("resources: cannot register a generated picture at \"{}\"", path);
        return;
    }
    // A picture cached under the old registration would hide the new generator, and clearing the
    // report lets a later miss be logged again.
    cache_.erase(*normal);
    reportedMissing_.erase(*normal);
    generators_[*normal] = std::move(generator);
}

void Resources::registerFolder(std::string_view folder, FolderGenerator generator)
{
    auto normal = normalizePath(folder);
    if (!normal || !generator) {
        spdlog::error("resources: cannot register generated pictures for the folder \"{}\"", folder);
        return;
    }
    // The trailing slash keeps neighbours apart: "Avatar/" matches "Avatar/3" but not "Avatars/3".
    std::string prefix = *normal + "/";
    std::erase_if(cache_, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    std::erase_if(reportedMissing_, [&](const auto& entry) { return entry.starts_with(prefix); });
    // Drops what an earlier generator of this folder made, so that runFolderGenerator() runs the
    // new one.
    generatedFolders_.erase(*normal);
    folderGenerators_[*normal] = std::move(generator);
}

std::optional<std::filesystem::path> Resources::findFile(const std::string& path) const
{
    std::error_code ec;
    for (const char* ext : PictureExtensions) {
        // The extension is appended to the text, not substituted, so a name with a dot such as
        // "v1.2" becomes "v1.2.png".
        std::filesystem::path file = root_ / (path + ext);
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return std::nullopt;
}

void Resources::runFolderGenerator(const std::string& folder)
{
    // An entry here means the generator has run, even if it gave no usable picture; the entry
    // lasts until clearCache() or a new registerFolder().
    if (generatedFolders_.count(folder))
        return;
    auto it = folderGenerators_.find(folder);
    if (it == folderGenerators_.end())
        return;
    std::vector<NamedPicture> pictures;
    for (auto& entry : it->second()) {
        auto name = normalizePath(entry.name);
        // A folder holds direct children only, so a name with a slash is refused; picture() splits
        // at the last slash and would look for it under another folder.
        if (!name || name->find('/') != std::string::npos || !entry.picture) {
            spdlog::error("resources: the generator of \"{}\" made an unusable picture \"{}\"; skipped", folder, entry.name);
            continue;
        }
        // The source captures its own copy of the generator, so it keeps working after the
        // registration is replaced. Making one picture again runs the generator for the whole
        // folder and picks the entry by name, so the names must stay the same from run to run.
        Picture::adoptSource(entry.picture, [generator = it->second, name = *name]() -> PicturePtr {
            for (auto& again : generator())
                if (again.name == name)
                    return again.picture;
            return nullptr;
        });
        pictures.push_back({ *name, std::move(entry.picture) });
    }
    generatedFolders_[folder] = std::move(pictures);
}

PicturePtr Resources::picture(std::string_view path)
{
    auto normal = normalizePath(path);
    if (!normal) {
        spdlog::error("resources: refused the picture path \"{}\"", path);
        return nullptr;
    }
    const std::string& key = *normal;
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;

    PicturePtr result;
    // A file that exists but fails to load is logged and leaves the result null, so the generators
    // below still get their turn.
    if (auto file = findFile(key)) {
        std::string error;
        result = loadPictureFile(*file, &error);
        if (!result)
            spdlog::error("resources: {}", error);
        Picture::adoptSource(result, [path = *file] {
            std::string again;
            PicturePtr p = loadPictureFile(path, &again);
            if (!p)
                spdlog::error("resources: {}", again);
            return p;
        });
    }
    if (!result) {
        if (auto it = generators_.find(key); it != generators_.end()) {
            result = it->second();
            // A generator draws the same picture each time it runs: the pixels may be dropped
            // and drawn again when needed.
            Picture::adoptSource(result, it->second);
        }
    }
    if (!result) {
        // A path without a slash has an empty parent. That finds no folder generator, since
        // registerFolder() refuses an empty path.
        auto [parent, name] = splitParent(key);
        std::string folder(parent);
        runFolderGenerator(folder);
        if (auto it = generatedFolders_.find(folder); it != generatedFolders_.end())
            for (const auto& entry : it->second)
                if (entry.name == name)
                    result = entry.picture;
    }
    if (!result) {
        // insert() reports true only for a new key, which limits the warning to once per path. The
        // miss itself is not cached, so a file added later is found on the next call.
        if (reportedMissing_.insert(key).second)
            spdlog::warn("resources: no picture \"{}\" (no file under {} and no generator)", key, root_.string());
        return nullptr;
    }
    cache_[key] = result;
    // Only a picture with a source may lose its pixels, because the source is what brings them
    // back. The list holds weak pointers and keeps no picture alive.
    if (result->hasSource())
        made_.push_back(result);
    return result;
}

std::optional<Sprite> Resources::sprite(std::string_view path, Vec2 pivot, float pixelsPerUnit)
{
    PicturePtr p = picture(path);
    if (!p)
        return std::nullopt;
    return Sprite::whole(std::move(p), pivot, pixelsPerUnit);
}

// Does not decode a file, so picture() can still return null for a damaged one. It may run the
// folder's generator, since only that tells which names it makes.
bool Resources::exists(std::string_view path)
{
    auto normal = normalizePath(path);
    if (!normal)
        return false;
    if (cache_.count(*normal) || findFile(*normal) || generators_.count(*normal))
        return true;
    auto [parent, leaf] = splitParent(*normal);
    std::string folder(parent);
    std::string name(leaf); // a copy: lambdas may not capture structured bindings on every compiler
    runFolderGenerator(folder);
    auto it = generatedFolders_.find(folder);
    return it != generatedFolders_.end()
        && std::any_of(it->second.begin(), it->second.end(), [&](const NamedPicture& p) { return p.name == name; });
}

std::vector<Resources::NamedPicture> Resources::folder(std::string_view folderPath)
{
    auto normal = normalizePath(folderPath);
    if (!normal) {
        spdlog::error("resources: refused the folder path \"{}\"", folderPath);
        return {};
    }
    const std::string& folder = *normal;

    // A set, so a name that has both a file and a generator is listed once; picture() then prefers
    // the file.
    std::set<std::string> names;
    std::error_code ec;
    // With the error code, a folder missing from the disk gives an empty loop, and generated
    // pictures can still be listed.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        if (entry.is_regular_file(ec) && isPictureExtension(entry.path().extension().string()))
            names.insert(entry.path().stem().string());
    }
    std::string prefix = folder + "/";
    // Takes direct children only. For "Avatar" the prefix has 7 characters: "Avatar/3" gives "3",
    // while "Avatar/old/3" has a further slash and is skipped.
    for (const auto& [path, generator] : generators_)
        if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
            names.insert(path.substr(prefix.size()));
    runFolderGenerator(folder);
    if (auto it = generatedFolders_.find(folder); it != generatedFolders_.end())
        for (const auto& entry : it->second)
            names.insert(entry.name);

    std::vector<std::string> ordered(names.begin(), names.end());
    std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });

    std::vector<NamedPicture> result;
    // A name whose picture cannot be made is left out, so the result may be shorter than the list
    // of names.
    for (const auto& name : ordered)
        if (PicturePtr p = picture(join(folder, name)))
            result.push_back({ name, std::move(p) });
    return result;
}

std::size_t Resources::releaseMadePixels()
{
    return dropPixelsOf(made_);
}

void Resources::forget(std::string_view path)
{
    if (auto normal = normalizePath(path))
        cache_.erase(*normal);
}

void Resources::clearCache()
{
    // The registrations stay, so generators run again on demand. Pictures held elsewhere live on
    // with their holders.
    cache_.clear();
    generatedFolders_.clear();
    reportedMissing_.clear();
}

} // namespace engine
