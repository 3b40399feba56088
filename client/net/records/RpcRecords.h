#pragma once

// Every record that travels only by web RPC or by the plain HTTP requests of the account web
// service. Profile and TableInfo live with the foundation; LevelArrive and RankingModel, which
// also arrive by game event, with the game event records.
#include "client/net/records/AnyValue.h"
#include "client/net/records/BankingInformation.h"
#include "client/net/records/BaseModel.h"
#include "client/net/records/DailyMissionModel.h"
#include "client/net/records/EmailModel.h"
#include "client/net/records/ForgotModel.h"
#include "client/net/records/GameHistoryData.h"
#include "client/net/records/HistoryData.h"
#include "client/net/records/LobbyGameTable.h"
#include "client/net/records/MaintenanceModel.h"
#include "client/net/records/MaintenanceModelApi.h"
#include "client/net/records/Register.h"
#include "client/net/records/RewardClaimResponse.h"
#include "client/net/records/RpcRequestModel.h"
#include "client/net/records/RpcResponseModel.h"
#include "client/net/records/ShopListModel.h"
#include "client/net/records/StorageModel.h"
#include "client/net/records/TransactionData.h"
#include "client/net/records/WithdrawlRequestModel.h"
#include "client/net/records/WsResponseModel.h"
