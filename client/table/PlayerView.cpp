/*
 * Fills and animates one seat panel by writing into the scene objects its template set; one that
 * is missing is skipped. setImage, setPlayerName and setChips also mark the seat as taken, and
 * when they run before onStart they keep it from emptying the panel. setEmpty turns the seat back,
 * but leaves the wager box, win box, particles and bet marks as they are, since those have their
 * own switches.
 */
#include "client/table/PlayerView.h"

#include "client/foundation/StoredSettings.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/layout/AvatarArt.h"
#include "engine/platform/Resources.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

constexpr std::string_view EmptyPicture = "0";
constexpr std::string_view AvatarFolder = "Avatar/";

constexpr double WinBoxGrowSeconds = 0.5;
constexpr float WinBoxGrownScale = 2;
constexpr double WinBoxSettleSeconds = 0.5;
constexpr float WinBoxRestScale = 1.5f;

constexpr engine::Color MarkBlue = engine::Color::rgba8(109, 164, 255, 255);
constexpr engine::Color MarkGreen { 0, 1, 0, 1 };
constexpr engine::Color MarkRed { 1, 0, 0, 1 };
constexpr engine::Color MarkGray { 0.5f, 0.5f, 0.5f, 1 };

// The colour of a bet-type mark once the seat has bet on that area.
constexpr std::array<engine::Color, 5> MarkColours { MarkBlue, MarkBlue, MarkGreen, MarkRed, MarkRed };

} // namespace

void PlayerView::onStart()
{
    // From here on the setters can no longer raise filledEarly_, which records only calls made
    // before the first frame.
    started_ = true;
    if (!filledEarly_)
        setEmpty();
}

void PlayerView::reportMissing(std::string_view field)
{
    // The set compares transparently, so repeated reports look the name up without building a
    // string.
    if (reported_.contains(field))
        return;
    reported_.emplace(field);
    spdlog::warn("PlayerView {}: the seat panel has no {}; it is left out", node().name(), field);
}

void PlayerView::showPicture(const std::string& picNo)
{
    if (!profileImage) {
        reportMissing("profileImage");
        return;
    }
    auto& resources = engine::Resources::instance();
    AvatarArt::registerWith(resources);
    // The name is used as received: "7" asks for "Avatar/7".
    auto sprite = resources.sprite(std::string(AvatarFolder) + picNo);
    if (!sprite) {
        // A picture the app does not have (an avatar added on the server later, or a bad
        // name): the seat shows the neutral silhouette rather than a blank square.
        spdlog::warn("PlayerView {}: no avatar picture \"{}\"; the seat shows the empty picture", node().name(), picNo);
        sprite = resources.sprite(AvatarArt::EmptySeat);
    }
    // picNo goes along even when the silhouette has replaced the picture.
    profileImage->setSprite(std::move(sprite), picNo);
}

// Does not touch filledEarly_: called alone before the first frame, it is simply repeated by
// onStart.
void PlayerView::setEmpty()
{
    showPicture(std::string(EmptyPicture));
    if (playerName)
        playerName->setText("");
    if (chips)
        chips->setText("");
    playerData.reset();
    isEmpty = true;
}

void PlayerView::setImage(const std::string& picNo)
{
    // Once true it stays true; a first call after onStart leaves it false.
    filledEarly_ = filledEarly_ || !started_;
    showPicture(picNo);
    isEmpty = false;
}

void PlayerView::setPlayerName(const std::string& pName)
{
    filledEarly_ = filledEarly_ || !started_;
    if (playerName)
        playerName->setText(pName);
    else
        reportMissing("playerName");
    isEmpty = false;
}

void PlayerView::setChips(const std::string& value)
{
    filledEarly_ = filledEarly_ || !started_;
    if (chips)
        chips->setText(value);
    else
        reportMissing("chips");
    isEmpty = false;
}

void PlayerView::setWagerAmount(const std::string& value)
{
    wagerBoxEnable(true);
    if (wagerAmount)
        wagerAmount->setText(value);
    else
        reportMissing("wagerAmount");
}

void PlayerView::setWinAmount(const std::string& value)
{
    // Only activates the box. After winBoxEnable(false) its scale is 0, so the amount is not
    // visible until winBoxEnable(true) grows it.
    if (winBox)
        winBox->setActive(true);
    else
        reportMissing("winBox");
    if (winAmount)
        winAmount->setText(value);
    else
        reportMissing("winAmount");
}

void PlayerView::wagerBoxEnable(bool enable)
{
    if (wagerBox)
        wagerBox->setActive(enable);
    else
        reportMissing("wagerBox");
}

void PlayerView::winBoxEnable(bool enable)
{
    if (!winBox) {
        reportMissing("winBox");
        return;
    }
    engine::Node& box = *winBox;
    box.setActive(enable);
    // Stops a grow or settle still running, which would go on scaling the box against what is set
    // below.
    engine::tween::kill(box);
    if (!enable) {
        // Zero scale lets the next show grow from nothing: 0 to 2 in half a second, then down to
        // 1.5 in another half.
        box.setLocalScale({ 0, 0, 0 });
        return;
    }
    // The box pops out past its size, then settles a little smaller, where it stays.
    engine::Ref<engine::Node> target(box);
    // The box may be destroyed before the growth ends, so the callback holds a Ref and checks it.
    engine::tween::scale(box, WinBoxGrownScale, WinBoxGrowSeconds).onComplete([target] {
        if (target)
            engine::tween::scale(*target, WinBoxRestScale, WinBoxSettleSeconds);
    });
}

void PlayerView::WinPartical(int status)
{
    if (status != 0 && status != 1) {
        spdlog::warn("PlayerView {}: WinPartical({}) is neither 1 (show) nor 0 (hide); ignored", node().name(), status);
        return;
    }
    // Comes before the particle check, so a panel without particles still plays the chips sound.
    if (status == 1 && StoredSettings::readSwitch(StoredSettings::Sound)) {
        if (auto* sound = SoundManager::Instance())
            sound->PlayerChipsSound();
    }
    if (!WinParticalAnim) {
        reportMissing("WinParticalAnim");
        return;
    }
    WinParticalAnim->setActive(status == 1);
    twinkle(status == 1);
}

// Needs WinParticalAnim to be set; WinPartical checks it before calling.
void PlayerView::twinkle(bool on)
{
    // Each sparkle pulses on its own beat while the effect shows.
    std::size_t k = 0;
    for (const auto& sparkle : WinParticalAnim->children()) {
        // The pulse loops without end, so it must be killed to stop, and also before a repeated
        // show starts another on the same sparkle.
        engine::tween::kill(*sparkle);
        if (on) {
            sparkle->setLocalScale(engine::Vec3::all(0.15f));
            // Each sparkle starts 0.07 s after the one before: the third (k = 2) waits 0.14 s,
            // then swings between 0.15 and full size, 0.4 s each way.
            engine::tween::scale(*sparkle, 1.0f, 0.4).setDelay(0.07 * static_cast<double>(k)).setLoops(engine::Tween::InfiniteLoops, engine::LoopType::Yoyo);
        } else {
            sparkle->setLocalScale(engine::Vec3::one());
        }
        ++k;
    }
}

void PlayerView::SetBetType(int BetIndex)
{
    if (BetIndex < 0 || BetIndex >= static_cast<int>(BetTypeImage.size())) {
        spdlog::warn("PlayerView {}: no bet-type mark {}; nothing is marked", node().name(), BetIndex);
        return;
    }
    const auto index = static_cast<std::size_t>(BetIndex);
    engine::Image* mark = BetTypeImage[index].get();
    if (!mark) {
        reportMissing("BetTypeImage");
        return;
    }
    // ResetBetType hides the marks' parent, so the first bet of a round has to show it again; the
    // other marks then appear in gray.
    if (engine::Node* marks = mark->node().parent(); marks && !marks->activeSelf())
        marks->setActive(true);
    mark->setColor(MarkColours[index]);
}

void PlayerView::ResetBetType()
{
    // Hiding goes through the first mark's parent alone, so it covers the marks that share that
    // parent.
    if (engine::Image* first = BetTypeImage[0].get()) {
        if (engine::Node* marks = first->node().parent(); marks && marks->activeSelf())
            marks->setActive(false);
    }
    for (const auto& mark : BetTypeImage) {
        // Missing marks share one name, so several gaps give a single log line.
        if (mark)
            mark->setColor(MarkGray);
        else
            reportMissing("BetTypeImage");
    }
}

} // namespace punto
