#include "TaskFileValues.h"

#include "NumberText.h"

#include <tinyxml.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace
{
bool IsNamed(const char* name)
{
    return name != nullptr && name[0] != '\0';
}

void AppendTextElement(TiXmlElement* parent, const char* name, const char* text, TiXmlElement** element)
{
    TiXmlElement* child = new TiXmlElement(name);
    child->LinkEndChild(new TiXmlText(text));
    parent->LinkEndChild(child);
    if (element)
        *element = child;
}

// The child's text, or null when the child or its text is missing.
const char* ChildText(const TiXmlElement* parent, const char* name)
{
    if (!parent || !IsNamed(name))
        return nullptr;
    const TiXmlElement* child = parent->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

std::string FormatDouble(double value, std::chars_format format)
{
    char text[64];
    // As printf would in the C locale, six digits of precision.
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value, format, 6);
    return std::string(text, result.ptr);
}

wxColour ParseColour(const char* text)
{
    wxColour colour;
    if (text)
        colour.Set(DecodeTaskText(text));
    return colour;
}
} // namespace

std::string FormatTaskInt(int value)
{
    return std::to_string(value);
}

namespace
{
// A negative zero is written as 0: "-0" read back may come out as +0 after
// the settings it went through, and the saved file would then differ from
// a second save of the same set-up.
double WithoutNegativeZero(double value)
{
    return value == 0.0 ? 0.0 : value;
}
} // namespace

std::string FormatTaskDouble(double value)
{
    return FormatDouble(WithoutNegativeZero(value), std::chars_format::general);
}

std::string FormatTaskScientific(double value)
{
    return FormatDouble(WithoutNegativeZero(value), std::chars_format::scientific);
}

int ParseTaskInt(const char* text, int defaultValue)
{
    if (!text)
        return defaultValue;
    // Read as atoi reads (leading blanks, a sign, digits up to the first
    // other character), but saturating instead of overflowing.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double ParseTaskDouble(const char* text, double defaultValue)
{
    if (!text)
        return defaultValue;
    const double value = NumberText().ParseDouble(text, -1);
    return std::isfinite(value) ? value : defaultValue;
}

wxString DecodeTaskText(const char* text)
{
    if (!text)
        return wxString();
    const std::size_t length = std::strlen(text);
    wxString decoded = wxString::FromUTF8(text, length);
    if (decoded.empty() && length > 0)
    {
        // Not UTF-8: keep what is ASCII.
        for (std::size_t i = 0; i < length; ++i)
        {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            decoded += byte < 0x80 ? wxUniChar(byte) : wxUniChar('_');
        }
    }
    if (decoded.length() > TaskTextMaxLength)
        decoded.Truncate(TaskTextMaxLength);
    return decoded;
}

wxString ColourToTaskText(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxS("white");
    const wxColour opaque(colour.Red(), colour.Green(), colour.Blue());
    return opaque.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
}

bool WriteTextElement(TiXmlElement* parent, const char* name, const wxString& text, TiXmlElement** element)
{
    if (!parent || !IsNamed(name) || text.empty())
        return false;
    AppendTextElement(parent, name, text.utf8_str(), element);
    return true;
}

bool WriteCharTextElement(TiXmlElement* parent, const char* name, const char* text)
{
    if (!parent || !IsNamed(name) || !text || text[0] == '\0')
        return false;
    AppendTextElement(parent, name, text, nullptr);
    return true;
}

TiXmlElement* AppendElement(TiXmlElement& parent, const char* name)
{
    TiXmlElement* element = new TiXmlElement(name);
    parent.LinkEndChild(element);
    return element;
}

std::string NumberedName(const char* prefix, int number)
{
    return prefix + std::to_string(number);
}

void WriteIntElement(TiXmlElement* parent, const char* name, int value)
{
    if (parent && IsNamed(name))
        AppendTextElement(parent, name, FormatTaskInt(value).c_str(), nullptr);
}

void WriteDoubleElement(TiXmlElement* parent, const char* name, double value)
{
    if (parent && IsNamed(name))
        AppendTextElement(parent, name, FormatTaskDouble(value).c_str(), nullptr);
}

void WriteBoolElement(TiXmlElement* parent, const char* name, bool value)
{
    if (parent && IsNamed(name))
        AppendTextElement(parent, name, value ? "1" : "0", nullptr);
}

void WriteColourElement(TiXmlElement* parent, const char* name, const wxColour& colour,
                        const CColourScheme::CustomColours* customColours)
{
    if (!parent || !IsNamed(name))
        return;
    TiXmlElement* element = nullptr;
    AppendTextElement(parent, name, ColourToTaskText(colour).utf8_str(), &element);
    if (!customColours)
        return;
    for (std::size_t i = 0; i < customColours->size(); ++i)
    {
        char attribute[24];
        std::snprintf(attribute, sizeof(attribute), "CustomColor%02d", static_cast<int>(i));
        element->SetAttribute(attribute, ColourToTaskText((*customColours)[i]).utf8_str());
    }
}

int ReadIntElement(const TiXmlElement* parent, const char* name, int defaultValue)
{
    return ParseTaskInt(ChildText(parent, name), defaultValue);
}

int ReadIntElementInRange(const TiXmlElement* parent, const char* name, int defaultValue, int minimum,
                          int maximum)
{
    const int value = ReadIntElement(parent, name, defaultValue);
    return value >= minimum && value <= maximum ? value : defaultValue;
}

int ReadIntElementInSet(const TiXmlElement* parent, const char* name, int defaultValue,
                        std::initializer_list<int> allowed)
{
    const int value = ReadIntElement(parent, name, defaultValue);
    for (const int candidate : allowed)
    {
        if (value == candidate)
            return value;
    }
    return defaultValue;
}

bool ReadBoolElement(const TiXmlElement* parent, const char* name, bool defaultValue)
{
    const char* text = ChildText(parent, name);
    return text ? ParseTaskInt(text, 0) != 0 : defaultValue;
}

double ReadDoubleElement(const TiXmlElement* parent, const char* name, double defaultValue)
{
    return ParseTaskDouble(ChildText(parent, name), defaultValue);
}

std::string ReadTextElement(const TiXmlElement* parent, const char* name, const std::string& defaultValue)
{
    const char* text = ChildText(parent, name);
    if (!text)
        return defaultValue;
    return std::string(text, strnlen(text, TaskTextMaxLength));
}

wxString ReadStringElement(const TiXmlElement* parent, const char* name, const wxString& defaultValue)
{
    const char* text = ChildText(parent, name);
    return text ? DecodeTaskText(text) : defaultValue;
}

wxColour ReadColourElement(const TiXmlElement* parent, const char* name, const wxString& defaultText,
                           CColourScheme::CustomColours* customColours)
{
    const TiXmlElement* child = parent && IsNamed(name) ? parent->FirstChildElement(name) : nullptr;
    const char* text = child ? child->GetText() : nullptr;
    wxColour colour = text ? ParseColour(text) : wxColour(defaultText);
    if (child && customColours)
    {
        std::size_t index = 0;
        for (const TiXmlAttribute* attribute = child->FirstAttribute();
             attribute && index < customColours->size(); attribute = attribute->Next(), ++index)
        {
            const wxColour custom = ParseColour(attribute->Value());
            if (custom.IsOk())
                (*customColours)[index] = custom;
        }
    }
    return colour;
}
