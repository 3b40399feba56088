#pragma once

#include "client/foundation/TableInfo.h"
#include "client/net/records/LobbyGameTable.h"
#include "server/account/tables/TableDirectory.h"
#include "server/table/AccountLink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace punto::account {

// How a stored table looks to the client (gettableinfo, usercurrenttable), to the lobby's
// list and to the table server. The table server takes limits, chips and the window from
// this record alone, so all three are built from the same row.
TableInfo tableInfoOf(const StoredTable& table);
LobbyGameTable lobbyTableOf(const StoredTable& table);
table::TableRecord tableRecordOf(const StoredTable& table);

// "100,500,1000" -> {100, 500, 1000}; pieces that are not whole positive chip values are left out.
std::vector<std::int32_t> chipValuesOf(const std::string& text);
// 5000 -> "5,000".
std::string groupedDigits(std::int64_t value);

} // namespace punto::account
