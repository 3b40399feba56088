/*
 * Sets up a small assets folder and checks how Resources turns a path into a picture, from a PNG
 * file or from a registered generator, with the file going first. Results are cached under the
 * normalized path until clearCache or forget. A picture that nobody else holds also gets a source,
 * so its pixels can be dropped and made again, which releaseMadePixels does for those made since
 * its last call. Each test picture is filled with a number, so one channel tells which picture
 * came back.
 */
#include "engine/platform/Resources.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// Returns a picture with no other holder, so Resources can adopt a source for it unless the
// generator keeps a pointer of its own.
PicturePtr solid(int w, int h, std::uint8_t tag)
{
    auto p = std::make_shared<Picture>(w, h);
    p->fill({ tag, tag, tag, 255 });
    return p;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "Avatar");
        // The files are written as 10, 2, 1, so a listing in order of creation would not pass for
        // natural order.
        for (auto [name, tag] : { std::pair { "10", 10 }, { "2", 2 }, { "1", 1 } })
            ASSERT_TRUE(savePicturePng(*solid(8, 4, static_cast<std::uint8_t>(tag)), dir / "Avatar" / (std::string(name) + ".png")));
        // Has no picture extension, so it must show up neither in the folder listing nor as
        // "Avatar/notes".
        std::ofstream(dir / "Avatar" / "notes.txt") << "not a picture";
    }

    static std::vector<std::string> names(const std::vector<Resources::NamedPicture>& pictures)
    {
        std::vector<std::string> out;
        for (const auto& p : pictures)
            out.push_back(p.name);
        return out;
    }

    test::TempFolder dir;
};

TEST_F(ResourcesTest, PicturesByPathAreLoadedOnceAndCached)
{
    Resources resources(dir.path());
    PicturePtr a = resources.picture("Avatar/2");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 8);
    EXPECT_EQ(a->pixel(0, 0)[0], 2);
    // Compares pointers and not pixels: the second call must return the very same object.
    EXPECT_EQ(resources.picture("Avatar/2"), a);
    // Extra slashes normalize to "Avatar/2", so this spelling shares the cache entry instead of
    // loading a second copy.
    EXPECT_EQ(resources.picture("/Avatar//2"), a);

    resources.clearCache();
    PicturePtr again = resources.picture("Avatar/2");
    // The old picture is still held by a, so its address cannot be reused and different pointers
    // prove a new load.
    EXPECT_NE(again, a);
    EXPECT_EQ(again->pixels(), a->pixels());

    // One path forgotten: its holders keep theirs, the cache no longer holds it, and the
    // next use makes it again; other paths stay cached.
    PicturePtr one = resources.picture("Avatar/1");
    // A weak pointer adds no holder. Until forget, the cache and again make two; afterwards only
    // again is left.
    std::weak_ptr<const Picture> forgotten = again;
    resources.forget("/Avatar/2");
    EXPECT_EQ(forgotten.use_count(), 1) << "only the holder here";
    PicturePtr made = resources.picture("Avatar/2");
    EXPECT_NE(made, again);
    EXPECT_EQ(made->pixel(0, 0)[0], 2);
    EXPECT_EQ(resources.picture("Avatar/1"), one);
    resources.forget("Avatar/../x"); // a refused path forgets nothing and does not throw
}

TEST_F(ResourcesTest, FolderListsFilesAndGeneratedPicturesInNaturalOrder)
{
    Resources resources(dir.path());
    resources.registerPicture("Avatar/3", [] { return solid(2, 2, 3); });
    resources.registerPicture("Avatar/Deep/4", [] { return solid(2, 2, 4); }); // not directly in the folder
    auto avatars = resources.folder("Avatar");
    // Byte order would put "10" right after "1". The generated "3" is sorted in among the files,
    // which puts it at index 2.
    EXPECT_EQ(names(avatars), (std::vector<std::string> { "1", "2", "3", "10" }));
    EXPECT_EQ(avatars[2].picture->pixel(0, 0)[0], 3);
}

TEST_F(ResourcesTest, GeneratedFolderRunsOnceWhenFirstNeeded)
{
    Resources resources(dir.path());
    int runs = 0;
    resources.registerFolder("Cards", [&] {
        ++runs;
        // The entry with a climbing name and the null one are left out, while the two good ones
        // beside them are kept.
        return std::vector<Resources::NamedPicture> { { "S10", solid(4, 6, 10) }, { "S9", solid(4, 6, 9) },
            { "../escape", solid(1, 1, 0) }, { "Null", nullptr } };
    });
    EXPECT_EQ(runs, 0);
    // Asking for a single picture already runs the folder's generator; the listing and the lookup
    // of "Null" below use that same run.
    ASSERT_TRUE(resources.picture("Cards/S10"));
    EXPECT_EQ(names(resources.folder("Cards")), (std::vector<std::string> { "S9", "S10" }));
    EXPECT_FALSE(resources.picture("Cards/Null"));
    EXPECT_EQ(runs, 1);
}

TEST_F(ResourcesTest, FileTakesThePlaceOfAGeneratedPicture)
{
    Resources resources(dir.path());
    int runs = 0;
    // The generator would give 99 where the file gives 1, and it must not even run when a file is
    // there.
    resources.registerPicture("Avatar/1", [&] {
        ++runs;
        return solid(1, 1, 99);
    });
    EXPECT_EQ(resources.picture("Avatar/1")->pixel(0, 0)[0], 1);
    EXPECT_EQ(runs, 0);
}

TEST_F(ResourcesTest, MissingAndRefusedPathsGiveNothing)
{
    // A picture named "secret" outside the assets folder must stay out of reach.
    ASSERT_TRUE(savePicturePng(*solid(1, 1, 7), dir.path().parent_path() / "secret.png"));
    Resources resources(dir.path());
    // The two secret paths lead to the file written above if ".." is followed. "Avatar/./1" and
    // the backslash form give nothing although "Avatar/1" exists, so odd spellings are not mapped
    // to a real picture.
    for (const char* path : { "Avatar/999", "", "/", "Avatar/../../secret", "../secret", "Avatar/./1", "Avatar\\1", "Avatar/notes" }) {
        EXPECT_FALSE(resources.picture(path)) << path;
        EXPECT_FALSE(resources.exists(path)) << path;
    }
    EXPECT_TRUE(resources.folder("../").empty());
    EXPECT_TRUE(resources.folder("Nowhere").empty());
    // This file lies beside the temporary folder and not in it, so the test removes it itself.
    std::filesystem::remove(dir.path().parent_path() / "secret.png");
}

TEST_F(ResourcesTest, SpriteCoversTheWholePicture)
{
    Resources resources(dir.path());
    // At 10 pixels per unit, the 8 x 4 picture measures 0.8 x 0.4 units.
    auto sprite = resources.sprite("Avatar/10", { 0.5f, 0.5f }, 10.0f);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, (PixelRect { 0, 0, 8, 4 }));
    EXPECT_EQ(sprite->pivot, (Vec2 { 0.5f, 0.5f }));
    EXPECT_FLOAT_EQ(sprite->size().x, 0.8f);
    EXPECT_FLOAT_EQ(sprite->size().y, 0.4f);
    EXPECT_FALSE(resources.sprite("Avatar/11"));
}

TEST(ResourcesPaths, Normalize)
{
    EXPECT_EQ(Resources::normalizePath("Avatar/3"), "Avatar/3");
    EXPECT_EQ(Resources::normalizePath("//Avatar///3/"), "Avatar/3");
    // A dot within a name is kept, while a segment that is just ".." makes the whole path invalid.
    EXPECT_EQ(Resources::normalizePath("Emoji/smile.v2"), "Emoji/smile.v2");
    EXPECT_FALSE(Resources::normalizePath("Avatar/.."));
    // The length 9 keeps the zero byte in the text: 7 characters of "Avatar/", the zero and the x.
    // Without it the string would be plain "Avatar/".
    EXPECT_FALSE(Resources::normalizePath(std::string("Avatar/\0x", 9)));
    // Nothing is left once the slashes are gone, and an empty path is no path.
    EXPECT_FALSE(Resources::normalizePath("///"));
}

TEST_F(ResourcesTest, PicturesComeWithTheWayToMakeThemAgain)
{
    Resources resources(dir.path());
    int runs = 0;
    resources.registerPicture("Table/Felt", [&] {
        ++runs;
        return solid(3, 2, 42);
    });
    PicturePtr kept = solid(2, 2, 5);
    // The lambda holds the picture as well, so there are two holders and no source can be adopted.
    resources.registerPicture("Table/Kept", [kept] { return kept; });
    resources.registerFolder("Cards", [] { return std::vector<Resources::NamedPicture> { { "S9", solid(4, 6, 9) } }; });

    struct Case {
        const char* path;
        std::uint8_t tag;
    };
    // One path for each origin: a file, a picture generator and a folder generator. All three must
    // be able to restore their pixels.
    for (const Case& c : { Case { "Avatar/10", 10 }, Case { "Table/Felt", 42 }, Case { "Cards/S9", 9 } }) {
        PicturePtr picture = resources.picture(c.path);
        ASSERT_TRUE(picture) << c.path;
        EXPECT_TRUE(picture->hasSource()) << c.path;
        picture->dropPixels();
        ASSERT_FALSE(picture->pixelsResident()) << c.path;
        // This read restores the pixels through the source; the object stays the same, so the
        // cache entry remains valid.
        EXPECT_EQ(picture->pixel(picture->width() - 1, picture->height() - 1), (Picture::Pixel { c.tag, c.tag, c.tag, 255 })) << c.path;
        EXPECT_EQ(resources.picture(c.path), picture) << "still the cached picture: " << c.path;
    }
    EXPECT_EQ(runs, 2) << "the generator ran for the first use and once more for the dropped pixels";

    PicturePtr shared = resources.picture("Table/Kept");
    EXPECT_FALSE(shared->hasSource()) << "a picture the generator keeps a hold of keeps its pixels";
}

TEST_F(ResourcesTest, PicturesMadeSinceTheLastFrameGiveBackTheirPixels)
{
    Resources resources(dir.path());
    int runs = 0;
    resources.registerPicture("Table/Glow", [&] {
        ++runs;
        return solid(3, 3, 77);
    });
    auto downloaded = std::make_shared<Picture>(1, 1);
    resources.registerPicture("Table/Downloaded", [downloaded] { return downloaded; });
    PicturePtr glow = resources.picture("Table/Glow");
    PicturePtr file = resources.picture("Avatar/1");
    PicturePtr kept = resources.picture("Table/Downloaded");
    // Reaches pictures from files and from generators alike, but not one whose generator still
    // holds it.
    resources.releaseMadePixels();
    EXPECT_FALSE(glow->pixelsResident());
    EXPECT_FALSE(file->pixelsResident());
    EXPECT_TRUE(kept->pixelsResident()) << "a picture without a source keeps its pixels";

    EXPECT_EQ(glow->pixel(1, 1)[0], 77) << "drawn again when first needed";
    EXPECT_EQ(runs, 2);
    // The read above brought the pixels back without a new lookup, so glow is not on the list
    // again and stays resident.
    resources.releaseMadePixels();
    EXPECT_TRUE(glow->pixelsResident()) << "only pictures made since the last call are released";
}

} // namespace
} // namespace engine
