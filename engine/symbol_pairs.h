// The element of a symbol read from the two bytes at a capital, by one table lookup: entry
// [capital | next << 8] is the element number, with the top bit set when the next byte is a small
// letter and so belongs to the symbol. 0 means the symbol is unknown.
#pragma once

#include "elements.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace chem {

constexpr unsigned SymbolTakesSmall = 0x80;

using TSymbolPairTable = std::array<unsigned char, 65536>;

constexpr TSymbolPairTable BuildSymbolPairTable() {
    TSymbolPairTable table{};
    for (unsigned capital = 'A'; capital <= 'Z'; ++capital)
        for (unsigned next = 0; next < 256; ++next) {
            const bool small = next >= 'a' && next <= 'z';
            const unsigned e = SymbolIndex[capital - 'A'][small ? next - 'a' + 1 : 0];
            table[capital | next << 8] =
                static_cast<unsigned char>(e == 0 ? 0 : e | (small ? SymbolTakesSmall : 0));
        }
    return table;
}

inline constexpr TSymbolPairTable SymbolPairs = BuildSymbolPairTable();

// The entry for the capital at p (the byte after it must be readable).
inline unsigned SymbolPairAt(const char* p) {
    std::uint16_t pair;
    std::memcpy(&pair, p, sizeof pair);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    pair = static_cast<std::uint16_t>(pair >> 8 | pair << 8);
#endif
    return SymbolPairs[pair];
}

} // namespace chem
