/*
 * Checks that MappedFile shows a file's exact bytes and size, and that a failed open gives a false
 * result with an error text.
 */
#include "engine/platform/MappedFile.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace engine {
namespace {

TEST(MappedFile, ShowsTheFileAsItIsOnDisk)
{
    test::TempFolder dir;
    // With 4096-byte pages this fills two pages and part of a third, so a size rounded up to 12288
    // would show.
    std::string content(10000, 'x');
    content[0] = 'a';
    content[9999] = 'z';
    std::ofstream(dir / "font.ttf", std::ios::binary) << content;
    auto mapped = MappedFile::open(dir / "font.ttf");
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->size(), content.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), content);
    EXPECT_EQ(mapped->bytes().back(), 'z');
}

TEST(MappedFile, MissingEmptyOrNoFileGivesAnError)
{
    test::TempFolder dir;
    std::ofstream(dir / "empty.ttf");
    for (const char* name : { "missing.ttf", "empty.ttf", "" }) {
        // Fresh for each name, so an earlier message cannot hide a missing one.
        std::string error;
        EXPECT_FALSE(MappedFile::open(dir / name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

} // namespace
} // namespace engine
