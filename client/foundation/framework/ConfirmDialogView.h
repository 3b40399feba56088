#pragma once

#include "client/foundation/framework/MessagePopDialog.h"

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace punto {

// A question with a positive and a negative button. Each button runs its action, when one is
// set, and then closes the question.
class ConfirmDialogView : public MessagePopDialog {
public:
    // The labels that mean "keep the template's own label" in changeButtonName.
    static constexpr std::string_view KeepPositiveLabel = "Yes";
    static constexpr std::string_view KeepNegativeLabel = "No";

    engine::Ref<engine::Button> positiveButton;
    engine::Ref<engine::Button> negativeButton;
    std::function<void()> positiveEvent;
    std::function<void()> negativeEvent;

    // The same as MessagePopDialog::setMessage, returning the question for further set-up.
    ConfirmDialogView& setMessage(std::string msg);
    // Sets both actions; either may be empty.
    ConfirmDialogView& setEvents(std::function<void()> positive, std::function<void()> negative);

    // Both do nothing once the question is closing: its answer runs at most once.
    void positiveClick();
    void negativeClick();

    void closeEnable(bool enable);
    // A lone answer button (the other one hidden) stands midway between the two places of
    // the template, so a one-button question is balanced; with both shown each has its own.
    void positiveEnable(bool enable);
    void negativeEnable(bool enable);

    // Sets the positive label unless posName is "Yes" and the negative label unless negName is
    // "No"; those two leave the template's labels in place. Callers pass translated texts, so
    // in English "Ok" becomes "OK" on the positive button while "No" keeps the negative one.
    void changeButtonName(std::string_view posName, std::string_view negName);

    void onCreate() override;

private:
    void placeAnswers();

    engine::Vec3 positivePlace_ {};
    engine::Vec3 negativePlace_ {};
};

} // namespace punto
