/*
 * Writes the version line into the page at start and requests nothing.
 */
#include "client/screens/settings/SupportDialog.h"

#include "client/screens/settings/InformationPage.h"
#include "engine/ui/Text.h"

namespace punto {

void SupportDialog::onStart()
{
    if (versionText)
        versionText->setText(versionLine());
}

} // namespace punto
