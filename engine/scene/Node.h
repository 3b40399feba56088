#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Scene;

enum class KeepWorldPosition { No, Yes };
enum class IncludeInactive { No, Yes };

// A node of the scene tree. The parent owns its children; a child keeps a raw pointer back.
//
// Placement: the local position is the offset of this node's origin from the parent's origin,
// with y growing upward; rotation is in Euler degrees (applied about z, then x, then y) and is
// kept as given, so a rotation of 720 reads back as 720. The node's rectangle has its size
// around the origin placed by the pivot: pivot (0.5, 0.5) centres it, (0, 0) puts the origin
// at its lower left corner.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Active flags: a node takes part in frames only while it and all its ancestors are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy.
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // The first direct child of that name.
    Node* findChild(std::string_view name) const;
    // The first node of that name among this node and all its descendants, in hierarchy order
    // (depth first, children in order).
    Node* find(std::string_view name);
    // Follows a path of child names separated by '/', e.g. "Buttons/Ok".
    Node* findPath(std::string_view path);

    Node& addChild(std::unique_ptr<Node> child);
    Node& insertChild(std::size_t index, std::unique_ptr<Node> child);
    Node& createChild(std::string name);
    // Moves this node under another parent (or keeps its world placement when asked).
    void setParent(Node& newParent, KeepWorldPosition keep = KeepWorldPosition::No);
    // Takes this node out of its parent; the caller owns it.
    std::unique_ptr<Node> detach();
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }

    // Placement in the parent's space.
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 position) { position_ = position; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 scale) { scale_ = scale; }
    Vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(Vec3 degrees) { euler_ = degrees; }
    Quaternion localRotation() const { return Quaternion::euler(euler_); }
    void setLocalRotation(Quaternion rotation) { euler_ = rotation.toEuler(); }
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }

    // Placement in the world (the scene root's space).
    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 position);
    Quaternion worldRotation() const;
    void setWorldRotation(Quaternion rotation);
    Vec3 worldEulerAngles() const { return worldRotation().toEuler(); }
    Vec3 lossyScale() const;
    Vec3 localToWorldPoint(Vec3 p) const { return localToWorld().transformPoint(p); }
    Vec3 worldToLocalPoint(Vec3 p) const { return localToWorld().inverse().transformPoint(p); }

    // Components, in the order they were added.
    template<typename T, typename... Args>
    T& addComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attachComponent(std::move(component));
        return ref;
    }
    // The first component of type T (or derived from it). Layouts, the renderer and the
    // screens ask every node this every frame, and a dynamic_cast that fails walks the whole
    // class tree comparing type names, so each node remembers its answers per type until its
    // components change.
    template<typename T>
    T* getComponent() const
    {
        const std::type_info* wanted = &typeid(T);
        for (auto& lookup : lookups_)
            if (lookup.type == wanted)
                return static_cast<T*>(const_cast<void*>(lookup.found));
        T* first = nullptr;
        for (auto& c : components_)
            if ((first = dynamic_cast<T*>(c.get())))
                break;
        lookups_.push_back({ wanted, first });
        return first;
    }
    template<typename T>
    T* getComponentInChildren(IncludeInactive include = IncludeInactive::No) const
    {
        if (include == IncludeInactive::No && !activeInHierarchy())
            return nullptr;
        if (auto* t = getComponent<T>())
            return t;
        for (auto& child : children_)
            if (auto* t = child->getComponentInChildren<T>(include))
                return t;
        return nullptr;
    }
    template<typename T>
    T* getComponentInParent() const
    {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->getComponent<T>())
                return t;
        return nullptr;
    }
    template<typename T>
    std::vector<T*> getComponentsInChildren(IncludeInactive include = IncludeInactive::No) const
    {
        std::vector<T*> found;
        collectComponents(found, include);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Destroys one component at the end of the frame.
    void removeComponent(Component& component);

    // Destroys this node and its subtree at the end of the frame (or at once outside a scene).
    void destroy();
    // Destroys at once. Not for a node whose own component is running right now.
    void destroyNow();
    bool isDestroying() const { return destroying_; }

private:
    friend class Scene;
    friend class Component;

    void attachComponent(std::unique_ptr<Component> component);
    void setScene(Scene* scene);
    void propagateActive(bool wasActive);
    void destroyComponentsNow();
    template<typename T>
    void collectComponents(std::vector<T*>& found, IncludeInactive include) const
    {
        if (include == IncludeInactive::No && !activeInHierarchy())
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        for (auto& child : children_)
            child->collectComponents(found, include);
    }

    std::string name_;
    bool active_ = true;
    bool destroying_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's answers, per type asked for; emptied whenever components_ changes. `found`
    // is the T* itself (T may be an interface that is not a Component).
    struct ComponentLookup {
        const std::type_info* type;
        const void* found;
    };
    mutable std::vector<ComponentLookup> lookups_;

    Vec3 position_ {};
    Vec3 scale_ = Vec3::one();
    Vec3 euler_ {};
    Vec2 size_ { 100, 100 };
    Vec2 pivot_ { 0.5f, 0.5f };
};

} // namespace engine
