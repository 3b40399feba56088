#pragma once

#include <optional>
#include <string_view>

namespace punto {

// The input checks of the sign-in screens. Each check returns the phrase key of the first rule
// that fails, or none when every rule holds. Lengths are counted in characters on the text with
// its leading and trailing white space removed (the same white space the account service trims);
// the characters themselves are not tested here: the service judges them.
//
// The limits differ on purpose between the screens: a password of 17 to 30 characters still
// signs in (older accounts have them) but cannot be chosen for a new account, and recovery wants
// exactly ten characters where registration takes ten or more.
class SignInRules {
public:
    struct Registration {
        std::string_view id;
        std::string_view userName;
        std::string_view mobile;
        std::string_view password;
        std::string_view rePassword;
    };

    static std::optional<std::string_view> login(std::string_view userName, std::string_view password);
    static std::optional<std::string_view> registration(const Registration& form);
    static std::optional<std::string_view> recovery(std::string_view mobileNo);

    // The text without its leading and trailing white space, and its length in characters.
    static std::string_view trimmed(std::string_view text);
    static std::size_t trimmedLength(std::string_view text);
};

} // namespace punto
