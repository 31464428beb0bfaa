/*
 * Converts between wxFont and the plain values a report keeps for a font. FromFont copies the
 * values out as they are; MakeFont brings each one into a range wxWidgets accepts before it builds
 * a font. Values read from a file may therefore be out of range until they are drawn with.
 */
#include "ReportFont.h"

#include <wx/gdicmn.h>

#include <algorithm>

namespace
{
// Point sizes a report font is drawn with.
constexpr int32_t SMALLEST_POINT_SIZE = 1;
constexpr int32_t LARGEST_POINT_SIZE = 500;
} // namespace

SReportFont SReportFont::FromFont(const wxFont& font)
{
    // An invalid font gives the struct's default values.
    SReportFont values;
    if (!font.IsOk())
        return values;
    values.pointSize = font.GetPointSize();
    values.family = font.GetFamily();
    values.style = font.GetStyle();
    values.weight = font.GetNumericWeight();
    values.underlined = font.GetUnderlined();
    values.encoding = wxFONTENCODING_SYSTEM;
    values.faceName = font.GetFaceName();
    return values;
}

SReportFont SReportFont::StockSwiss()
{
    SReportFont values = FromFont(*wxSWISS_FONT);
    // Set outright, so the family is Swiss whatever the platform's font reports.
    values.family = wxFONTFAMILY_SWISS;
    return values;
}

// Codes 90, 91 and 92 stand for normal, light and bold; other numbers pass through as weights, so
// 700 stays 700.
int32_t SReportFont::WeightFromFile(int32_t code)
{
    switch (code)
    {
    case 90:
        return wxFONTWEIGHT_NORMAL;
    case 91:
        return wxFONTWEIGHT_LIGHT;
    case 92:
        return wxFONTWEIGHT_BOLD;
    default:
        return code;
    }
}

// The stored values are not changed. A size of 0 is drawn as 1 and 900 as 500, an unknown family
// becomes Swiss, an unknown style normal. Weight 90 is first mapped to 400, then clamped; clamping
// first would turn it into 100.
wxFont SReportFont::MakeFont() const
{
    const int size = std::clamp(pointSize, SMALLEST_POINT_SIZE, LARGEST_POINT_SIZE);
    const wxFontFamily fontFamily = family >= wxFONTFAMILY_DEFAULT && family < wxFONTFAMILY_MAX
                                        ? static_cast<wxFontFamily>(family)
                                        : wxFONTFAMILY_SWISS;
    wxFontStyle fontStyle = wxFONTSTYLE_NORMAL;
    if (style == wxFONTSTYLE_ITALIC || style == wxFONTSTYLE_SLANT)
        fontStyle = static_cast<wxFontStyle>(style);
    const int fontWeight = std::clamp(WeightFromFile(weight), static_cast<int32_t>(wxFONTWEIGHT_THIN),
                                      static_cast<int32_t>(wxFONTWEIGHT_MAX));
    const wxFontEncoding fontEncoding = encoding >= wxFONTENCODING_SYSTEM && encoding < wxFONTENCODING_MAX
                                            ? static_cast<wxFontEncoding>(encoding)
                                            : wxFONTENCODING_SYSTEM;
    wxFontInfo info(size);
    info.Family(fontFamily).Style(fontStyle).Weight(fontWeight).Underlined(underlined).Encoding(fontEncoding);
    if (!faceName.empty())
        info.FaceName(faceName);
    return wxFont(info);
}

// Compares the stored values, not the resulting fonts: weights 90 and 400 differ here though both
// draw as normal.
bool SReportFont::operator==(const SReportFont& other) const
{
    return pointSize == other.pointSize && family == other.family && style == other.style &&
           weight == other.weight && underlined == other.underlined && encoding == other.encoding &&
           faceName == other.faceName;
}
