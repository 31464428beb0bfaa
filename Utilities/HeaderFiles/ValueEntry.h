// The one way a value field turns what was typed into a value, in every
// dialog and control strip.
//
// A field's reader (time, frequency, power, plain or whole number, measured
// value) reads the typed text strictly: one sign, digits with at most one
// decimal separator ("." or ","), an exponent where the reader takes one,
// then the unit the field knows. What it read is one of four things, and a
// field takes from it:
// - a number: the field limits it to its range as it always did;
// - no number ("--5", "-", ".", "", "abc", "5 xyz" where the unit is
//   unknown): the field keeps its last accepted value and shows it again;
// - a number too small for a double ("1e-400"): the field's minimum;
// - a number too large for a double ("1e400"): the field's maximum, or its
//   minimum when the number is negative.
//
// Files are read by their own rules (TaskFileValues.h, NumberText.h), not by
// these.
#pragma once

#include <wx/string.h>

enum class EEntryKind
{
    Number,
    NotANumber,
    Underflow,
    Overflow
};

struct SEntryReading
{
    EEntryKind Kind = EEntryKind::NotANumber;
    // The number in the field's base unit; for an overflow its sign tells
    // the direction. 0 when no number was read.
    double Value = 0.0;

    bool IsNumber() const { return Kind == EEntryKind::Number; }
    static SEntryReading Number(double value) { return {EEntryKind::Number, value}; }
    static SEntryReading NotANumber() { return {}; }
};

// Reads the whole text (blanks at both ends aside) as one number: an
// optional sign, digits with at most one "." or ",", and, when
// allowExponent, an optional "e" or "E" with an optional sign and digits.
// At least one digit before the exponent; nothing else.
SEntryReading ReadEntryNumber(const wxString& text, bool allowExponent = true);

// Reads the whole text (blanks at both ends aside) as a whole number: an
// optional sign and digits, nothing else. Too many digits for a long give an
// overflow.
SEntryReading ReadEntryWholeNumber(const wxString& text);

// The reading multiplied by a unit's factor (> 0); a product beyond the
// double's range is an overflow or underflow as the number would be.
SEntryReading ScaleEntry(const SEntryReading& reading, double factor);

// Limits the value first to at most the maximum, then to at least the
// minimum (so a minimum above the maximum wins).
double LimitEntryToRange(double value, double minimum, double maximum);

// What a field does with a reading whose range is minimum..maximum: false
// when it keeps its last accepted value; true with the value to take (the
// number, or the minimum or maximum for an underflow or overflow), which
// the field then limits as it always does.
bool EntryValueToTake(const SEntryReading& reading, double minimum, double maximum, double& value);

// The value a field with the range takes: the last accepted one for no
// number, else EntryValueToTake limited by LimitEntryToRange.
double TakeEntry(const SEntryReading& reading, double lastAccepted, double minimum, double maximum);

// A math feed's constant: a power in watts as a feed box takes it ("1 mW",
// "0.5", "0,5") and as a task file holds it ("0.0015", or "1,5e-3" from an
// older file). Every reader of a feed's text takes the constant from here:
// a number (limited by nothing) or no number for any other text (a
// measurement or trace name, "None").
SEntryReading ReadFeedConstant(const wxString& text);
// The constants a feed takes: 1e-15 W to 1000 W.
bool IsFeedConstantInRange(double watts);
// The stored form of a constant: "%g" with a point ("0.0015").
wxString FeedConstantText(double watts);
// A constant typed into a feed box in its stored form: false for a text
// that is no constant or one out of range (the feed keeps what it had).
// Feed names are the caller's: each math dialog knows its own.
bool EnteredFeedConstant(const wxString& text, wxString& stored);
// A feed's text as it enters from a task file: a constant in its stored
// form, any other text as it is.
wxString NormalizedFeedText(const wxString& text);
