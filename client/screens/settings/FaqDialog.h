#pragma once

#include "client/foundation/framework/BasicDialog.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace punto {

// The frequently asked questions as the service words them; T("PleaseWait") until they
// arrive.
class FaqDialog : public BasicDialog {
public:
    static constexpr std::string_view PageName = "faqs";

    engine::Ref<engine::Text> faqText;

    // The address the page was asked for (empty before the first frame).
    const std::string& address() const { return address_; }

    void onStart() override;

private:
    std::string address_;
};

} // namespace punto
