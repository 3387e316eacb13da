// UTF-8 as the engine meets it in texts pasted from elsewhere: strict decoding, one character per
// well-formed sequence and one per stray byte (which is how a display shows it: as U+FFFD).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chem {

// Length of the well-formed sequence at text[i] (i < size), 0 when the byte there begins none:
// no overlong forms, surrogates or code points past U+10FFFF.
int Utf8SequenceLength(std::string_view text, std::size_t i);

// The code point of the well-formed sequence of the given length at text[i].
char32_t DecodeUtf8(std::string_view text, std::size_t i, int length);

void AppendUtf8(std::string& out, char32_t c);

// The number of characters in text.
int CountCharacters(std::string_view text);

} // namespace chem
