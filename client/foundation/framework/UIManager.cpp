#include "client/foundation/framework/UIManager.h"

#include "engine/scene/Node.h"

#include <spdlog/spdlog.h>

namespace punto {

engine::Node* UIManager::openTemplate(const engine::Template& screenTemplate)
{
    if (!screenTemplate) {
        spdlog::error("UIManager: a screen was asked for whose template is not set");
        return nullptr;
    }
    engine::Node& root = uiRoot();
    engine::Node* made = engine::instantiate(screenTemplate, root);
    if (!made) {
        spdlog::error("UIManager: a screen template made nothing");
        return nullptr;
    }
    made->setActive(true);
    made->setLocalScale(engine::Vec3::one());
    // The new screen is last; moving it to count - 5 puts it just below the four layers that
    // were last before it (menus, dialogs, toast, services), which stay drawn above every screen.
    std::size_t count = root.childCount();
    made->setSiblingIndex(count > AlwaysOnTopCount ? count - (AlwaysOnTopCount + 1) : 0);
    return made;
}

void UIManager::reportMissingView(const engine::Node& made, const char* typeName)
{
    spdlog::error("UIManager: the template made '{}', which is not a screen of type {}", made.name(), typeName);
}

void UIManager::onStart()
{
    Instance = this;
}

void UIManager::onDestroy()
{
    if (Instance == this)
        Instance.reset();
}

} // namespace punto
