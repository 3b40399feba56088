/*
 * Gives the profile popup another player's details purely as text, with each member starting as
 * none until a value is read into it.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// Another player's profile, shown by the profile popup (PLAYER_PROFILE_RESPONSE). Every
// member travels as text, numbers included.
struct ProfileTablePlayer {
    NullableText CurrentRanking;
    NullableText UserId;
    // PlayerData.Chips is a 64-bit integer while this is text, so the two need a conversion before
    // they can be compared.
    NullableText Chips;
    NullableText ProfilePic;
    NullableText Level;
    NullableText NickName;
    NullableText Accumulated;
    NullableText WinRate;
    NullableText TotalWins;
    NullableText TotalLoss;
};

template<>
struct RecordFields<ProfileTablePlayer> : RecordDeclaration<ProfileTablePlayer> {
    static constexpr std::string_view name = "ProfileTablePlayer";
    // Every member has the same type, so the compiler accepts a name paired with the wrong member:
    // "TotalWins" beside &TotalLoss would build and pass the count check below.
    static constexpr std::tuple members {
        field("CurrentRanking", &ProfileTablePlayer::CurrentRanking),
        field("UserId", &ProfileTablePlayer::UserId),
        field("Chips", &ProfileTablePlayer::Chips),
        field("ProfilePic", &ProfileTablePlayer::ProfilePic),
        field("Level", &ProfileTablePlayer::Level),
        field("NickName", &ProfileTablePlayer::NickName),
        field("Accumulated", &ProfileTablePlayer::Accumulated),
        field("WinRate", &ProfileTablePlayer::WinRate),
        field("TotalWins", &ProfileTablePlayer::TotalWins),
        field("TotalLoss", &ProfileTablePlayer::TotalLoss),
    };
};

static_assert(memberCount<ProfileTablePlayer>() == 10);

} // namespace punto
