#pragma once

#include "client/net/records/PlayerData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace punto::table {

constexpr int SeatCount = 7;

// One taken seat. A seat belongs to a user (the one the service vouches for, or a bot),
// not to a connection: a player who drops keeps it, and his actor number changes when he
// comes back.
struct Seat {
    int position = 0;
    int actor = 0;          // 0 while the player is away, and for bots
    std::string userId;
    std::string name;
    std::string picture;
    std::int64_t chips = 0;
    bool isBot = false;
    bool away = false;      // dropped; the seat waits for the room's player time-to-live
};

// The seven seats of a table, by server position 0 to 6.
class Seats {
public:
    // The seat of that user, or none.
    Seat* ofUser(const std::string& userId);
    const Seat* ofUser(const std::string& userId) const;
    Seat* ofActor(int actor);
    Seat* at(int position);
    const Seat* at(int position) const;

    // The lowest free position, or none when the table is full.
    std::optional<int> freePosition() const;
    // Places the seat at its position, which must be free.
    Seat& take(Seat seat);
    void free(int position);

    int taken() const;
    int bots() const;
    int humans() const;
    std::vector<const Seat*> all() const;
    std::vector<Seat*> all();

    static PlayerData playerData(const Seat& seat);
    std::vector<PlayerData> playerDataList() const;

private:
    std::array<std::optional<Seat>, SeatCount> seats_;
};

} // namespace punto::table
