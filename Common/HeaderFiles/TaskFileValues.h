// The value functions of task files: every block writer and reader stores
// its values as child elements whose text is the value.
//
// - Integers "%d"; reals "%g" (six significant digits) with "." whatever the
//   locale; booleans "1"/"0"; colours by name or "rgb(r, g, b)"; texts UTF-8
//   and not written when empty.
// - Reading: a missing child or a child without text gives the default.
//   Files are outside input, so integers saturate at the limits of int, a
//   real that is not finite gives the default and texts are cut to
//   TaskTextMaxLength.
//
// Child elements are looked up by exact name. A null parent writes nothing
// and reads the default.
#pragma once

#include "ColourScheme.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <initializer_list>
#include <string>

class TiXmlElement;

// Longest text a reader hands back: bytes for narrow texts, characters for
// UTF-8 texts.
constexpr std::size_t TaskTextMaxLength = 4096;

// Appends child "name" with the text in UTF-8; nothing, and false, for an
// empty text or name. The new element goes to element when given.
bool WriteTextElement(TiXmlElement* parent, const char* name, const wxString& text,
                      TiXmlElement** element = nullptr);
// As WriteTextElement for a narrow text; nothing for a null text.
bool WriteCharTextElement(TiXmlElement* parent, const char* name, const char* text);
// Appends an empty child "name" and returns it.
TiXmlElement* AppendElement(TiXmlElement& parent, const char* name);
// A numbered element name: prefix and number ("Meas" and 2 give "Meas2").
std::string NumberedName(const char* prefix, int number);
void WriteIntElement(TiXmlElement* parent, const char* name, int value);
void WriteDoubleElement(TiXmlElement* parent, const char* name, double value);
void WriteBoolElement(TiXmlElement* parent, const char* name, bool value);
// The colour's text form; with custom colours also 16 attributes
// "CustomColor00" to "CustomColor15" (an unset custom colour is written
// white).
void WriteColourElement(TiXmlElement* parent, const char* name, const wxColour& colour,
                        const CColourScheme::CustomColours* customColours = nullptr);

int ReadIntElement(const TiXmlElement* parent, const char* name, int defaultValue);
// ReadIntElement for a value of a closed set: a value outside minimum to
// maximum, or not among the allowed values, gives the default.
int ReadIntElementInRange(const TiXmlElement* parent, const char* name, int defaultValue, int minimum,
                          int maximum);
int ReadIntElementInSet(const TiXmlElement* parent, const char* name, int defaultValue,
                        std::initializer_list<int> allowed);
// Integer value of the text; non-zero is true.
bool ReadBoolElement(const TiXmlElement* parent, const char* name, bool defaultValue);
// "." or "," as decimal point; blanks, "-", "0" and separators alone read 0.
double ReadDoubleElement(const TiXmlElement* parent, const char* name, double defaultValue);
// The narrow text as it stands in the file.
std::string ReadTextElement(const TiXmlElement* parent, const char* name, const std::string& defaultValue);
// The text decoded from UTF-8 (bytes that are no UTF-8 become "_").
wxString ReadStringElement(const TiXmlElement* parent, const char* name, const wxString& defaultValue);
// The colour of the child's text, or of the default text when the child or
// its text is missing; a text that is no colour gives an invalid colour.
// With custom colours, when the child exists, its first 16 attributes in
// document order, whatever their names, become custom colours 0 to 15; an
// attribute that is no colour, and custom colours without an attribute, stay
// as they are.
wxColour ReadColourElement(const TiXmlElement* parent, const char* name, const wxString& defaultText,
                           CColourScheme::CustomColours* customColours = nullptr);

// The colour's text form: its name where it has one ("white", "black", ...),
// else "rgb(r, g, b)".
wxString ColourToTaskText(const wxColour& colour);

// Texts of numbers as the writers put them: "%d", "%g" and "%e" with ".".
std::string FormatTaskInt(int value);
std::string FormatTaskDouble(double value);
std::string FormatTaskScientific(double value);

// Value of a text as ReadIntElement and ReadDoubleElement read it (null
// text: the default).
int ParseTaskInt(const char* text, int defaultValue);
double ParseTaskDouble(const char* text, double defaultValue);
// UTF-8 text decoded and cut as ReadStringElement does.
wxString DecodeTaskText(const char* text);
