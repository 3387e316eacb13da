// The copy commands of the composition grids in the history and batch windows: "复制全部内容"
// writes the cells TAB-separated instead of padded to a width.
#pragma once

#include <QString>

class TCompositionGrid;

// Rows 0 (with the header) or 1 to the last, as they stand on screen: every cell followed by a
// TAB, every row by CR LF.
QString TabSeparatedText(const TCompositionGrid& grid, bool withHeader);

// Points the grid's N6 and N7 at TabSeparatedText; S1, N8 and Ctrl+C stay as they are.
void UseTabSeparatedCopy(TCompositionGrid& grid);
