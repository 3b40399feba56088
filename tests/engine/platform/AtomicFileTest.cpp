/*
 * Writes through writeFileAtomically into temporary folders and looks at what is left on disk. A
 * successful write must create missing folders and replace the whole content, and a failed one
 * must leave the old data alone and explain itself in the error text. Both tests count folder
 * entries to catch leftover work files.
 */
#include "engine/platform/AtomicFile.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace engine {
namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AtomicFile, ReplacesTheFileWholeAndCreatesTheFolder)
{
    test::TempFolder dir;
    auto path = dir / "a" / "b" / "state.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(writeFileAtomically(path, std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(readFile(path), std::string(100000, 'x'));
    // A single entry means that neither of the two writes left another file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

    // Only the owner can read it: it may hold the signed-in user's id.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailureLeavesTheOldFileAndNoLeftovers)
{
    test::TempFolder dir;
    std::filesystem::create_directory(dir / "target");
    std::ofstream(dir / "target" / "keep") << "old";
    std::string error;
    // The target is a non-empty folder: the rename must fail.
    EXPECT_FALSE(writeFileAtomically(dir / "target", "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(dir / "target" / "keep"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A plain file stands where the parent folder would have to be, so this write fails before any
    // rename.
    std::ofstream(dir / "file") << "x";
    error.clear();
    EXPECT_FALSE(writeFileAtomically(dir / "file" / "inside.json", "new", error));
    EXPECT_NE(error.find("cannot create folder"), std::string::npos) << error;
}

} // namespace
} // namespace engine
