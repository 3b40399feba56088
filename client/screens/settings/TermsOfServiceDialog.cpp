#include "client/screens/settings/TermsOfServiceDialog.h"

#include "client/screens/settings/InformationPage.h"
#include "engine/ui/Text.h"

namespace punto {

void TermsOfServiceDialog::onStart()
{
    // The template's own text stays until the page arrives.
    address_ = requestInformationPage(*this, textData, PageName);
}

} // namespace punto
