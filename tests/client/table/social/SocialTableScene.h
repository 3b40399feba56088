#pragma once

// The table screen as its template makes it, with its social part, the game event channel
// present so that the requests can be seen, and seven seat panels that
// tests fill in directly: the seats are another part's, and these tests only need a panel
// per server position (the user at server position 0, so position p shows in panel p).
#include "client/foundation/App.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/layout/TableSocialLayouts.h"
#include "client/net/EventController.h"
#include "client/table/ChatView.h"
#include "client/table/PlayerView.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableSocial.h"
#include "tests/client/table/support/TableScreenScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace punto::testing {

inline const std::string MyNickName = "Me";

struct RaisedRequest {
    GameEvent code;
    Json body;
};

struct SocialTableScene : TableScreenScene {
    EventController* channel = nullptr;
    TableSocial* social = nullptr;
    std::vector<RaisedRequest> requests;
    std::vector<PlayerView*> panels;
    std::set<const engine::Node*> baseline;

    SocialTableScene()
    {
        App::profile.NickName = MyNickName;
        auto channelNode = std::make_unique<engine::Node>("EventController");
        channel = &channelNode->addComponent<EventController>();
        scene.root().addChild(std::move(channelNode));
        channel->requestRaised.subscribe([this](GameEvent code, const Json& body) { requests.push_back({ code, body }); });

        social = &table->social();
        for (auto& seat : table->scene.playerSit) {
            auto* view = seat.panel->getComponent<PlayerView>();
            if (!view) {
                view = &seat.panel->addComponent<PlayerView>();
                view->profileImage = seat.profileImage;
                view->playerName = seat.playerName;
                view->chips = seat.chips;
            }
            panels.push_back(view);
        }
        social->seatPanelOf = [this](std::int32_t pos) -> PlayerView* {
            if (pos < 0 || pos >= static_cast<std::int32_t>(panels.size()) || !panels[static_cast<std::size_t>(pos)]->playerData)
                return nullptr;
            return panels[static_cast<std::size_t>(pos)];
        };
        frame();
        // Whatever the round shows when the table opens is not the social parts' business.
        if (DialogManager::Instance)
            for (auto& child : DialogManager::Instance->node().children())
                baseline.insert(child.get());
    }

    ~SocialTableScene() { App::profile = {}; }

    // Seats a player at a server position: the panel's record and the table's seat list.
    PlayerData& seat(std::int32_t pos, std::string userId, std::string name, int actor)
    {
        PlayerData player;
        player.UserId = std::move(userId);
        player.Name = std::move(name);
        player.Pos = pos;
        player.ActorNr = actor;
        auto& list = table->seats().playerDataList;
        if (!list)
            list.emplace();
        list->push_back(player);
        panels[static_cast<std::size_t>(pos)]->playerData = player;
        return list->back();
    }

    std::vector<RaisedRequest> requestsWith(GameEvent code) const
    {
        std::vector<RaisedRequest> found;
        for (const auto& r : requests)
            if (r.code == code)
                found.push_back(r);
        return found;
    }

    ChatView& chat() { return *social->chatView; }
    engine::Node& chatList() { return *social->chatView->container; }

    // The dialogs of the dialog layer of type D opened since the table opened, in opening
    // order, closing ones left out.
    template<typename D>
    std::vector<D*> openDialogs()
    {
        std::vector<D*> found;
        if (!DialogManager::Instance)
            return found;
        for (auto& child : DialogManager::Instance->node().children())
            if (auto* dialog = child->getComponent<D>();
                dialog && !dialog->isClosing() && !child->isDestroying() && !baseline.contains(child.get()))
                found.push_back(dialog);
        return found;
    }
};

// A chat message as the other clients write it.
inline std::string chatText(std::string fromUserId, std::string fromName, std::string message)
{
    ChatMessageModel model;
    model.FromUserId = std::move(fromUserId);
    model.FromName = std::move(fromName);
    model.Message = std::move(message);
    return toEngineJsonText(model);
}

inline realtime::RemoteCallData chatCall(int actor, std::string text)
{
    realtime::RemoteCallData call;
    call.sender = actor;
    call.viewId = ChatView::TableChatViewId;
    call.method = std::string(ChatView::ReceiveMethod);
    call.args = realtime::Json::array({ std::move(text) });
    return call;
}

} // namespace punto::testing
