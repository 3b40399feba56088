/*
 * Turns a path into a read-only memory mapping owned by one object, whose destructor gives it
 * back. Opening goes from descriptor to size check to mapping, and each failure closes what was
 * opened, reports through the optional error text and returns null.
 */
#include "engine/platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

void fail(std::string* error, const std::filesystem::path& path, const char* what, int code)
{
    if (error)
        *error = std::string(what) + " " + path.string() + (code ? std::string(": ") + std::strerror(code) : std::string());
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::open(const std::filesystem::path& path, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, path, "cannot open", errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(error, path, "cannot read the size of", errno);
        ::close(fd);
        return nullptr;
    }
    // A directory opens read-only without complaint, so it is refused here; an empty file is
    // refused too because mmap rejects a length of zero.
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) {
        fail(error, path, S_ISREG(info.st_mode) ? "nothing to read in" : "not a file:", 0);
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // Kept before close, which may overwrite errno.
    int mapError = errno;
    // The mapping keeps the file's pages reachable on its own.
    ::close(fd);
    if (mapped == MAP_FAILED) {
        fail(error, path, "cannot map", mapError);
        return nullptr;
    }
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const std::uint8_t*>(mapped), size));
}

MappedFile::~MappedFile()
{
    ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

} // namespace engine
