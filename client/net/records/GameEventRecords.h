#pragma once

// Every record carried in the body of a game event, in both directions. The road records
// (BEAD_RESPONSE, NEW_USER_BEADPLATE) live with the scoreboards, TableInfo (TABLE_INFO)
// with the foundation.
#include "client/net/records/BetCoinList.h"
#include "client/net/records/BetModel.h"
#include "client/net/records/BlankCardModel.h"
#include "client/net/records/CardCountModel.h"
#include "client/net/records/CardModel.h"
#include "client/net/records/CardTodistributModel.h"
#include "client/net/records/ChatMessageModel.h"
#include "client/net/records/ClearBetResModel.h"
#include "client/net/records/EmojiSendModel.h"
#include "client/net/records/HandIdModel.h"
#include "client/net/records/LevelArrive.h"
#include "client/net/records/MsgModel.h"
#include "client/net/records/NewUserGameData.h"
#include "client/net/records/PairWins.h"
#include "client/net/records/PlayerCardListModel.h"
#include "client/net/records/PlayerCardModel.h"
#include "client/net/records/PlayerData.h"
#include "client/net/records/ProfileTablePlayer.h"
#include "client/net/records/RankingModel.h"
#include "client/net/records/Winner.h"
#include "client/net/records/WinnerHigh.h"
#include "client/net/records/WinnerHighLight.h"
#include "client/net/records/WiningList.h"
