/*
 * Keeps two mutex-guarded maps of weak pointers, so that being listed never keeps a peer alive.
 * Readers turn an entry into a shared pointer under the lock and find nothing when the peer is
 * gone.
 */
#include "realtime/server/ConnectionRegistry.h"

namespace realtime {

void ConnectionRegistry::add(const std::string& connectionId, const std::shared_ptr<Peer>& peer)
{
    std::lock_guard lock(mutex_);
    peers_[connectionId] = peer;
}

void ConnectionRegistry::remove(const std::string& connectionId)
{
    std::lock_guard lock(mutex_);
    peers_.erase(connectionId);
}

// Peers that have expired without being removed still count here, though all() skips them.
std::size_t ConnectionRegistry::count() const
{
    std::lock_guard lock(mutex_);
    return peers_.size();
}

std::vector<std::shared_ptr<Peer>> ConnectionRegistry::all() const
{
    std::vector<std::shared_ptr<Peer>> result;
    std::lock_guard lock(mutex_);
    for (const auto& [id, weak] : peers_)
        if (auto peer = weak.lock())
            result.push_back(std::move(peer));
    return result;
}

std::shared_ptr<Peer> SignInRegistry::signIn(const std::string& user, const std::shared_ptr<Peer>& peer)
{
    std::lock_guard lock(mutex_);
    auto& slot = users_[user];
    std::shared_ptr<Peer> previous = slot.lock();
    slot = peer;
    return previous == peer ? nullptr : previous;
}

void SignInRegistry::signOut(const std::string& user, const Peer* peer)
{
    std::lock_guard lock(mutex_);
    auto it = users_.find(user);
    if (it == users_.end())
        return;
    auto holder = it->second.lock();
    // After a user moves from connection A to B, a late signOut from A finds B here and leaves it
    // in place; an expired holder is cleared whoever asks.
    if (!holder || holder.get() == peer)
        users_.erase(it);
}

} // namespace realtime
