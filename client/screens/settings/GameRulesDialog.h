#pragma once

#include "client/foundation/framework/BasicDialog.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace punto {

// The rules of the game as the service words them; T("PleaseWait") until they arrive.
class GameRulesDialog : public BasicDialog {
public:
    static constexpr std::string_view PageName = "gamerules";

    engine::Ref<engine::Text> ruleText;

    // The address the page was asked for (empty before the first frame).
    const std::string& address() const { return address_; }

    void onStart() override;

private:
    std::string address_;
};

} // namespace punto
