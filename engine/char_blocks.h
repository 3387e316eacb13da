// Which characters of a 64-character block are number characters, small letters and capitals, as
// bit masks (bit k = character k). Every other character starts a token of the notation, so the
// token boundaries of a block come from a few vector compares instead of a chain of loads.
#pragma once

#include "char_classes.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chem {

struct TBlockMasks {
    std::uint64_t Number = 0; // 0-9 and .
    std::uint64_t Small = 0;  // a-z
    std::uint64_t Capital = 0;
};

#if defined(__SSE2__)
// Bytes lo .. lo + count - 1: the range is moved to the bottom of the signed bytes, so that one
// signed compare tests both ends.
inline __m128i BytesInRange(__m128i v, unsigned char lo, int count) {
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - lo)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

inline std::uint64_t MaskBits(__m128i lanes, int chunk) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes)))
           << (16 * chunk);
}
#endif

// p must have 64 readable bytes.
inline TBlockMasks ClassifyBlock(const char* p) {
    TBlockMasks m;
#if defined(__SSE2__)
    for (int chunk = 0; chunk < 4; ++chunk) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * chunk));
        const __m128i number =
            _mm_or_si128(BytesInRange(v, '0', 10), _mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
        m.Number |= MaskBits(number, chunk);
        m.Small |= MaskBits(BytesInRange(v, 'a', 26), chunk);
        m.Capital |= MaskBits(BytesInRange(v, 'A', 26), chunk);
    }
#else
    for (int k = 0; k < 64; ++k) {
        const TCharClass cls = CharClass[p[k]];
        m.Number |= static_cast<std::uint64_t>(cls == ClassNumber) << k;
        m.Small |= static_cast<std::uint64_t>(cls == ClassSmall) << k;
        m.Capital |= static_cast<std::uint64_t>(cls == ClassCapital) << k;
    }
#endif
    return m;
}

} // namespace chem
