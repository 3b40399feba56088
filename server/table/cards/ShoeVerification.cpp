/*
 * Checks a revealed shoe in stages and returns at the first failure: the commitment's form, the
 * salt, the card codes and their number, how often each card appears, and last the hash. A hash
 * mismatch is therefore reported only for a reveal that is otherwise well formed.
 */
#include "server/table/cards/ShoeVerification.h"

#include "server/table/cards/Sha256.h"

#include <array>
#include <cctype>

namespace punto::table {

namespace {

constexpr std::size_t HashHexDigits = 64;
constexpr std::size_t SaltHexDigits = Shoe::SaltSize * 2;

ShoeVerdict fault(ShoeCheck check, std::string reason)
{
    return { check, std::move(reason) };
}

// Bad input is quoted in the reason, but never at length.
std::string quoted(std::string_view text)
{
    constexpr std::size_t Longest = 16;
    std::string shown;
    // The cast matters because isprint is undefined for negative char values other than EOF.
    for (char c : text.substr(0, Longest))
        shown.push_back(std::isprint(static_cast<unsigned char>(c)) ? c : '?');
    if (text.size() > Longest)
        shown += "...";
    return "\"" + shown + "\"";
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

ShoeVerdict verifyShoe(std::string_view commitment, std::string_view reveal, int decks)
{
    // Only the commitment is lowered. The salt must arrive in lower case, since the hash covers
    // the reveal's exact bytes.
    const std::string wanted = lowered(commitment);
    if (wanted.size() != HashHexDigits || !isLowerHex(wanted))
        return fault(ShoeCheck::BadCommitment, "the commitment " + quoted(commitment) + " is not 64 hex digits");

    const auto colon = reveal.find(':');
    if (colon == std::string_view::npos)
        return fault(ShoeCheck::BadShape, "the reveal has no ':' between the salt and the cards");
    const std::string_view salt = reveal.substr(0, colon);
    if (salt.size() != SaltHexDigits || !isLowerHex(salt))
        return fault(ShoeCheck::BadSalt, "the salt " + quoted(salt) + " is not 64 lower-case hex digits");

    if (decks < 1)
        return fault(ShoeCheck::WrongCardCount, "a shoe needs at least one deck");
    const std::size_t expected = static_cast<std::size_t>(decks) * Card::DistinctCount;
    std::array<std::size_t, Card::DistinctCount> seen {};
    std::size_t count = 0;
    std::string_view rest = reveal.substr(colon + 1);
    // The body runs before the end is tested, so an empty card list is read as one empty code and
    // reported as a bad card.
    for (;;) {
        const auto comma = rest.find(',');
        // On the last card comma is npos, and substr then takes all that is left.
        const std::string_view code = rest.substr(0, comma);
        ++count;
        // Tested before the code is parsed, so a surplus card is reported as a wrong count even if
        // its code is bad, and at most expected codes are parsed.
        if (count > expected)
            return fault(ShoeCheck::WrongCardCount, "the reveal has more than " + std::to_string(expected) + " cards");
        const auto card = Card::fromCode(code);
        if (!card)
            return fault(ShoeCheck::BadCard, "card " + std::to_string(count) + " " + quoted(code) + " is not a card code");
        ++seen[static_cast<std::size_t>(card->index())];
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Only a reveal with too few cards can fail here, as the loop has already returned for too
    // many.
    if (count != expected)
        return fault(ShoeCheck::WrongCardCount,
            "the reveal has " + std::to_string(count) + " cards, a shoe of " + std::to_string(decks) + " decks has " + std::to_string(expected));
    // The right number of cards can still be the wrong mix: for 8 decks, nine AS and seven KD also
    // add up to 416, and AS is reported because it has the lower index.
    for (int index = 0; index < Card::DistinctCount; ++index) {
        const std::size_t times = seen[static_cast<std::size_t>(index)];
        if (times != static_cast<std::size_t>(decks))
            return fault(ShoeCheck::WrongCardFrequency,
                std::string(Card::fromIndex(index).code()) + " appears " + std::to_string(times) + " times, not " + std::to_string(decks));
    }

    // Hashes the text as received rather than one rebuilt from the parsed cards.
    if (sha256Hex(reveal) != wanted)
        return fault(ShoeCheck::HashMismatch, "the SHA-256 of the reveal is not the commitment");
    return {};
}

} // namespace punto::table
