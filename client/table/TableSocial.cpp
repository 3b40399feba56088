/*
 * Connects the table's social corner: chat, emoji, player profiles, the ranking card and
 * level-ups. attach adds the view components to the laid-out nodes and wires their buttons, and
 * onCreate wires the seats. A press that needs the server sends a request on the game event
 * channel, while drawing is left to separate methods such as emojiAnim, playerProfile and
 * TopRanking. Panels and views are tested before use, so a layout that lacks one loses that
 * feature and the rest keeps working. Who sits where is asked of SeatPanels.
 */
#include "client/table/TableSocial.h"

#include "client/foundation/App.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/layout/EmojiArt.h"
#include "client/layout/TableSocialLayouts.h"
#include "client/net/EventController.h"
#include "client/net/RealtimeManager.h"
#include "client/table/EmojiView.h"
#include "client/table/PlayerView.h"
#include "client/table/ProfileTableDialog.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableRankingView.h"
#include "client/table/TableView.h"
#include "engine/platform/Resources.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// Null when there is no channel, and the caller then drops its request. The operation just names
// the caller in the log.
EventController* channel(const char* operation)
{
    if (!EventController::Instance)
        spdlog::warn("TableSocial::{}: no game event channel; the request is not sent", operation);
    return EventController::Instance.get();
}

template<typename Target>
void onClick(const engine::Ref<engine::Button>& button, Target action)
{
    // A layout may lack a button; nothing is wired then.
    if (button)
        button->onClick.subscribe(std::move(action));
}

} // namespace

// The lookup asks for the seats when it is called, so they need not be ready while this object is
// being built.
TableSocial::TableSocial(TableView& table)
    : seatPanelOf([&table](std::int32_t serverPos) { return table.seats().getPlayerView(serverPos); })
    , table_(table)
    , levelUp_(table)
{
}

TableSocial::~TableSocial() = default;

// Call this once: a second call would add second components and subscribe the buttons twice. The
// callbacks hold this object by plain pointer, so it has to live as long as the buttons can still
// call them.
void TableSocial::attach(const layout::TableSocialLayoutRefs& refs)
{
    chatPanel = refs.chat.chatPanel;
    emojiPanel = refs.emoji.emojiPanel;
    emojiTemplate = refs.emojiTemplate;

    if (chatPanel) {
        auto& chat = chatPanel->addComponent<ChatView>();
        chat.message = refs.chat.message;
        chat.container = refs.chat.container;
        chat.scroll = refs.chat.scroll;
        chat.itemTemplate = refs.chat.itemTemplate;
        chat.itemTemplateReceiver = refs.chat.itemTemplateReceiver;
        chat.itemTemplateSender = refs.chat.itemTemplateSender;
        // The chat view asks here who wrote a message, so the name comes from the profile or the
        // seat list and not from the message.
        chat.senderOf = [this](int actor, const ChatMessageModel& claimed) { return chatSenderOf(actor, claimed); };
        // A shown message slides the chat in, so it is seen even when the panel was closed.
        chat.messageShown.subscribe([this] { openChatPanel(); });
        chatView = chat;
        // Submitting the input field takes the same path as the send button below.
        if (refs.chat.message)
            refs.chat.message->onSubmit.subscribe([this](const std::string&) {
                if (chatView)
                    chatView->send();
            });
    }
    onClick(refs.chatButton, [this] { openChatPanel(); });
    onClick(refs.chat.closeButton, [this] { closeChatPanel(); });
    onClick(refs.chat.sendButton, [this] {
        if (chatView)
            chatView->send();
    });

    if (emojiPanel) {
        auto& picker = emojiPanel->addComponent<EmojiView>();
        picker.selectedSpriteName = refs.emoji.selectedSpriteName;
        picker.onPicked = [this](const std::string& name) { sendEmoji(name); };
        emojiView = picker;
    }
    onClick(refs.emojiButton, [this] { openEmojiPanel(); });
    onClick(refs.emoji.closeButton, [this] { closeEmojiPanel(); });
    for (const auto& button : refs.emoji.buttons) {
        // The button's image is looked up once, while wiring. The picker is given the pressed
        // image, and a pick reaches sendEmoji through onPicked.
        engine::Ref<engine::Image> face = button ? button->node().getComponent<engine::Image>() : nullptr;
        onClick(button, [this, face] {
            if (emojiView && face)
                emojiView->buttonClick(*face);
        });
    }

    if (refs.ranking.card) {
        auto& card = refs.ranking.card->addComponent<TableRankingView>();
        card.nickNameText = refs.ranking.nickNameText;
        card.levelText = refs.ranking.levelText;
        card.listSize = refs.ranking.listSize;
        card.currentCount = refs.ranking.currentCount;
        card.picImage = refs.ranking.picImage;
        card.nextButton = refs.ranking.nextButton;
        card.preButton = refs.ranking.preButton;
        if (refs.ranking.openButton)
            card.TableRankingOpenButton = refs.ranking.openButton->node();
        rankingView = card;
    }
    onClick(refs.ranking.openButton, [this] { getTopRanks(); });
    onClick(refs.ranking.nextButton, [this] {
        if (rankingView)
            rankingView->next();
    });
    onClick(refs.ranking.preButton, [this] {
        if (rankingView)
            rankingView->pre();
    });
}

void TableSocial::onCreate()
{
    // The dialog layer sits below the table and cannot name this popup: the table brings it.
    if (DialogManager::Instance && !DialogManager::Instance->profileTableDialog)
        DialogManager::Instance->profileTableDialog = ProfileTableDialog::make;
    for (const auto& seat : table_.scene.playerSit) {
        engine::Ref<engine::Node> panel = seat.panel;
        // The PlayerView is fetched at the press and not here, so it does not matter whether
        // SeatPanels::onCreate has attached it yet.
        onClick(seat.button, [this, panel] { profileClick(panel ? panel->getComponent<PlayerView>() : nullptr); });
    }
}

// ---- Chat ------------------------------------------------------------------------------------

void TableSocial::moveChatPanel(float x)
{
    if (!chatPanel) {
        spdlog::warn("TableSocial: the table has no chat panel");
        return;
    }
    // Ends a slide still under way, so that a quick open and close do not pull the panel two ways.
    // The new slide starts from wherever the panel is.
    engine::tween::kill(*chatPanel);
    engine::tween::moveLocalX(*chatPanel, x, ChatSlideSeconds);
}

void TableSocial::openChatPanel() { moveChatPanel(layout::ChatPanelIn); }
void TableSocial::closeChatPanel() { moveChatPanel(layout::ChatPanelOut); }

// The actor number decides who wrote a message; the user id inside it is compared just for the
// log. If actor 3 claims id A but the seat list has actor 3 as B, the message appears under B's
// name. An actor who is neither the user nor in the seat list gets no sender.
std::optional<ChatSender> TableSocial::chatSenderOf(int actor, const ChatMessageModel& claimed) const
{
    const std::string claimedId = claimed.FromUserId.value_or("");
    // 0 stands for no actor. Without a realtime manager the own number is 0, and the test for a
    // nonzero actor keeps it from matching a message numbered 0.
    const int me = RealtimeManager::Instance ? RealtimeManager::Instance->service().localActor() : 0;
    if (actor != 0 && actor == me) {
        if (claimedId != App::profile.UserId.value_or(""))
            spdlog::warn("ChatReceive: an own message claims to be from {}; it is shown as the user's own", claimedId);
        // The user's own messages carry -1 where another player's carry his seat position.
        return ChatSender { ChatAuthor::Me, App::profile.NickName.value_or(""), -1 };
    }
    const auto& players = table_.seats().playerDataList;
    // An actor number of 0 is ruled out here as well, so it cannot match a seat record that has no
    // number yet.
    if (players)
        for (const PlayerData& player : *players)
            if (player.ActorNr == actor && actor != 0) {
                if (claimedId != player.UserId.value_or(""))
                    spdlog::warn("ChatReceive: actor {} claims to be {} but sits as {}; shown as his own message", actor,
                        claimedId, player.UserId.value_or(""));
                return ChatSender { ChatAuthor::Other, player.Name.value_or(""), player.Pos };
            }
    spdlog::warn("ChatReceive: actor {} has no seat at this table; the message is not shown", actor);
    return std::nullopt;
}

// ---- Emoji -----------------------------------------------------------------------------------

void TableSocial::openEmojiPanel()
{
    if (!emojiPanel) {
        spdlog::warn("TableSocial: the table has no emoji picker");
        return;
    }
    emojiPanel->setActive(true);
}

void TableSocial::closeEmojiPanel()
{
    if (emojiPanel)
        emojiPanel->setActive(false);
}

void TableSocial::sendEmoji(const std::string& name)
{
    EmojiSendModel model;
    // The position found at the last seat refresh. Nothing is drawn here, so the user's own emoji
    // appears when emojiAnim is called for it.
    model.FromUserPos = table_.seats().mySitPosAtServer;
    model.Emoji = name;
    if (auto* events = channel("sendEmoji"))
        events->emojiRequest(model);
}

void TableSocial::emojiAnim(std::int32_t serverPos, const NullableText& emojiName)
{
    const std::string name = emojiName.value_or("");
    // The name is tested first because a resource path is made from it below. A null name becomes
    // an empty one and takes the same test.
    if (!EmojiArt::has(name)) {
        spdlog::warn("emojiAnim: \"{}\" is not an emoji of the table; nothing is shown", name);
        return;
    }
    PlayerView* panel = seatPanelOf ? seatPanelOf(serverPos) : nullptr;
    if (!panel)
        return;
    // The copy becomes a sibling of the panel, so the panel's own scale does not act on it; the
    // world position then places it over the panel.
    engine::Node* parent = panel->node().parent();
    engine::Node* copy = parent ? engine::instantiate(emojiTemplate, *parent) : nullptr;
    if (!copy) {
        spdlog::warn("emojiAnim: the table has no emoji template");
        return;
    }
    copy->setWorldPosition(panel->node().worldPosition());
    copy->setActive(true);
    copy->setLocalScale(engine::Vec3::one());
    if (auto* image = copy->getComponent<engine::Image>()) {
        auto& resources = engine::Resources::instance();
        // Has to come before the sprite lookup, so that the emoji art is known to the resources by
        // then.
        EmojiArt::registerWith(resources);
        std::string path = EmojiArt::pathFor(name);
        image->setSprite(resources.sprite(path), name);
    }
    engine::Ref<engine::Node> popping = copy;
    auto pulse = engine::tween::sequence(*copy);
    // Two swells in a row, each up to EmojiPulseScale and back to 1, which takes four times
    // EmojiPulseSeconds. The copy is destroyed after that, and an emoji that arrives meanwhile has
    // a copy of its own.
    for (float to : { EmojiPulseScale, 1.0f, EmojiPulseScale, 1.0f })
        pulse.append(engine::tween::scale(*copy, to, EmojiPulseSeconds));
    pulse.onComplete([popping] {
        if (popping)
            popping->destroy();
    });
}

// ---- Profiles --------------------------------------------------------------------------------

void TableSocial::profileClick()
{
    auto* events = engine::EventSystem::current();
    engine::Node* selected = events ? events->currentSelected() : nullptr;
    // The selected node may be a child of the seat panel, so the view is searched for upwards
    // through its parents.
    profileClick(selected ? selected->getComponentInParent<PlayerView>() : nullptr);
}

void TableSocial::profileClick(const PlayerView* pressed)
{
    // A free seat has no playerData, so pressing it asks for nothing. No popup opens here;
    // playerProfile does that.
    if (!pressed || !pressed->playerData)
        return;
    if (auto* events = channel("profileClick"))
        events->profileRequest(pressed->playerData->UserId);
}

void TableSocial::playerProfile(const ProfileTablePlayer& profileTablePlayer)
{
    // A popup that is already shaking itself closed is not reused: it is about to go.
    if (!profileTableDialog || profileTableDialog->isClosing()) {
        if (!DialogManager::Instance) {
            spdlog::warn("playerProfile: no dialog layer; the profile is not shown");
            return;
        }
        profileTableDialog = DialogManager::Instance->getProfileTableView(&table_);
        if (!profileTableDialog)
            return;
    }
    // A popup that is still open is filled with the new player instead of a second one opening
    // over it.
    profileTableDialog->setProfileData(profileTablePlayer);
}

// ---- Ranking and level-up --------------------------------------------------------------------

void TableSocial::getTopRanks()
{
    // Showing the card starts its close timer and hides the open button. Until TopRanking brings a
    // new list, the card shows what it had before.
    if (rankingView)
        rankingView->node().setActive(true);
    else
        spdlog::warn("TableSocial: the table has no ranking card");
    if (auto* events = channel("getTopRanks"))
        events->GetTopRank();
}

void TableSocial::TopRanking(const std::vector<RankingModel>& rankingModels)
{
    if (!rankingView) {
        spdlog::warn("TopRanking: the table has no ranking card");
        return;
    }
    // Takes the card back to the first entry and, while it is in the scene, gives the reader a
    // full 30 s again.
    rankingView->setRankingModel(rankingModels);
}

// Both level-up calls are handled by levelUp_, which was given the table at construction and needs
// none of the panels wired above.
void TableSocial::PlayerLevelUp(const std::vector<LevelArrive>& levelArrive) { levelUp_.PlayerLevelUp(levelArrive); }
void TableSocial::ColloctLevelResponse(const LevelArrive& levelArrive) { levelUp_.ColloctLevelResponse(levelArrive); }

} // namespace punto
