// The list of common groups (alkyl and aryl groups, protecting groups, ligands, solvents) that
// ships with the program, for the abbreviation editor to load on request. It is never active on
// its own: an abbreviation changes what a text means.
#pragma once

#include "GridRows.h"

// The shipped list's rows in its order (a longer name stands after a shorter one it contains, so
// that it is replaced whole); empty only when the program was built without it.
TGridRows CommonAbbreviationRows();
