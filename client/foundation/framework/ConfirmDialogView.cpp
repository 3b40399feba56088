/*
 * Runs a two-answer question: onCreate ties each button to its click method, which runs the
 * matching action and then closes the dialog through OnClose. Set-up calls change the message,
 * actions, labels and visible buttons of a dialog already made from its template. Hiding or
 * showing an answer also re-places both buttons from the positions that onCreate recorded.
 */
#include "client/foundation/framework/ConfirmDialogView.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace punto {

namespace {

void setLabel(engine::Button* button, std::string_view label)
{
    if (!button)
        return;
    // Inactive children are searched too, so a hidden button can be relabelled before it is shown.
    if (auto* text = button->node().getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes))
        text->setText(std::string(label));
}

void setShown(engine::Button* button, bool shown)
{
    if (button)
        button->node().setActive(shown);
}

} // namespace

ConfirmDialogView& ConfirmDialogView::setMessage(std::string msg)
{
    MessagePopDialog::setMessage(std::move(msg));
    return *this;
}

ConfirmDialogView& ConfirmDialogView::setEvents(std::function<void()> positive, std::function<void()> negative)
{
    positiveEvent = std::move(positive);
    negativeEvent = std::move(negative);
    return *this;
}

void ConfirmDialogView::positiveClick()
{
    // A question that is already closing has been answered (or dismissed) once.
    if (isClosing())
        return;
    // The action may destroy this dialog, for example by finishing its screen, so the weak handle
    // is tested before OnClose. The action runs from a copy because it may call setEvents, which
    // would replace the function while it is executing.
    engine::Ref<ConfirmDialogView> self(this);
    if (auto action = positiveEvent)
        action();
    if (self)
        OnClose();
}

void ConfirmDialogView::negativeClick()
{
    // A question that is already closing has been answered (or dismissed) once.
    if (isClosing())
        return;
    engine::Ref<ConfirmDialogView> self(this);
    if (auto action = negativeEvent)
        action();
    if (self)
        OnClose();
}

void ConfirmDialogView::closeEnable(bool enable)
{
    closeButtonEnable(enable);
}

void ConfirmDialogView::positiveEnable(bool enable)
{
    setShown(positiveButton.get(), enable);
    placeAnswers();
}

void ConfirmDialogView::negativeEnable(bool enable)
{
    setShown(negativeButton.get(), enable);
    placeAnswers();
}

// Works from the recorded places, not the current ones, so repeated calls do not drift. With
// places at x = -100 and 100, a lone button goes to 0; when both are shown or both hidden, each
// returns to its own place.
void ConfirmDialogView::placeAnswers()
{
    if (!positiveButton || !negativeButton)
        return;
    bool positiveShown = positiveButton->node().activeSelf();
    bool negativeShown = negativeButton->node().activeSelf();
    engine::Vec3 middle = (positivePlace_ + negativePlace_) * 0.5f;
    positiveButton->node().setLocalPosition(positiveShown && !negativeShown ? middle : positivePlace_);
    negativeButton->node().setLocalPosition(negativeShown && !positiveShown ? middle : negativePlace_);
}

void ConfirmDialogView::changeButtonName(std::string_view posName, std::string_view negName)
{
    if (posName != KeepPositiveLabel)
        setLabel(positiveButton.get(), posName);
    if (negName != KeepNegativeLabel)
        setLabel(negativeButton.get(), negName);
}

void ConfirmDialogView::onCreate()
{
    MessagePopDialog::onCreate();
    // Recorded here because placeAnswers later moves the buttons, after which the template's
    // layout could not be read back from them.
    if (positiveButton)
        positivePlace_ = positiveButton->node().localPosition();
    if (negativeButton)
        negativePlace_ = negativeButton->node().localPosition();
    engine::Ref<ConfirmDialogView> self(this);
    if (positiveButton) {
        positiveButton->onClick.subscribe([self] {
            if (self)
                self->positiveClick();
        });
    }
    if (negativeButton) {
        negativeButton->onClick.subscribe([self] {
            if (self)
                self->negativeClick();
        });
    }
}

} // namespace punto
