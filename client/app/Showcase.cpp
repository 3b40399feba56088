/*
 * Builds the UI root in a scene and opens the showcase screen on it through the root's own
 * UIManager.
 */
#include "client/app/Showcase.h"

#include "client/app/ShowcaseView.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/ShowcaseLayout.h"
#include "client/layout/UiRootLayout.h"
#include "engine/scene/Scene.h"

namespace punto {

ShowcaseView& buildShowcase(engine::Scene& scene)
{
    engine::Node& ui = scene.root().addChild(layout::uiRoot());
    // The singletons take their Instance on their first frame.
    scene.advance(0);
    engine::Node* screen = ui.getComponent<UIManager>()->openTemplate([] {
        auto node = layout::showcaseScreen();
        node->addComponent<ShowcaseView>();
        return node;
    });
    // The template above added this component itself, so the lookup has one to find.
    return *screen->getComponent<ShowcaseView>();
}

} // namespace punto
