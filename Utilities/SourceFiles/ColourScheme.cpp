#include "ColourScheme.h"

#include <wx/gdicmn.h>

#include <new>

namespace
{
// One row of a default colour table.
struct ColourTableEntry
{
    wxColour m_colour;
    wxString m_name;
};

using ColourTable = std::array<ColourTableEntry, CColourScheme::COLOUR_COUNT>;

// Defaults of scheme 0: dark diagrams with light traces.
const ColourTable& ScreenColourTable()
{
    static const ColourTable table = {{
        {wxColour(255, 201, 0), "ZORCOL_AUXAMBER"},   {wxColour(234, 64, 21), "ZORCOL_AUXRED"},
        {wxColour(128, 255, 0), "ZORCOL_AUXGREEN"},   {wxColour(236, 245, 255), "ZORCOL_NUMPANEL"},
        {wxColour(139, 145, 150), "ZORCOL_NUMDISP"},  {wxColour(212, 213, 214), "ZORCOL_TSLOTBG"},
        {wxColour(153, 205, 229), "ZORCOL_TSLOTAV"},  {wxColour(255, 255, 151), "ZORCOL_TSLOTPK"},
        {wxColour(246, 150, 15), "ZORCOL_TSLOTMRK"},  {wxColour(20, 22, 25), "ZORCOL_TRCBG"},
        {wxColour(85, 87, 90), "ZORCOL_GRID"},        {wxColour(239, 240, 241), "ZORCOL_AWGN"},
        {wxColour(153, 205, 229), "ZORCOL_TRC1"},     {wxColour(255, 255, 151), "ZORCOL_TRC2"},
        {wxColour(153, 213, 189), "ZORCOL_TRC3"},     {wxColour(246, 182, 163), "ZORCOL_TRC4"},
        {wxColour(237, 109, 71), "ZORCOL_TRC5"},      {wxColour(51, 172, 122), "ZORCOL_TRC6"},
        {wxColour(191, 191, 47), "ZORCOL_TRC7"},      {wxColour(51, 155, 204), "ZORCOL_TRC8"},
        {wxColour(246, 150, 15), "ZORCOL_MRK"},       {wxColour(241, 244, 96), "ZORCOL_MRKDELAYTRG"},
        {wxColour(239, 240, 241), "ZORCOL_FOCUS"},    {wxColour(98, 186, 18), "ZORCOL_GATES"},
        {wxColour(208, 247, 174), "ZORCOL_FENCEBAR"}, {wxColour(0, 0, 128), "ZORCOL_NDTEXT1"},
        {wxColour(98, 66, 0), "ZORCOL_NDTEXT2"},      {wxColour(0, 51, 0), "ZORCOL_NDTEXT3"},
        {wxColour(128, 0, 128), "ZORCOL_NDTEXT4"},    {wxColour(234, 255, 191), "ZORCOL_ZEROFRAME"},
        {wxColour(112, 181, 255), "ZORCOL_DIRTY"},    {wxColour(239, 240, 241), "ZORCOL_NOTDIRTY"},
    }};
    return table;
}

// Defaults of scheme 1: white diagrams with dark traces.
const ColourTable& PrintColourTable()
{
    static const ColourTable table = {{
        {wxColour(255, 201, 0), "ZORCOL_AUXAMBER"},   {wxColour(234, 64, 21), "ZORCOL_AUXRED"},
        {wxColour(128, 255, 0), "ZORCOL_AUXGREEN"},   {wxColour(236, 245, 255), "ZORCOL_NUMPANEL"},
        {wxColour(139, 145, 150), "ZORCOL_NUMDISP"},  {wxColour(212, 213, 214), "ZORCOL_TSLOTBG"},
        {wxColour(31, 135, 153), "ZORCOL_TSLOTAV"},   {wxColour(180, 27, 0), "ZORCOL_TSLOTPK"},
        {wxColour(246, 150, 15), "ZORCOL_TSLOTMRK"},  {wxColour(255, 255, 255), "ZORCOL_TRCBG"},
        {wxColour(189, 190, 191), "ZORCOL_GRID"},     {wxColour(20, 22, 24), "ZORCOL_AWGN"},
        {wxColour(31, 135, 153), "ZORCOL_TRC1"},      {wxColour(180, 27, 0), "ZORCOL_TRC2"},
        {wxColour(0, 32, 150), "ZORCOL_TRC3"},        {wxColour(200, 80, 0), "ZORCOL_TRC4"},
        {wxColour(190, 136, 171), "ZORCOL_TRC5"},     {wxColour(102, 190, 145), "ZORCOL_TRC6"},
        {wxColour(255, 200, 63), "ZORCOL_TRC7"},      {wxColour(132, 142, 178), "ZORCOL_TRC8"},
        {wxColour(48, 125, 219), "ZORCOL_MRK"},       {wxColour(239, 240, 241), "ZORCOL_MRKDELAYTRG"},
        {wxColour(189, 190, 191), "ZORCOL_FOCUS"},    {wxColour(234, 234, 164), "ZORCOL_GATES"},
        {wxColour(211, 211, 158), "ZORCOL_FENCEBAR"}, {wxColour(0, 0, 128), "ZORCOL_NDTEXT1"},
        {wxColour(98, 66, 0), "ZORCOL_NDTEXT2"},      {wxColour(0, 51, 0), "ZORCOL_NDTEXT3"},
        {wxColour(128, 0, 128), "ZORCOL_NDTEXT4"},    {wxColour(234, 255, 191), "ZORCOL_ZEROFRAME"},
        {wxColour(112, 181, 255), "ZORCOL_DIRTY"},    {wxColour(239, 240, 241), "ZORCOL_NOTDIRTY"},
    }};
    return table;
}

struct SFontSpec
{
    int m_pointSize;
    wxFontWeight m_weight;
};

// Both schemes use these fonts of one face.
constexpr SFontSpec kFontSpecs[CColourScheme::FONT_COUNT] = {
    {6, wxFONTWEIGHT_NORMAL},  {8, wxFONTWEIGHT_NORMAL},  {8, wxFONTWEIGHT_BOLD},   {10, wxFONTWEIGHT_NORMAL},
    {10, wxFONTWEIGHT_BOLD},   {14, wxFONTWEIGHT_NORMAL}, {14, wxFONTWEIGHT_BOLD},  {15, wxFONTWEIGHT_NORMAL},
    {20, wxFONTWEIGHT_NORMAL}, {8, wxFONTWEIGHT_NORMAL},  {8, wxFONTWEIGHT_BOLD},   {8, wxFONTWEIGHT_NORMAL},
    {7, wxFONTWEIGHT_NORMAL},  {7, wxFONTWEIGHT_BOLD},    {8, wxFONTWEIGHT_NORMAL}, {8, wxFONTWEIGHT_BOLD},
};

const char* const kFontFace = "Tahoma";

// Negative ids count as unknown as well.
bool IsValidColourId(int id)
{
    return static_cast<unsigned>(id) < CColourScheme::COLOUR_COUNT;
}

CColourScheme* g_schemes[2] = {nullptr, nullptr};
bool g_alternativeScheme = false;
} // namespace

CColourScheme::~CColourScheme() = default;

CColourScheme* CColourScheme::GetScheme()
{
    for (int number = 0; number < 2; ++number)
    {
        if (!g_schemes[number])
            g_schemes[number] = BuildScheme(number);
    }
    if (g_alternativeScheme && g_schemes[1])
        return g_schemes[1];
    return g_schemes[0];
}

void CColourScheme::SetAlternativeScheme(bool on)
{
    g_alternativeScheme = on;
}

void CColourScheme::DestroySchemes()
{
    for (CColourScheme*& scheme : g_schemes)
    {
        delete scheme;
        scheme = nullptr;
    }
}

wxString CColourScheme::GetColourName(int id)
{
    if (!IsValidColourId(id))
        return "ZORCOL_UNKNOWN";
    return ScreenColourTable()[static_cast<size_t>(id)].m_name;
}

wxColour CColourScheme::GetDefaultColour(int id)
{
    if (!IsValidColourId(id))
        id = ZORCOL_AUXAMBER;
    return ScreenColourTable()[static_cast<size_t>(id)].m_colour;
}

wxColour CColourScheme::ActiveColour(int id)
{
    const CColourScheme* scheme = GetScheme();
    return scheme ? scheme->GetColour(id) : GetDefaultColour(id);
}

const wxFont& CColourScheme::ActiveFont(int index)
{
    const CColourScheme* scheme = GetScheme();
    return scheme ? scheme->GetFont(index) : *wxNORMAL_FONT;
}

wxColour CColourScheme::GetColour(int id) const
{
    if (!IsValidColourId(id) || !m_colours[id])
        return *wxWHITE;
    return *m_colours[id];
}

bool CColourScheme::SetColour(int id, const wxColour& colour)
{
    if (!IsValidColourId(id) || !m_colours[id] || !colour.IsOk())
        return false;
    m_colours[id]->Set(colour.Red(), colour.Green(), colour.Blue(), wxALPHA_OPAQUE);
    return true;
}

const wxFont& CColourScheme::GetFont(int index) const
{
    if (static_cast<unsigned>(index) >= FONT_COUNT)
        index = 0;
    if (!m_fonts[index])
        return *wxNORMAL_FONT;
    return *m_fonts[index];
}

CColourScheme* CColourScheme::BuildScheme(int number)
{
    CColourScheme* scheme = new (std::nothrow) CColourScheme();
    if (!scheme)
        return nullptr;
    for (int index = 0; index < FONT_COUNT; ++index)
    {
        const SFontSpec& spec = kFontSpecs[index];
        wxFont font(spec.m_pointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, spec.m_weight, false, kFontFace,
                    wxFONTENCODING_DEFAULT);
        scheme->m_fonts[index].reset(new (std::nothrow) wxFont(font.IsOk() ? font : *wxNORMAL_FONT));
    }
    const ColourTable& defaults = number == 0 ? ScreenColourTable() : PrintColourTable();
    for (int id = 0; id < COLOUR_COUNT; ++id)
        scheme->m_colours[id].reset(new (std::nothrow) wxColour(defaults[static_cast<size_t>(id)].m_colour));
    return scheme;
}
