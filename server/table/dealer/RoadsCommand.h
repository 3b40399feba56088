#pragma once

#include <iosfwd>

namespace punto::dealer {

// `punto-dealer roads`: reads a shoe's results and prints the road bodies the table would send.
//
// Input: results separated by white space, in order. Each is P, B or T, then optionally the
// winning total as one digit, then optionally p (Player pair) and/or b (Banker pair), once
// each and in either order: "B Pp T5 B7pb". Without a digit the total is unknown and is
// written as "0".
//
// Output: one JSON object and a newline. "joiner" is the NEW_USER_BEADPLATE body after the
// last result; "last" is the BEAD_RESPONSE body of the last result, or null for no results.
//
// A bad result is reported on err with its text and position (1 for the first), nothing is
// printed on out and the exit code is 2; exit code 1 when the input cannot be read.
int runRoads(std::istream& in, std::ostream& out, std::ostream& err);

} // namespace punto::dealer
