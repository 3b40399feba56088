#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace punto {

// A short message shown for a few seconds without blocking anything. A new toast replaces
// the one on screen and stays for its own full time.
class ToastView : public engine::Component {
public:
    // Set at construction and again on the first frame; empty once the toast is gone.
    static inline engine::Ref<ToastView> Instance;

    engine::Ref<engine::Text> messageText;
    // The wait of the toast on screen; empty when none is running.
    engine::RoutineHandle waitRoutine;

    ToastView();

    // Shows the message for the given seconds on the toast of the scene (logged and ignored
    // when there is none).
    static void show(std::string message, double seconds);

    // Sets the message, shows the toast, waits and hides it.
    engine::Routine wait(std::string message, double seconds);

    void onStart() override;
    void onDestroy() override;

private:
    void showHere(std::string message, double seconds);
};

} // namespace punto
