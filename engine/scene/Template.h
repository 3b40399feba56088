#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <memory>

namespace engine {

// A template builds a fresh node tree each time it is called; "a copy of the template" is one
// such call. Templates live apart from the behaviour they carry.
using Template = std::function<std::unique_ptr<Node>()>;

// Builds a copy of the template under the parent and returns it.
inline Node* instantiate(const Template& make, Node& parent)
{
    if (!make)
        return nullptr;
    auto tree = make();
    if (!tree)
        return nullptr;
    return &parent.addChild(std::move(tree));
}

} // namespace engine
