/*
 * Fills the rules page when it starts; the wait phrase has to go in before the request, or it
 * could hide the answer.
 */
#include "client/screens/settings/GameRulesDialog.h"

#include "client/foundation/PhraseKeys.h"
#include "client/screens/settings/InformationPage.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

namespace punto {

void GameRulesDialog::onStart()
{
    if (ruleText)
        ruleText->setText(engine::Localization::instance().text(PhraseKeys::PleaseWait));
    address_ = requestInformationPage(*this, ruleText, PageName);
}

} // namespace punto
