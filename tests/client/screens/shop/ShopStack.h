#pragma once

// The shop and the storage end to end: the lobby stack (a headless client at the real realtime
// server and the real account service) with the shop's templates, helpers that open each dialog
// from the lobby's bar, and the offers and stored items a test adds to the service's database.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/layout/ShopLayouts.h"
#include "client/screens/shop/ShopDialog.h"
#include "client/screens/shop/ShopTemplates.h"
#include "client/screens/shop/StorageDialog.h"
#include "engine/ui/Image.h"
#include "server/account/core/Clock.h"

#include <spdlog/spdlog.h>

namespace punto::shop_test {

using engine::Node;
using layout::ShopTier;

inline engine::Text* firstText(Node* node)
{
    if (!node)
        return nullptr;
    if (auto* text = node->getComponent<engine::Text>())
        return text;
    for (auto& child : node->children())
        if (auto* text = firstText(child.get()))
            return text;
    return nullptr;
}

inline std::string textOf(Node* node)
{
    auto* text = firstText(node);
    return text ? text->text() : "<none>";
}

inline std::string textAt(Node& row, std::string_view name) { return textOf(Util::findChildObject(&row, name)); }

// A stored item made for a test, as the welcome gift stores its chest.
struct Item {
    std::string name;
    std::int64_t price;
    bool received;
};

class ShopStack : public lobby_test::LobbyStack {
protected:
    ShopStack() : LobbyStack("screens-shop") { }

    void SetUp() override
    {
        logLevel_ = spdlog::get_level();
        LobbyStack::SetUp();
        if (HasFatalFailure())
            return;
        setShopTemplates(*dialogs);
    }

    void TearDown() override
    {
        spdlog::set_level(logLevel_);
        LobbyStack::TearDown();
    }

    // An offer the service lists after the ones of its content file.
    void addOffer(const std::string& typeId, const std::string& subType, std::int64_t costCents, const std::string& coin)
    {
        accounts->context().database.transaction([&](account::SqlSession& session) {
            session
                .prepare("INSERT INTO shop_offers (type_id, position, type, sub_type, pic_url, description, cost_cents, coin)"
                         " VALUES (?, 100, 'Chips', ?, '/pictures/shop-silver.png', 'A test offer', ?, ?)")
                .bind(1, typeId)
                .bind(2, subType)
                .bind(3, costCents)
                .bind(4, coin)
                .run();
            return 0;
        });
    }

    void storeItem(const std::string& userId, const Item& item)
    {
        const auto now = clock.now();
        accounts->context().database.transaction([&](account::SqlSession& session) {
            session
                .prepare("INSERT INTO storage_items (user_id, item_name, deposit_bonus, price, expires_at, received, created_at)"
                         " VALUES (?, ?, '0', ?, ?, ?, ?)")
                .bind(1, userId)
                .bind(2, item.name)
                .bind(3, item.price)
                .bind(4, account::isoTime(now + std::chrono::hours(24 * 3)))
                .bind(5, std::int64_t { item.received ? 1 : 0 })
                .bind(6, account::isoTime(now))
                .run();
            return 0;
        });
    }

    // What another device would leave behind: every item of the user taken already.
    void markAllReceived(const std::string& userId)
    {
        accounts->context().database.transaction([&](account::SqlSession& session) {
            session.prepare("UPDATE storage_items SET received = 1 WHERE user_id = ?").bind(1, userId).run();
            return 0;
        });
    }

    std::int64_t balance(const std::string& userId)
    {
        return accounts->context().database.transaction(
            [&](account::SqlSession& session) { return account::ChipLedger(session, clock).balance(userId).value_or(-1); });
    }

    // The lobby, with the notices it may open on arrival closed.
    bool enterLobby()
    {
        lobby = openLobby();
        if (!lobby)
            return false;
        frames(30);
        closeMessages();
        return true;
    }

    ShopDialog* openShop(std::size_t expectedCards)
    {
        if (!enterLobby())
            return nullptr;
        click("LobbyView/Footer/Shop");
        engine::Ref<ShopDialog> held(theOpen<ShopDialog>());
        if (!held)
            return nullptr;
        EXPECT_TRUE(runUntil([&] {
            return held && held->rows().size() == expectedCards && held->shopListModels.size() == expectedCards;
        }))
            << (held ? held->rows().size() : 0) << " cards, " << expectedCards << " expected";
        frames(10); // the grid places the cards
        return held.get();
    }

    StorageDialog* openStorage(std::size_t expectedRows)
    {
        if (!enterLobby())
            return nullptr;
        click("LobbyView/Footer/Storage");
        engine::Ref<StorageDialog> held(theOpen<StorageDialog>());
        if (!held)
            return nullptr;
        EXPECT_TRUE(runUntil([&] { return held && sent("getstoragelist") >= 1 && held->rows().size() == expectedRows
                                          && held->storageModels.size() == expectedRows; }))
            << (held ? held->rows().size() : 0) << " rows, " << expectedRows << " expected";
        frames(10); // the column places the rows
        return held.get();
    }

    engine::Button& buttonOf(Node& row) { return *row.findPath("Receive/Button")->getComponent<engine::Button>(); }

    // Presses the row's button and waits until the dialog has the answer and its loader is gone.
    void pressAndWait(StorageDialog& storage, Node& row, std::string_view rpcName)
    {
        const int before = sent(rpcName);
        engine::Ref<StorageDialog> held(&storage);
        click(*row.findPath("Receive/Button"));
        EXPECT_EQ(sent(rpcName), before + 1) << rpcName << " was not sent";
        EXPECT_TRUE(runUntil([&] { return held && !held->buttonPressed && held->index_ == -1 && !held->loader; }))
            << "the answer to " << rpcName << " never came";
        frames(30); // the loader's closing shake
        EXPECT_TRUE(openDialogs<LoaderDialog>().empty());
    }

    LobbyView* lobby = nullptr;

private:
    spdlog::level::level_enum logLevel_ = spdlog::level::info;
};

} // namespace punto::shop_test
