#pragma once

#include "client/foundation/Profile.h"

namespace punto {

// The signed-in user for the whole run. Empty (a default Profile) until the first successful
// sign-in, registration or profile answer, and replaced whole by each later one. Only the main
// thread touches it, so there is no lock.
struct App {
    static inline Profile profile;
};

} // namespace punto
