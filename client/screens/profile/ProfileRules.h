#pragma once

#include <optional>
#include <string_view>

namespace punto {

// The input checks of the profile dialog, in the order the dialog runs them. The check returns
// the phrase key of the first rule that fails, or none when every rule holds. The lengths are
// counted in characters on the text as typed (the account service counts them the same way);
// the emptiness checks look at the text without its leading and trailing white space.
class ProfileRules {
public:
    struct Form {
        std::string_view nickName;
        std::string_view holderName;
        std::string_view bankName;
        std::string_view accountNo;
    };

    static constexpr std::size_t NickNameMin = 4;
    static constexpr std::size_t NickNameMax = 30;
    static constexpr std::size_t AccountNoMin = 7;
    static constexpr std::size_t AccountNoMax = 20;

    static std::optional<std::string_view> update(const Form& form);
};

} // namespace punto
