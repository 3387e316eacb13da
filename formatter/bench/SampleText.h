#pragma once
// A reproducible text of mixed prose and formulas, as users copy it from papers and lab notes.

#include <QString>

// About `bytes` bytes of UTF-8 in lines of about 50 bytes (1 MB gives about 20,000 lines).
QString SampleText(int bytes);
