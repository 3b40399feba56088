#pragma once

#include "client/foundation/framework/BasicDialog.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace punto {

// The terms of service and the privacy policy, opened from the login screen. Until the
// service's page arrives it shows its template's text.
class TermsOfServiceDialog : public BasicDialog {
public:
    static constexpr std::string_view PageName = "privacypolicy";

    engine::Ref<engine::Text> textData;

    // The address the page was asked for (empty before the first frame).
    const std::string& address() const { return address_; }

    void onStart() override;

private:
    std::string address_;
};

} // namespace punto
