#pragma once

#include <nlohmann/json.hpp>

namespace realtime {

// Every message of the service is one JSON object per WebSocket frame.
using Json = nlohmann::json;

} // namespace realtime
