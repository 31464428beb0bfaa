// The font of a report element as the report file keeps it, in the
// toolkit's own codes: family (Swiss 74), style (normal 90, italic 93),
// weight (400 normal, 700 bold). Plain values, so that a report can be read
// and paginated without a display; the toolkit font is made only to draw.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>

struct SReportFont
{
    int32_t pointSize = 10;
    int32_t family = wxFONTFAMILY_SWISS;
    int32_t style = wxFONTSTYLE_NORMAL;
    int32_t weight = wxFONTWEIGHT_NORMAL;
    bool underlined = false;
    int32_t encoding = wxFONTENCODING_SYSTEM;
    wxString faceName;

    // The values of a toolkit font; the encoding is the platform's (-1), as
    // the file stores it.
    static SReportFont FromFont(const wxFont& font);
    // The toolkit's stock Swiss font: what an element without a font of its
    // own is written with.
    static SReportFont StockSwiss();
    // Weight codes read from a file: files of older writers carry 90
    // (normal), 91 (light) and 92 (bold).
    static int32_t WeightFromFile(int32_t code);

    // A toolkit font of these values. Values a file may carry but the
    // toolkit does not take (unknown codes, sizes out of range) are replaced
    // by the nearest usable ones.
    wxFont MakeFont() const;

    bool operator==(const SReportFont& other) const;
    bool operator!=(const SReportFont& other) const { return !(*this == other); }
};
