/*
 * Connects request names to the objects that answer them. Each handler gets an RpcCall, reads its
 * body against a fixed list of members, and passes the result to signing in, registration, the
 * profile editor, the recovery or a profile read. Those four objects are built once while the
 * router is filled and are shared by later calls; the account context is held by reference and has
 * to outlive the handlers.
 */
#include "server/account/accounts/AccountRpcs.h"

#include "client/net/records/Register.h"
#include "server/account/accounts/PasswordRecovery.h"
#include "server/account/accounts/ProfileEditor.h"
#include "server/account/accounts/ProfileReader.h"
#include "server/account/accounts/Registration.h"
#include "server/account/accounts/SignIn.h"
#include "server/account/core/MessageIds.h"
#include "server/account/rpc/RequestBody.h"

#include <memory>

namespace punto::account {

namespace {

// Copies the members as sent and judges none of them; what a sign-in or a registration needs is
// left to the object that gets the form.
Register registerForm(const RequestBody& body)
{
    Register form;
    form.RegistrationType = body.text("RegistrationType");
    form.ProfilePic = body.text("ProfilePic");
    form.UserName = body.text("UserName");
    form.NickName = body.text("NickName");
    form.Password = body.text("Password");
    form.FacebookId = body.text("FacebookId");
    form.Email = body.text("Email");
    form.DeviceId = body.text("DeviceId");
    form.DeviceToken = body.text("DeviceToken");
    form.DeviceType = body.text("DeviceType");
    form.MobileNo = body.text("MobileNo");
    form.AfflicationCode = body.text("AfflicationCode");
    return form;
}

// One request serves two purposes, chosen by RegistrationType. The match is exact: "Login" signs
// in with a password, "UserId" creates an account, and "login" is refused as malformed.
RpcAnswer createUserProfile(const SignIn& signIn, const Registration& registration, const RpcCall& call)
{
    RequestBody body(call.data, {"RegistrationType", "ProfilePic", "UserName", "NickName", "Password", "FacebookId",
                                 "Email", "DeviceId", "DeviceToken", "DeviceType", "MobileNo", "AfflicationCode"});
    Register form = registerForm(body);
    std::string type = body.required("RegistrationType");
    if (type == "Login")
        return signIn.withPassword(form);
    if (type == "UserId")
        return registration.create(form);
    throw Refusal(message::MalformedRequest, "unknown registration type \"" + type + "\"");
}

RpcAnswer userData(AccountContext& context, const RpcCall& call, const RequestBody& body)
{
    std::string userId = signedInUser(call, body);
    // Only the read runs inside the transaction; the answer is built from the returned copy after
    // the callback has ended.
    Profile profile = context.database.transaction(
        [&](SqlSession& session) { return ProfileReader(session).require(userId, message::NotSignedIn); });
    return profileAnswer(message::ProfileRead, profile);
}

// The body of "getuserprofile" and "getuserdata": the stored user and the device.
RequestBody deviceBody(const RpcCall& call)
{
    return RequestBody(call.data, {"UserId", "DeviceId", "DeviceType", "DeviceToken"});
}

} // namespace

void addAccountRpcs(RpcRouter& router, AccountContext& context)
{
    // Held by shared_ptr because the handlers outlive this function: each captures the objects it
    // uses and keeps them alive.
    auto signIn = std::make_shared<SignIn>(context);
    // The welcome gift and the avatar names below are read here, so broken content fails while the
    // router is filled and not at a player's first request.
    auto registration = std::make_shared<Registration>(context, WelcomeGift::fromContent(context.content));
    auto editor = std::make_shared<ProfileEditor>(context, ProfileEditor::knownAvatars(context.content));
    auto recovery = std::make_shared<PasswordRecovery>(context);

    router.add("createuserprofile",
               [signIn, registration](const RpcCall& call) { return createUserProfile(*signIn, *registration, call); });
    // The client sends this at start with the stored user id: a connection the realtime
    // service vouches for reads its profile, any other signs in from its bound device.
    router.add("getuserprofile", [&context, signIn](const RpcCall& call) {
        RequestBody body = deviceBody(call);
        if (!call.vouchedUser.empty())
            return userData(context, call, body);
        return signIn->fromDevice(body.textOrEmpty("UserId"), body.textOrEmpty("DeviceId"));
    });
    router.add("getuserdata", [&context](const RpcCall& call) {
        RequestBody body = deviceBody(call);
        return userData(context, call, body);
    });
    router.add("updateuserprofile", [editor](const RpcCall& call) { return editor->update(call); });
    router.add("forgetpassword", [recovery](const RpcCall& call) { return recovery->ask(call); });
}

// The returned step keeps a reference to the content, which must therefore live until the step has
// run.
SeedStep recoverySeed(const Content& content)
{
    return PasswordRecovery::seed(content);
}

} // namespace punto::account
