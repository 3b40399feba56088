/*
 * Keeps the seats in a fixed array whose index is the position. Lookups hand out pointers into
 * that array, so a caller can change a seat in place, and a pointer goes stale once free() empties
 * its slot. Players who are away still hold their seats and are counted.
 */
#include "server/table/Seats.h"

namespace punto::table {

Seat* Seats::ofUser(const std::string& userId)
{
    for (auto& seat : seats_)
        if (seat && seat->userId == userId)
            return &*seat;
    return nullptr;
}

const Seat* Seats::ofUser(const std::string& userId) const
{
    // Shares the search of the other overload; it only reads, and the result is const again.
    return const_cast<Seats*>(this)->ofUser(userId);
}

Seat* Seats::ofActor(int actor)
{
    // Bots and away players have actor 0, so a search for it would return the first of them.
    if (actor == 0)
        return nullptr;
    for (auto& seat : seats_)
        if (seat && seat->actor == actor)
            return &*seat;
    return nullptr;
}

Seat* Seats::at(int position)
{
    if (position < 0 || position >= SeatCount || !seats_[position])
        return nullptr;
    return &*seats_[position];
}

const Seat* Seats::at(int position) const
{
    return const_cast<Seats*>(this)->at(position);
}

std::optional<int> Seats::freePosition() const
{
    for (int position = 0; position < SeatCount; ++position)
        if (!seats_[position])
            return position;
    return std::nullopt;
}

Seat& Seats::take(Seat seat)
{
    int position = seat.position;
    // at() throws std::out_of_range for a position outside 0 to 6.
    seats_.at(position) = std::move(seat);
    return *seats_[position];
}

void Seats::free(int position)
{
    if (position >= 0 && position < SeatCount)
        seats_[position].reset();
}

int Seats::taken() const
{
    int count = 0;
    for (const auto& seat : seats_)
        count += seat.has_value();
    return count;
}

int Seats::bots() const
{
    int count = 0;
    // An empty slot stops at the first test and adds 0; a bot adds 1.
    for (const auto& seat : seats_)
        count += seat && seat->isBot;
    return count;
}

int Seats::humans() const
{
    return taken() - bots();
}

std::vector<const Seat*> Seats::all() const
{
    std::vector<const Seat*> result;
    for (const auto& seat : seats_)
        if (seat)
            result.push_back(&*seat);
    return result;
}

std::vector<Seat*> Seats::all()
{
    std::vector<Seat*> result;
    for (auto& seat : seats_)
        if (seat)
            result.push_back(&*seat);
    return result;
}

PlayerData Seats::playerData(const Seat& seat)
{
    PlayerData data;
    data.ActorNr = seat.actor;
    // For bots and away players this is "0", so UserId is what tells them apart.
    data.ActorId = std::to_string(seat.actor);
    data.UserId = seat.userId;
    data.Name = seat.name;
    data.Pos = seat.position;
    data.PicUrl = seat.picture;
    data.DefaultPic = seat.picture;
    data.CountryFlag = "";
    data.Chips = seat.chips;
    data.State = seat.away ? "INACTIVE" : "ACTIVE";
    data.Type = seat.isBot ? "BOT" : "PLAYER";
    data.IsBot = seat.isBot;
    data.IsReady = !seat.away;
    return data;
}

std::vector<PlayerData> Seats::playerDataList() const
{
    std::vector<PlayerData> list;
    for (const Seat* seat : all())
        list.push_back(playerData(*seat));
    return list;
}

} // namespace punto::table
