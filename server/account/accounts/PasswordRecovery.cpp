/*
 * Answers a player who forgot the password and seeds the texts shown to them. A request first
 * loads the texts from service_state, then checks the number, files a valid one at the desk, and
 * sends the texts back with the outcome. The seed step writes the same row from content and is
 * stricter than the reading side: it throws on a missing text, where a request just leaves it out.
 */
#include "server/account/accounts/PasswordRecovery.h"

#include "client/foundation/RecordJson.h"
#include "client/net/records/ForgotModel.h"
#include "server/account/core/MessageIds.h"
#include "server/account/rpc/InputRules.h"
#include "server/account/rpc/RequestBody.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace punto::account {

namespace {

constexpr const char* StateName = "recovery";

// The stored texts; a member missing from the row (an operator's edit) stays none.
ForgotModel recoveryTexts(SqlDatabase& database)
{
    std::optional<std::string> stored = database.transaction([](SqlSession& session) -> std::optional<std::string> {
        SqlStatement& select = session.prepare("SELECT value FROM service_state WHERE name = ?");
        select.bind(1, StateName);
        if (!select.step())
            return std::nullopt;
        return select.text(0);
    });
    ForgotModel texts;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object. It
    // therefore ends in the same warning and empty texts as a missing row.
    nlohmann::json value = stored ? nlohmann::json::parse(*stored, nullptr, false) : nlohmann::json();
    if (!value.is_object()) {
        spdlog::warn("account service: no recovery texts in service_state \"{}\"", StateName);
        return texts;
    }
    // A member of another type, such as a number for "phone", counts as missing too.
    auto textOf = [&](const char* member) -> NullableText {
        auto found = value.find(member);
        return found != value.end() && found->is_string() ? NullableText(found->get<std::string>()) : NullableText();
    };
    texts.Msg = textOf("message");
    texts.KorMsg = textOf("korMessage");
    texts.CEmail = textOf("email");
    texts.CPhone = textOf("phone");
    return texts;
}

} // namespace

RpcAnswer PasswordRecovery::ask(const RpcCall& call)
{
    // Loaded before the body is parsed, because the refusal of a malformed body must carry the
    // texts as well.
    ForgotModel texts = recoveryTexts(context_.database);
    // Copies the status into the texts before they are serialized, so the Data repeats the outcome
    // of the answer around it.
    auto withTexts = [&](RpcAnswer reply) {
        texts.IsStatus = reply.status;
        reply.data = toJson(texts, JsonStyle::everyMember());
        return reply;
    };

    std::string number;
    try {
        // "UserId" is sent as null: the player has not signed in.
        RequestBody body(call.data, {"MobileNo", "UserId"});
        // Trimmed first, so a number of nothing but spaces is handled like the opening request and
        // not refused.
        number = rules::trimmed(body.textOrEmpty("MobileNo"));
    } catch (const Refusal& refusal) {
        spdlog::info("account service: {} refused: {}", call.name, refusal.detail());
        return withTexts(RpcAnswer::refusal(refusal.messageId()));
    }

    // The dialog asks once with no number as it opens, for the texts alone.
    if (number.empty())
        return withTexts(RpcAnswer::success(message::RecoveryInfo));
    if (!rules::recoveryNumber(number))
        return withTexts(RpcAnswer::refusal(message::MobileRule));
    desk_.file(number);
    return withTexts(RpcAnswer::success(message::RecoveryFiled));
}

SeedStep PasswordRecovery::seed(const Content& content)
{
    // The content is captured by reference and read only when the step runs, so it must still
    // exist then.
    return {"recovery", [&content](SqlSession& session) {
                nlohmann::json file = content.json("recovery.json");
                nlohmann::json texts = nlohmann::json::object();
                // The members are checked before the insert, so an incomplete file throws without
                // writing a row.
                for (const char* member : {"message", "korMessage", "email", "phone"}) {
                    if (!file.is_object() || !file.contains(member) || !file[member].is_string())
                        throw std::runtime_error(std::string("content file \"recovery.json\": \"") + member
                                                 + "\" is not a text");
                    texts[member] = file[member];
                }
                session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)")
                    .bind(1, StateName)
                    .bind(2, texts.dump())
                    .run();
            }};
}

} // namespace punto::account
