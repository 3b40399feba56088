#pragma once

#include "client/foundation/framework/BasicDialog.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace punto {

// The page about the game and its makers, with the app's version under it. It shows
// T("PleaseWait") until the service's page arrives.
class AboutUsDialog : public BasicDialog {
public:
    static constexpr std::string_view PageName = "AboutUs";

    engine::Ref<engine::Text> aboutText;
    engine::Ref<engine::Text> versionText;

    // The address the page was asked for (empty before the first frame).
    const std::string& address() const { return address_; }

    void onStart() override;

private:
    std::string address_;
};

} // namespace punto
