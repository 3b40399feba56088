#pragma once

// The table screen of TableScreenScene with what the seat and chip tests look at: the stored
// sound switch, the sound manager on the silent backend, the log, and short ways to seat
// players and reach panels and stack holders.
#include "client/foundation/StoredSettings.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/table/ChipFlights.h"
#include "client/table/PlayerView.h"
#include "client/table/SeatPanels.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SilentAudioBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/client/net/LogCapture.h"
#include "tests/client/table/support/TableScreenScene.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace punto::testing {

enum class SoundSwitch { Unset, On, Off };

class SeatsTest : public ::testing::Test {
public:
    static PlayerData player(std::int32_t pos, std::string name, std::string picture = "1", std::int64_t chips = 1000,
        std::optional<std::string> userId = std::nullopt)
    {
        PlayerData data;
        data.Pos = pos;
        data.Name = name;
        data.UserId = userId.value_or("user-" + name);
        data.PicUrl = std::move(picture);
        data.Chips = chips;
        return data;
    }
    static PlayerData me(std::int32_t pos, std::string picture = "1", std::int64_t chips = 1000)
    {
        return player(pos, "Me", std::move(picture), chips, MyUserId);
    }

protected:
    void SetUp() override { open(SoundSwitch::Unset); }

    // Opens the table afresh with the stored sound switch as given, after its first frame.
    // The screen's scene keeps its stored settings in a fresh folder of its own.
    void open(SoundSwitch sound)
    {
        closeTable();
        TableSetting::forgetLastValues();
        audio->clearHistory();
        log = std::make_shared<LogCapture>();
        spdlog::default_logger()->sinks().push_back(log);
        screen = std::make_unique<TableScreenScene>();
        if (sound != SoundSwitch::Unset)
            StoredSettings::writeSwitch(StoredSettings::Sound, sound == SoundSwitch::On);
        soundManager = &screen->scene.root().createChild("SoundManager").addComponent<SoundManager>(audio);
        screen->frame();
    }

    void TearDown() override { closeTable(); }

    void closeTable()
    {
        screen.reset();
        soundManager = nullptr;
        if (log) {
            auto& sinks = spdlog::default_logger()->sinks();
            std::erase(sinks, log);
            log.reset();
        }
    }

    TableView& table() { return *screen->table; }
    SeatPanels& seats() { return table().seats(); }
    ChipFlights& flights() { return table().chipFlights(); }

    // The panel at a local index.
    PlayerView& panel(std::size_t local)
    {
        PlayerView* view = seats().playerSit.at(local).get();
        EXPECT_NE(view, nullptr) << "panel " << local;
        return *view;
    }
    static std::string nameOn(PlayerView& view) { return view.playerName ? view.playerName->text() : "<no text>"; }
    static std::string chipsOn(PlayerView& view) { return view.chips ? view.chips->text() : "<no text>"; }
    static std::string pictureOn(PlayerView& view) { return view.profileImage ? view.profileImage->spriteName() : "<no image>"; }

    engine::Node& area(BetOn betOn) { return *table().scene.betOnObjects.at(static_cast<std::size_t>(betOn)); }
    engine::Node& holder(BetOn betOn, int seat) { return *area(betOn).findChild("MyCoin" + std::to_string(seat)); }
    engine::Node& bigStack(BetOn betOn, int seat) { return *holder(betOn, seat).child(0); }
    engine::Node& smallStack(BetOn betOn, int seat) { return *holder(betOn, seat).child(1); }
    // The chips flying into a holder (every child after the two stack images).
    static std::size_t chipsIn(engine::Node& holder) { return holder.childCount() > 2 ? holder.childCount() - 2 : 0; }
    std::size_t chipsInArea(BetOn betOn)
    {
        std::size_t n = 0;
        for (int seat = 0; seat < 7; ++seat)
            n += chipsIn(holder(betOn, seat));
        return n;
    }
    std::size_t chipsOnTable()
    {
        std::size_t n = 0;
        for (int a = 0; a < 5; ++a)
            n += chipsInArea(static_cast<BetOn>(a));
        return n;
    }
    std::size_t sounds(std::string_view clip) const { return audio->startCount(clip); }

    void frame() { screen->frame(); }
    void run(double seconds) { screen->run(seconds); }

    std::shared_ptr<LogCapture> log;
    std::shared_ptr<engine::SilentAudioBackend> audio = std::make_shared<engine::SilentAudioBackend>();
    std::unique_ptr<TableScreenScene> screen;
    SoundManager* soundManager = nullptr;
};

} // namespace punto::testing
