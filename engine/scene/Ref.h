#pragma once

#include "engine/scene/Object.h"

#include <memory>

namespace engine {

// A weak handle to a node or a component: empty (false, get() == nullptr) once its target is
// destroyed. A destroyed object counts as absent everywhere, so code tests a Ref before use.
template<typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* target)
    {
        if (target) {
            target_ = target;
            token_ = static_cast<const Object*>(target)->lifetime();
        }
    }
    Ref(T& target) : Ref(&target) { }
    template<typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) { }

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<void> token_;
};

template<typename T>
Ref(T*) -> Ref<T>;
template<typename T>
Ref(T&) -> Ref<T>;

} // namespace engine
