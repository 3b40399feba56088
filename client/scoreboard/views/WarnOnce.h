#pragma once

#include <string_view>

namespace punto {

// A warning written the first time only: a view that misses a scene object says so once,
// not at every round.
class WarnOnce {
public:
    void warn(std::string_view message);
    bool said() const { return said_; }

private:
    bool said_ = false;
};

} // namespace punto
