/*
 * Gives each answer text's id a constant, so that a misspelt name in the C++ code fails to compile
 * instead of turning into a lookup that finds nothing. The array at the end repeats the constants,
 * and the Messages constructor walks it to check the loaded file. Adding an id therefore takes
 * three edits: the constant, its place in the array and its entry in messages.json.
 */
#pragma once

#include <array>
#include <string_view>

namespace punto::account {

// The answers' texts, by their id in content/messages.json (English and Korean there). The
// service refuses to start when the file lacks one of these.
namespace message {
// The text on the right is the key in messages.json and has to match it letter for letter, case
// included. Renaming one means renaming it in the file too, or the Messages constructor throws.
inline constexpr std::string_view SignedIn = "signed_in";
inline constexpr std::string_view Registered = "registered";
inline constexpr std::string_view BadCredentials = "bad_credentials";
inline constexpr std::string_view UserNameRule = "user_name_rule";
inline constexpr std::string_view PasswordRule = "password_rule";
inline constexpr std::string_view NickNameRule = "nick_name_rule";
inline constexpr std::string_view MobileRule = "mobile_rule";
inline constexpr std::string_view NameTaken = "name_taken";
inline constexpr std::string_view OtherDevice = "other_device";
inline constexpr std::string_view NotSignedIn = "not_signed_in";
inline constexpr std::string_view UserMismatch = "user_mismatch";
// AccountHttpServer answers with this when a body is not a JSON object, when its "Method" is not a
// string, or when that method is not the one in the path.
inline constexpr std::string_view MalformedRequest = "malformed_request";
inline constexpr std::string_view UnknownRpc = "unknown_rpc";
inline constexpr std::string_view ProfileRead = "profile_read";
inline constexpr std::string_view ProfileUpdated = "profile_updated";
inline constexpr std::string_view AccountHolderEmpty = "account_holder_empty";
inline constexpr std::string_view BankNameEmpty = "bank_name_empty";
inline constexpr std::string_view AccountNoEmpty = "account_no_empty";
inline constexpr std::string_view AccountNoLength = "account_no_length";
inline constexpr std::string_view AvatarUnknown = "avatar_unknown";
inline constexpr std::string_view RecoveryFiled = "recovery_filed";
inline constexpr std::string_view RecoveryInfo = "recovery_info";
inline constexpr std::string_view TablesListed = "tables_listed";
inline constexpr std::string_view TableInfo = "table_info";
inline constexpr std::string_view NoSuchTable = "no_such_table";
inline constexpr std::string_view NoCurrentTable = "no_current_table";
// An empty mailbox gets this answer too, with an empty list as its data.
inline constexpr std::string_view MailsListed = "mails_listed";
// Reading and deleting share this refusal. Deleting the same mail twice gives it the second time,
// because deleted rows are no longer found.
inline constexpr std::string_view NoSuchMail = "no_such_mail";
// Also the answer for a mail that was read before: marking it again changes nothing.
inline constexpr std::string_view MailRead = "mail_read";
// The data sent with it is the mail as it stood before the deletion.
inline constexpr std::string_view MailDeleted = "mail_deleted";
inline constexpr std::string_view AmountRule = "amount_rule";
inline constexpr std::string_view AmountExceedsBalance = "amount_exceeds_balance";
inline constexpr std::string_view WrongPassword = "wrong_password";
inline constexpr std::string_view DepositFiled = "deposit_filed";
inline constexpr std::string_view WithdrawalFiled = "withdrawal_filed";
inline constexpr std::string_view BankingInfo = "banking_info";
inline constexpr std::string_view CareerListed = "career_listed";
inline constexpr std::string_view RewardsListed = "rewards_listed";
inline constexpr std::string_view RewardCollected = "reward_collected";
inline constexpr std::string_view RewardAlreadyCollected = "reward_already_collected";
inline constexpr std::string_view NoSuchReward = "no_such_reward";
inline constexpr std::string_view MissionNotDone = "mission_not_done";
inline constexpr std::string_view StorageListed = "storage_listed";
inline constexpr std::string_view StorageReceived = "storage_received";
inline constexpr std::string_view StorageAlreadyReceived = "storage_already_received";
inline constexpr std::string_view StorageRemoved = "storage_removed";
inline constexpr std::string_view StorageNotReceived = "storage_not_received";
inline constexpr std::string_view NoSuchItem = "no_such_item";
inline constexpr std::string_view ShopListed = "shop_listed";
inline constexpr std::string_view RankingListed = "ranking_listed";
inline constexpr std::string_view LevelsListed = "levels_listed";
inline constexpr std::string_view LevelCollected = "level_collected";
inline constexpr std::string_view LevelAlreadyCollected = "level_already_collected";
inline constexpr std::string_view NoSuchLevel = "no_such_level";
inline constexpr std::string_view ServiceError = "service_error";
// Given for a body above maxBodyBytes but within four times that size. Beyond that the HTTP layer
// refuses the request before this text can be chosen.
inline constexpr std::string_view TooLarge = "too_large";

// The element type and the length are deduced from the list, so no count needs updating. The order
// is free, as each id is only looked up. An id left out still compiles, but a text missing from
// the file would then be noticed only when an answer asks for it.
inline constexpr std::array All {
    SignedIn, Registered, BadCredentials, UserNameRule, PasswordRule, NickNameRule, MobileRule, NameTaken,
    OtherDevice, NotSignedIn, UserMismatch, MalformedRequest, UnknownRpc, ProfileRead, ProfileUpdated,
    AccountHolderEmpty, BankNameEmpty, AccountNoEmpty, AccountNoLength, AvatarUnknown,
    RecoveryFiled, RecoveryInfo, TablesListed, TableInfo, NoSuchTable, NoCurrentTable, MailsListed, NoSuchMail,
    MailRead, MailDeleted, AmountRule, AmountExceedsBalance, WrongPassword, DepositFiled, WithdrawalFiled,
    BankingInfo, CareerListed, RewardsListed, RewardCollected, RewardAlreadyCollected, NoSuchReward,
    MissionNotDone, StorageListed, StorageReceived, StorageAlreadyReceived, StorageRemoved, StorageNotReceived,
    NoSuchItem, ShopListed, RankingListed, LevelsListed, LevelCollected, LevelAlreadyCollected, NoSuchLevel,
    ServiceError, TooLarge,
};
} // namespace message

} // namespace punto::account
