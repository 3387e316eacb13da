// Character classes of the notation, by table, for the single-pass readers.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace chem {

enum TCharClass : std::uint8_t {
    ClassIllegal,
    ClassNumber,     // 0-9 and .
    ClassCapital,    // A-Z
    ClassSmall,      // a-z
    ClassOpen,       // ( [ <
    ClassBrace,      // {
    ClassCloseBrace, // }
    // The two classes that end a component come last, so one comparison tells them apart.
    ClassSeparator, // + - = backslash
    ClassClose,     // ) ] >
    ClassEnd        // the NUL that single-pass readers put after the text
};

struct TCharClassTable {
    TCharClass Of[256] = {};
    constexpr TCharClassTable() {
        Of[0] = ClassEnd;
        for (int c = '0'; c <= '9'; ++c) Of[c] = ClassNumber;
        Of[static_cast<int>('.')] = ClassNumber;
        for (int c = 'A'; c <= 'Z'; ++c) Of[c] = ClassCapital;
        for (int c = 'a'; c <= 'z'; ++c) Of[c] = ClassSmall;
        for (char c : {'+', '-', '=', '\\'}) Of[static_cast<int>(c)] = ClassSeparator;
        for (char c : {'(', '[', '<'}) Of[static_cast<int>(c)] = ClassOpen;
        for (char c : {')', ']', '>'}) Of[static_cast<int>(c)] = ClassClose;
        Of[static_cast<int>('{')] = ClassBrace;
        Of[static_cast<int>('}')] = ClassCloseBrace;
    }
    TCharClass operator[](char c) const { return Of[static_cast<unsigned char>(c)]; }
};

inline constexpr TCharClassTable CharClass;

// For brackets: the kind (0 round, 1 square, 2 angle) and the closing character of the kind.
struct TBracketTable {
    unsigned char Kind[256] = {};
    char Closer[256] = {};
    constexpr TBracketTable() {
        const char* pairs[] = {"()", "[]", "<>"};
        for (int k = 0; k < 3; ++k)
            for (int side = 0; side < 2; ++side) {
                const auto c = static_cast<unsigned char>(pairs[k][side]);
                Kind[c] = static_cast<unsigned char>(k);
                Closer[c] = pairs[k][1];
            }
    }
};

inline constexpr TBracketTable Brackets;

inline char ClosingBracketOf(char c) {
    return Brackets.Closer[static_cast<unsigned char>(c)];
}
inline int BracketKind(char c) {
    return Brackets.Kind[static_cast<unsigned char>(c)];
}

} // namespace chem
