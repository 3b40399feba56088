#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast event: any number of subscribers, called in subscription order on the thread
// that raises it (always the main thread in this project). Subscribers may subscribe or
// unsubscribe anyone, themselves included, from inside a call: a raise works on the list as it
// stood when it began, and skips handlers removed meanwhile.
template<typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id subscribe(Handler handler)
    {
        Id id = ++lastId_;
        handlers_->push_back(Entry { id, std::make_shared<Slot>(Slot { std::move(handler), true }) });
        return id;
    }

    void unsubscribe(Id id)
    {
        auto& list = *handlers_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id == id) {
                it->slot->active = false;
                list.erase(it);
                return;
            }
        }
    }

    void clear()
    {
        for (auto& entry : *handlers_)
            entry.slot->active = false;
        handlers_->clear();
    }

    std::size_t subscriberCount() const { return handlers_->size(); }
    bool hasSubscribers() const { return !handlers_->empty(); }

    void operator()(Args... args) const
    {
        auto snapshot = *handlers_;
        for (auto& entry : snapshot) {
            // The slot outlives a handler that unsubscribes itself while it runs.
            if (entry.slot->active)
                entry.slot->handler(args...);
        }
    }

private:
    struct Slot {
        Handler handler;
        bool active;
    };
    struct Entry {
        Id id;
        std::shared_ptr<Slot> slot;
    };
    std::unique_ptr<std::vector<Entry>> handlers_ = std::make_unique<std::vector<Entry>>();
    Id lastId_ = 0;
};

// Unsubscribes when it goes out of scope; a screen keeps these as members so that its
// subscriptions end with it.
class Subscription {
public:
    Subscription() = default;
    template<typename... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        auto id = event.subscribe(std::move(handler));
        cancel_ = [&event, id] { event.unsubscribe(id); };
    }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) { }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (cancel_)
            std::exchange(cancel_, nullptr)();
    }

private:
    std::function<void()> cancel_;
};

} // namespace engine
