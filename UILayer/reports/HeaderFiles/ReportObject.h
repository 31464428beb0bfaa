// One element of a report: a text, a number or picture taken from the
// building window at each row, a rule, a page-number or date field, or (in
// the file only) a section's definition or end. Positions and sizes are
// given in millimetres and kept in hundredths of a millimetre. A text's y is
// the bottom edge of its box, a picture's the top edge; header and section
// elements are placed from the corner of the top and left margins, footer
// elements upward from the bottom margin line.
#pragma once

#include "ReportFont.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CReportFileReader;
class CReportFileWriter;
class IReportCanvas;
class wxBitmap;
class wxDC;
class wxFont;
class wxImage;
struct SReportGeometry;

// Element kinds; the numbers are those of the report file.
enum EReportKind : int16_t
{
    REPORT_KIND_NONE = 0,
    // Bound to a wide C string: text, number, integer.
    REPORT_KIND_CHAR_TEXT = 1,
    REPORT_KIND_CHAR_NUMBER = 2,
    REPORT_KIND_CHAR_INTEGER = 3,
    // Bound to a string object: text, number, integer.
    REPORT_KIND_STRING_TEXT = 4,
    REPORT_KIND_STRING_NUMBER = 5,
    REPORT_KIND_STRING_INTEGER = 6,
    REPORT_KIND_TEXT = 12,
    REPORT_KIND_PAGE_NUMBER = 15,
    REPORT_KIND_RULE = 16,
    REPORT_KIND_DATE = 17,
    REPORT_KIND_IMAGE_DATA = 25,
    REPORT_KIND_BITMAP = 26,
    REPORT_KIND_SECTION_DEFINITION = 30,
    REPORT_KIND_SECTION_END = 31
};

// Element flags.
constexpr uint32_t REPORT_RIGHT_ALIGNED = 1u << 0;
constexpr uint32_t REPORT_CENTRED = 1u << 2;
constexpr uint32_t REPORT_VERTICALLY_CENTRED = 1u << 3;

// Pixels per millimetre of a new element: pictures for reports are rendered
// at this scale.
constexpr double REPORT_ELEMENT_SCALE = 3.78;

// Whether a report file may carry this kind.
bool IsKnownReportKind(int kind);

// Fewest bytes a layout record takes (a face name of no bytes), and a data
// record of the given format version (an empty text or picture).
constexpr long REPORT_LAYOUT_RECORD_MIN_SIZE = 8 * 4 + 2 + 4 + 6 * 4 + 4;
constexpr long ReportDataRecordMinSize(int formatVersion) { return 2 + 8 + 4 + 4 + (formatVersion >= 6 ? 20 : 0); }

class CReportObject
{
public:
    // Position and size in millimetres.
    CReportObject(double x, double y, double width, double height);
    CReportObject();
    ~CReportObject();
    CReportObject(const CReportObject&) = delete;
    CReportObject& operator=(const CReportObject&) = delete;

    // Fixed texts.
    void SetText(const wchar_t* text);
    void SetTextString(const wxString& text);
    // A fixed text centred in its box (both ways), with its own font and
    // colours and a new size in millimetres.
    void SetStyledText(const wxFont& font, const wxColour& textColour, const wxColour& backgroundColour,
                       double width, double height, const wxString& text);
    void SetFont(const wxFont& font);
    void SetColours(const wxColour& textColour, const wxColour& backgroundColour);
    void SetRightAligned(bool rightAligned);
    void SetCentred();
    // Movement after each row, in millimetres.
    void SetAdvance(double dx, double dy);
    // A rule; each advance is replaced only by a positive argument.
    void SetSpacer(double dx, double dy);
    // Shows the leading text, a blank and "page/pages".
    void SetPageNumberField(const wxString& leadingText);
    // Shows the report's date.
    void SetDateField();
    // A picture from encoded image bytes (PNG or BMP), copied.
    void SetImageData(const void* bytes, size_t count);
    // A picture from a bitmap, kept as BMP bytes; an invalid bitmap changes
    // nothing.
    void SetBitmap(const wxBitmap& bitmap);
    // Binds the element to the caller's variable, read at every row that is
    // written; the caller keeps it alive and changes it between rows. Kinds
    // 1 to 3 for a wide C string, 4 to 6 for a string object; other kinds
    // leave the element unchanged.
    void SetCharSource(const wchar_t* source, int kind);
    void SetStringSource(const wxString* source, int kind);

    // Pixels per millimetre the element is drawn at; callers render pictures
    // for picture elements at this scale.
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }

    int GetKind() const { return m_kind; }
    // Defined position and size, hundredths of a millimetre.
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetAdvanceX() const { return m_advanceX; }
    int32_t GetAdvanceY() const { return m_advanceY; }
    // Layout position while paginating and drawing.
    int32_t GetCurrentX() const { return m_currentX; }
    int32_t GetCurrentY() const { return m_currentY; }
    void SetCurrentPosition(int32_t x, int32_t y);
    // Back to the defined position.
    void ResetPosition();
    // Moves by the advance.
    void Advance();
    // Takes the geometry of the rule that a rule record draws under a table.
    void PlaceRule(int32_t x, int32_t y, int32_t width);

    const wxString& GetText() const { return m_text; }
    double GetValue() const { return m_value; }
    int32_t GetIntegerValue() const { return m_integerValue; }
    uint32_t GetFlags() const { return m_flags; }
    const wxColour& GetTextColour() const { return m_textColour; }
    const wxColour& GetBackgroundColour() const { return m_backgroundColour; }
    const std::optional<SReportFont>& GetFont() const { return m_font; }
    const std::vector<uint8_t>& GetPictureBytes() const { return m_picture; }
    int32_t GetPictureSize() const { return m_numberWidth; }

    // The report's geometry block; none while the element belongs to no report.
    void LinkGeometry(SReportGeometry* geometry) { m_geometry = geometry; }
    const SReportGeometry* GetGeometry() const { return m_geometry; }

    // Writing (false when the file is not open).
    bool WriteObjectLayout(CReportFileWriter& file) const;
    // Takes the row's text from the element's source and writes its data
    // record in the given format version.
    bool WriteData(CReportFileWriter& file, int formatVersion);
    static void WriteText(CReportFileWriter& file, const wxString& text);
    // A record that is no element's (section definition, section end, rule):
    // no text, flags 0, default colours.
    static void WriteStructuralRecord(CReportFileWriter& file, int kind, int32_t integerValue, int formatVersion);
    void WritePictureData(CReportFileWriter& file) const;

    // Reading; false when the file does not hold the whole record or is
    // found corrupt (the reader says which).
    bool ReadObjectLayout(CReportFileReader& file);
    bool ReadData(CReportFileReader& file, int formatVersion);
    static bool ReadText(CReportFileReader& file, wxString& text);
    // Picture bytes of a data record: a count of 0 leaves the element
    // without a picture.
    bool ReadPictureData(CReportFileReader& file);

    // Draws the element at its current position and advances it.
    void Draw(IReportCanvas& canvas, int formatVersion);
    void Draw(wxDC& dc, int formatVersion);
    // The text the element shows.
    wxString GetShownText() const;

    // For drawing: the element's font as a toolkit font (none when the
    // element has no font of its own), and its picture decoded once.
    const wxFont* GetDrawingFont();
    bool HasDrawablePicture();
    // Size of the decoded picture; none when it cannot be drawn.
    wxSize GetPictureDimensions();
    const wxBitmap* GetPictureBitmap();

private:
    bool IsPicture() const { return m_kind == REPORT_KIND_IMAGE_DATA || m_kind == REPORT_KIND_BITMAP; }
    // The row's text from the bound variable; numbers parsed into the value.
    wxString TakeRowText();
    void SetPicture(std::vector<uint8_t> bytes);
    void DropPictureCache();
    void DrawText(IReportCanvas& canvas, int x, int y, int width, int height);

    SReportGeometry* m_geometry = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_advanceX = 0;
    int32_t m_advanceY = 0;
    int32_t m_currentX = 0;
    int32_t m_currentY = 0;
    std::optional<SReportFont> m_font;
    const wchar_t* m_charSource = nullptr;
    const wxString* m_stringSource = nullptr;
    int16_t m_kind = REPORT_KIND_NONE;
    double m_value = 0.0;
    int32_t m_integerValue = 0;
    wxString m_text;
    // Byte count of the picture for picture kinds.
    int32_t m_numberWidth = 0;
    int32_t m_numberPrecision = 0;
    double m_scale = REPORT_ELEMENT_SCALE;
    uint32_t m_flags = 0;
    int32_t m_reserved1 = 0;
    int32_t m_reserved2 = 0;
    wxColour m_textColour;
    wxColour m_backgroundColour;
    std::vector<uint8_t> m_picture;

    std::unique_ptr<wxFont> m_drawingFont;
    bool m_pictureDecoded = false;
    std::unique_ptr<wxImage> m_pictureImage;
    std::unique_ptr<wxBitmap> m_cachedBitmap;
};
