// Turns the bytes of a settings file into UTF-8, whichever Windows or Linux editor wrote it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ini {

bool IsValidUtf8(std::string_view bytes);

// Length of the valid UTF-8 sequence at bytes[i] (i < size), or 0: strict, so no overlong forms,
// surrogates or code points past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i);

// A UTF-8 byte-order mark is dropped; UTF-16 LE/BE (by their marks) are converted; other text is
// taken as UTF-8 when valid, else as GB18030 (files saved on Chinese Windows). Bytes that are
// neither are returned unchanged, so that rewriting the file keeps them.
std::string DecodeIniBytes(std::string_view bytes);

} // namespace ini
