#pragma once

#include "client/foundation/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace punto {

// The constants the whole client shares: stored-setting keys, request body keys, the account
// web service's addresses and the enumerations of the wire.
struct Constants {
    struct StoredKeys {
        static constexpr std::string_view USERI_ID = "USERI_ID";
        static constexpr std::string_view ROOM_NAME = "ROOM_NAME";
    };

    struct Param {
        static constexpr std::string_view UserId = "UserId";
    };

    // Addresses of the account web service. BASE is chosen when the client is built (the
    // CMake cache variable PUNTO_WS_BASE) and may be replaced when it starts, either by the
    // environment variable PUNTO_WS_BASE or by the app once it knows where the embedded
    // service listens. The page addresses are derived from BASE on every call, so they always
    // follow the current one. The Korean pages join the language key with a doubled "&&":
    // the service expects exactly that text.
    struct Ws {
        static const std::string& BASE();
        static std::string MAINTANCE_URL();
        static std::string ABOUTUS_URL();
        static std::string ABOUTUS_KR_URL();
        static std::string GAME_RULE_URL();
        static std::string GAME_RULE_KR_URL();
        static std::string FAQ_URL();
        static std::string FAQ_KR_URL();
        static std::string PRIVACY_URL();
        static std::string PRIVACY_KR_URL();

        // The address built into the client.
        static std::string_view buildDefault();

        // Replaces BASE for the rest of the run (main thread only). Only an absolute "http://"
        // or "https://" address with a host and no query, fragment, user information ('@'), white
        // space or control character is taken; a trailing "/" is dropped so that paths join with one slash.
        // Returns false, and keeps the current address, for anything else.
        static bool setBase(std::string_view address);

        // The address to use given the value of the environment variable (none when unset):
        // a valid override wins, anything else falls back to the build default with a warning.
        static std::string chooseBase(std::optional<std::string_view> environmentValue);

        // The normal form of an address as setBase accepts it, or none.
        static std::optional<std::string> normalizeBase(std::string_view address);
    };

    struct EventCode {
        // The game event codes. One unsigned byte on the wire; the names, misspellings and
        // placeholder names included, are what the log lines show.
        enum class GameEvent : std::int32_t {
            GAME_INIT = 1,
            TABLE_INFO = 2,
            Mon = 3,
            FLASH_MESSAGE = 4,
            PLAYER_DATA = 5,
            HAND_ID = 6,
            Fri = 7,
            dfgdfg = 8,
            GAME_LEAVE_REQUEST = 9,
            BLANK_CARD = 13,
            NEW_CARD = 14,
            CHAT_REQUEST = 15,
            REBET_PLAYER = 16,
            PLAYER_BET = 17,
            UPDATE_PLAYER_SCORE = 18,
            CARD_COUNT = 21,
            REBET_BANKER = 22,
            WINNER = 24,
            GET_RANKING_REQUEST = 38,
            EMOJI_SEND = 40,
            PLAYER_PROFILE_REQUEST = 42,
            GAME_REFRESH = 44,
            RESET_DATA = 45,
            PLAYER_RANK = 46,
            COLLECT_LEVEL = 47,
            PAIR_WIN_LIST = 77,
            TABLE_LEAVE_RESPONSE = 108,
            GAME_LEAVE_RESPONSE = 109,
            CHAT_RESPONSE = 115,
            BET_RESPONSE = 117,
            WINNER_HIGHLIGHT = 119,
            NEW_USER_GAME_UPDATE = 124,
            EMOJI_RESPONSE = 137,
            RANKING_RESPONSE = 138,
            BEAD_RESPONSE = 139,
            NEW_USER_BEADPLATE = 140,
            PLAYER_PROFILE_RESPONSE = 142,
            COLLECT_LEVEL_RESPONSE = 147,
            BET_COINS_LIST = 150,
            CLEAR_BET = 151,
            CLEAR_BET_RESPONSE = 152,
        };

        // The role of a seated player.
        enum class MemberType : std::int32_t {
            Owner = 1,
            Manager = 2,
            Agent = 3,
            Member = 4,
        };

        // A real bet or a pass.
        enum class BetType : std::int32_t {
            NONE = 0,
            BET = 1,
            PASS = 2,
        };

        // The five bet areas of the table; the numbers are the area indices everywhere.
        enum class BetOn : std::int32_t {
            PLAYERPAIR = 0,
            PLAYER = 1,
            TIE = 2,
            BANKER = 3,
            BANKERPAIR = 4,
            NONE = 5,
        };
    };
};

using GameEvent = Constants::EventCode::GameEvent;
using MemberType = Constants::EventCode::MemberType;
using BetType = Constants::EventCode::BetType;
using BetOn = Constants::EventCode::BetOn;

template<>
struct EnumTraits<GameEvent> {
    static constexpr std::string_view typeName = "GameEvent";
    using M = EnumMember<GameEvent>;
    static constexpr std::array members {
        M { GameEvent::GAME_INIT, "GAME_INIT" },
        M { GameEvent::TABLE_INFO, "TABLE_INFO" },
        M { GameEvent::Mon, "Mon" },
        M { GameEvent::FLASH_MESSAGE, "FLASH_MESSAGE" },
        M { GameEvent::PLAYER_DATA, "PLAYER_DATA" },
        M { GameEvent::HAND_ID, "HAND_ID" },
        M { GameEvent::Fri, "Fri" },
        M { GameEvent::dfgdfg, "dfgdfg" },
        M { GameEvent::GAME_LEAVE_REQUEST, "GAME_LEAVE_REQUEST" },
        M { GameEvent::BLANK_CARD, "BLANK_CARD" },
        M { GameEvent::NEW_CARD, "NEW_CARD" },
        M { GameEvent::CHAT_REQUEST, "CHAT_REQUEST" },
        M { GameEvent::REBET_PLAYER, "REBET_PLAYER" },
        M { GameEvent::PLAYER_BET, "PLAYER_BET" },
        M { GameEvent::UPDATE_PLAYER_SCORE, "UPDATE_PLAYER_SCORE" },
        M { GameEvent::CARD_COUNT, "CARD_COUNT" },
        M { GameEvent::REBET_BANKER, "REBET_BANKER" },
        M { GameEvent::WINNER, "WINNER" },
        M { GameEvent::GET_RANKING_REQUEST, "GET_RANKING_REQUEST" },
        M { GameEvent::EMOJI_SEND, "EMOJI_SEND" },
        M { GameEvent::PLAYER_PROFILE_REQUEST, "PLAYER_PROFILE_REQUEST" },
        M { GameEvent::GAME_REFRESH, "GAME_REFRESH" },
        M { GameEvent::RESET_DATA, "RESET_DATA" },
        M { GameEvent::PLAYER_RANK, "PLAYER_RANK" },
        M { GameEvent::COLLECT_LEVEL, "COLLECT_LEVEL" },
        M { GameEvent::PAIR_WIN_LIST, "PAIR_WIN_LIST" },
        M { GameEvent::TABLE_LEAVE_RESPONSE, "TABLE_LEAVE_RESPONSE" },
        M { GameEvent::GAME_LEAVE_RESPONSE, "GAME_LEAVE_RESPONSE" },
        M { GameEvent::CHAT_RESPONSE, "CHAT_RESPONSE" },
        M { GameEvent::BET_RESPONSE, "BET_RESPONSE" },
        M { GameEvent::WINNER_HIGHLIGHT, "WINNER_HIGHLIGHT" },
        M { GameEvent::NEW_USER_GAME_UPDATE, "NEW_USER_GAME_UPDATE" },
        M { GameEvent::EMOJI_RESPONSE, "EMOJI_RESPONSE" },
        M { GameEvent::RANKING_RESPONSE, "RANKING_RESPONSE" },
        M { GameEvent::BEAD_RESPONSE, "BEAD_RESPONSE" },
        M { GameEvent::NEW_USER_BEADPLATE, "NEW_USER_BEADPLATE" },
        M { GameEvent::PLAYER_PROFILE_RESPONSE, "PLAYER_PROFILE_RESPONSE" },
        M { GameEvent::COLLECT_LEVEL_RESPONSE, "COLLECT_LEVEL_RESPONSE" },
        M { GameEvent::BET_COINS_LIST, "BET_COINS_LIST" },
        M { GameEvent::CLEAR_BET, "CLEAR_BET" },
        M { GameEvent::CLEAR_BET_RESPONSE, "CLEAR_BET_RESPONSE" },
    };
};

template<>
struct EnumTraits<MemberType> {
    static constexpr std::string_view typeName = "MemberType";
    using M = EnumMember<MemberType>;
    static constexpr std::array members {
        M { MemberType::Owner, "Owner" },
        M { MemberType::Manager, "Manager" },
        M { MemberType::Agent, "Agent" },
        M { MemberType::Member, "Member" },
    };
};

template<>
struct EnumTraits<BetType> {
    static constexpr std::string_view typeName = "BetType";
    using M = EnumMember<BetType>;
    static constexpr std::array members {
        M { BetType::NONE, "NONE" },
        M { BetType::BET, "BET" },
        M { BetType::PASS, "PASS" },
    };
};

template<>
struct EnumTraits<BetOn> {
    static constexpr std::string_view typeName = "BetOn";
    using M = EnumMember<BetOn>;
    static constexpr std::array members {
        M { BetOn::PLAYERPAIR, "PLAYERPAIR" },
        M { BetOn::PLAYER, "PLAYER" },
        M { BetOn::TIE, "TIE" },
        M { BetOn::BANKER, "BANKER" },
        M { BetOn::BANKERPAIR, "BANKERPAIR" },
        M { BetOn::NONE, "NONE" },
    };
};

} // namespace punto
