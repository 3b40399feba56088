#pragma once

// The table screen of TableScreenScene with what the card and result tests look at: stored
// settings in a fresh folder (sound on), the sound manager on the silent backend, the log, the
// records of the server's card and result events, and short ways to the card panels' parts.
#include "client/foundation/sound/SoundClips.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/table/CardDealer.h"
#include "client/table/PlayerCardController.h"
#include "client/table/RoundResults.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SilentAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/client/net/LogCapture.h"
#include "tests/client/table/support/TableScreenScene.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace punto::testing {

enum class Hand { Player, Banker };

inline UserType userTypeOf(Hand hand) { return hand == Hand::Player ? UserType::PLAYER : UserType::BANKER; }

// ---- The server's records ----

inline BlankCardModel blankCards(std::vector<std::pair<UserType, std::int32_t>> cards)
{
    BlankCardModel model;
    model.CardDistributeModel.emplace();
    for (auto [userType, index] : cards) {
        CardTodistributModel card;
        card.UserType = userType;
        card.Index = index;
        model.CardDistributeModel->push_back(card);
    }
    return model;
}

// The four cards of every round: Player, Banker, Player, Banker.
inline BlankCardModel fourBlankCards()
{
    return blankCards({ { UserType::PLAYER, 0 }, { UserType::BANKER, 0 }, { UserType::PLAYER, 1 }, { UserType::BANKER, 1 } });
}

inline CardModel cardAt(std::int32_t index, std::optional<std::string> code)
{
    CardModel card;
    card.Index = index;
    if (code)
        card.Card = *code;
    return card;
}

// One new card of one hand.
inline PlayerCardListModel newCard(UserType userType, std::int32_t index, std::optional<std::string> code)
{
    PlayerCardModel hand;
    hand.UserType = userType;
    hand.CurrentCards = cardAt(index, std::move(code));
    hand.Cards.push_back(hand.CurrentCards);
    PlayerCardListModel model;
    model.CardList.push_back(hand);
    return model;
}

// The hand as a joining player receives it: no current card, the whole hand so far.
inline PlayerCardListModel snapshot(UserType userType, std::vector<CardModel> cards)
{
    PlayerCardModel hand;
    hand.UserType = userType;
    hand.Cards = std::move(cards);
    PlayerCardListModel model;
    model.CardList.push_back(hand);
    return model;
}

inline CardCountModel total(UserType userType, std::int32_t taem, std::optional<std::string> handType)
{
    CardCountModel count;
    count.UserType = userType;
    count.Taem = taem;
    if (handType)
        count.HandType = *handType;
    return count;
}

// ---- Geometry ----

inline float distance(engine::Vec3 a, engine::Vec3 b)
{
    engine::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A node's turn about z in the world, in [0, 360).
inline float turnOf(const engine::Node& node)
{
    float z = std::fmod(node.worldEulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

// Whether two turns name the same direction, to a fiftieth of a degree (an eased turn is a
// few tenths of a degree short a frame or three before its end).
inline bool sameTurn(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d < 0.02f || d > 359.98f;
}

class CardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("punto-cards-test-" + std::to_string(rd()) + std::to_string(rd()));
        engine::Settings::configure(folder);
        TableSetting::forgetLastValues();
        log = std::make_shared<LogCapture>();
        spdlog::default_logger()->sinks().push_back(log);
        screen = std::make_unique<TableScreenScene>();
        soundManager = &screen->scene.root().createChild("SoundManager").addComponent<SoundManager>(audio);
        screen->frame();
    }

    void TearDown() override
    {
        screen.reset();
        std::erase(spdlog::default_logger()->sinks(), log);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    TableView& table() { return *screen->table; }
    layout::TableLayoutRefs& scene() { return table().scene; }
    CardDealer& cards() { return table().cards(); }
    RoundResults& results() { return table().results(); }

    engine::Node& panel(Hand hand)
    {
        auto& container = hand == Hand::Player ? cards().playerCardsContainer : cards().bankerCardsContainer;
        EXPECT_TRUE(container) << "card panel";
        return *container;
    }
    PlayerCardController& controller(Hand hand)
    {
        auto* found = hand == Hand::Player ? cards().playerCards() : cards().bankerCards();
        EXPECT_NE(found, nullptr) << "card panel controller";
        return *found;
    }
    engine::Node& slot(Hand hand, std::size_t index) { return *controller(hand).Cards.at(index); }
    static std::string spriteOf(const engine::Node& node)
    {
        auto* image = node.getComponent<engine::Image>();
        return image ? image->spriteName() : "<no image>";
    }
    static float alphaOf(const engine::Node& node)
    {
        auto* image = node.getComponent<engine::Image>();
        return image ? image->color().a : -1.0f;
    }
    engine::Node& area(BetOn betOn) { return *scene().betOnObjects.at(static_cast<std::size_t>(betOn)); }

    std::size_t sounds(SoundClip clip) const { return audio->startCount(SoundClips::name(clip)); }

    // Cards still flying from the deck.
    std::size_t cardsInFlight() { return scene().deck->node().childCount(); }

    double now() { return screen->scene.clock().time(); }
    void frame() { screen->frame(); }
    void run(double seconds) { screen->run(seconds); }
    // Steps frames until the clock reads `time` (an absolute time of the scene).
    void runTo(double time) { run(time - now()); }

    std::filesystem::path folder;
    std::shared_ptr<LogCapture> log;
    std::shared_ptr<engine::SilentAudioBackend> audio = std::make_shared<engine::SilentAudioBackend>();
    std::unique_ptr<TableScreenScene> screen;
    SoundManager* soundManager = nullptr;
};

} // namespace punto::testing
