// Puts the engine's global state back to its start-up values around every test.
#pragma once

#include "chemlib.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        chem::ResetAtomWeightSets();
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
        chem::ShortNamesEnabled = true;
        chem::FormulaErrorFlag = false;
    }

    static void AddShortName(const std::string& name, const std::string& value) {
        chem::ShortNameList.push_back(name);
        chem::ShortValueList.push_back("<" + value + ">");
    }
};
