#include "client/net/rpcdecode/RpcAnswer.h"

#include "client/net/Rpc.h"

#include <algorithm>
#include <utility>

namespace punto {

namespace {

constexpr std::string_view KoreanLanguage = "Korean";

// Reads the payload as T; a payload that does not read gives T's empty form and says why.
// JSON null is no payload at all: the empty form, quietly.
template<typename T>
T readOrEmpty(const JsonValue& data, std::string& error)
{
    if (data.is_null())
        return T {};
    // A text payload carries JSON text of its own, read by the same recursive reader.
    if (data.is_string() && RpcAnswer::nestingDepth(data.get_ref<const std::string&>()) > RpcAnswer::MaxDepth) {
        error = json_detail::describe<T>() + ": nested deeper than " + std::to_string(RpcAnswer::MaxDepth) + " levels";
        return T {};
    }
    auto read = readAny<T>(data);
    if (!read) {
        error = read.error();
        return T {};
    }
    return std::move(read).value();
}

template<typename T>
RpcPayload readPayload(const JsonValue& data, std::string& error)
{
    return RpcPayload(readOrEmpty<T>(data, error));
}

// The profile answers carry a profile only when the service succeeded; one that does not
// read is no profile rather than an empty one, so that no empty user id is ever remembered.
RpcPayload readProfile(const RpcResponseModel& envelope, std::string& error)
{
    if (!envelope.Status)
        return std::monostate {};
    std::string problem;
    auto profile = readOrEmpty<Profile>(envelope.Data, problem);
    if (envelope.Data.is_null())
        problem = "Profile: the answer succeeded without a profile";
    if (!problem.empty()) {
        error = std::move(problem);
        return std::monostate {};
    }
    return profile;
}

// The current table, when the answer names one; a table that does not read is none, so that
// no rejoin is attempted with an empty room name.
RpcPayload readCurrentTable(const JsonValue& data, std::string& error)
{
    if (data.is_null())
        return std::monostate {};
    std::string problem;
    auto table = readOrEmpty<TableInfo>(data, problem);
    if (!problem.empty()) {
        error = std::move(problem);
        return std::monostate {};
    }
    return table;
}

RpcPayload payloadFor(std::string_view rpc, const RpcResponseModel& envelope, std::string& error)
{
    const JsonValue& data = envelope.Data;
    if (rpc == Rpc::getbankinginformation)
        return readPayload<BankingInformation>(data, error);
    if (rpc == Rpc::getdailymission)
        return readPayload<std::vector<DailyMissionModel>>(data, error);
    if (rpc == Rpc::n_gamemaintanance)
        return readPayload<MaintenanceModel>(data, error);
    if (rpc == Rpc::getcareerdata)
        return readPayload<HistoryData>(data, error);
    if (rpc == Rpc::getemails)
        return readPayload<std::vector<EmailModel>>(data, error);
    if (rpc == Rpc::reademail || rpc == Rpc::deleteemail)
        return readPayload<EmailModel>(data, error);
    if (rpc == Rpc::getstoragelist)
        return readPayload<std::vector<StorageModel>>(data, error);
    if (rpc == Rpc::getlobbytables)
        return readPayload<std::vector<LobbyGameTable>>(data, error);
    if (rpc == Rpc::getrankinglist)
        return readPayload<std::vector<RankingModel>>(data, error);
    if (rpc == Rpc::getuserlevel)
        return readPayload<std::vector<LevelArrive>>(data, error);
    if (rpc == Rpc::collectloginreward)
        return readPayload<RewardClaimResponse>(data, error);
    if (rpc == Rpc::gettableinfo)
        return readPayload<TableInfo>(data, error);
    if (rpc == Rpc::usercurrenttable)
        return readCurrentTable(data, error);
    if (rpc == Rpc::getshoplist)
        return readPayload<std::vector<ShopListModel>>(data, error);
    if (rpc == Rpc::createuserprofile || rpc == Rpc::getuserprofile || rpc == Rpc::getuserdata
        || rpc == Rpc::updateuserprofile)
        return readProfile(envelope, error);
    // The rest are passed on as their envelope alone ("forgetpassword" is read by its dialog).
    return std::monostate {};
}

} // namespace

std::string RpcAnswer::lowerCaseName(std::string_view method)
{
    std::string lower(method);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::optional<std::string_view> RpcAnswer::findRpc(std::string_view lowerName)
{
    for (std::string_view rpc : Rpc::all) {
        if (rpc == lowerName)
            return rpc;
    }
    return std::nullopt;
}

std::size_t RpcAnswer::nestingDepth(std::string_view jsonText)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : jsonText) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

RpcAnswer RpcAnswer::decode(std::string_view answerText, std::string_view language)
{
    RpcAnswer answer;
    if (nestingDepth(answerText) > MaxDepth) {
        answer.envelopeError = "RpcResponseModel: nested deeper than " + std::to_string(MaxDepth) + " levels";
        return answer;
    }
    auto envelope = fromJsonText<RpcResponseModel>(answerText);
    if (!envelope) {
        answer.envelopeError = envelope.error();
        return answer;
    }
    answer.envelope = std::move(envelope).value();
    // The service writes both languages; the user reads the current one. An answer without a
    // Korean text then has no message at all in Korean, as the service meant.
    if (language == KoreanLanguage)
        answer.envelope.Message = answer.envelope.KorMessage;

    if (!answer.envelope.Method || answer.envelope.Method->empty()) {
        answer.kind = Kind::NoMethod;
        return answer;
    }
    answer.name = lowerCaseName(*answer.envelope.Method);
    auto rpc = findRpc(answer.name);
    if (!rpc) {
        answer.kind = Kind::UnknownName;
        return answer;
    }
    answer.kind = Kind::Known;
    answer.rpc = *rpc;
    answer.payload = payloadFor(answer.rpc, answer.envelope, answer.payloadError);
    return answer;
}

} // namespace punto
