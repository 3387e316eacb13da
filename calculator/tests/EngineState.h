#pragma once
// Puts the settings and the engine's global state back to their start-up values.

#include "Settings.h"
#include "chemlib.h"

inline void ResetEngineAndSettings() {
    Settings = TSettings();
    chem::ResetAtomWeightSets();
    chem::ShortNameList.clear();
    chem::ShortValueList.clear();
    chem::ShortNamesEnabled = true;
}

inline void DefineShortName(const std::string& name, const std::string& value) {
    chem::ShortNameList.push_back(name);
    chem::ShortValueList.push_back("<" + value + ">");
}
