#include "client/table/PlayerView.h"

// Skeleton: the bodies arrive with the seats.
namespace punto {

void PlayerView::setEmpty() { }
void PlayerView::setImage(const std::string&) { }
void PlayerView::setPlayerName(const std::string&) { }
void PlayerView::setChips(const std::string&) { }
void PlayerView::setWagerAmount(const std::string&) { }
void PlayerView::setWinAmount(const std::string&) { }
void PlayerView::wagerBoxEnable(bool) { }
void PlayerView::winBoxEnable(bool) { }
void PlayerView::WinPartical(int) { }
void PlayerView::SetBetType(int) { }
void PlayerView::ResetBetType() { }
void PlayerView::onStart() { }

} // namespace punto
