/*
 * Passes both texts to verifyShoe and turns its verdict into one line and an exit code.
 */
#include "server/table/dealer/VerifyCommand.h"

#include "server/table/cards/ShoeVerification.h"

#include <exception>

namespace punto::dealer {

int runVerify(const std::string& commitment, const std::string& reveal, std::ostream& out, std::ostream& err)
{
    try {
        const auto verdict = table::verifyShoe(commitment, reveal);
        if (!verdict.valid()) {
            err << "the shoe does not check out: " << verdict.reason << '\n';
            return 1;
        }
        out << "the shoe checks out: " << table::Shoe::DefaultDecks * table::Card::DistinctCount
            << " cards, each " << table::Shoe::DefaultDecks << " times, hashing to the commitment\n";
        return 0;
    } catch (const std::exception& error) {
        // A check that throws also exits with 1; only the wording on err tells it from a shoe that
        // was checked and failed.
        err << "the shoe could not be checked: " << error.what() << '\n';
        return 1;
    }
}

} // namespace punto::dealer
