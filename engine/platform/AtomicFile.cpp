#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data, std::string& error)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errnoText("write");
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string atomicTempPrefix(const std::filesystem::path& path)
{
    return path.filename().string() + ".tmp-";
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    std::string pattern = (folder / (atomicTempPrefix(path) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp opens the file 0600: stored settings may hold the signed-in user's id.
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = errnoText(("cannot create a temporary file in " + folder.string()).c_str());
        return false;
    }
    std::string tempPath(name.data());
    auto fail = [&](std::string reason) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempPath.c_str());
        error = std::move(reason);
        return false;
    };

    std::string writeError;
    if (!writeAll(fd, contents, writeError))
        return fail(writeError);
    if (::fsync(fd) != 0)
        return fail(errnoText("fsync"));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errnoText("close"));
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        return fail(errnoText(("rename to " + path.string()).c_str()));

    // Without this the rename may still be lost on a power cut, leaving the old file in place;
    // that is the old value, not a torn one, so a failure here is not an error for the caller.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace engine
