/*
 * Asks the service for a text page and shows it in a dialog's field. requestInformationPage builds
 * the address, sends the request through ServerManager and leaves a callback behind, which either
 * writes the page's text or logs why it could not. versionLine stands apart and needs no request.
 */
#include "client/screens/settings/InformationPage.h"

#include "client/foundation/Constants.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/RecordJson.h"
#include "client/foundation/framework/DialogBase.h"
#include "client/net/ServerManager.h"
#include "client/net/records/BaseModel.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// What a log line shows of an answer that is not a page: its start, on one line.
std::string excerpt(const std::string& text)
{
    // Counted in bytes: a body of 200 gives its first 160 and "...", while one of 160 or fewer is
    // given whole.
    constexpr std::size_t Shown = 160;
    std::string shown = text.substr(0, Shown);
    for (char& c : shown)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text.size() > Shown ? shown + "..." : shown;
}

} // namespace

std::string informationPageAddress(std::string_view pageName, std::string_view language)
{
    std::string address = Constants::Ws::BASE() + "/api/getcmspage?pagename=" + std::string(pageName);
    if (language == engine::Localization::Korean)
        address += "&&ln=kr";
    return address;
}

std::string requestInformationPage(const DialogBase& page, engine::Ref<engine::Text> field, std::string_view pageName)
{
    std::string address = informationPageAddress(pageName, engine::Localization::instance().language());
    auto* access = ServerManager::Instance.get();
    // Copied now because the callback may run when the page is gone; it does not touch `page`
    // itself.
    const std::string dialogName = page.node().name();
    if (!access) {
        spdlog::error("{}: no web access to ask for the page \"{}\"", dialogName, pageName);
        // Given back although nothing was sent, so a filled address does not prove that a request
        // went out.
        return address;
    }
    // The page name is copied into a string, since the view's text might not outlive this call.
    access->wsGet(address, [field, dialogName, name = std::string(pageName)](const std::string& body) {
        Result<BaseModel> answer = fromJsonText<BaseModel>(body);
        if (!answer) {
            spdlog::warn("{}: the page \"{}\" did not come: {} ({})", dialogName, name, excerpt(body), answer.error());
            return;
        }
        if (!answer.value().data) {
            spdlog::warn("{}: the page \"{}\" came without a text: {}", dialogName, name, excerpt(body));
            return;
        }
        // The dialog may have closed while the page was on its way.
        if (field)
            field->setText(*answer.value().data);
    });
    return address;
}

std::string versionLine()
{
    return engine::Localization::instance().text(PhraseKeys::Version) + " " + engine::Device::instance().appVersion();
}

} // namespace punto
