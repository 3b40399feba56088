/*
 * Loads the welcome gift from its JSON file and hands it to new accounts. Loading goes member by
 * member through small typed readers that throw at the first one that does not fit, so a gift that
 * is returned has passed each check. Giving writes the chips, the mail and the storage items
 * through the caller's session, and an exception on the way is left to the caller's transaction.
 */
#include "server/account/accounts/WelcomeGift.h"

#include "server/account/core/ChipLedger.h"
#include "server/account/rpc/InputRules.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace punto::account {

namespace {

constexpr const char* File = "welcome.json";

// Marked noreturn so that the readers below can end in a call to it without returning a value. The
// member is given with its path: a bad price in the third item is reported as
// "storageItems[2].price".
[[noreturn]] void badMember(const std::string& member, const char* expected)
{
    throw std::runtime_error(std::string("content file \"") + File + "\": \"" + member + "\" is not " + expected);
}

std::string textOf(const nlohmann::json& object, const std::string& member, const std::string& path)
{
    auto found = object.find(member);
    if (found == object.end() || !found->is_string())
        badMember(path + member, "a text");
    return found->get<std::string>();
}

std::int64_t wholeNumberOf(const nlohmann::json& object, const std::string& member, const std::string& path)
{
    auto found = object.find(member);
    // The JSON type decides, so 5.0 and "5" are both refused. An unsigned value too large for
    // int64 turns negative in the conversion and fails the same test.
    if (found != object.end() && found->is_number_integer() && found->get<std::int64_t>() >= 0)
        return found->get<std::int64_t>();
    badMember(path + member, "a whole number of at least 0");
}

// Prices are texts in the client's records; the file may give either form.
std::int64_t priceOf(const nlohmann::json& item, const std::string& path)
{
    auto found = item.find("price");
    // A text that is not a chip amount falls through to the error below. Unlike wholeNumberOf, the
    // number form refuses 0.
    if (found != item.end() && found->is_string()) {
        if (std::optional<std::int64_t> amount = rules::chipAmount(found->get<std::string>()))
            return *amount;
    } else if (found != item.end() && found->is_number_integer() && found->get<std::int64_t>() > 0) {
        return found->get<std::int64_t>();
    }
    badMember(path + "price", "a positive whole number of chips");
}

} // namespace

WelcomeGift WelcomeGift::fromContent(const Content& content)
{
    nlohmann::json file = content.json(File);
    if (!file.is_object())
        badMember("(the file)", "an object");
    WelcomeGift gift;
    gift.startingChips = wholeNumberOf(file, "startingChips", "");

    auto mail = file.find("mail");
    if (mail == file.end() || !mail->is_object())
        badMember("mail", "an object");
    // The values go in by position, so their order has to match the fields of MailText.
    gift.mail = {textOf(*mail, "type", "mail."),       textOf(*mail, "subject", "mail."),
                 textOf(*mail, "body", "mail."),       textOf(*mail, "korType", "mail."),
                 textOf(*mail, "korSubject", "mail."), textOf(*mail, "korBody", "mail.")};

    auto items = file.find("storageItems");
    // The list may be left out, which means no items; a member that is present but not a list,
    // null included, is an error.
    if (items == file.end())
        return gift;
    if (!items->is_array())
        badMember("storageItems", "a list");
    for (std::size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& item = (*items)[i];
        std::string path = "storageItems[" + std::to_string(i) + "].";
        if (!item.is_object())
            badMember(path, "an object");
        std::int64_t days = wholeNumberOf(item, "validDays", path);
        if (days < 1 || days > 3650)
            badMember(path + "validDays", "a number of days from 1 to 3650");
        // Validity is kept in hours: 30 days become 720.
        gift.storageItems.push_back({textOf(item, "itemName", path), textOf(item, "depositBonus", path),
                                     priceOf(item, path), std::chrono::hours(24 * days)});
    }
    return gift;
}

void WelcomeGift::give(SqlSession& session, const Clock& clock, const std::string& userId) const
{
    if (startingChips > 0) {
        PostResult posted = ChipLedger(session, clock)
                                .post({userId, EntryKind::StartingChips, startingChips, "starting chips",
                                       "starting-chips:" + userId});
        // AlreadyPosted is fine, as the chips were given before. NoAccount throws, so the account
        // row has to be inserted before this method is called.
        if (posted.outcome != Posting::Posted && posted.outcome != Posting::AlreadyPosted)
            throw std::runtime_error("the starting chips of " + userId + " cannot be posted");
    }
    deliverMail(session, clock, userId, mail);
    // Read once for all items, so they share one creation time and each expires exactly validFor
    // after it.
    Clock::TimePoint now = clock.now();
    for (const Item& item : storageItems) {
        session
            .prepare("INSERT INTO storage_items (user_id, item_name, deposit_bonus, price, expires_at, created_at)"
                     " VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, userId)
            .bind(2, item.itemName)
            .bind(3, item.depositBonus)
            .bind(4, item.price)
            .bind(5, isoTime(now + item.validFor))
            .bind(6, isoTime(now))
            .run();
    }
}

} // namespace punto::account
