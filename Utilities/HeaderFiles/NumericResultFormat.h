// How a large numeric result readout shows one value: the SI prefix and the
// number of decimals of a power in watts, the texts in dB, dBm, dBuV, as a
// plain number or as a percentage, and the bottom of the readout's
// logarithmic scale, which follows the measured power.
//
// The object remembers the previous prefix and the previous decade, so that
// a value moving around a decade boundary does not make the readout jump
// back and forth: a value keeps its prefix down to a mantissa of 0.18, and
// its number of decimals down to a mantissa of 1.8 or 18.
//
// A numeric display panel holds one, feeds it the current value, the
// current power and the user's resolution (1 to 4), and asks it for texts.
// All texts use "." as decimal point.
#pragma once

#include <wx/string.h>

class CNumericResultFormat
{
public:
    CNumericResultFormat();

    // Stores the value (in its own unit; watts for power readouts) and
    // updates prefix and decimals.
    void SetValue(double value);
    // Stores |power| (at least 1e-32 W), derives the readout levels and the
    // smallest digit worth showing, then updates prefix and decimals. A
    // power that is not finite is ignored.
    void SetPowerValue(double power);
    // Stores the resolution clamped to 1..4 and recomputes the smallest
    // digit worth showing; prefix and decimals follow with the next value.
    void SetResolution(int resolution);

    void FormatWatt(wxString& text, wxString& unit);
    void FormatDbm(wxString& text, wxString& unit);
    void FormatDbuv(wxString& text, wxString& unit);
    void FormatDb(wxString& text, wxString& unit);
    // "---" when |value| reaches 1000.
    void FormatRatio(wxString& text, wxString& unit);
    void FormatNumber(wxString& text);

    // The prefix of an engineering exponent: "T" for 12 down to "a" for -18,
    // one blank for 0, "?" outside that range.
    static void FormatEngineering(wxString& text, int exponent);

    int GetExponent() const { return m_exponent; }
    int GetDecimals() const { return m_decimals; }
    double GetDbmLevel() const { return m_dbmLevel; }
    double GetDbwLevel() const { return m_dbwLevel; }
    double GetDbuvLevel() const { return m_dbuvLevel; }
    int GetResolution() const { return m_resolution; }

private:
    void UpdateExponent();
    int GetDecadePosition() const;
    void UpdateDecimals();
    void UpdateMinimumExponent();
    // Shows a reading that is zero without a minus sign.
    static void FixNegativeZero(wxString& text);
    // The readout value in dB(m) terms: |value|, or the stored power when
    // the value is (almost) zero.
    double GetLogInput() const;
    // max(level floor, x) for the dBm and dBuV readouts.
    wxString FormatAboveLevel(double level, double x) const;

    double m_value = 0;
    int m_exponent = -15;
    int m_decimals = 0;
    int m_previousExponent = -15;
    // Starts at the position of the initial value 0 with exponent -15, so
    // that the first update has no hysteresis to compare against.
    int m_decadePosition = 0;
    int m_lastDigitExponent = -12;
    int m_minimumExponent = -12;
    double m_power = 1e-15;
    double m_dbmLevel = -100;
    double m_dbwLevel = -130;
    double m_dbuvLevel = -100;
    int m_resolution = 3;
};

// The step a readout or table cell is rounded to at the user's resolution:
// 1 gives 1, 2 gives 0.1, 4 gives 0.001, any other 0.01.
double ResolutionStep(int resolution);
