/*
 * Fills the about page when it starts: the wait phrase and the version first, then the request, so
 * the phrase cannot overwrite the page's text.
 */
#include "client/screens/settings/AboutUsDialog.h"

#include "client/foundation/PhraseKeys.h"
#include "client/screens/settings/InformationPage.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

namespace punto {

void AboutUsDialog::onStart()
{
    if (aboutText)
        aboutText->setText(engine::Localization::instance().text(PhraseKeys::PleaseWait));
    if (versionText)
        versionText->setText(versionLine());
    address_ = requestInformationPage(*this, aboutText, PageName);
}

} // namespace punto
