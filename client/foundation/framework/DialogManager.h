#pragma once

#include "client/foundation/framework/BasicDialog.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstddef>
#include <typeinfo>

namespace engine {
class Image;
}

namespace punto {

class Activity;
class DialogBase;
class LoaderDialog;
class MessagePopDialog;
class ConfirmDialogView;
// The dialogs of the lobby, the sign-in screens and the table. Each is defined with its own
// screen; the getters below are templates on the dialog type so that this layer needs only the
// name, and a caller that includes the dialog's header gets it fully typed.
class RookiLeagueDialog;
class ShopDialog;
class AvatarDialog;
class ProfileDialog;
class SettingDialog;
class RankingDialog;
class StorageDialog;
class MessageDialog;
class RewardsDialog;
class MoneyDialog;
class HistoryDialog;
class DepositDialog;
class WithdrawalDialog;
class ChatDialog;
class ForgotPasswordDialog;
class TermsOfServiceDialog;
class AboutUsDialog;
class GameRulesDialog;
class FaqDialog;
class SupportDialog;
class ProfileTableDialog;

// The dialog layer: every dialog is made here from its template, as a child of this object,
// and listed by the screen that opens it. The object's own image is the backdrop, shown
// exactly while at least one dialog exists.
class DialogManager : public engine::Component {
public:
    // Set on the first frame; empty before that and once the layer is gone.
    static inline engine::Ref<DialogManager> Instance;

    // One template per dialog; an empty template opens nothing.
    engine::Template rookiLeagueDialog;
    engine::Template shopDialog;
    engine::Template avatarDialog;
    engine::Template profileDialog;
    engine::Template settingDialog;
    engine::Template rankingDialog;
    engine::Template storageDialog;
    engine::Template messageDialog;
    engine::Template rewardsDialog;
    engine::Template moneyDialog;
    engine::Template historyDialog;
    engine::Template depositDialog;
    engine::Template withdrawalDialog;
    engine::Template chatDialog;
    engine::Template forgotPasswordDialog;
    engine::Template termsOfServiceDialog;
    engine::Template loaderDialog;
    engine::Template messagePopDialog;
    engine::Template confirmDialogView;
    engine::Template aboutUsDialog;
    engine::Template gameRulesDialog;
    engine::Template faqDialog;
    engine::Template supportDialog;
    engine::Template profileTableDialog;

    // The backdrop on this object, taken from it on the first frame.
    engine::Ref<engine::Image> imageDialog;
    // Where the per-frame backdrop check stopped: the first active dialog, or the child count.
    std::size_t i = 0;

    // Each getter opens a new dialog for the screen and returns it (none when the template is
    // empty or does not make that dialog, which is logged). A dialog opened from inside another
    // passes that dialog's activity, so both belong to the same screen.
    LoaderDialog* getLoaderDialog(Activity* activity);
    MessagePopDialog* getMessagePopDialog(Activity* activity);
    ConfirmDialogView* getConfirmDialogView(Activity* activity);

    template<typename Dialog = RookiLeagueDialog>
    Dialog* getRookiLeagueDialog(Activity* activity) { return openDialog<Dialog>(rookiLeagueDialog, activity); }
    template<typename Dialog = ShopDialog>
    Dialog* getShopDialog(Activity* activity) { return openDialog<Dialog>(shopDialog, activity); }
    template<typename Dialog = AvatarDialog>
    Dialog* getAvatarDialog(Activity* activity) { return openDialog<Dialog>(avatarDialog, activity); }
    template<typename Dialog = ProfileDialog>
    Dialog* getProfileDialog(Activity* activity) { return openDialog<Dialog>(profileDialog, activity); }
    template<typename Dialog = SettingDialog>
    Dialog* getSettingDialog(Activity* activity) { return openDialog<Dialog>(settingDialog, activity); }
    template<typename Dialog = RankingDialog>
    Dialog* getRankingDialog(Activity* activity) { return openDialog<Dialog>(rankingDialog, activity); }
    template<typename Dialog = StorageDialog>
    Dialog* getStorageDialog(Activity* activity) { return openDialog<Dialog>(storageDialog, activity); }
    template<typename Dialog = MessageDialog>
    Dialog* getMessageDialog(Activity* activity) { return openDialog<Dialog>(messageDialog, activity); }
    template<typename Dialog = RewardsDialog>
    Dialog* getRewardsDialog(Activity* activity) { return openDialog<Dialog>(rewardsDialog, activity); }
    template<typename Dialog = MoneyDialog>
    Dialog* getMoneyDialog(Activity* activity) { return openDialog<Dialog>(moneyDialog, activity); }
    template<typename Dialog = HistoryDialog>
    Dialog* getHistoryDialog(Activity* activity) { return openDialog<Dialog>(historyDialog, activity); }
    template<typename Dialog = DepositDialog>
    Dialog* getDepositDialog(Activity* activity) { return openDialog<Dialog>(depositDialog, activity); }
    template<typename Dialog = WithdrawalDialog>
    Dialog* getWithdrawalDialog(Activity* activity) { return openDialog<Dialog>(withdrawalDialog, activity); }
    template<typename Dialog = ChatDialog>
    Dialog* getChatDialog(Activity* activity) { return openDialog<Dialog>(chatDialog, activity); }
    template<typename Dialog = ForgotPasswordDialog>
    Dialog* getForgotPasswordDialog(Activity* activity) { return openDialog<Dialog>(forgotPasswordDialog, activity); }
    template<typename Dialog = TermsOfServiceDialog>
    Dialog* getTermsOfServiceDialog(Activity* activity) { return openDialog<Dialog>(termsOfServiceDialog, activity); }
    template<typename Dialog = AboutUsDialog>
    Dialog* getAboutUsDialogView(Activity* activity) { return openDialog<Dialog>(aboutUsDialog, activity); }
    // The rules and questions pages are basic dialogs (information pages) of their own class:
    // without a type the getter answers the basic dialog of the new page, and
    // getGameRuleDialogView<GameRulesDialog> or getFaqDialogView<FaqDialog> the page itself.
    template<typename Dialog = BasicDialog>
    Dialog* getGameRuleDialogView(Activity* activity) { return openDialog<Dialog>(gameRulesDialog, activity); }
    template<typename Dialog = BasicDialog>
    Dialog* getFaqDialogView(Activity* activity) { return openDialog<Dialog>(faqDialog, activity); }
    template<typename Dialog = SupportDialog>
    Dialog* getSupportDialogView(Activity* activity) { return openDialog<Dialog>(supportDialog, activity); }
    template<typename Dialog = ProfileTableDialog>
    Dialog* getProfileTableView(Activity* activity) { return openDialog<Dialog>(profileTableDialog, activity); }

    // Makes a copy of the template on the dialog layer, gives it to the screen and plays the
    // opening animation; returns the new object (none for an empty template).
    engine::Node* openTemplate(const engine::Template& dialogTemplate, Activity* activity);
    // Opening animation: from half size to 1.05 in 0.3 s, then to 1.0 in 0.1 s.
    void DilaogScale(engine::Node& dTransform);

    // The dialog of type Dialog made from the template, typed: how every getter is built.
    template<typename Dialog>
    Dialog* openDialog(const engine::Template& dialogTemplate, Activity* activity)
    {
        engine::Node* made = openTemplate(dialogTemplate, activity);
        if (!made)
            return nullptr;
        auto* dialog = made->getComponent<Dialog>();
        if (!dialog)
            reportMissingDialog(*made, typeid(Dialog).name());
        return dialog;
    }

    void onStart() override;
    void onFrame(double deltaTime) override;
    void onDestroy() override;

private:
    static void reportMissingDialog(const engine::Node& made, const char* typeName);
    // Shows the backdrop exactly while a dialog of the layer is active.
    void updateBackdrop();
};

} // namespace punto
