#pragma once

#include <ostream>
#include <string>

namespace punto::dealer {

// `punto-dealer verify COMMITMENT REVEAL`: 0 and one line on `out` when the reveal is a whole
// shoe that hashes to the commitment, 1 and the reason on `err` otherwise.
int runVerify(const std::string& commitment, const std::string& reveal, std::ostream& out, std::ostream& err);

} // namespace punto::dealer
