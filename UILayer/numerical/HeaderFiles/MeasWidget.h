// A self-drawn line of text for the numerical read-outs: up to ten parts
// (texts, the formatted value, small raised or lowered texts, a pulse
// symbol, a bitmap) in a font fitted so that the line fills the widget's
// rectangle. A widget is not a window: its owner places it (in pixels or in
// percent of the owner's size) and draws it on a device context.
//
// Typical use by an owner: construct, SetName, SetColour, part texts and
// kinds, SetDigits or SetUnit, SetRelativePlacement with the owner's size,
// SetFontProvider; on every paint IsTextClipped (ResetFonts of the group
// when true), EnsureFont, Draw; SetValue or SetValueText whenever a new
// result arrives.
//
// Threads: the contents (SetValue, SetValueText, SetPartText, ...) may be
// set on any thread under the owner's lock; fitting and drawing use fonts
// and device contexts and belong to the GUI thread.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxDC;

// A colour with red, green and blue scaled by (100 - percent) / 100,
// alpha 255.
wxColour DarkenColour(const wxColour& colour, int percent);
bool IsNaN(double value);
// True only for minus infinity, bit for bit.
bool IsNegativeInfinity(double value);

namespace HvZOR
{
class CTextExtentCache;

class CMeasWidgetFontProvider
{
public:
    // The font to draw with, or null.
    virtual wxFont* GetFont() = 0;

protected:
    ~CMeasWidgetFontProvider() = default;
};

class CMeasWidget : public CMeasWidgetFontProvider
{
public:
    static constexpr int PART_COUNT = 10;
    // Size of the reference font that every text is measured with.
    static constexpr int REFERENCE_FONT_SIZE = 15;

    enum TextPartKind
    {
        None = 0,
        Text = 1,
        Raised = 2,
        Lowered = 3,
        Value = 4,
        Bitmap = 5,
        PulseSymbol = 6
    };

    struct TextPart
    {
        wxString Text;
        int Kind = None;
        // The next part starts at the same x.
        bool Stacked = false;
        // From the smallest to the largest image; any may be invalid.
        wxBitmap Bitmaps[3];
    };

    // Extent of a text in the 15-point reference font (what FitFont asks
    // the device context).
    using TextMeasure = std::function<wxSize(const wxString&)>;

    CMeasWidget();
    ~CMeasWidget();
    CMeasWidget(const CMeasWidget&) = delete;
    CMeasWidget& operator=(const CMeasWidget&) = delete;

    // --- Placement ---
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetName() const { return m_name; }
    void SetRelativePlacement(int ownerWidth, int ownerHeight, double xPercent, double yPercent,
                              double widthPercent, double heightPercent);
    // A relative widget follows the owner's size and drops its font.
    void UpdateLayout(int ownerWidth, int ownerHeight);
    void SetSize(int width, int height);
    void SetPosition(int x, int y);
    wxRect GetRect() const { return wxRect(m_x, m_y, m_width, m_height); }
    void Show(bool show) { m_hidden = !show; }
    bool IsShown() const { return !m_hidden; }
    // Strictly inside the rectangle and shown.
    bool HitTest(const wxPoint& point) const;

    // --- Contents (an index above 9 is ignored) ---
    void SetPartText(const wxString& text, int index);
    void SetPartKind(int kind, int index);
    void SetPartStacked(bool stacked, int index);
    // Decodes up to three PNG images (smallest first) into the part's
    // bitmaps and makes it a Bitmap part; a null image (or, for the second
    // and third, a zero length) leaves that bitmap as it is.
    void SetPartBitmaps(int index, const unsigned char* first, size_t firstLength, const unsigned char* second,
                        size_t secondLength, const unsigned char* third, size_t thirdLength);
    const TextPart& GetPart(int index) const { return m_parts[index < 0 || index >= PART_COUNT ? 0 : index]; }
    // "INF" for a NaN, else the value in the widget's format, "," read as
    // "."; into the first Value part.
    void SetValue(double value);
    void SetValueText(const wxString& text);
    // The text of the first Value part (empty without one).
    wxString GetValueText() const;
    // Sets the format "%<total>.<decimals>f".
    void SetDigits(int totalDigits, int decimals);
    int GetTotalDigits() const { return m_totalDigits; }
    int GetDecimals() const { return m_decimals; }
    const wxString& GetFormat() const { return m_format; }
    void SetResolution(double resolution) { m_resolution = resolution; }
    double GetResolution() const { return m_resolution; }
    void SetUnit(const wxString& unit) { m_unit = unit; }
    const wxString& GetUnit() const { return m_unit; }
    // Text, Raised and Lowered parts up to the first None part.
    wxString GetText() const;
    void SetUserData(void* a, void* b)
    {
        m_userData[0] = a;
        m_userData[1] = b;
    }
    void GetUserData(void** a, void** b) const;
    // Shown by the owner in a popup; the widget never uses it.
    wxString Hint;

    // --- Appearance ---
    void SetColour(const wxColour& colour) { m_textColour = colour; }
    const wxColour& GetColour() const { return m_textColour; }
    // From then on a filled rectangle replaces the edge lines.
    void SetBackgroundColour(const wxColour& colour);
    bool HasBackground() const { return m_background != nullptr; }
    // 0 left, 1 centre, 2 right; other values are ignored.
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_alignment; }
    // mask: bit 1 top, 2 left, 4 bottom, 8 right; length in percent (0..100).
    void SetEdges(int mask, int lineWidth, int lengthPercent);
    int GetEdgeMask() const { return m_edgeMask; }
    int GetEdgeLength() const { return m_edgeLength; }
    void SetMargin(int margin) { m_margin = margin; }

    // --- Fonts ---
    void SetFontProvider(CMeasWidgetFontProvider* provider) { m_fontProvider = provider; }
    wxFont* GetFont() override { return m_ownFont.get(); }
    void FitFont(wxDC& dc);
    // Fits with a given measure of the reference font (the arithmetic of
    // FitFont); creates the own font.
    void FitFontWith(const TextMeasure& measure);
    void EnsureFont(wxDC& dc);
    void ResetFont();
    int GetFontSize() const { return m_fontSize; }
    int GetLineWidth() const { return m_lineWidth; }
    // The text every Value part is fitted against: n eights (n = total
    // digits, else decimals + 3) with a point before the decimals.
    wxString ValueTemplate() const;
    bool IsTextClipped(wxDC& dc);
    void Draw(wxDC& dc);
    // Set for screen paints: texts are measured through the cache and drawn
    // without the device context's bounding box. Null (printing, bitmaps)
    // measures and draws each on the device context.
    void SetExtentCache(CTextExtentCache* cache) { m_extentCache = cache; }

    // The fitted size of a line W wide and H high (reference-font pixels,
    // after the raised and lowered enlargement) in a width x height box.
    static int FontSizeForBox(int width, int height, int lineWidth, int lineHeight);

private:
    // The bitmap of a part that best fits a box.
    const wxBitmap* SelectPartBitmap(const TextPart& part, int width, int height) const;
    wxFont* DrawingFont();
    int CountShownParts() const;
    // The text's extent in the font, or in the device context's font when
    // null.
    wxSize TextExtent(wxDC& dc, const wxString& text, const wxFont* font);

    wxString m_name;
    bool m_loweredSeen = false;
    bool m_raisedSeen = false;
    int m_width = 20;
    int m_height = 10;
    int m_x = 0;
    int m_y = 0;
    int m_stackedWidth = 0;
    bool m_relative = false;
    bool m_hidden = false;
    double m_widthPercent = 0;
    double m_heightPercent = 0;
    double m_xPercent = 0;
    double m_yPercent = 0;
    int m_margin = 2;
    int m_alignment = 0;
    int m_edgeMask = 0;
    int m_edgeLineWidth = 1;
    int m_edgeLength = 90;
    wxColour m_textColour;
    std::unique_ptr<wxColour> m_background;
    std::unique_ptr<wxFont> m_ownFont;
    CMeasWidgetFontProvider* m_fontProvider = nullptr;
    CTextExtentCache* m_extentCache = nullptr;
    int m_fontSize = 0;
    int m_lineWidth = 0;
    int m_totalDigits = 10;
    int m_decimals = 3;
    double m_resolution = 0.01;
    wxString m_format;
    wxString m_unit;
    TextPart m_parts[PART_COUNT];
    void* m_userData[2] = {nullptr, nullptr};
};

// Up to three widgets drawn in the smallest of their fitted fonts.
class CTrippleFontProvider : public CMeasWidgetFontProvider
{
public:
    void SetWidgets(CMeasWidget* first, CMeasWidget* second, CMeasWidget* third);
    // The font of the widget with the smallest fitted font (the first on a
    // tie); null when none has one.
    wxFont* GetFont() override;
    void ResetFonts();

private:
    CMeasWidget* m_widgets[3] = {nullptr, nullptr, nullptr};
};
} // namespace HvZOR
