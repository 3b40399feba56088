/*
 * Keeps the scene tree: ownership and order of children, placement, and the components' life cycle
 * as nodes move, switch on or off, or die. Changes of scene or activity follow one pattern: update
 * the tree first, collect the subtree's components as Refs, then let each work out its own state
 * through refreshLifecycle(). Callbacks may therefore change the tree while the loop runs. Inside
 * a scene, destruction is handed to the scene to be carried out later; outside one it happens at
 * once. World placement is computed from the parent chain on each request, so nothing needs
 * invalidating when an ancestor moves.
 */
#include "engine/scene/Node.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) { }

// The components end while the whole subtree still exists; only then are the children freed, and
// this node's own components after them. The children's destructors run the same step again, which
// does nothing because runDestroy() works once.
Node::~Node()
{
    destroyComponentsNow();
    expireLifetime();
    children_.clear();
    components_.clear();
    lookups_.clear();
}

bool Node::activeInHierarchy() const
{
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_)
            return false;
    return true;
}

void Node::setActive(bool active)
{
    if (active_ == active)
        return;
    // Taken before the flag changes, since propagateActive() needs the old answer to tell whether
    // anything changed. Under an inactive parent both answers are false, and no component is
    // notified.
    bool was = activeInHierarchy();
    active_ = active;
    propagateActive(was);
}

void Node::propagateActive(bool wasActive)
{
    if (wasActive == activeInHierarchy() || !scene_)
        return;
    // Components of the whole subtree may change state; collect first, since a callback may
    // change the tree.
    std::vector<Ref<Component>> affected;
    auto collect = [&](auto& self, Node& n) -> void {
        for (auto& c : n.components_)
            affected.emplace_back(c.get());
        for (auto& child : n.children_)
            self(self, *child);
    };
    collect(collect, *this);
    // A Ref is tested at its turn because an earlier callback may have freed that component.
    for (auto& c : affected)
        if (c)
            c->refreshLifecycle();
}

Node* Node::child(std::size_t index) const
{
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node* Node::findChild(std::string_view name) const
{
    for (auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

Node* Node::find(std::string_view name)
{
    if (name_ == name)
        return this;
    for (auto& c : children_)
        if (Node* found = c->find(name))
            return found;
    return nullptr;
}

// "Buttons/Ok" first looks for "Buttons" and leaves "Ok", then looks for "Ok" and leaves nothing.
// An empty path gives this node, and a missing step gives null.
Node* Node::findPath(std::string_view path)
{
    Node* node = this;
    while (node && !path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        node = node->findChild(part);
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
    }
    return node;
}

Node& Node::addChild(std::unique_ptr<Node> child)
{
    return insertChild(children_.size(), std::move(child));
}

// The child must not be null; an index past the end appends. The child is linked to its parent and
// placed in the list before setScene(), because that call may run onCreate and onEnable, which
// look at the ancestors.
Node& Node::insertChild(std::size_t index, std::unique_ptr<Node> child)
{
    Node& ref = *child;
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    ref.setScene(scene_);
    return ref;
}

Node& Node::createChild(std::string name)
{
    return addChild(std::make_unique<Node>(std::move(name)));
}

void Node::setParent(Node& newParent, KeepWorldPosition keep)
{
    if (&newParent == parent_)
        return;
    // The walk starts at newParent itself, so a node cannot become its own parent either.
    for (const Node* n = &newParent; n; n = n->parent_) {
        if (n == this) {
            spdlog::error("node '{}' cannot become a child of its own descendant '{}'", name_, newParent.name_);
            return;
        }
    }
    // World placement has to be read while the old parent chain is still linked.
    Vec3 world = worldPosition();
    Quaternion worldRot = worldRotation();
    bool was = activeInHierarchy();
    Scene* oldScene = scene_;
    // Detaching takes the subtree out of its scene, so live components hear onDisable here and
    // onEnable again once added under an active parent. A node without a parent cannot be moved
    // this way, as nobody here can hand over its ownership.
    auto self = detach();
    if (!self)
        return;
    Node& ref = newParent.addChild(std::move(self));
    // The setters convert through the new parent, so they must follow addChild(). Scale is not
    // adjusted: the node keeps its local scale.
    if (keep == KeepWorldPosition::Yes) {
        ref.setWorldPosition(world);
        ref.setWorldRotation(worldRot);
    }
    if (oldScene && oldScene == ref.scene_)
        ref.propagateActive(was);
}

std::unique_ptr<Node> Node::detach()
{
    if (!parent_)
        return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Ownership is taken out first, so the erase drops an empty pointer instead of freeing this
    // node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    setScene(nullptr);
    return self;
}

std::size_t Node::siblingIndex() const
{
    if (!parent_)
        return 0;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

// The index is the final position: in A, B, C, D, moving A to 2 leaves B, C, D after the erase and
// gives B, C, A, D. Indices past the end mean the last place. No component is notified.
void Node::setSiblingIndex(std::size_t index)
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    std::size_t from = siblingIndex();
    index = std::min(index, siblings.size() - 1);
    if (from == index)
        return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::setAsLastSibling()
{
    if (parent_)
        setSiblingIndex(parent_->children_.size() - 1);
}

Mat4 Node::localMatrix() const
{
    return Mat4::trs(position_, localRotation(), scale_);
}

// Ancestors multiply from the left, nearest first, so a point passes through this node's matrix,
// then its parent's, and so on up to the root.
Mat4 Node::localToWorld() const
{
    Mat4 m = localMatrix();
    for (const Node* n = parent_; n; n = n->parent_)
        m = n->localMatrix() * m;
    return m;
}

// Only the parent's matrix is needed, since a node's own rotation and scale turn about its origin
// and do not move it.
Vec3 Node::worldPosition() const
{
    return parent_ ? parent_->localToWorld().transformPoint(position_) : position_;
}

void Node::setWorldPosition(Vec3 position)
{
    position_ = parent_ ? parent_->localToWorld().inverse().transformPoint(position) : position;
}

Quaternion Node::worldRotation() const
{
    Quaternion q = localRotation();
    for (const Node* n = parent_; n; n = n->parent_)
        q = n->localRotation() * q;
    return q;
}

// The result is stored as Euler angles taken from a quaternion, so whole extra turns, such as 720
// degrees, are not kept.
void Node::setWorldRotation(Quaternion rotation)
{
    Quaternion parentRotation = parent_ ? parent_->worldRotation() : Quaternion::identity();
    setLocalRotation(parentRotation.inverse() * rotation);
}

// Rotations between the levels are left out, so under a rotated parent with uneven scale this is
// only an approximation.
Vec3 Node::lossyScale() const
{
    Vec3 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s = s * n->scale_;
    return s;
}

// The component is listed before it is refreshed, so its onCreate can already find it through
// getComponent(). Remembered answers go too, as one of them may be a null for this very type. In a
// scene and on an active node, onCreate runs before this returns.
void Node::attachComponent(std::unique_ptr<Component> component)
{
    component->node_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    lookups_.clear();
    ref.refreshLifecycle();
}

void Node::removeComponent(Component& component)
{
    if (component.node_ != this || component.removing_)
        return;
    // Marks the request as taken, so asking again before the scene carries it out does nothing.
    component.removing_ = true;
    if (scene_) {
        scene_->scheduleDestroy(component);
        return;
    }
    component.runDestroy();
    std::erase_if(components_, [&](auto& c) { return c.get() == &component; });
    lookups_.clear();
}

// Every node of the subtree gets the new scene before the first callback runs, so no component
// sees a half-moved tree. The early return relies on a subtree sharing one scene.
void Node::setScene(Scene* scene)
{
    if (scene_ == scene)
        return;
    std::vector<Ref<Component>> affected;
    auto walk = [&](auto& self, Node& n) -> void {
        n.scene_ = scene;
        for (auto& c : n.components_)
            affected.emplace_back(c.get());
        for (auto& child : n.children_)
            self(self, *child);
    };
    walk(walk, *this);
    for (auto& c : affected)
        if (c)
            c->refreshLifecycle();
}

void Node::destroy()
{
    if (destroying_)
        return;
    // A scene's root has no parent and falls through to destroyNow(), which ends its components
    // but keeps the node.
    if (scene_ && parent_) {
        destroying_ = true;
        scene_->scheduleDestroy(*this);
        return;
    }
    destroyNow();
}

void Node::destroyNow()
{
    if (!parent_) {
        // A root or a detached tree is owned by someone else's pointer: end its components,
        // which is all that can be done without freeing memory we do not own.
        spdlog::warn("destroyNow on '{}', which has no parent: its components end, the node stays", name_);
        destroyComponentsNow();
        return;
    }
    destroying_ = true;
    // Components end while the node is still attached, so they can reach their parent and scene.
    // The detach that follows then notifies none of them again.
    destroyComponentsNow();
    auto self = detach();
    // This frees the node itself, so no member may be touched afterwards.
    self.reset();
}

void Node::destroyComponentsNow()
{
    // Every component of the subtree hears onDisable and onDestroy before any memory is freed,
    // so a component may still look at its children while it ends.
    std::vector<Component*> all;
    auto collect = [&](auto& self, Node& n) -> void {
        for (auto& c : n.components_)
            all.push_back(c.get());
        for (auto& child : n.children_)
            self(self, *child);
    };
    collect(collect, *this);
    // Refs guard against a callback that frees a component later in the list. A node's own
    // components end before those of its children.
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (auto& c : refs)
        if (c)
            c->runDestroy();
}

} // namespace engine
