// GB18030 to UTF-8, behind one function so that each platform can use its own converter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ini {

// Nothing when bytes is no valid GB18030 text.
std::optional<std::string> Gb18030ToUtf8(std::string_view bytes);

} // namespace ini
