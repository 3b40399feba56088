/*
 * Fills the questions page when it starts, writing the wait phrase before the request so that it
 * cannot replace an answer.
 */
#include "client/screens/settings/FaqDialog.h"

#include "client/foundation/PhraseKeys.h"
#include "client/screens/settings/InformationPage.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

namespace punto {

void FaqDialog::onStart()
{
    if (faqText)
        faqText->setText(engine::Localization::instance().text(PhraseKeys::PleaseWait));
    address_ = requestInformationPage(*this, faqText, PageName);
}

} // namespace punto
