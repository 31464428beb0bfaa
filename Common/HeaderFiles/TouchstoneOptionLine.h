// The option line of a Touchstone file: "# [unit] [parameter] [format]
// [R impedance]", any case, the tokens in any order, each one optional.
// What a line leaves out keeps its default: GHz, S, MA, R 50.
#pragma once

#include "SxPFile.h"

#include <string>

struct STouchstoneOptions
{
    double multiplier = 1e9;
    int kind = SXP_PARAMETER_S;
    int format = SXP_FORMAT_MA;
    double impedance = 50.0;
    // The long-standing form: unit, parameter, format, R and impedance, in
    // this order (what follows them does not count).
    bool fixedOrder = false;
};

// Reads the text after the '#'; a comment ('!' onwards) is no part of it.
// On failure the options are left alone and reason says what is wrong.
bool ReadTouchstoneOptionLine(const std::string& text, STouchstoneOptions& options, std::string& reason);

// The parameter's letter of an ESxPParameterKind ("S", "Y", ...).
const char* TouchstoneParameterLetter(int kind);
