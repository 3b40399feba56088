/*
 * Checks and copies single fields out of a JSON object, turning each mismatch into an
 * InvalidArgument error whose text joins the object's name and the key, as in "joinRoom.room: is
 * required". The typed reads share one path: they look the key up through present(), test the JSON
 * type, then the range where there is one, and assign the result last. A read that throws
 * therefore leaves its output as it was, while fields read earlier keep their new values.
 */
#include "realtime/protocol/FieldReader.h"

namespace realtime::protocol {

namespace {
// Has static lifetime so that field() can return a reference even when the key is absent.
const Json nullJson;
}

// Keeps a reference to the object, not a copy, so the JSON must outlive the reader. The name is
// moved in and owned.
FieldReader::FieldReader(const Json& object, std::string what) : object_(object), what_(std::move(what))
{
    if (!object_.is_object())
        throw ProtocolError(ErrorCode::InvalidArgument, what_ + ": must be a JSON object");
}

void FieldReader::fail(const char* key, const std::string& problem) const
{
    throw ProtocolError(ErrorCode::InvalidArgument, what_ + "." + key + ": " + problem);
}

// A null counts as absent here, as it does in present(), so has() is true just when a read would
// find a value.
bool FieldReader::has(const char* key) const
{
    auto it = object_.find(key);
    return it != object_.end() && !it->is_null();
}

const Json& FieldReader::field(const char* key) const
{
    auto it = object_.find(key);
    return it == object_.end() ? nullJson : *it;
}

// Returns a pointer into the object being read, or nullptr for an optional field that is absent or
// null. A required one never yields nullptr, because fail() throws.
const Json* FieldReader::present(const char* key, Presence presence) const
{
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) {
        if (presence == Presence::Required)
            fail(key, "is required");
        return nullptr;
    }
    return &*it;
}

void FieldReader::read(const char* key, std::string& out, Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        if (!value->is_string())
            fail(key, "must be a string");
        out = value->get<std::string>();
    }
}

void FieldReader::read(const char* key, bool& out, Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        if (!value->is_boolean())
            fail(key, "must be true or false");
        out = value->get<bool>();
    }
}

void FieldReader::read(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max,
                       Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        // True for signed and unsigned integers but not for floating-point values, so 5.0 is
        // refused although it is whole.
        if (!value->is_number_integer())
            fail(key, "must be an integer");
        std::int64_t number = 0;
        // The library keeps large positive integers as unsigned. Converting 9223372036854775808
        // straight to int64 would turn it negative, which could then pass a range that allows
        // negatives, so the upper bound is tested first.
        if (value->is_number_unsigned()) {
            auto unsignedValue = value->get<std::uint64_t>();
            if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX))
                fail(key, "is out of range");
            number = static_cast<std::int64_t>(unsignedValue);
        } else {
            number = value->get<std::int64_t>();
        }
        if (number < min || number > max)
            fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        out = number;
    }
}

void FieldReader::read(const char* key, int& out, int min, int max, Presence presence) const
{
    // Starts from the caller's value so that an absent field writes the same value back. The cast
    // below loses nothing, since a value that was read lies between two int bounds.
    std::int64_t wide = out;
    read(key, wide, min, max, presence);
    out = static_cast<int>(wide);
}

void FieldReader::readObject(const char* key, Json& out, Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        if (!value->is_object())
            fail(key, "must be an object");
        out = *value;
    }
}

void FieldReader::readArray(const char* key, Json& out, Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        if (!value->is_array())
            fail(key, "must be an array");
        out = *value;
    }
}

void FieldReader::readAny(const char* key, Json& out, Presence presence) const
{
    if (const Json* value = present(key, presence))
        out = *value;
}

void FieldReader::read(const char* key, std::vector<std::string>& out, Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        if (!value->is_array())
            fail(key, "must be an array of strings");
        // Collected aside so that a bad entry halfway through leaves the caller's list whole. On
        // success the list is replaced, not appended to.
        std::vector<std::string> result;
        for (const Json& entry : *value) {
            if (!entry.is_string())
                fail(key, "must be an array of strings");
            result.push_back(entry.get<std::string>());
        }
        out = std::move(result);
    }
}

void FieldReader::read(const char* key, std::vector<int>& out, int min, int max, Presence presence) const
{
    if (const Json* value = present(key, presence)) {
        if (!value->is_array())
            fail(key, "must be an array of integers");
        std::vector<int> result;
        for (const Json& entry : *value) {
            if (!entry.is_number_integer())
                fail(key, "must be an array of integers");
            // Read at 64 bits so that 4294967297 fails the range check instead of narrowing to 1.
            auto number = entry.get<std::int64_t>();
            if (number < min || number > max)
                fail(key, "entries must be between " + std::to_string(min) + " and " + std::to_string(max));
            result.push_back(static_cast<int>(number));
        }
        out = std::move(result);
    }
}

} // namespace realtime::protocol
