#pragma once

#include <memory>

namespace engine {

// Base of everything in the scene that others may hold weakly (nodes and components).
// Its lifetime token expires in the destructor, so a Ref<T> empties exactly when the object
// is really gone: a deferred destroy leaves it usable until the end of the frame.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifetime() const { return alive_; }

protected:
    // Empties every Ref to this object; called once the object is being torn down, before its
    // members go, so that nobody reaches a half-destroyed object through a Ref.
    void expireLifetime() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

} // namespace engine
