#pragma once

#include "client/foundation/Profile.h"
#include "server/account/rpc/RpcAnswer.h"
#include "server/account/storage/SqlSession.h"

#include <optional>
#include <string_view>

namespace punto::account {

// The Profile record a player's client is answered, read inside the caller's transaction.
// The device id and token are never filled in: the service keeps only a hash of the one and
// nothing of the other, and an answer must not echo them.
class ProfileReader {
public:
    explicit ProfileReader(SqlSession& session) : session_(session) { }

    std::optional<Profile> read(std::string_view userId);
    // The profile; a Refusal with `missing` when there is no such account.
    Profile require(std::string_view userId, std::string_view missing);

private:
    SqlSession& session_;
};

// A successful answer carrying the profile, in the client's own record shape.
RpcAnswer profileAnswer(std::string_view messageId, const Profile& profile);
// The same, and the connection is signed in as this player from now on.
RpcAnswer signedInAnswer(std::string_view messageId, const Profile& profile);

} // namespace punto::account
