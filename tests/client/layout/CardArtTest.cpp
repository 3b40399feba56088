/*
 * Checks the drawn playing cards by looking at their pixels: ink of each suit's colour is
 * recognised by thresholds, pips are counted as connected patches, and symmetry is tested by
 * comparing a picture with itself turned half round. The codes must match those of the server's
 * deck, order included. Registration is checked through Resources, which hands out the same
 * pictures by path. Two tests also save PNG files under the build folder, and the last one lays
 * out the whole deck and renders it through the engine.
 */
#include "client/layout/CardArt.h"

#include "engine/platform/Resources.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "server/table/cards/Card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using punto::CardArt;

namespace {

constexpr int W = static_cast<int>(CardArt::CardSize.x);
constexpr int H = static_cast<int>(CardArt::CardSize.y);

std::filesystem::path outputDir()
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table-art";
    std::filesystem::create_directories(dir);
    return dir;
}

// Faces are drawn once for the whole program: several tests look at all of them.
const PicturePtr& faceOf(const std::string& code)
{
    // A new entry starts as null and is filled on the first request; a code without a face stays
    // null and is not drawn again. References into a std::map survive later insertions, so callers
    // may keep the result.
    static std::map<std::string, PicturePtr> faces;
    auto [it, added] = faces.try_emplace(code);
    if (added)
        it->second = CardArt::face(code);
    return it->second;
}

// Red must stand out from the other channels: (180, 20, 30) passes, while white fails because 255
// is not above 255 + 70. Alpha above 200 leaves out the soft edge pixels.
bool isRedInk(Picture::Pixel p) { return p[3] > 200 && p[0] > 140 && p[0] > p[1] + 70 && p[0] > p[2] + 50; }
bool isBlackInk(Picture::Pixel p) { return p[3] > 200 && p[0] + p[1] + p[2] < 200; }

// Groups of touching ink pixels whose middle lies between the two corner indexes, so that
// each pip counts once and the corners not at all.
int pipsOn(const Picture& face, bool (*isInk)(Picture::Pixel))
{
    // One mark per pixel, row by row: pixel (x, y) is at y * W + x.
    std::vector<int> seen(static_cast<std::size_t>(W * H), 0);
    int pips = 0;
    for (int y0 = 0; y0 < H; ++y0)
        for (int x0 = 0; x0 < W; ++x0) {
            if (seen[static_cast<std::size_t>(y0 * W + x0)] || !isInk(face.pixel(x0, y0)))
                continue;
            // Flood fill with its own stack. Pixels are marked when pushed, not when popped, so
            // none is pushed twice and the area is exact.
            std::vector<std::pair<int, int>> todo { { x0, y0 } };
            seen[static_cast<std::size_t>(y0 * W + x0)] = 1;
            long sumX = 0;
            int area = 0;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                sumX += x;
                ++area;
                // Just the four direct neighbours join a patch; ink that touches at a corner
                // counts as separate.
                for (auto [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H || seen[static_cast<std::size_t>(ny * W + nx)] || !isInk(face.pixel(nx, ny)))
                        continue;
                    seen[static_cast<std::size_t>(ny * W + nx)] = 1;
                    todo.push_back({ nx, ny });
                }
            }
            float middle = static_cast<float>(sumX) / static_cast<float>(area);
            // Patches under 30 pixels are specks. The middle is the mean x alone, so an index
            // letter centred at x = 20 is left out whatever its height, while a pip on the centre
            // line counts.
            if (area >= 30 && middle > 40 && middle < W - 40)
                ++pips;
        }
    return pips;
}

int count(const Picture& face, bool (*test)(Picture::Pixel))
{
    int n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            n += test(face.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST(CardArt, EveryCardTheTableDealsHasAFaceAndThereIsABack)
{
    Resources resources(std::filesystem::path(PUNTO_BINARY_DIR) / "no-such-assets");
    CardArt::registerWith(resources);
    // Registering a second time must do no harm: the folder below still has to list exactly the
    // faces and the back.
    CardArt::registerWith(resources);
    std::vector<std::string> dealt;
    for (int index = 0; index < punto::table::Card::DistinctCount; ++index)
        dealt.emplace_back(punto::table::Card::fromIndex(index).code());
    // Vectors are compared, so the order counts too; the sheet below relies on it to place
    // thirteen cards of a suit in a row.
    EXPECT_EQ(CardArt::faceCodes(), dealt) << "the client's alphabet is the table's";
    // The folder holds a face for each of those codes and the back, nothing else.
    std::set<std::string> expected(dealt.begin(), dealt.end());
    expected.insert("back");
    std::set<std::string> listed;
    for (const auto& [name, picture] : resources.folder(CardArt::Folder)) {
        listed.insert(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width(), W) << name;
        EXPECT_EQ(picture->height(), H) << name;
    }
    EXPECT_EQ(listed, expected);
    auto back = resources.picture(CardArt::Back);
    ASSERT_TRUE(back);
    EXPECT_TRUE(savePicturePng(*resources.picture("Cards/TH"), outputDir() / "card-TH.png"));
    EXPECT_TRUE(savePicturePng(*resources.picture("Cards/QS"), outputDir() / "card-QS.png"));
    EXPECT_TRUE(savePicturePng(*back, outputDir() / "card-back.png"));
}

TEST(CardArt, ABadCodeHasNoFace)
{
    Resources resources(std::filesystem::path(PUNTO_BINARY_DIR) / "no-such-assets");
    CardArt::registerWith(resources);
    for (const char* code : { "", "A", "1S", "10H", "as", "AX", "ASS", "back" }) {
        EXPECT_FALSE(CardArt::face(code)) << code;
        // The back is no face, yet its path does lead to a registered picture, so it is exempt
        // from the second check.
        if (std::string(code) != "back") {
            EXPECT_FALSE(resources.picture(CardArt::pathFor(code))) << code;
        }
    }
}

TEST(CardArt, NumberCardsCarryTheirCountOfPipsInTheirSuitsInk)
{
    for (char suit : CardArt::SuitLetters) {
        bool red = suit == 'H' || suit == 'D';
        for (int rank = 1; rank <= 10; ++rank) {
            // The braces build a two-character string, rank then suit: rank 1 takes the letter at
            // index 0, rank 10 the one at index 9.
            std::string code { CardArt::RankLetters[static_cast<std::size_t>(rank - 1)], suit };
            const PicturePtr& face = faceOf(code);
            ASSERT_TRUE(face) << code;
            EXPECT_EQ(pipsOn(*face, red ? isRedInk : isBlackInk), rank) << code;
            EXPECT_EQ(count(*face, red ? isBlackInk : isRedInk), 0) << code << " has ink of the other colour";
        }
    }
}

TEST(CardArt, TheCornerIndexIsRepeatedUpsideDownInTheOppositeCorner)
{
    for (const std::string& code : CardArt::faceCodes()) {
        const PicturePtr& face = faceOf(code);
        ASSERT_TRUE(face) << code;
        bool red = code[1] == 'H' || code[1] == 'D';
        auto isInk = red ? isRedInk : isBlackInk;
        int inked = 0, mismatched = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 40; ++x) {
                bool here = isInk(face->pixel(x, y));
                inked += here ? 1 : 0;
                // Pixel (0, 0) is compared with (W - 1, H - 1), which is where a half turn takes
                // it.
                mismatched += here != isInk(face->pixel(W - 1 - x, H - 1 - y)) ? 1 : 0;
            }
        // Without this, a blank corner would match a blank opposite corner and pass.
        EXPECT_GT(inked, 150) << code << ": a rank and a suit in the top-left corner";
        EXPECT_EQ(mismatched, 0) << code;
        EXPECT_EQ(face->pixel(0, 0)[3], 0) << code << ": rounded corner";
        EXPECT_EQ(face->pixel(W / 2, 1)[3], 255) << code << ": a solid edge";
    }
}

TEST(CardArt, TheBackIsBurgundyAndGoldAndTheSameEitherWayUp)
{
    auto back = CardArt::back();
    ASSERT_TRUE(back);
    int burgundy = 0, gold = 0, asymmetric = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto p = back->pixel(x, y);
            auto q = back->pixel(W - 1 - x, H - 1 - y);
            // Red must be more than twice green, so (90, 20, 30) counts as burgundy and a gold
            // such as (200, 160, 60) does not.
            burgundy += p[0] > 2 * p[1] && p[0] > 50 && p[2] < p[0] ? 1 : 0;
            gold += p[0] > 150 && p[1] > 100 && p[2] < p[1] - 40 ? 1 : 0;
            // Each channel, alpha included, may differ by 2 to allow for rounding in the drawing.
            for (int c = 0; c < 4; ++c)
                asymmetric += std::abs(p[static_cast<std::size_t>(c)] - q[static_cast<std::size_t>(c)]) > 2 ? 1 : 0;
        }
    EXPECT_GT(burgundy, W * H / 3);
    EXPECT_GT(gold, W * H / 20);
    EXPECT_EQ(asymmetric, 0);
}

TEST(CardArt, SheetOfEveryFaceAndTheBack)
{
    Resources& resources = Resources::instance();
    CardArt::registerWith(resources);
    Scene scene;
    Node& table = scene.root().createChild("Felt");
    table.setSize({ 2340, 1080 });
    table.addComponent<Image>().setColor(Color::rgba8(0x0B, 0x4A, 0x30));
    // A row a suit, ace to king, and the back closing the first row; each card at 5/6 of its
    // size, as the table shows a hand's cards.
    const Vec2 size = CardArt::CardSize * (5.0f / 6);
    const float stepX = size.x + 12, stepY = size.y + 50;
    auto codes = CardArt::faceCodes();
    codes.emplace_back("back");
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Index 14 goes to column 1 of row 1. Index 52, the back, would open a fifth row by the
        // same sum, so it is sent to the free fourteenth column of row 0.
        int column = i == 52 ? 13 : static_cast<int>(i % 13), row = i == 52 ? 0 : static_cast<int>(i / 13);
        Node& card = table.createChild(codes[i]);
        card.setSize(size);
        // Fourteen columns and four rows are centred on the node: columns run from -6.5 to 6.5
        // steps, rows from 1.5 down to -1.5, with y pointing up.
        card.setLocalPosition({ (static_cast<float>(column) - 6.5f) * stepX, (1.5f - static_cast<float>(row)) * stepY, 0 });
        card.addComponent<Image>().setSprite(resources.sprite(CardArt::pathFor(codes[i])), CardArt::pathFor(codes[i]));
    }
    OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputDir() / "cards-sheet.png"));
    // The back (first row, last column) shows its burgundy through the renderer.
    int burgundy = 0, samples = 0;
    for (float y = -size.y * 0.4f; y < size.y * 0.4f; y += 3)
        for (float x = -size.x * 0.4f; x < size.x * 0.4f; x += 3, ++samples) {
            // The offset is the back's own centre, and the loops cover the middle 80% of it in
            // each direction, away from edges and neighbours.
            auto p = target.pixelAt({ 6.5f * stepX + x, 1.5f * stepY + y });
            burgundy += p[0] > 2 * p[1] && p[0] > 50 ? 1 : 0;
        }
    EXPECT_GT(burgundy * 2, samples);
}
