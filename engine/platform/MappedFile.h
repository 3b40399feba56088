#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A file mapped into memory read-only: its pages are read from the disk when first touched and
// may be given back by the system at any time, so a large file that is read in a few places
// (a font with tens of thousands of glyphs) costs only the pages used. The mapping is private
// and never written. A file cut shorter by another program while it is mapped makes reads past
// its new end fail hard, so it is meant for files nobody rewrites in place (installed fonts,
// assets).
class MappedFile {
public:
    // The whole file, or null with `error` set when it is missing, empty or cannot be mapped.
    static std::unique_ptr<MappedFile> open(const std::filesystem::path& path, std::string* error = nullptr);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return { data_, size_ }; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }

    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace engine
