// The report file's layout and data records of one element.
#include "ReportObject.h"

#include "ReportFileReader.h"
#include "ReportFileWriter.h"

#include <wx/font.h>

namespace
{
// Red goes in the highest byte and alpha in the lowest, so opaque (255, 128, 0) becomes
// 0xFF8000FF. A colour that is not set is stored as opaque black.
uint32_t PackColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0x000000FFu;
    return (uint32_t(colour.Red()) << 24) | (uint32_t(colour.Green()) << 16) | (uint32_t(colour.Blue()) << 8) |
           colour.Alpha();
}

// Reverses PackColour, except that a colour that was not set comes back as a real opaque black.
wxColour UnpackColour(uint32_t packed)
{
    return wxColour(static_cast<unsigned char>(packed >> 24), static_cast<unsigned char>(packed >> 16),
                    static_cast<unsigned char>(packed >> 8), static_cast<unsigned char>(packed));
}

// Takes the kind as an argument because ReadData has to choose the payload format before it stores
// the kind in the element.
bool IsPictureKind(int kind) { return kind == REPORT_KIND_IMAGE_DATA || kind == REPORT_KIND_BITMAP; }

// The byte count and the bytes of a picture.
bool ReadPictureBytes(CReportFileReader& file, std::vector<uint8_t>& bytes)
{
    int32_t count = 0;
    if (!file.ReadInt32(count))
        return false;
    bytes.clear();
    // A count of zero is a valid empty picture and has no bytes to read. Any other count, negative
    // ones included, is left to ReadByteBlock to accept or refuse.
    return count == 0 || file.ReadByteBlock(count, bytes);
}
} // namespace

void CReportObject::WriteText(CReportFileWriter& file, const wxString& text) { file.WriteText(text); }

// Fills a temporary element with just a kind and a number and sends it through WriteData, so
// structural records have the same field layout as element records and ReadData can read both.
void CReportObject::WriteStructuralRecord(CReportFileWriter& file, int kind, int32_t integerValue,
                                          int formatVersion)
{
    CReportObject record;
    record.m_kind = static_cast<int16_t>(kind);
    record.m_integerValue = integerValue;
    record.WriteData(file, formatVersion);
}

void CReportObject::WritePictureData(CReportFileWriter& file) const
{
    // The count is written even for an empty picture, since ReadPictureBytes expects it first.
    file.WriteInt32(static_cast<int32_t>(m_picture.size()));
    if (!m_picture.empty())
        file.WriteBytes(m_picture.data(), m_picture.size());
}

// The order and width of these fields are the file format: ReadObjectLayout reads them back in the
// same sequence, so a change here needs the same change there. The result tells only whether the
// file was open.
bool CReportObject::WriteObjectLayout(CReportFileWriter& file) const
{
    if (!file.IsOpen())
        return false;
    file.WriteInt32(m_x);
    file.WriteInt32(m_y);
    file.WriteInt32(m_width);
    file.WriteInt32(m_height);
    file.WriteInt32(m_advanceX);
    file.WriteInt32(m_advanceY);
    file.WriteInt32(m_numberWidth);
    file.WriteInt32(m_numberPrecision);
    file.WriteInt16(m_kind);
    file.WriteUInt32(m_flags);
    // An element without a font writes the stock one, so the font fields are present in every
    // layout record.
    const SReportFont font = m_font ? *m_font : SReportFont::StockSwiss();
    file.WriteInt32(font.pointSize);
    file.WriteInt32(font.family);
    file.WriteInt32(font.style);
    file.WriteInt32(font.weight);
    file.WriteInt32(font.underlined ? 1 : 0);
    // The platform's encoding, as files of every platform carry it.
    file.WriteInt32(wxFONTENCODING_SYSTEM);
    WriteText(file, font.faceName);
    return true;
}

// Writes kind, value, number and then either picture bytes or text, in the order ReadData expects.
// From version 6 on, five more fields follow: flags, two reserved numbers and two colours. The
// reader must be given the same formatVersion, or it loses its place in the file.
bool CReportObject::WriteData(CReportFileWriter& file, int formatVersion)
{
    if (!file.IsOpen())
        return false;
    // Called for pictures as well, although their record carries the picture bytes in place of
    // this text.
    const wxString text = TakeRowText();
    file.WriteInt16(m_kind);
    file.WriteDouble(m_value);
    file.WriteInt32(m_integerValue);
    if (IsPicture())
        WritePictureData(file);
    else
        WriteText(file, text);
    if (formatVersion >= 6)
    {
        file.WriteUInt32(m_flags);
        file.WriteInt32(m_reserved1);
        file.WriteInt32(m_reserved2);
        file.WriteUInt32(PackColour(m_textColour));
        file.WriteUInt32(PackColour(m_backgroundColour));
    }
    return true;
}

bool CReportObject::ReadText(CReportFileReader& file, wxString& text) { return file.ReadText(text); }

bool CReportObject::ReadPictureData(CReportFileReader& file)
{
    std::vector<uint8_t> bytes;
    if (!ReadPictureBytes(file, bytes))
        return false;
    // Reached only after a complete read, so a failed one leaves the current picture in place.
    SetPicture(std::move(bytes));
    return true;
}

// Reads the whole record into locals and assigns the members only once everything has arrived. A
// failure therefore leaves the element as it was, though the file position has moved.
bool CReportObject::ReadObjectLayout(CReportFileReader& file)
{
    if (!file.IsOpen())
        return false;
    int32_t x, y, width, height, advanceX, advanceY, numberWidth, precision;
    int16_t kind;
    uint32_t flags;
    SReportFont font;
    int32_t underlined;
    if (!file.ReadInt32(x) || !file.ReadInt32(y) || !file.ReadInt32(width) || !file.ReadInt32(height) ||
        !file.ReadInt32(advanceX) || !file.ReadInt32(advanceY) || !file.ReadInt32(numberWidth) ||
        !file.ReadInt32(precision) || !file.ReadInt16(kind))
        return false;
    if (!IsKnownReportKind(kind))
    {
        // An unknown kind marks the file corrupt, whereas a failed read here just returns false.
        file.MarkCorrupt();
        return false;
    }
    if (!file.ReadUInt32(flags) || !file.ReadInt32(font.pointSize) || !file.ReadInt32(font.family) ||
        !file.ReadInt32(font.style) || !file.ReadInt32(font.weight) || !file.ReadInt32(underlined) ||
        !file.ReadInt32(font.encoding) || !ReadText(file, font.faceName))
        return false;

    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_advanceX = advanceX;
    m_advanceY = advanceY;
    m_numberWidth = numberWidth;
    m_numberPrecision = precision;
    m_kind = kind;
    m_flags = flags;
    font.underlined = underlined != 0;
    font.weight = SReportFont::WeightFromFile(font.weight);
    m_font = font;
    // m_font has just been replaced, so a drawing font kept from the earlier one no longer
    // applies.
    m_drawingFont.reset();
    return true;
}

// Works like ReadObjectLayout: locals first, members last, so a record that breaks off changes
// nothing in the element.
bool CReportObject::ReadData(CReportFileReader& file, int formatVersion)
{
    if (!file.IsOpen())
        return false;
    int16_t kind;
    double value;
    int32_t integerValue;
    if (!file.ReadInt16(kind))
        return false;
    if (!IsKnownReportKind(kind))
    {
        file.MarkCorrupt();
        return false;
    }
    if (!file.ReadDouble(value) || !file.ReadInt32(integerValue))
        return false;

    wxString text;
    std::vector<uint8_t> picture;
    // The kind just read, not the element's old m_kind, decides whether picture bytes or text
    // follow.
    if (!(IsPictureKind(kind) ? ReadPictureBytes(file, picture) : ReadText(file, text)))
        return false;

    // Starting from the current values lets a version 5 record keep the flags set by the layout;
    // its colours are likewise left alone below.
    uint32_t flags = m_flags;
    int32_t reserved1 = m_reserved1;
    int32_t reserved2 = m_reserved2;
    uint32_t textColour = 0;
    uint32_t backgroundColour = 0;
    const bool version6 = formatVersion >= 6;
    if (version6 && (!file.ReadUInt32(flags) || !file.ReadInt32(reserved1) || !file.ReadInt32(reserved2) ||
                     !file.ReadUInt32(textColour) || !file.ReadUInt32(backgroundColour)))
        return false;

    m_kind = kind;
    m_value = value;
    m_integerValue = integerValue;
    // For a picture record the local text was never filled, so this clears any earlier text.
    m_text = text;
    if (IsPictureKind(kind))
        SetPicture(std::move(picture));
    if (version6)
    {
        m_flags = flags;
        m_reserved1 = reserved1;
        m_reserved2 = reserved2;
        m_textColour = UnpackColour(textColour);
        m_backgroundColour = UnpackColour(backgroundColour);
    }
    return true;
}
