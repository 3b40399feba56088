#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace realtime {

class Peer;

// Every live connection, by connection id; used for broadcasts such as maintenance
// notices and for the connection limit. Thread-safe.
class ConnectionRegistry {
public:
    void add(const std::string& connectionId, const std::shared_ptr<Peer>& peer);
    void remove(const std::string& connectionId);
    std::size_t count() const;
    std::vector<std::shared_ptr<Peer>> all() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::weak_ptr<Peer>> peers_;
};

// Which connection each signed-in user is on. A user has one connection at a time:
// signing in on a new one hands back the previous one so that it can be logged out.
class SignInRegistry {
public:
    // Returns the peer that held `user` before, when it is another one.
    std::shared_ptr<Peer> signIn(const std::string& user, const std::shared_ptr<Peer>& peer);
    void signOut(const std::string& user, const Peer* peer);

private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<Peer>> users_;
};

} // namespace realtime
