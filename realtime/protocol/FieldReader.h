#pragma once

#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace realtime::protocol {

enum class Presence { Optional, Required };

// Reads the fields of one received JSON object. Each read checks presence and type
// and throws ProtocolError(InvalidArgument) naming the field, so that a peer is told
// exactly which field was wrong instead of a generic parse failure.
class FieldReader {
public:
    // `what` names the object in messages ("joinRoom", "options").
    FieldReader(const Json& object, std::string what);

    // Each read leaves `out` untouched when an optional field is absent or null.
    void read(const char* key, std::string& out, Presence presence = Presence::Optional) const;
    void read(const char* key, bool& out, Presence presence = Presence::Optional) const;
    void read(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max,
              Presence presence = Presence::Optional) const;
    void read(const char* key, int& out, int min, int max, Presence presence = Presence::Optional) const;
    void readObject(const char* key, Json& out, Presence presence = Presence::Optional) const;
    void readArray(const char* key, Json& out, Presence presence = Presence::Optional) const;
    void readAny(const char* key, Json& out, Presence presence = Presence::Optional) const;
    void read(const char* key, std::vector<std::string>& out, Presence presence = Presence::Optional) const;
    void read(const char* key, std::vector<int>& out, int min, int max,
              Presence presence = Presence::Optional) const;

    bool has(const char* key) const;
    // The field itself, or null when absent.
    const Json& field(const char* key) const;
    [[noreturn]] void fail(const char* key, const std::string& problem) const;

private:
    const Json* present(const char* key, Presence presence) const;

    const Json& object_;
    std::string what_;
};

} // namespace realtime::protocol
