#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Client;
}

namespace punto::table {

// How one post of the account link ended: the body of a 200 answer, or why there is none.
struct LinkPostOutcome {
    std::optional<std::string> body;
    std::string error;
};

// One worker's connection to the account service, kept alive between calls. Posting is
// blocking and bounded by the timeout; it never throws.
class LinkConnection {
public:
    LinkConnection(const std::string& schemeHostPort, std::chrono::milliseconds timeout);
    ~LinkConnection();
    LinkConnection(const LinkConnection&) = delete;
    LinkConnection& operator=(const LinkConnection&) = delete;

    LinkPostOutcome post(const std::string& path, const std::string& authorization, const std::string& body);

private:
    std::unique_ptr<httplib::Client> client_; // none when it could not be made
    std::string unusable_;                    // why not
    std::chrono::milliseconds timeout_;
};

} // namespace punto::table
