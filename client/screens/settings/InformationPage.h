#pragma once

#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace punto {

class DialogBase;

// The information pages are texts of the account web service, asked for by a plain HTTP GET
// in the player's language.

// The page's address: the service's base, "/api/getcmspage?pagename=" and the page's name,
// and "&&ln=kr" (the doubled "&" is what the service expects) when the language is Korean.
std::string informationPageAddress(std::string_view pageName, std::string_view language);

// Asks the long-lived web access for the page in the current language and answers the address
// asked for. When the answer reads as the service's page record with a text, the text is shown
// in `field`, as it came, if the page is still open; a network failure, an answer of another
// form or a record without a text is logged and leaves the field as it was.
std::string requestInformationPage(const DialogBase& page, engine::Ref<engine::Text> field, std::string_view pageName);

// The version line of the about and support pages: T("Version"), a space, the app version.
std::string versionLine();

} // namespace punto
