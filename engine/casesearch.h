// Letter-case correction: every case reading of a formula whose letters make known symbols.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace chem {

// Receives each candidate as it is found; returning false ends the search.
using TCandidateCallback = std::function<bool(const std::string&)>;

// No bound on the number of search passes.
constexpr long UnboundedCaseSearch = -1;

// Calls onCandidate for each candidate in increasing order and leaves in best the candidate that
// differs least from text at the letter-pair positions (the earlier on a tie; empty when none).
// maxPasses bounds the work (a text whose readings all fail late can take exponential time).
// Gives true when the search ran to its end, false when the callback or the bound stopped it.
bool CorrectLetterCase(const TCandidateCallback& onCandidate, std::string_view text,
                       std::string& best, long maxPasses = UnboundedCaseSearch);

// Number of letter-pair positions of a at which a and b differ.
int CountPairDifferences(std::string_view a, std::string_view b);

} // namespace chem
