/*
 * Holds one account record and the list that lets it travel as JSON. The struct only stores
 * values; the RecordFields specialisation pairs each member with its key, and the JSON templates
 * walk that list to read or write it. Reading starts from a default-constructed Profile, so the
 * initialisers below decide what a missing key means.
 */
#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// The signed-in user's account record. Members the client does not read are still decoded
// and kept, so that a profile written back carries them.
struct Profile {
    // Starts as none, so while unset wire() leaves the key out, everyMember() writes null and
    // engine() writes "".
    NullableText UserId;
    NullableText ClubId;
    NullableText UnionId;
    NullableText PicUrl;
    NullableText DefaultPic;
    NullableText UserName;
    NullableText NickName;
    std::int64_t Chips = 0;
    std::int64_t Diamonds = 0;
    // Read with a 32-bit range check: 3000000000 fails the read of the whole profile with "integer
    // out of range", while it would fit in Chips.
    std::int32_t Level = 0;
    NullableText Email;
    NullableText ReferalCode;
    NullableText CountryId;
    NullableText CountryName;
    NullableText CountryFlag;
    bool IsNickNameUpdated = false;
    bool IsLoginRewardCollected = false;
    bool IsSubscribedVip = false;
    // Stays true when the key is missing or null, so a profile counts as a guest's until the JSON
    // says false.
    bool IsGuestUser = true;
    std::int32_t UpdateNickNameCost = 0;
    bool IsFacebookUser = false;
    // Starts as a present, empty text and not as none, so wire() writes "" where an unset text
    // would be left out. JSON null still turns it into none.
    NullableText VipType = "";
    NullableText VipValidity = "";
    bool IsBindedMail = false;
    bool GuestLoginReminder = true;
    bool IsUnReadEmail = false;
    std::int32_t UnReadEmails = 0;
    NullableText DeviceId;
    NullableText DeviceToken;
    NullableText DeviceType;
    NullableText Ip;
    bool IsLogout = false;
    NullableText CurrentRanking;
    NullableText Accumulated;
    NullableText WinRate;
    NullableText TotalWins;
    NullableText TotalLoss;
    // Properties: the bank details are edited in the profile dialog and travel with the
    // profile by web RPC, but are left out when the profile is published to a room.
    NullableText AHName;
    NullableText BankName;
    NullableText ACNo;
};

template<>
struct RecordFields<Profile> : RecordDeclaration<Profile> {
    // Starts the error messages, as in "Profile.Level: integer out of range".
    static constexpr std::string_view name = "Profile";
    // Keys are matched exactly, so spellings such as "ReferalCode" and "IsBindedMail" must stay: a
    // changed key is simply not found, and the member keeps its default without an error.
    static constexpr std::tuple members {
        field("UserId", &Profile::UserId),
        field("ClubId", &Profile::ClubId),
        field("UnionId", &Profile::UnionId),
        field("PicUrl", &Profile::PicUrl),
        field("DefaultPic", &Profile::DefaultPic),
        field("UserName", &Profile::UserName),
        field("NickName", &Profile::NickName),
        field("Chips", &Profile::Chips),
        field("Diamonds", &Profile::Diamonds),
        field("Level", &Profile::Level),
        field("Email", &Profile::Email),
        field("ReferalCode", &Profile::ReferalCode),
        field("CountryId", &Profile::CountryId),
        field("CountryName", &Profile::CountryName),
        field("CountryFlag", &Profile::CountryFlag),
        field("IsNickNameUpdated", &Profile::IsNickNameUpdated),
        field("IsLoginRewardCollected", &Profile::IsLoginRewardCollected),
        field("IsSubscribedVip", &Profile::IsSubscribedVip),
        field("IsGuestUser", &Profile::IsGuestUser),
        field("UpdateNickNameCost", &Profile::UpdateNickNameCost),
        field("IsFacebookUser", &Profile::IsFacebookUser),
        field("VipType", &Profile::VipType),
        field("VipValidity", &Profile::VipValidity),
        field("IsBindedMail", &Profile::IsBindedMail),
        field("GuestLoginReminder", &Profile::GuestLoginReminder),
        field("IsUnReadEmail", &Profile::IsUnReadEmail),
        field("UnReadEmails", &Profile::UnReadEmails),
        field("DeviceId", &Profile::DeviceId),
        field("DeviceToken", &Profile::DeviceToken),
        field("DeviceType", &Profile::DeviceType),
        field("Ip", &Profile::Ip),
        field("IsLogout", &Profile::IsLogout),
        field("CurrentRanking", &Profile::CurrentRanking),
        field("Accumulated", &Profile::Accumulated),
        field("WinRate", &Profile::WinRate),
        field("TotalWins", &Profile::TotalWins),
        field("TotalLoss", &Profile::TotalLoss),
        property("AHName", &Profile::AHName),
        property("BankName", &Profile::BankName),
        property("ACNo", &Profile::ACNo),
    };
};

// 37 fields and 3 properties. This counts list entries, not struct members, so a member added to
// the struct alone still compiles but is neither read nor written.
static_assert(memberCount<Profile>() == 40);

} // namespace punto
