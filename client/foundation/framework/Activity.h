#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace punto {

class DialogBase;

// The base of every screen (splash, login, registration, lobby, table). A screen keeps the
// dialogs it opened so that finishing it closes them all.
//
// Screens check the back key every frame: Activity::onFrame does it and calls onBackKey, so a
// screen that overrides onFrame calls Activity::onFrame first.
class Activity : public engine::Component {
public:
    // The dialogs opened for this screen, in opening order. The dialog layer owns them; an entry
    // whose dialog is gone reads as empty and is purged by removeDialog.
    std::vector<engine::Ref<DialogBase>> dialogBases;

    // The screen's class name without its namespace ("LobbyView"); read-only.
    std::string Name() const;

    // Appends the dialog, then purges the entries whose dialogs are gone.
    void addDialog(DialogBase& db);
    // Purges the entries whose dialogs no longer exist, keeping the order of the rest.
    void removeDialog();

    // Closes every dialog of the list that still exists, in list order, then destroys the
    // screen's own object at once. The screen is gone when this returns: a caller running
    // inside the screen must not touch it afterwards.
    virtual void finish();
    // As finish, but the screen's object goes at the end of the frame, so reports that come
    // later in the same frame still reach it (a dropped connection brings a left room and then
    // the disconnection).
    void finishAtFrameEnd();

    // Opens the exit question of the sign-in screens and the lobby: the "ExitConfirm" text, no
    // close button, "yes" finishes this screen and quits the app, "no" only closes the question.
    // Each call opens a new question.
    void confirmExit();

    void onCreate() override;
    void onFrame(double deltaTime) override;

protected:
    // Called on the frame the back key (Escape) was pressed. Screens that answer it override this.
    virtual void onBackKey() { }

private:
    void closeDialogs();
};

} // namespace punto
