// Text rules shared by the INI reader and writer: blanks, letter case, typed values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ini {

// Removes the spaces and tabs around text (as Windows does around INI keys and values).
std::string_view TrimBlanks(std::string_view text);

// Section and key names match without regard to ASCII letter case; other bytes match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// A decimal integer with an optional sign, or hexadecimal after "0x"/"0X"; blanks around allowed.
// Text that is no integer, or one that does not fit an int, gives nothing.
std::optional<int> ParseIniInteger(std::string_view text);

// A finite decimal number with "." as separator and an optional exponent, under every locale.
std::optional<double> ParseIniFloat(std::string_view text);

} // namespace ini
