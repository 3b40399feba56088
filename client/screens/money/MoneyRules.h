#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace punto {

// The input checks of the deposit and withdrawal requests. Each check returns the phrase key of
// the first rule that fails, or none when every rule holds. "Empty" means nothing but white
// space; the account number's length counts its characters as typed (white space included),
// the mobile number's length counts them without the white space at both ends. The amount's
// form, the deposit's mobile number and the withdrawal password have no rule here: the account
// service judges them.
class MoneyRules {
public:
    struct BankForm {
        std::string_view amount;
        std::string_view accountHolderName;
        std::string_view bankName;
        std::string_view account;
        std::string_view mobile;
    };

    static std::optional<std::string_view> deposit(const BankForm& form);
    // The deposit's checks, then the mobile number's.
    static std::optional<std::string_view> withdrawal(const BankForm& form);
};

} // namespace punto
