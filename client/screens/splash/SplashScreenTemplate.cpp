/*
 * Builds the splash tree from its layout, attaches the screen behaviour, and links the text that
 * SplashView::onStart fills with the version.
 */
#include "client/screens/splash/SplashScreenTemplate.h"

#include "client/layout/SplashLayout.h"
#include "client/screens/splash/SplashView.h"

namespace punto {

std::unique_ptr<engine::Node> splashScreen()
{
    auto root = std::make_unique<engine::Node>("SplashView");
    layout::SplashLayoutRefs refs = layout::buildSplash(*root);
    auto& view = root->addComponent<SplashView>();
    view.versionText = refs.version;
    return root;
}

} // namespace punto
