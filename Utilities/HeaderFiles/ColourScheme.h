// The drawing colours and fonts of every window. Scheme 0 is for the screen
// (dark diagrams, light traces), scheme 1 for printing and image export
// (white diagrams, dark traces). Printing and export switch to scheme 1 with
// SetAlternativeScheme for as long as they draw.
//
// GUI thread only: neither the schemes nor the switch are locked.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <array>
#include <memory>

// Colour ids. Their names are also the keys of the colours in task files.
enum ZORCOL
{
    ZORCOL_AUXAMBER = 0,
    ZORCOL_AUXRED = 1,
    ZORCOL_AUXGREEN = 2,
    ZORCOL_NUMPANEL = 3,
    ZORCOL_NUMDISP = 4,
    ZORCOL_TSLOTBG = 5,
    ZORCOL_TSLOTAV = 6,
    ZORCOL_TSLOTPK = 7,
    ZORCOL_TSLOTMRK = 8,
    ZORCOL_TRCBG = 9,
    ZORCOL_GRID = 10,
    ZORCOL_AWGN = 11,
    ZORCOL_TRC1 = 12,
    ZORCOL_TRC2 = 13,
    ZORCOL_TRC3 = 14,
    ZORCOL_TRC4 = 15,
    ZORCOL_TRC5 = 16,
    ZORCOL_TRC6 = 17,
    ZORCOL_TRC7 = 18,
    ZORCOL_TRC8 = 19,
    ZORCOL_MRK = 20,
    ZORCOL_MRKDELAYTRG = 21,
    ZORCOL_FOCUS = 22,
    ZORCOL_GATES = 23,
    ZORCOL_FENCEBAR = 24,
    ZORCOL_NDTEXT1 = 25,
    ZORCOL_NDTEXT2 = 26,
    ZORCOL_NDTEXT3 = 27,
    ZORCOL_NDTEXT4 = 28,
    ZORCOL_ZEROFRAME = 29,
    ZORCOL_DIRTY = 30,
    ZORCOL_NOTDIRTY = 31
};

class CColourScheme
{
public:
    static constexpr int COLOUR_COUNT = 32;
    static constexpr int FONT_COUNT = 16;
    static constexpr int CUSTOM_COLOUR_COUNT = 16;

    using CustomColours = std::array<wxColour, CUSTOM_COLOUR_COUNT>;

    // The active scheme: scheme 1 while the alternative switch is on and
    // scheme 1 exists, else scheme 0. Builds whatever scheme is missing;
    // null only when scheme 0 cannot be allocated.
    static CColourScheme* GetScheme();
    // Sets or clears the process-wide switch to the print scheme.
    static void SetAlternativeScheme(bool on);
    // Destroys both schemes (at program exit); the next GetScheme builds
    // them anew with the default colours.
    static void DestroySchemes();

    // The name of the id ("ZORCOL_UNKNOWN" for an id outside 0..31).
    static wxString GetColourName(int id);
    // The screen default of the id; an id outside 0..31 gives the default
    // of id 0.
    static wxColour GetDefaultColour(int id);
    // The active scheme's colour of the id, or its screen default when no
    // scheme can be built.
    static wxColour ActiveColour(int id);
    // The active scheme's font of the index, or the toolkit's normal font
    // when no scheme can be built.
    static const wxFont& ActiveFont(int index);

    // The scheme's colour of the id; white for an id outside 0..31.
    wxColour GetColour(int id) const;
    // Sets red, green and blue of the id's colour (fully opaque). False,
    // changing nothing, for an id outside 0..31 or an invalid colour.
    bool SetColour(int id, const wxColour& colour);
    // The font of the index; an index outside 0..15 gives font 0.
    const wxFont& GetFont(int index) const;
    // The user's custom colours of the colour chooser, changed in place;
    // unset (not IsOk) until set.
    CustomColours& GetCustomColours() { return m_customColours; }

    CColourScheme(const CColourScheme&) = delete;
    CColourScheme& operator=(const CColourScheme&) = delete;
    ~CColourScheme();

private:
    CColourScheme() = default;
    // A new scheme 0 (screen) or 1 (print and export) with the default
    // fonts and colours; null when it cannot be allocated.
    static CColourScheme* BuildScheme(int number);

    std::unique_ptr<wxFont> m_fonts[FONT_COUNT];
    std::unique_ptr<wxColour> m_colours[COLOUR_COUNT];
    CustomColours m_customColours;
};
