/*
 * Tests the Util helpers: short coin amounts by language, time in whole seconds, parsing of
 * millisecond texts, copying between records, searching and clearing node trees, and loading
 * pictures into an Image. The web picture tests run a real HTTP server in a second thread; the
 * client posts its completions to a queue, and they take effect when the test thread drains that
 * queue. The fixtures work in a temporary folder that TearDown removes.
 */
#include "client/foundation/Profile.h"
#include "client/foundation/Util.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "tests/support/WaitLimit.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

namespace punto {

// A record that shares some member names with Profile, one of them with another type.
struct ProfileSummary {
    NullableText UserId;
    NullableText NickName;
    std::int64_t Chips = 0;
    std::int64_t Level = -1; // Profile's Level is 32-bit: not copied
    NullableText AHName;
    NullableText Motto = "keep";
};

template<>
struct RecordFields<ProfileSummary> : RecordDeclaration<ProfileSummary> {
    static constexpr std::string_view name = "ProfileSummary";
    static constexpr std::tuple members {
        field("UserId", &ProfileSummary::UserId),
        field("NickName", &ProfileSummary::NickName),
        field("Chips", &ProfileSummary::Chips),
        field("Level", &ProfileSummary::Level),
        property("AHName", &ProfileSummary::AHName),
        field("Motto", &ProfileSummary::Motto),
    };
};

namespace {

// Phrase tables with unit texts that show which key each form used.
class CoinFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("punto_coinformat_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // The key "0000" is the unit of ten thousand. Its English text W appears in none of the
        // expected English results, so a wrong choice of unit would show up at once.
        std::ofstream(folder_ / "English.json") << R"({"K":"K","0000":"W","Lac":"Lac","Crore":"Cr"})";
        std::ofstream(folder_ / "Korean.json") << R"({"K":"천","0000":"만","Lac":"락","Crore":"크"})";
        ASSERT_EQ(localization_.load(folder_), 2u);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string format(std::int64_t value, std::string_view language)
    {
        // Accepts a false from setLanguage as long as the wanted language is the current one,
        // because the loops below ask for the same language again and again.
        EXPECT_TRUE(localization_.setLanguage(language) || localization_.language() == language);
        return Util::coinFormat(value, localization_);
    }

    std::filesystem::path folder_;
    engine::Localization localization_;
};

TEST_F(CoinFormat, English)
{
    // The unit follows from the number of trailing zeros, not from the size: 3 or 4 give K, 5 or 6
    // give Lac, 7 or more give Cr. So 12,340,000 with four zeros is 12340K, while the smaller
    // 100,000 with five is 1 Lac, and 1,250 with one zero stays plain. Lac has a space before it
    // and the other units have none. The smallest 64-bit value ends in 8 and is written in full;
    // its positive counterpart does not fit 64 bits.
    const std::pair<std::int64_t, const char*> cases[] = {
        { 0, "0" },
        { 5, "5" },
        { 100, "100" },
        { 1'250, "1250" },
        { 1'000, "1K" },
        { 25'000, "25K" },
        { 1'001'000, "1001K" },
        { 12'340'000, "12340K" },
        { 100'000, "1 Lac" },
        { 1'000'000, "10 Lac" },
        { 1'500'000, "15 Lac" },
        { 10'000'000, "1Cr" },
        { 20'000'000, "2Cr" },
        { 9'000'000'000'000'000'000, "900000000000Cr" },
        { -5'000, "-5K" },
        { -100'000, "-1 Lac" },
        { std::numeric_limits<std::int64_t>::min(), "-9223372036854775808" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format(value, engine::Localization::English), text) << value;
}

TEST_F(CoinFormat, Korean)
{
    // One unit serves these cases, from four trailing zeros on: 1,500,000 divided by 10,000 gives
    // 150만. With three zeros, 1,000 and 5,000 stay plain instead of taking the K text, and
    // 30,000,000 with seven zeros does not go on to a larger unit.
    const std::pair<std::int64_t, const char*> cases[] = {
        { 0, "0" },
        { 1'250, "1250" },
        { 1'000, "1000" },
        { 5'000, "5000" },
        { 10'000, "1만" },
        { 50'000, "5만" },
        { 1'500'000, "150만" },
        { 30'000'000, "3000만" },
        { 100'000, "10만" },
        { -50'000, "-5만" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format(value, engine::Localization::Korean), text) << value;
}

TEST(Util, FindTrailZeros)
{
    // Zero counts as one trailing zero, since its text is the single digit 0. The zero inside 101
    // does not count, and the sign has no influence.
    const std::pair<std::int64_t, int> cases[] = {
        { 0, 1 }, { 1, 0 }, { 10, 1 }, { 101, 0 }, { 1'000, 3 }, { -5'000, 3 }, { 10'000'000, 7 },
        { std::numeric_limits<std::int64_t>::min(), 0 },
    };
    for (const auto& [value, zeros] : cases)
        EXPECT_EQ(Util::findTrailZeros(value), zeros) << value;
}

TEST(Util, MilliSecondCountsWholeSeconds)
{
    using namespace std::chrono;
    auto newYear = sys_days(year(2024) / January / 1);
    EXPECT_EQ(Util::milliSecondAt(newYear + milliseconds(1'234)), 1'704'067'201'000);
    EXPECT_EQ(Util::milliSecondAt(newYear + milliseconds(999)), 1'704'067'200'000);
    // One millisecond before the epoch rounds down to -1,000. Cutting towards zero would give 0
    // and make the second around the epoch two seconds long.
    EXPECT_EQ(Util::milliSecondAt(system_clock::time_point(milliseconds(-1))), -1'000);
}

TEST(Util, MilliSecondTwiceWithinOneSecondIsTheSame)
{
    // Retried when the clock crosses a second between the two readings that bracket the calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::int64_t before = Util::milliSecondAt(std::chrono::system_clock::now());
        std::int64_t first = Util::milliSecond();
        std::int64_t second = Util::milliSecond();
        std::int64_t after = Util::milliSecondAt(std::chrono::system_clock::now());
        EXPECT_EQ(first % 1000, 0);
        // When both outer readings agree, the clock stayed within one second, so the two calls
        // between them must return that same value.
        if (before != after)
            continue;
        EXPECT_EQ(first, before);
        EXPECT_EQ(second, before);
        return;
    }
    FAIL() << "the clock crossed a second on every attempt";
}

TEST(Util, DateTimeFromMilliSeconds)
{
    using namespace std::chrono;
    using Ms = milliseconds;
    auto newYear = sys_days(year(2024) / January / 1);
    // Fractions are rounded and not cut: 1.6 gives 2 and -1.5 gives -2. Spaces around the number
    // and a plus sign are accepted, but text after the number is not. nan, inf and 1e300 are
    // numbers to a floating-point parser, yet none has a point in time here, so the result is
    // empty.
    const std::pair<const char*, std::optional<Util::DateTime>> cases[] = {
        { "0", Util::DateTime(Ms(0)) },
        { "1704067200000", Util::DateTime(newYear) },
        { " 42 ", Util::DateTime(Ms(42)) },
        { "+42", Util::DateTime(Ms(42)) },
        { "1.6", Util::DateTime(Ms(2)) },
        { "-1.5", Util::DateTime(Ms(-2)) },
        { "1e3", Util::DateTime(Ms(1000)) },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "12ms", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "1e300", std::nullopt },
    };
    for (const auto& [text, time] : cases)
        EXPECT_EQ(Util::dateTimeFromMilliSeconds(std::string_view(text)), time) << text;

    EXPECT_EQ(Util::dateTimeFromMilliSeconds(std::int64_t { 1'704'067'200'000 }), Util::DateTime(newYear));
    EXPECT_EQ(Util::dateTimeFromMilliSeconds(std::int64_t { -62'135'596'800'000 }),
        Util::DateTime(sys_days(year(1) / January / 1)));
    // Too far in the future for a date: the result is empty and not a wrapped-around time.
    EXPECT_FALSE(Util::dateTimeFromMilliSeconds(std::numeric_limits<std::int64_t>::max()));
}

TEST(Util, CopyToCopiesMembersWithTheSameNameAndType)
{
    Profile profile;
    profile.UserId = "42";
    profile.NickName = std::nullopt;
    profile.Chips = 7'000;
    profile.Level = 9;
    profile.AHName = "Kim";

    ProfileSummary summary;
    summary.NickName = "old";
    Util::CopyTo(profile, summary);
    EXPECT_EQ(summary.UserId, "42");
    EXPECT_FALSE(summary.NickName.has_value()); // none is a value too: it replaces "old"
    EXPECT_EQ(summary.Chips, 7'000);
    EXPECT_EQ(summary.Level, -1);
    // AHName is declared with property in ProfileSummary and is copied all the same; that
    // distinction matters to the engine JSON style, not here.
    EXPECT_EQ(summary.AHName, "Kim");
    EXPECT_EQ(summary.Motto, "keep");

    Profile back;
    Util::CopyTo(summary, back);
    EXPECT_EQ(back.UserId, "42");
    EXPECT_EQ(back.Chips, 7'000);
    // The 64-bit -1 is not narrowed into the 32-bit Level, which keeps its default.
    EXPECT_EQ(back.Level, 0);
    EXPECT_TRUE(back.IsGuestUser);
}

// Panel
//   Row          <- first "Row" in hierarchy order
//     Cell
//     Label      <- a "Label" deeper than the later one at the first level
//   Label
//   Row
std::unique_ptr<engine::Node> panelTree()
{
    auto panel = std::make_unique<engine::Node>("Panel");
    auto& row = panel->createChild("Row");
    row.createChild("Cell");
    // The x positions 1 and 2 mark the two Labels, so a test can tell which one a search returned.
    row.createChild("Label").setLocalPosition({ 1, 0, 0 });
    panel->createChild("Label").setLocalPosition({ 2, 0, 0 });
    panel->createChild("Row");
    return panel;
}

TEST(Util, FindObjectSearchesInHierarchyOrder)
{
    auto panel = panelTree();
    EXPECT_EQ(Util::findObject(panel.get(), "Panel"), panel.get());
    EXPECT_EQ(Util::findObject(panel.get(), "Row"), panel->child(0));
    // Depth first: the label inside the first row comes before the panel's own label.
    ASSERT_NE(Util::findObject(panel.get(), "Label"), nullptr);
    EXPECT_EQ(Util::findObject(panel.get(), "Label")->localPosition().x, 1);
    EXPECT_EQ(Util::findObject(panel.get(), "Nothing"), nullptr);
    EXPECT_EQ(Util::findObject(panel.get(), ""), nullptr);
    EXPECT_EQ(Util::findObject(nullptr, "Row"), nullptr);
}

TEST(Util, FindChildObjectLooksAtDirectChildrenOnly)
{
    auto panel = panelTree();
    ASSERT_NE(Util::findChildObject(panel.get(), "Label"), nullptr);
    EXPECT_EQ(Util::findChildObject(panel.get(), "Label")->localPosition().x, 2);
    EXPECT_EQ(Util::findChildObject(panel.get(), "Cell"), nullptr);
    EXPECT_EQ(Util::findChildObject(panel.get(), "Panel"), nullptr);
    EXPECT_EQ(Util::findChildObject(nullptr, "Row"), nullptr);
}

TEST(Util, ClearOutsideASceneRemovesEveryChildAtOnce)
{
    auto panel = panelTree();
    EXPECT_EQ(Util::Clear(panel.get()), panel.get());
    EXPECT_EQ(panel->childCount(), 0u);
    EXPECT_EQ(Util::Clear(nullptr), nullptr);
}

TEST(Util, ClearInASceneDestroysTheChildrenAtTheEndOfTheFrame)
{
    engine::Scene scene;
    engine::Node& panel = scene.root().addChild(panelTree());
    engine::Ref<engine::Node> firstRow(panel.child(0));
    EXPECT_EQ(Util::Clear(&panel), &panel);
    // In a scene the children stay until the frame ends, so code that runs later in the same frame
    // still counts three.
    EXPECT_EQ(panel.childCount(), 3u);
    scene.advanceFrames(1);
    EXPECT_EQ(panel.childCount(), 0u);
    EXPECT_FALSE(firstRow);
    EXPECT_EQ(Util::findObject(&scene.root(), "Panel"), &panel);
}

// The process id and the test name keep test processes that run at the same time apart, and a
// leftover folder of that name is removed first.
std::filesystem::path uniqueTempFolder(std::string_view purpose)
{
    auto folder = std::filesystem::temp_directory_path()
        / (std::string(purpose) + "_" + std::to_string(::getpid()) + "_"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A loopback port that nothing listens on: bound without listening, then closed.
int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one;
    // getsockname then tells which. If either call fails, the function returns 0.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Picture loads against a real HTTP server on loopback, with the app's HTTP client posting
// its completions to a queue the test drains like the frame loop does.
class PictureLoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = uniqueTempFolder("punto_picture_loads");
        engine::Picture picture(3, 2);
        picture.fill({ 200, 40, 40, 255 });
        ASSERT_TRUE(engine::savePicturePng(picture, folder / "avatar.png"));
        std::ifstream in(folder / "avatar.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

        server.set_tcp_nodelay(true);
        // One request a connection: a kept-alive connection would hold the server's stop
        // until its idle timeout.
        server.set_keep_alive_max_count(1);
        server.Get("/avatar.png", [this](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        server.Get("/avatar-upper", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "Image/PNG; charset=binary");
        });
        // A real picture under the wrong type, so a refusal can only come from the content type.
        server.Get("/page", [this](const httplib::Request&, httplib::Response& res) { res.set_content(png, "text/html"); });
        server.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        // At the limit, a real picture; above it, the small picture's header patched to claim
        // more (the rest of the file stays a valid 3 x 2 picture, so only the header tells).
        {
            engine::Picture large(2048, 2048);
            large.fill({ 10, 120, 60, 255 });
            ASSERT_TRUE(engine::savePicturePng(large, folder / "large.png"));
            std::ifstream largeIn(folder / "large.png", std::ios::binary);
            atLimitPng.assign(std::istreambuf_iterator<char>(largeIn), std::istreambuf_iterator<char>());
        }
        server.Get("/at-limit.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(atLimitPng, "image/png");
        });
        // Serves the small picture with the size from the address written into its PNG header. The
        // width starts at byte 16, after the 8-byte signature and the 4-byte length and 4-byte
        // type of the first chunk, and the height follows at byte 20.
        server.Get(R"(/claims/(\d+)x(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string patched = png;
            auto put = [&patched](std::size_t at, std::uint32_t v) {
                // PNG stores numbers with the high byte first: 2049 is 0x00000801 and becomes 00
                // 00 08 01.
                for (int i = 0; i < 4; ++i)
                    patched[at + i] = static_cast<char>(v >> (24 - 8 * i));
            };
            put(16, static_cast<std::uint32_t>(std::stoul(req.matches[1])));
            put(20, static_cast<std::uint32_t>(std::stoul(req.matches[2])));
            res.set_content(patched, "image/png");
        });
        server.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("none", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing until the accept loop runs: a test that ends at once would hang in
        // TearDown without this wait.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

        image = &node.addComponent<engine::Image>();
    }

    void TearDown() override
    {
        // The order matters: stop ends the accept loop so that join can return, and the thread
        // must have ended before the server and the picture bytes are destroyed. If SetUp gave up
        // early there is no thread, hence the joinable check.
        server.stop();
        if (serverThread.joinable())
            serverThread.join();
        std::filesystem::remove_all(folder);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // The frame loop's part: drains completions until no request is left (bounded).
    bool drainUntilIdle()
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        queue.drain();
        return http.pendingCount() == 0;
    }

    // Loads the address and reports the callback's calls: none, or the values passed.
    std::vector<bool> load(const std::string& address)
    {
        // The callback holds a reference to this local, so the requests have to finish before the
        // function returns.
        std::vector<bool> calls;
        Util::loadImage(address, image, [&calls](bool loaded) { calls.push_back(loaded); });
        EXPECT_TRUE(drainUntilIdle());
        return calls;
    }

    std::filesystem::path folder;
    std::string png;
    std::string atLimitPng;
    httplib::Server server;
    int port = 0;
    std::thread serverThread;
    // Declared before http, which is built on it: members are destroyed in reverse order, so the
    // client goes first and the queue outlives it.
    engine::MainThreadQueue queue;
    engine::HttpClient http { queue };
    engine::Node node { "Avatar" };
    engine::Image* image = nullptr;
};

TEST_F(PictureLoads, APictureShowsInTheImageAndTheCallbackSaysSo)
{
    // loadImage receives no client, so the test first makes sure that the shared instance is the
    // one that posts to this fixture's queue.
    ASSERT_EQ(engine::HttpClient::instance(), &http);
    EXPECT_EQ(load(url("/avatar.png")), std::vector<bool> { true });
    ASSERT_TRUE(image->sprite().has_value());
    EXPECT_EQ(image->sprite()->picture->width(), 3);
    EXPECT_EQ(image->sprite()->picture->height(), 2);
    EXPECT_EQ(image->sprite()->pixelsPerUnit, 10.0f);
    EXPECT_EQ(image->sprite()->pivot, (engine::Vec2 { 0.5f, 0.5f }));
    EXPECT_EQ(image->sprite()->picture->pixel(0, 0), (engine::Picture::Pixel { 200, 40, 40, 255 }));

    EXPECT_EQ(load(url("/avatar-upper")), std::vector<bool> { true });
}

TEST_F(PictureLoads, APictureAboveTheLimitIsRefusedBeforeDecodingAndTheImageKeepsItsOld)
{
    EXPECT_EQ(load(url("/at-limit.png")), std::vector<bool> { true });
    ASSERT_TRUE(image->sprite().has_value());
    EXPECT_EQ(image->sprite()->picture->width(), 2048);
    // Kept for the comparison below: the same pointer after a refusal means that the old picture
    // was not replaced, not even by an equal one.
    engine::PicturePtr shown = image->sprite()->picture;

    // One column above the limit, then ten billion pixels, a product too large for 32 bits, then
    // the largest unsigned 32-bit width with a single row.
    for (const char* claim : { "/claims/2049x2048.png", "/claims/100000x100000.png", "/claims/4294967295x1.png" }) {
        SCOPED_TRACE(claim);
        EXPECT_EQ(load(url(claim)), std::vector<bool> { false });
        EXPECT_EQ(image->sprite()->picture, shown);
    }
    // The same bytes with their true size load.
    EXPECT_EQ(load(url("/claims/3x2.png")), std::vector<bool> { true });
    EXPECT_EQ(image->sprite()->picture->width(), 3);
}

TEST_F(PictureLoads, AnotherContentTypeOrABodyThatIsNoPictureGivesFalse)
{
    EXPECT_EQ(load(url("/page")), std::vector<bool> { false });
    EXPECT_EQ(load(url("/broken.png")), std::vector<bool> { false });
    EXPECT_FALSE(image->sprite().has_value());
}

TEST_F(PictureLoads, OtherStatusesAndNetworkErrorsNeverCallBack)
{
    EXPECT_TRUE(load(url("/missing.png")).empty());
    EXPECT_TRUE(load("http://127.0.0.1:" + std::to_string(unusedPort()) + "/avatar.png").empty());
    // Local files are not read through a web address.
    EXPECT_TRUE(load("file://" + (folder / "avatar.png").string()).empty());
    EXPECT_FALSE(image->sprite().has_value());
}

TEST_F(PictureLoads, TheLoadFinishesAfterTheImageIsGone)
{
    std::vector<bool> calls;
    engine::Node parent("Panel");
    engine::Image& doomed = parent.createChild("Avatar").addComponent<engine::Image>();
    Util::loadImage(url("/avatar.png"), &doomed, [&calls](bool loaded) { calls.push_back(loaded); });
    // parent is in no scene, so Clear destroys the image at once, before the queue is drained for
    // the first time. The completion must cope with that and still report true, since the picture
    // itself was loaded. doomed must not be used from here on.
    Util::Clear(&parent);
    ASSERT_TRUE(drainUntilIdle());
    EXPECT_EQ(calls, std::vector<bool> { true });
}

TEST_F(PictureLoads, LocalFilesLoadByPath)
{
    // In a web address a # starts the fragment and a plain space is not allowed; as a file path,
    // both must arrive intact.
    std::filesystem::path spaced = folder / "my avatar #1.png";
    std::filesystem::copy_file(folder / "avatar.png", spaced);
    Util::loadImageFromFile(spaced.string(), image);
    ASSERT_TRUE(drainUntilIdle());
    ASSERT_TRUE(image->sprite().has_value());
    EXPECT_EQ(image->sprite()->picture->width(), 3);
    EXPECT_EQ(image->sprite()->pixelsPerUnit, 10.0f);

    // A fresh image, because the fixture's own already shows a picture and could not prove that
    // the absent file set none.
    engine::Image& other = node.createChild("Other").addComponent<engine::Image>();
    Util::loadImageFromFile((folder / "absent.png").string(), &other);
    ASSERT_TRUE(drainUntilIdle());
    EXPECT_FALSE(other.sprite().has_value());
}

TEST(Util, LoadImageFromResourceUsesTheAvatarFolder)
{
    // Registered with the Avatar/ prefix, while the call below passes the bare name:
    // loadImageFromResource supplies the folder.
    engine::Resources::instance().registerPicture("Avatar/punto-test-avatar", [] {
        auto picture = std::make_shared<engine::Picture>(4, 4);
        picture->fill({ 1, 2, 3, 255 });
        return engine::PicturePtr(picture);
    });
    engine::Node node("Avatar");
    engine::Image& image = node.addComponent<engine::Image>();
    Util::loadImageFromResource("punto-test-avatar", &image);
    // No drain is needed: the resource picture is set before the call returns.
    ASSERT_TRUE(image.sprite().has_value());
    EXPECT_EQ(image.sprite()->picture->width(), 4);
    EXPECT_EQ(image.spriteName(), "punto-test-avatar");

    // A name that tries to leave the folder finds nothing, and the image shows no picture.
    Util::loadImageFromResource("../Cards/S12", &image);
    // Here a failed load removes the picture shown before, unlike a refused web picture, which
    // leaves the old one in place.
    EXPECT_FALSE(image.sprite().has_value());
    // A null image has to be accepted; the check is that the call returns.
    Util::loadImageFromResource("punto-test-avatar", nullptr);
}

} // namespace
} // namespace punto
