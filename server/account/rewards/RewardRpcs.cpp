/*
 * Answers the reward, storage and shop calls of the client and supplies the steps that fill their
 * tables. Each handler reads the request body, settles the user, does its database work in one
 * transaction and then builds the client's record from the plain values that come out. The
 * outcomes of a claim or a storage change are turned into refusals only after the transaction has
 * returned. The seed steps write the rows that listRewards, collectReward and listShop later read,
 * so the order and range of values in the content files decide what players see.
 */
#include "server/account/rewards/RewardRpcs.h"

#include "client/foundation/RecordJson.h"
#include "client/net/records/DailyMissionModel.h"
#include "client/net/records/RewardClaimResponse.h"
#include "client/net/records/ShopListModel.h"
#include "client/net/records/StorageModel.h"
#include "server/account/core/MessageIds.h"
#include "server/account/core/StoredTime.h"
#include "server/account/rewards/DailyRewards.h"
#include "server/account/rewards/PlayerStorage.h"
#include "server/account/rpc/RequestBody.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace punto::account {

namespace {

// A picture's address for the client: stored paths are under the service's public address.
std::string absoluteUrl(const std::string& base, const std::string& path)
{
    // Full addresses pass unchanged, and an empty path stays empty instead of turning into the
    // bare base address.
    if (path.empty() || path.starts_with("http://") || path.starts_with("https://"))
        return path;
    std::string root = base;
    // Together with the test below this leaves exactly one slash at the joint, whether the base
    // ends with slashes, the path starts with one, both or neither.
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root + (path.front() == '/' ? "" : "/") + path;
}

// The ledger counts in 64 bits and the answer carries 32: a balance of 3000000000 is sent as
// 2147483647 rather than wrapping to a negative number.
std::int32_t clampedChips(std::int64_t chips)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(chips, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

RpcAnswer listRewards(AccountContext& context, const RpcCall& call)
{
    // RewardId is sent as null: the list is always the whole day's.
    RequestBody body(call.data, {"RewardId", "UserId"});
    std::string userId = signedInUser(call, body);
    std::vector<DailyReward> rewards = context.database.transaction([&](SqlSession& session) {
        return DailyRewards(session, context.clock, context.settings.utcOffset).offered(userId);
    });
    std::vector<DailyMissionModel> models;
    for (const DailyReward& reward : rewards) {
        DailyMissionModel model;
        model.RewardId = reward.id;
        // Sent as text, so the full 64-bit amount fits without clamping.
        model.RewardValue = std::to_string(reward.chips);
        model.Reward = reward.name;
        model.ItemType = "Chips";
        model.PicUrl = absoluteUrl(context.settings.publicBaseUrl, reward.picUrl);
        // Always false, because offered() leaves out what was collected today. Whether a mission
        // is done is not sent either; it shows only in the order, done ones first.
        model.IsCollected = false;
        models.push_back(std::move(model));
    }
    return RpcAnswer::success(message::RewardsListed, toJson(models, JsonStyle::everyMember()));
}

RpcAnswer collectReward(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"RewardId", "UserId"});
    std::string userId = signedInUser(call, body);
    std::string rewardId = body.textOrEmpty("RewardId");
    // The outcomes refused below have written nothing, so it does no harm that the transaction
    // ends normally before the refusal is thrown.
    DailyRewards::Claim claim = context.database.transaction([&](SqlSession& session) {
        return DailyRewards(session, context.clock, context.settings.utcOffset).claim(userId, rewardId);
    });
    switch (claim.outcome) {
    case DailyRewards::Outcome::Collected: break;
    case DailyRewards::Outcome::AlreadyCollected: throw Refusal(message::RewardAlreadyCollected, "reward " + rewardId);
    case DailyRewards::Outcome::MissionNotDone: throw Refusal(message::MissionNotDone, "mission " + rewardId);
    // Covers an unknown id as well as the login reward of a streak day other than today's.
    case DailyRewards::Outcome::NoSuchReward: throw Refusal(message::NoSuchReward, "reward " + rewardId + " is not today's");
    }
    RewardClaimResponse response;
    response.Chips = clampedChips(claim.balance);
    response.Reward = claim.reward;
    return RpcAnswer::success(message::RewardCollected, toJson(response, JsonStyle::everyMember()));
}

RpcAnswer listStorage(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"UserId"});
    std::string userId = signedInUser(call, body);
    std::vector<StoredItem> items = context.database.transaction(
        [&](SqlSession& session) { return PlayerStorage(session, context.clock).items(userId); });
    // Read once for the whole list, so all items are measured against the same moment.
    Clock::TimePoint now = context.clock.now();
    std::vector<StorageModel> models;
    for (const StoredItem& item : items) {
        StorageModel model;
        // A running number from 1 that shifts when an earlier item is removed; StorageId is what
        // the receive and remove calls expect.
        model.SNo = std::to_string(models.size() + 1);
        model.StorageId = std::to_string(item.id);
        model.ItemName = item.name;
        model.DepositBonus = item.depositBonus;
        model.Price = std::to_string(item.price);
        // An expiry that could not be read counts as no time left and shows as "expired", in line
        // with receive, which refuses such an item.
        model.TimeLeft = timeLeftText(item.expiresAt ? *item.expiresAt - now : Clock::TimePoint::duration::zero());
        model.IsRecieved = item.received;
        models.push_back(std::move(model));
    }
    return RpcAnswer::success(message::StorageListed, toJson(models, JsonStyle::everyMember()));
}

enum class StorageChange { Receive, Remove };

// Serves both storage calls, which differ only in the method called and the message of success.
RpcAnswer changeStorage(AccountContext& context, const RpcCall& call, StorageChange change)
{
    RequestBody body(call.data, {"UserId", "StorageId"});
    std::string userId = signedInUser(call, body);
    std::string storageId = body.textOrEmpty("StorageId");
    // Checked before the transaction opens, so a malformed id costs no database work.
    std::optional<std::int64_t> id = rowId(storageId);
    if (!id)
        throw Refusal(message::NoSuchItem, "the storage id is not a number");
    PlayerStorage::Outcome outcome = context.database.transaction([&](SqlSession& session) {
        PlayerStorage storage(session, context.clock);
        return change == StorageChange::Receive ? storage.receive(userId, *id) : storage.remove(userId, *id);
    });
    // One switch is enough for both changes: AlreadyReceived can come only from receive, and
    // NotReceived only from remove.
    switch (outcome) {
    case PlayerStorage::Outcome::Done: break;
    case PlayerStorage::Outcome::NoSuchItem: throw Refusal(message::NoSuchItem, "item " + storageId);
    case PlayerStorage::Outcome::AlreadyReceived: throw Refusal(message::StorageAlreadyReceived, "item " + storageId);
    case PlayerStorage::Outcome::NotReceived: throw Refusal(message::StorageNotReceived, "item " + storageId);
    }
    return RpcAnswer::success(change == StorageChange::Receive ? message::StorageReceived : message::StorageRemoved);
}

RpcAnswer listShop(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"UserId"});
    // The returned id is not needed, as the offers are the same for every player; the call keeps
    // this request under the same sign-in step as the others.
    signedInUser(call, body);
    std::vector<ShopListModel> offers = context.database.transaction([&](SqlSession& session) {
        std::vector<ShopListModel> found;
        SqlStatement& select = session.prepare(
            "SELECT type_id, type, sub_type, pic_url, description, cost_cents, coin FROM shop_offers"
            " ORDER BY position, type_id");
        // Rows become models while the statement is being stepped, so nothing tied to the session
        // leaves the transaction.
        while (select.step()) {
            ShopListModel offer;
            offer.TypeId = select.text(0);
            offer.Type = select.text(1);
            offer.SubType = select.text(2);
            offer.PicUrl = absoluteUrl(context.settings.publicBaseUrl, select.text(3));
            offer.Description = select.text(4);
            offer.Cost = static_cast<double>(select.integer(5)) / 100.0;
            offer.Coin = select.text(6);
            found.push_back(std::move(offer));
        }
        return found;
    });
    return RpcAnswer::success(message::ShopListed, toJson(offers, JsonStyle::everyMember()));
}

// Seed files are the program's own, but a mistake in one must name the file, not crash.
template<typename Write>
SeedStep contentSeed(std::string name, const Content& content, std::string file, Write write)
{
    // The step holds `content` by reference and reads the file only when it runs, so the content
    // must outlive the steps. The file name and the writer are held by value.
    return {std::move(name), [&content, file = std::move(file), write](SqlSession& session) {
                try {
                    // Reading and writing share the try, so a missing member or a wrong type found
                    // by the writer is reported with the file's name too. Exceptions other than
                    // those of the JSON library pass through unchanged.
                    write(session, content.json(file));
                } catch (const nlohmann::json::exception& error) {
                    throw std::runtime_error("content file \"" + file + "\": " + error.what());
                }
            }};
}

// The days should run from 1 without a gap. With days 1, 2 and 4, a player who collected day 2
// stands at 3 the next day, finds no reward and so collects nothing, and the day after that starts
// again at 1; day 4 is never reached.
void seedDaily(SqlSession& session, const nlohmann::json& daily)
{
    for (const nlohmann::json& reward : daily.at("loginRewards"))
        session.prepare("INSERT INTO login_rewards (reward_id, day, reward, chips, pic_url) VALUES (?, ?, ?, ?, ?)")
            .bind(1, reward.at("rewardId").get<std::string>())
            .bind(2, reward.at("day").get<std::int64_t>())
            .bind(3, reward.at("reward").get<std::string>())
            .bind(4, reward.at("chips").get<std::int64_t>())
            .bind(5, reward.at("picUrl").get<std::string>())
            .run();
    // Missions are numbered from 1 in the order of the file, and that is the order in which
    // players see them.
    int position = 0;
    for (const nlohmann::json& mission : daily.at("missions"))
        session
            .prepare("INSERT INTO missions (mission_id, position, reward, hands, chips, pic_url) VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, mission.at("missionId").get<std::string>())
            .bind(2, ++position)
            .bind(3, mission.at("reward").get<std::string>())
            .bind(4, mission.at("hands").get<std::int64_t>())
            .bind(5, mission.at("chips").get<std::int64_t>())
            .bind(6, mission.at("picUrl").get<std::string>())
            .run();
}

void seedShop(SqlSession& session, const nlohmann::json& shop)
{
    // As with the missions, the place in the file becomes the place in the shop's list.
    int position = 0;
    for (const nlohmann::json& offer : shop) {
        double cost = offer.at("cost").get<double>();
        // Must come before the rounding, whose result is unspecified for a value that is not
        // finite or does not fit. isfinite is needed because a NaN passes both comparisons; the
        // upper limit of 1e9 gives 1e11 cents, well within 64 bits. The message names the file
        // itself, since contentSeed adds the name only to JSON errors.
        if (!std::isfinite(cost) || cost < 0 || cost > 1e9)
            throw std::runtime_error("content file \"shop.json\": the cost of an offer is out of range");
        session
            .prepare("INSERT INTO shop_offers (type_id, position, type, sub_type, pic_url, description, cost_cents, coin)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .bind(1, offer.at("typeId").get<std::string>())
            .bind(2, ++position)
            .bind(3, offer.at("type").get<std::string>())
            .bind(4, offer.at("subType").get<std::string>())
            .bind(5, offer.at("picUrl").get<std::string>())
            .bind(6, offer.at("description").get<std::string>())
            // Kept in whole cents, so 4.99 is 499 and reads back as 4.99, not 4.9899999.
            .bind(7, static_cast<std::int64_t>(std::llround(cost * 100)))
            .bind(8, offer.at("coin").get<std::string>())
            .run();
    }
}

} // namespace

// The handlers keep a reference to `context`, so it must live as long as the router can call them.
void addRewardRpcs(RpcRouter& router, AccountContext& context)
{
    router.add("getdailymission", [&context](const RpcCall& call) { return listRewards(context, call); });
    router.add("collectloginreward", [&context](const RpcCall& call) { return collectReward(context, call); });
    router.add("getstoragelist", [&context](const RpcCall& call) { return listStorage(context, call); });
    router.add("recievestorage", [&context](const RpcCall& call) {
        return changeStorage(context, call, StorageChange::Receive);
    });
    router.add("removestorage", [&context](const RpcCall& call) {
        return changeStorage(context, call, StorageChange::Remove);
    });
    router.add("getshoplist", [&context](const RpcCall& call) { return listShop(context, call); });
}

// The two steps fill separate tables, so neither depends on the other having run. Both keep a
// reference to `content`, which the caller must hold until they have run.
std::vector<SeedStep> rewardSeeds(const Content& content)
{
    std::vector<SeedStep> steps;
    steps.push_back(contentSeed("daily-rewards", content, "daily.json", seedDaily));
    steps.push_back(contentSeed("shop-offers", content, "shop.json", seedShop));
    return steps;
}

} // namespace punto::account
