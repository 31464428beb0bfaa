// Small pieces shared by the value formatter and the value-entry helpers.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <initializer_list>

// One entry per character of the text, in order (for the character lists of
// text validators).
wxArrayString MakeCharacterList(const wxString& characters);

// True when the text equals one of the candidates, letter case ignored.
bool IsOneOfAnyCase(const wxString& text, std::initializer_list<const char*> candidates);

// The text with the blanks at both ends removed and every "," turned into
// ".".
wxString TrimAndNormalizeDecimalPoint(const wxString& text);

// The factor into watts of a typed watt unit with or without prefix: "gw"
// or "g" 1e9; "MW", "M" or "Mw" 1e6; "kw" or "k" 1e3; "w" or "watt" 1; "mw",
// "m" or "mW" 1e-3; "uw" or "u" 1e-6; "nw" or "n" 1e-9; "pw" or "p" 1e-12;
// "fw" or "f" 1e-15. Letter case counts only for the mega and milli forms.
// False for any other text.
bool GetPrefixedWattFactor(const wxString& unit, double& factor);

// The leading number of a typed value: the characters from the start while
// they are "+", "-", ".", "e" or a digit. consumed counts them and the
// blanks that follow.
wxString ExtractLeadingNumber(const wxString& text, size_t& consumed);

// A typed value split into its leading number (as ExtractLeadingNumber reads
// it, after TrimAndNormalizeDecimalPoint) and the rest, the unit text.
void SplitNumberAndUnit(const wxString& text, wxString& number, wxString& unit);
