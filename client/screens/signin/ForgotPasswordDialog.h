#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class InputField;
class Text;
}

namespace punto {

class LoaderDialog;

// The password recovery: shows the service's recovery message and contact as soon as it opens
// (it asks the service once with the number field still empty), then sends the number the
// user types once it has exactly ten characters.
class ForgotPasswordDialog : public DialogBase {
public:
    engine::Ref<engine::InputField> mobileNo;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> contacts;
    engine::Ref<engine::Button> sendButton;
    // The open busy dialog, or none.
    engine::Ref<LoaderDialog> loaderDialog;

    void sendForgotPassword();
    void OnForgotEvent(const RpcResponseModel& rpcResponseModel);

    void onCreate() override;
    void onStart() override;

private:
    void closeBusy();

    engine::Subscription forgotAnswer_;
};

} // namespace punto
