#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// One seated player, as PLAYER_DATA (everyone at the table) and TABLE_LEAVE_RESPONSE (the
// player who left) bring it. Every member is a property.
struct PlayerData {
    // The player's actor number in the room.
    std::int32_t ActorNr = 0;
    NullableText ActorId;
    // Compared with the signed-in user's id to find the user's own seat.
    NullableText UserId;
    NullableText Name;
    // Seat position at the server; -1 until the server gives one.
    std::int32_t Pos = -1;
    NullableText PicUrl;
    NullableText DefaultPic;
    NullableText CountryFlag;
    std::int64_t Chips = 0;
    NullableText State = "INACTIVE";
    NullableText Type = "";
    bool IsBot = false;
    bool IsSittingOut = false;
    punto::MemberType MemberType = punto::MemberType::Member;
    bool IsReady = false;
};

template<>
struct RecordFields<PlayerData> : RecordDeclaration<PlayerData> {
    static constexpr std::string_view name = "PlayerData";
    static constexpr std::tuple members {
        property("ActorNr", &PlayerData::ActorNr),
        property("ActorId", &PlayerData::ActorId),
        property("UserId", &PlayerData::UserId),
        property("Name", &PlayerData::Name),
        property("Pos", &PlayerData::Pos),
        property("PicUrl", &PlayerData::PicUrl),
        property("DefaultPic", &PlayerData::DefaultPic),
        property("CountryFlag", &PlayerData::CountryFlag),
        property("Chips", &PlayerData::Chips),
        property("State", &PlayerData::State),
        property("Type", &PlayerData::Type),
        property("IsBot", &PlayerData::IsBot),
        property("IsSittingOut", &PlayerData::IsSittingOut),
        property("MemberType", &PlayerData::MemberType),
        property("IsReady", &PlayerData::IsReady),
    };
};

static_assert(memberCount<PlayerData>() == 15);

} // namespace punto
