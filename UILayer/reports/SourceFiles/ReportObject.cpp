/*
 * Holds one report element: its place and size, its look, and a kind that says where its content
 * comes from. The setters choose the kind together with the content, and TakeRowText fetches the
 * text for the current row. The current position starts at the element's own and moves down row by
 * row through Advance, until ResetPosition takes it back. Fonts and pictures are turned into
 * drawable objects only when asked for and then cached, so changing either must drop its cache.
 */
#include "ReportObject.h"

#include "ReportPicture.h"
#include "ReportUnits.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>

#include <limits>
#include <new>

using ReportUnits::ToHundredths;

// A new kind has to be added here as well, or it counts as unknown.
bool IsKnownReportKind(int kind)
{
    switch (kind)
    {
    case REPORT_KIND_NONE:
    case REPORT_KIND_CHAR_TEXT:
    case REPORT_KIND_CHAR_NUMBER:
    case REPORT_KIND_CHAR_INTEGER:
    case REPORT_KIND_STRING_TEXT:
    case REPORT_KIND_STRING_NUMBER:
    case REPORT_KIND_STRING_INTEGER:
    case REPORT_KIND_TEXT:
    case REPORT_KIND_PAGE_NUMBER:
    case REPORT_KIND_RULE:
    case REPORT_KIND_DATE:
    case REPORT_KIND_IMAGE_DATA:
    case REPORT_KIND_BITMAP:
    case REPORT_KIND_SECTION_DEFINITION:
    case REPORT_KIND_SECTION_END:
        return true;
    default:
        return false;
    }
}

// Takes millimetres and stores hundredths. By default the next row lies one element height lower.
// Members are initialised in the order of their declaration, so m_height must be declared before
// m_advanceY, and m_x and m_y before the current position.
CReportObject::CReportObject(double x, double y, double width, double height)
    : m_x(ToHundredths(x)), m_y(ToHundredths(y)), m_width(ToHundredths(width)), m_height(ToHundredths(height)),
      m_advanceY(m_height), m_currentX(m_x), m_currentY(m_y), m_textColour(0, 0, 0),
      m_backgroundColour(255, 255, 255)
{
}

CReportObject::CReportObject() : CReportObject(0.0, 0.0, 1.0, 2.0) {}

CReportObject::~CReportObject() = default;

void CReportObject::SetText(const wchar_t* text)
{
    m_text = text != nullptr ? wxString(text) : wxString();
    m_kind = REPORT_KIND_TEXT;
}

void CReportObject::SetTextString(const wxString& text)
{
    m_text = text;
    m_kind = REPORT_KIND_TEXT;
}

// Changes the size but not the advance, so the distance between rows stays as it was.
void CReportObject::SetStyledText(const wxFont& font, const wxColour& textColour, const wxColour& backgroundColour,
                                  double width, double height, const wxString& text)
{
    m_text = text;
    m_kind = REPORT_KIND_TEXT;
    SetFont(font);
    SetColours(textColour, backgroundColour);
    m_width = ToHundredths(width);
    m_height = ToHundredths(height);
    m_flags = (m_flags & ~REPORT_RIGHT_ALIGNED) | REPORT_CENTRED | REPORT_VERTICALLY_CENTRED;
}

void CReportObject::SetFont(const wxFont& font)
{
    m_font = SReportFont::FromFont(font);
    // The cached font was built from the old values; GetDrawingFont makes a new one on demand.
    m_drawingFont.reset();
}

void CReportObject::SetColours(const wxColour& textColour, const wxColour& backgroundColour)
{
    m_textColour = textColour;
    m_backgroundColour = backgroundColour;
}

// Left alignment is the absence of both flags, so false also ends centring. Vertical centring is
// not touched.
void CReportObject::SetRightAligned(bool rightAligned)
{
    m_flags &= ~(REPORT_RIGHT_ALIGNED | REPORT_CENTRED);
    if (rightAligned)
        m_flags |= REPORT_RIGHT_ALIGNED;
}

void CReportObject::SetCentred()
{
    m_flags = (m_flags & ~REPORT_RIGHT_ALIGNED) | REPORT_CENTRED;
}

void CReportObject::SetAdvance(double dx, double dy)
{
    m_advanceX = ToHundredths(dx);
    m_advanceY = ToHundredths(dy);
}

// Only positive distances are taken over; zero or less keeps the present advance.
void CReportObject::SetSpacer(double dx, double dy)
{
    m_kind = REPORT_KIND_RULE;
    if (dx > 0)
        m_advanceX = ToHundredths(dx);
    if (dy > 0)
        m_advanceY = ToHundredths(dy);
}

void CReportObject::SetPageNumberField(const wxString& leadingText)
{
    m_text = leadingText;
    m_kind = REPORT_KIND_PAGE_NUMBER;
}

void CReportObject::SetDateField()
{
    m_text = wxS("->");
    m_kind = REPORT_KIND_DATE;
}

// Copies the bytes, so the caller may free them. Null, no bytes, more than a 32-bit length can
// hold, or too little memory all leave an image element with an empty picture.
void CReportObject::SetImageData(const void* bytes, size_t count)
{
    m_kind = REPORT_KIND_IMAGE_DATA;
    std::vector<uint8_t> copy;
    if (bytes != nullptr && count > 0 && count <= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        try
        {
            const auto* first = static_cast<const uint8_t*>(bytes);
            copy.assign(first, first + count);
        }
        catch (const std::bad_alloc&)
        {
            copy.clear();
        }
    }
    SetPicture(std::move(copy));
}

// Unlike SetImageData, an invalid bitmap leaves the element wholly unchanged.
void CReportObject::SetBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    m_kind = REPORT_KIND_BITMAP;
    SetPicture(EncodeReportBitmap(bitmap));
}

// Only the pointer is kept. TakeRowText reads through it for each row, so the buffer must outlive
// that use, and changing its content changes the next row. A kind outside the character range is
// ignored.
void CReportObject::SetCharSource(const wchar_t* source, int kind)
{
    if (kind < REPORT_KIND_CHAR_TEXT || kind > REPORT_KIND_CHAR_INTEGER)
        return;
    m_charSource = source;
    m_stringSource = nullptr;
    m_kind = static_cast<int16_t>(kind);
}

// Works as SetCharSource does, with a wxString that must stay alive; setting one source clears the
// other.
void CReportObject::SetStringSource(const wxString* source, int kind)
{
    if (kind < REPORT_KIND_STRING_TEXT || kind > REPORT_KIND_STRING_INTEGER)
        return;
    m_stringSource = source;
    m_charSource = nullptr;
    m_kind = static_cast<int16_t>(kind);
}

void CReportObject::SetCurrentPosition(int32_t x, int32_t y)
{
    m_currentX = x;
    m_currentY = y;
}

void CReportObject::ResetPosition() { SetCurrentPosition(m_x, m_y); }

// The sums stop at the limits of int32_t, so a very long report cannot wrap round to a negative
// position.
void CReportObject::Advance()
{
    m_currentX = ReportUnits::AddSaturated(m_currentX, m_advanceX);
    m_currentY = ReportUnits::AddSaturated(m_currentY, m_advanceY);
}

// Places a rule at a point worked out by the caller; with no height and no advance it takes no
// room itself.
void CReportObject::PlaceRule(int32_t x, int32_t y, int32_t width)
{
    m_currentX = x;
    m_currentY = y;
    m_width = width;
    m_height = 0;
    m_advanceX = 0;
    m_advanceY = 0;
}

// Returns the row's text and, for number kinds, also stores its value. "42" as an integer sets
// m_integerValue to 42; "42 kg" is still returned as text, but the value from before remains.
wxString CReportObject::TakeRowText()
{
    wxString text;
    switch (m_kind)
    {
    case REPORT_KIND_CHAR_TEXT:
    case REPORT_KIND_CHAR_NUMBER:
    case REPORT_KIND_CHAR_INTEGER:
        text = m_charSource != nullptr ? wxString(m_charSource) : wxString();
        break;
    case REPORT_KIND_STRING_TEXT:
    case REPORT_KIND_STRING_NUMBER:
    case REPORT_KIND_STRING_INTEGER:
        text = m_stringSource != nullptr ? *m_stringSource : wxString();
        break;
    case REPORT_KIND_RULE:
    case REPORT_KIND_SECTION_DEFINITION:
    case REPORT_KIND_SECTION_END:
        // Rules and section marks carry no text, even if m_text is set.
        return wxString();
    default:
        return m_text;
    }

    // A number is kept only when the whole text is one.
    if (m_kind == REPORT_KIND_CHAR_NUMBER || m_kind == REPORT_KIND_STRING_NUMBER)
    {
        double value = 0.0;
        if (text.ToDouble(&value))
            m_value = value;
    }
    else if (m_kind == REPORT_KIND_CHAR_INTEGER || m_kind == REPORT_KIND_STRING_INTEGER)
    {
        long value = 0;
        // long may be wider than 32 bits: 3000000000 can parse but does not fit, so it is not
        // stored.
        if (text.ToLong(&value, 10) && value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max())
            m_integerValue = static_cast<int32_t>(value);
    }
    return text;
}

void CReportObject::SetPicture(std::vector<uint8_t> bytes)
{
    // The same picture again (a row that repeats it) keeps its decoded copy.
    if (bytes == m_picture && !bytes.empty())
        return;
    m_picture = std::move(bytes);
    // For a picture, m_numberWidth holds the byte count, which is why SetImageData limits the size
    // to int32_t.
    m_numberWidth = static_cast<int32_t>(m_picture.size());
    DropPictureCache();
}

void CReportObject::DropPictureCache()
{
    m_pictureDecoded = false;
    m_pictureImage.reset();
    m_cachedBitmap.reset();
}

// Null when no font was set. The element owns the result, which is valid only until the next
// SetFont.
const wxFont* CReportObject::GetDrawingFont()
{
    if (!m_font)
        return nullptr;
    if (!m_drawingFont)
        m_drawingFont = std::make_unique<wxFont>(m_font->MakeFont());
    return m_drawingFont.get();
}

bool CReportObject::HasDrawablePicture()
{
    if (!m_pictureDecoded)
    {
        // Set before decoding, so a picture that cannot be decoded is tried only once.
        m_pictureDecoded = true;
        wxImage image = DecodeReportPicture(m_picture.data(), m_picture.size());
        if (image.IsOk())
            m_pictureImage = std::make_unique<wxImage>(std::move(image));
    }
    // After GetPictureBitmap only the bitmap is left, so either one counts.
    return m_pictureImage != nullptr || m_cachedBitmap != nullptr;
}

wxSize CReportObject::GetPictureDimensions()
{
    if (!HasDrawablePicture())
        return wxSize();
    if (m_cachedBitmap)
        return m_cachedBitmap->GetSize();
    return m_pictureImage->GetSize();
}

// Null when the picture cannot be drawn. The element owns the bitmap, and a different picture
// discards it.
const wxBitmap* CReportObject::GetPictureBitmap()
{
    if (!HasDrawablePicture())
        return nullptr;
    if (!m_cachedBitmap)
    {
        m_cachedBitmap = std::make_unique<wxBitmap>(*m_pictureImage);
        // The bitmap now serves for size and drawing alike, so the decoded image need not take
        // memory as well.
        m_pictureImage.reset();
    }
    return m_cachedBitmap.get();
}
