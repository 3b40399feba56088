/*
 * Builds the statistics popup and fills it from a player record. make() creates the node tree and
 * hands the dialog the layout's objects; setProfileData then writes into them, and a later call
 * overwrites the earlier player's values.
 */
#include "client/table/ProfileTableDialog.h"

#include "client/foundation/Util.h"
#include "client/layout/TableSocialLayouts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace punto {

namespace {

void show(const engine::Ref<engine::Text>& text, const NullableText& value)
{
    // An absent value writes an empty text, so nothing of an earlier player remains.
    if (text)
        text->setText(value.value_or(""));
}

} // namespace

void ProfileTableDialog::setProfileData(const ProfileTablePlayer& ptp)
{
    Util::loadImageFromResource(ptp.ProfilePic.value_or(""), picImage.get());
    show(nameText, ptp.NickName);
    show(currentRankText, ptp.CurrentRanking);
    show(levelText, ptp.Level);
    show(accumulatedText, ptp.Accumulated);
    show(winRateText, ptp.WinRate);
    show(totalWinsText, ptp.TotalWins);
    show(totalLossText, ptp.TotalLoss);
}

std::unique_ptr<engine::Node> ProfileTableDialog::make()
{
    layout::ProfilePopupRefs refs;
    // The layout fills refs, so this call must come before the copies below.
    auto root = layout::profileTablePopup(refs);
    auto& dialog = root->addComponent<ProfileTableDialog>();
    dialog.closeButton = refs.closeButton;
    dialog.picImage = refs.picImage;
    dialog.nameText = refs.nameText;
    dialog.currentRankText = refs.currentRankText;
    dialog.levelText = refs.levelText;
    dialog.accumulatedText = refs.accumulatedText;
    dialog.winRateText = refs.winRateText;
    dialog.totalWinsText = refs.totalWinsText;
    dialog.totalLossText = refs.totalLossText;
    // The caller owns the whole tree, including the dialog component attached to it.
    return root;
}

} // namespace punto
