/*
 * Runs the showcase as one endless coroutine started with the screen: a timed loader, a toast, a
 * question, then a pause before the next round. The dialog's callbacks and the coroutine meet in
 * answered_, which the callbacks set and the coroutine waits on.
 */
#include "client/app/ShowcaseView.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/ToastView.h"
#include "engine/platform/Localization.h"

#include <spdlog/spdlog.h>

namespace punto {

void ShowcaseView::onStart()
{
    startRoutine(tour());
}

engine::Routine ShowcaseView::tour()
{
    auto& phrases = engine::Localization::instance();
    // The callbacks hold this reference instead of a bare this, so each can test whether the
    // screen still exists.
    engine::Ref<ShowcaseView> self(this);
    while (true) {
        if (!DialogManager::Instance) {
            spdlog::error("showcase: no dialog layer; the tour stops");
            co_return;
        }
        // The loader's holder closes it when the wait is over, as a request's answer would.
        engine::Ref<LoaderDialog> loader(DialogManager::Instance->getLoaderDialog(this));
        if (loader)
            loader->setMessage(phrases.text(PhraseKeys::PleaseWait));
        co_await engine::wait(LoaderSeconds);
        if (loader)
            loader->OnClose();

        ToastView::show("Welcome to Punto Live Baccarat!", ToastSeconds);
        // Cleared before the question opens, or the last round's answer would end this wait at
        // once.
        answered_ = false;
        question = DialogManager::Instance->getConfirmDialogView(this);
        if (question) {
            question->setMessage("Take a seat at the <color=#FFD54A><b>Grand Master</b></color> table?");
            question->changeButtonName(phrases.text(PhraseKeys::Ok), phrases.text("No"));
            question->setEvents(
                [self] {
                    ToastView::show("Good luck at the table!", ToastSeconds);
                    if (self)
                        self->answered_ = true;
                },
                [self] {
                    ToastView::show("See you at the table next time.", ToastSeconds);
                    if (self)
                        self->answered_ = true;
                });
            // Closing the question without choosing also counts as an answer; otherwise the tour
            // would wait here forever.
            question->setEventOnClose([self] {
                if (self)
                    self->answered_ = true;
            });
            co_await engine::waitUntil([this] { return answered_; });
        }
        co_await engine::wait(PauseAfterAnswer);
    }
}

} // namespace punto
