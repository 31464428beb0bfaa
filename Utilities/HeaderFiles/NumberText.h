// Number texts with "." as decimal point whatever the runtime's number
// formatting uses, and tolerant parsing that takes "." or "," as decimal
// point. Every number text that the program shows, stores or sends passes
// through here.
//
// An object keeps the runtime decimal character and the other one, probed
// when it is built (see DecimalCharacterProbe.h). It owns nothing and may be
// copied freely; ParseDouble probes again, so one object serves one thread
// at a time.
#pragma once

#include <wx/string.h>

#include <string>

class NumberText
{
public:
    NumberText();

    // Fixed-point text of the value; a negative width means no width, a
    // negative precision the default of six digits. Returns the length.
    int FormatFixed(wxString& out, double value, int width, int precision) const;
    // As FormatFixed, with trailing zeros removed; one "0" stays after the
    // point ("2.000" gives "2.0").
    int FormatFixedTrimmed(wxString& out, double value, int width, int precision) const;

    // Reads at most length characters of a narrow text (a negative length,
    // or one beyond the text, means the whole text). "." and "," both count
    // as decimal point; a text that cannot be read gives 0.0.
    double ParseDouble(const char* text, int length);
    // ParseDouble of the text made ASCII (characters from 128 up become "_").
    double ToDouble(const wxString& text);

    // True when the first character that is not blank could begin a number
    // (a sign, a decimal character, "e", "E" or a digit). Only that one
    // character is looked at.
    bool IsNumber(const wxString& text) const;
    bool IsNumber(const char* text, int length) const;

    char GetRuntimeDecimalChar() const { return m_runtimeDecimalChar; }
    char GetOtherDecimalChar() const { return m_otherDecimalChar; }

private:
    char m_otherDecimalChar;
    char m_runtimeDecimalChar;
};

// Checks the text with NumberText::IsNumber and, when it passes, stores its
// value in out and returns true. A null out or a text that is no number
// give false and leave out unchanged.
bool TextToDouble(const wxString& text, double* out);

// Reads the number at the start of a narrow text with "." as decimal point,
// whatever the process's locale says (strtod in the C number format); end,
// when given, receives the first character after the number (the text
// itself when none could be read).
double ReadCNumber(const char* text, char** end = nullptr);

// Replaces every "," in the text by ".".
void NormalizeDecimalPoint(wxString& text);

// The printf format of one number: "%", the width, "." and the precision,
// and the conversion ('f', 'e', 'g'); a negative width or precision is left
// out ("%f", "%.3e", "%8.2f").
std::string PrintfNumberFormat(char conversion, int width, int precision);
// Removes the zeros that end the text after its decimal character, keeping
// one digit after it ("2.500" gives "2.5", "2.000" gives "2.0"); a text
// without the decimal character stays as it is.
void TrimTrailingZeros(wxString& text, char decimalChar);

// The value in fixed point with `decimals` digits after the point, no width.
wxString FixedText(double value, int decimals);
// The value formatted by the printf format, with "." as decimal point.
wxString FormattedWithPoint(const wxChar* format, double value);

// A shown value that rounds to zero carries no sign: the minus of a number
// text that reads as zero ("-0.00", "  -0.0", "-0.00 dB") is removed, or,
// with keepWidth, becomes a blank so that a fixed-width field stays as wide.
// The number is the text up to the first blank after it; the minus of an
// exponent stays. Other texts are left as they are.
void DropSignOfZero(wxString& text, bool keepWidth = false);
