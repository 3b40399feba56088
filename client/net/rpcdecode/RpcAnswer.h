#pragma once

#include "client/foundation/Profile.h"
#include "client/foundation/TableInfo.h"
#include "client/net/records/LevelArrive.h"
#include "client/net/records/RankingModel.h"
#include "client/net/records/RpcRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace punto {

// The payload of a web RPC answer, read as the record its name calls for. std::monostate
// stands for "no payload": an answer whose name carries none, a profile answer that failed,
// or a "usercurrenttable" answer without a table.
using RpcPayload = std::variant<std::monostate,
    Profile,
    TableInfo,
    MaintenanceModel,
    BankingInformation,
    HistoryData,
    EmailModel,
    RewardClaimResponse,
    std::vector<DailyMissionModel>,
    std::vector<EmailModel>,
    std::vector<StorageModel>,
    std::vector<LobbyGameTable>,
    std::vector<RankingModel>,
    std::vector<LevelArrive>,
    std::vector<ShopListModel>>;

// One web RPC answer text, decoded: the envelope, the RPC it names and its payload. This is
// the whole of what the client makes of outside input on this channel, kept apart from the
// sockets and the events so that it can be fed any text (the fuzz target does).
//
// Decoding never throws and never fails as a whole: what could not be read is reported in
// `kind` and the two error texts, and the caller logs it.
struct RpcAnswer {
    enum class Kind {
        // Not a JSON object that reads as the answer envelope.
        Unreadable,
        // An envelope without a Method, or with an empty one.
        NoMethod,
        // A Method that names none of the RPCs: ignored by the channel.
        UnknownName,
        // One of the RPCs: ready to dispatch.
        Known,
    };

    // Answers nested deeper than this are refused unread: the game's answers are at most four
    // levels deep, and a bound keeps the recursive reader's stack use small whatever arrives.
    static constexpr std::size_t MaxDepth = 64;

    Kind kind = Kind::Unreadable;
    // The envelope as read, its Message already replaced by KorMessage in Korean.
    RpcResponseModel envelope;
    // Method in lower case ("" without one).
    std::string name;
    // The constant of Rpc that the name equals; set exactly when kind is Known.
    std::string_view rpc;
    RpcPayload payload;
    // Why the envelope could not be read (kind Unreadable).
    std::string envelopeError;
    // Why the payload did not read as its record; the payload is then the record's empty
    // form (an empty record or list) or, where the name allows none, std::monostate.
    std::string payloadError;

    // Reads the answer text. `language` is the current language of the localization package:
    // in "Korean" the envelope's Message is replaced by its KorMessage (none when it has none).
    static RpcAnswer decode(std::string_view answerText, std::string_view language);

    // Method in lower case, ASCII letters only: the service writes names in any case.
    static std::string lowerCaseName(std::string_view method);
    // The constant of Rpc equal to the lower-case name, or none.
    static std::optional<std::string_view> findRpc(std::string_view lowerName);
    // The deepest nesting of arrays and objects in a JSON text, strings skipped. Malformed
    // text is measured all the same: the parser refuses it afterwards.
    static std::size_t nestingDepth(std::string_view jsonText);
};

} // namespace punto
