// Confirming the abbreviation editor: which rows are taken, and where the check stops.
#pragma once

#include "GridRows.h"

#include <functional>
#include <string>
#include <vector>

enum class TShortNameFault {
    None,             // every row taken
    EmptyName,        // "缩写不能为空！"
    AngleBracketName, // "缩写中不能含有尖括号！"
    RefusedValue,     // the value fails the syntax check and the user did not keep it
};

struct TShortNameCheck {
    TShortNameFault Fault = TShortNameFault::None;
    int Row = -1; // where the check stopped
    // The new lists, complete only when Fault is None; values held as "<" + value + ">".
    std::vector<std::string> Names;
    std::vector<std::string> Values;
};

// Checks the rows in order. A row's value is the value of the first row with its name, letter
// case aside. When that value fails the syntax check, keepValue(row) decides: true takes the row
// as it is, false stops there.
TShortNameCheck CheckShortNameRows(const TGridRows& rows,
                                   const std::function<bool(int row)>& keepValue);
