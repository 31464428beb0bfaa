// Display texts of measured values and the reading of typed values.
//
// A formatter turns a value and its unit text ("W", "dBm", "dBuV", "dB",
// "1", "Δ%") into the text a measurement window shows: watts with an SI
// prefix from "GW" to "fW", logarithmic units down to "-INF", large and
// small numbers in an "e" notation. It reads back what a user typed into a
// value field (number, optional exponent, optional unit with prefix) and
// converts values between the power units.
//
// All formatters share one list of the characters a value field accepts.
// It exists from the construction of the first formatter to the destruction
// of the last one; the main window keeps one formatter for its whole life.
//
// The parse operations return false when the text was accepted and true
// when it was rejected.
#pragma once

#include "NumberText.h"
#include "ValueEntry.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The watt unit of a power written as a multiple of 1000^-step W: step -3
// gives "GW", 0 "W", 5 "fW" (steps -3 to 5).
const char* PrefixedWattUnit(int step);

class CUIValueFormatter
{
public:
    CUIValueFormatter();
    CUIValueFormatter(const CUIValueFormatter& other);
    CUIValueFormatter& operator=(const CUIValueFormatter& other) = default;
    ~CUIValueFormatter();

    // The display text of the value in the unit, rounded first to the
    // resolution when round is set. A resolution of (almost) zero, or one
    // that is not finite, gives "RESOL? "; a unit outside the six above
    // gives an empty text.
    void FormatValue(const wxString& unit, double value, wxString& text, double resolution, bool round);
    // FormatValue with resolution 0.001, no rounding.
    void FormatValueMilli(const wxString& unit, double value, wxString& text);
    // FormatValue without rounding.
    void FormatValueResolution(const wxString& unit, double value, wxString& text, double resolution);
    // FormatValueMilli with the trailing zeros of the number removed.
    void FormatValueTrimmed(const wxString& unit, double value, wxString& text);

    // The value converted from the source unit (letter case ignored) into
    // the target unit (exact): between "W", "dBm" and "dBuV", and from "W"
    // to "dB". "1" and "Δ%" keep the value; any other target gives 0. While
    // no formatter exists the value is returned unchanged.
    static double ConvertUnit(const wxString& targetUnit, const wxString& sourceUnit, double value);

    // Reads a typed value (ValueEntry.h): number, optional "e" exponent (a
    // whole number; above 99 the value overflows) and an optional unit.
    // Prefixed watt units give watts; "dBm", "dBuV", "dB", "1", "Δ%" and no
    // unit give the number as typed; any other unit reads as no number.
    SEntryReading ReadValue(const wxString& text);
    // ReadValue as accepted (false) or rejected (true, value 0): only a
    // number in the double's range is accepted.
    bool ParseValue(const wxString& text, double& value);
    // Reads the unit part of a typed value and checks it against the
    // expected unit; false when it fits. For the expected units "1" and "Δ%"
    // every text fits and the unit becomes the expected one. An empty text is
    // rejected and leaves the unit unchanged.
    bool ParseUnitText(const wxString& expectedUnit, const wxString& text, wxString& unit);
    // Splits a value text into its number and unit part; "-INF" and "INF"
    // are numbers of their own. True only for an empty text.
    bool NormalizeNumberText(const wxString& text, wxString& number, wxString& unit);

    // Brings |value| into 1..1000 by steps of 1000 (values of at most 1e-32
    // count as 0); steps -3 to 5 stand for the prefixes "G" to "f". The
    // mantissa keeps the value's sign. The power entry shares it.
    static void ScaleToPrefix(double value, double& mantissa, int& step);

    // The characters a value field accepts, one per entry, for a text
    // validator that filters by a list of characters.
    const wxArrayString& GetAcceptedCharacters() const;

private:
    static void GetResolutionFormat(wxString& format, double resolution);
    static double RoundToResolution(double value, double resolution);
    static int AdjustPrefixForResolution(double mantissa, int step);
    static void AppendExponent(wxString& text, int step);
    static void ExtractNumberText(const wxString& text, wxString& number, size_t& consumed);
    static void SplitMantissa(const wxString& text, wxString& mantissa, size_t& position);

    // The typed text split into number, exponent and unit part.
    struct SValueParts
    {
        wxString number;
        bool hasExponent = false;
        long exponent = 0;
        // False when the exponent has more digits than a long holds.
        bool exponentReadable = true;
        // The exponent as typed.
        wxString exponentText;
        wxString unit;
    };
    static SValueParts SplitValueText(const wxString& trimmedText);

    void FormatPowerValue(double value, wxString& text, double resolution, bool round, wxString format);
    void FormatLogValue(const wxString& unit, double value, wxString& text, const wxString& format);
    void FormatRatioValue(double value, wxString& text, const wxString& format);
    void FormatPercentDeviation(double value, wxString& text, const wxString& format);
    // The mantissa text in the format, read back as a number.
    double ReadBackFormatted(const wxString& format, double mantissa);

    NumberText m_numberText;
};
