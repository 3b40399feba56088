#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/rpc/RequestBody.h"
#include "server/account/rpc/RpcAnswer.h"

#include <set>
#include <string>

namespace punto::account {

// "updateuserprofile": the nickname, the avatar and the bank details. The client sends the
// whole editable profile each time, also when only the avatar changed, and a refusal logs
// it out; so only what the request changes is checked (a member that is null or equal to
// the stored value is no change), and details stored long ago under other rules never
// block an update of something else.
class ProfileEditor {
public:
    // `avatars`: the picture names the client has.
    ProfileEditor(AccountContext& context, std::set<std::string> avatars)
        : context_(context), avatars_(std::move(avatars)) { }

    RpcAnswer update(const RpcCall& call) const;

    // The avatar names of content "avatars.json"; throws std::runtime_error when it has none.
    static std::set<std::string> knownAvatars(const Content& content);

private:
    AccountContext& context_;
    std::set<std::string> avatars_;
};

} // namespace punto::account
