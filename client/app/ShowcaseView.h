#pragma once

#include "client/foundation/framework/Activity.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

namespace punto {

class ConfirmDialogView;

// The screen of the framework's showcase. It plays a short tour, again and again: a loader
// while "connecting", then a question with a welcome toast, then a toast with the answer.
// The back key asks whether to quit, as the lobby will.
class ShowcaseView : public Activity {
public:
    // The tour's moments, in seconds from the start of a round of it.
    static constexpr double LoaderSeconds = 2.0;
    static constexpr double ToastSeconds = 1.5;
    static constexpr double PauseAfterAnswer = 3.0;

    // The question on screen, while it waits for an answer.
    engine::Ref<ConfirmDialogView> question;

    void onStart() override;

protected:
    void onBackKey() override { confirmExit(); }

private:
    engine::Routine tour();

    bool answered_ = false;
};

} // namespace punto
