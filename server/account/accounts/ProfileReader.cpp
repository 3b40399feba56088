/*
 * Assembles the client's profile record from the player's stats, the account row and a count of
 * unread mails, all read through the one session it was given. An account that cannot be found
 * comes back as an empty optional, which the stricter lookup turns into a Refusal carrying the
 * caller's message id. The answer functions then wrap a finished profile as a successful RPC
 * answer, and the sign-in variant also records whose connection it is.
 */
#include "server/account/accounts/ProfileReader.h"

#include "client/foundation/RecordJson.h"
#include "server/account/core/PlayerStats.h"

#include <algorithm>
#include <limits>
#include <string>

namespace punto::account {

std::optional<Profile> ProfileReader::read(std::string_view userId)
{
    std::optional<PlayerStats> stats = readPlayerStats(session_, userId);
    if (!stats)
        return std::nullopt;
    SqlStatement& select = session_.prepare(
        "SELECT user_name, bank_holder, bank_name, bank_account_no, device_type FROM accounts WHERE user_id = ?");
    select.bind(1, userId);
    if (!select.step())
        return std::nullopt;

    Profile profile;
    profile.UserId = stats->userId;
    profile.UserName = select.text(0);
    profile.AHName = select.text(1);
    profile.BankName = select.text(2);
    profile.ACNo = select.text(3);
    profile.DeviceType = select.text(4);
    profile.NickName = stats->nickName;
    profile.PicUrl = stats->picture;
    profile.Chips = stats->chips;
    profile.Level = stats->level;
    profile.CurrentRanking = std::to_string(stats->rank);
    profile.Accumulated = std::to_string(stats->accumulated);
    profile.WinRate = stats->winRate();
    profile.TotalWins = std::to_string(stats->handsWon);
    profile.TotalLoss = std::to_string(stats->handsLost);
    profile.IsGuestUser = false;

    SqlStatement& unread =
        session_.prepare("SELECT COUNT(*) FROM mails WHERE user_id = ? AND is_read = 0 AND deleted = 0");
    unread.bind(1, userId);
    // COUNT(*) without GROUP BY yields one row even when no mail matches, so an empty mailbox
    // reads as 0 here.
    unread.step();
    std::int64_t count = unread.integer(0);
    // Capped before narrowing: a count of 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number.
    profile.UnReadEmails = static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
    profile.IsUnReadEmail = count > 0;
    return profile;
}

Profile ProfileReader::require(std::string_view userId, std::string_view missing)
{
    std::optional<Profile> profile = read(userId);
    if (!profile)
        throw Refusal(missing, "no account " + std::string(userId));
    return *profile;
}

RpcAnswer profileAnswer(std::string_view messageId, const Profile& profile)
{
    return RpcAnswer::success(messageId, toJson(profile, JsonStyle::everyMember()));
}

RpcAnswer signedInAnswer(std::string_view messageId, const Profile& profile)
{
    RpcAnswer answer = profileAnswer(messageId, profile);
    // Needs a profile whose UserId is set, as it is in each one that read returns.
    answer.signedInUser = *profile.UserId;
    return answer;
}

} // namespace punto::account
