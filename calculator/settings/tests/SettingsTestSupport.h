// A fixture that gives each settings test a fresh folder and the engine's start-up state.
#pragma once

#include "Settings.h"
#include "TempFolder.h"
#include "elements.h"
#include "shortnames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }

    static void ResetProgramState() {
        chem::ResetAtomWeightSets();
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
        chem::ShortNamesEnabled = true;
        Settings = TSettings();
    }

    // Bit for bit, so that -0.0 and NaN payloads would show too.
    static bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
};
