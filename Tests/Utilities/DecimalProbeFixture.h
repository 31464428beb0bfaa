// Installs a decimal-character probe for one test and puts the real one
// back afterwards, so the paths of a runtime that writes "," can be walked
// on a machine that only has the C locales.
#pragma once

#include "DecimalCharacterProbe.h"

#include <gtest/gtest.h>

class DecimalProbeTest : public testing::Test
{
protected:
    void TearDown() override { SetDecimalCharacterProbe(nullptr); }

    static char CommaProbe() { return ','; }
    static char PointProbe() { return '.'; }
    // Anything but "." counts as ",".
    static char OddProbe() { return ' '; }

    void UseCommaRuntime() { SetDecimalCharacterProbe(&CommaProbe); }
};
