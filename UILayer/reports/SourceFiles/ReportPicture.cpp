/*
 * Recognises PNG and BMP pictures from their leading bytes, decodes them to a wxImage, and turns a
 * wxBitmap into BMP bytes. ReadReportPictureHeader tries PNG first and then BMP.
 * DecodeReportPicture goes through the same check before wxWidgets sees the data, so the side
 * limit applies before any pixels are decoded. Failure shows as format NONE, an invalid image or
 * an empty vector.
 */
#include "ReportPicture.h"

#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

namespace
{
uint32_t BigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[3]) << 24) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[1]) << 8) | bytes[0];
}

uint16_t LittleEndian16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// Both limits are inclusive and zero is refused. The 64-bit parameters hold any 32-bit side
// without truncation.
bool SidesWithinLimit(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= MAX_REPORT_PICTURE_SIDE && height <= MAX_REPORT_PICTURE_SIDE;
}

SReportPictureHeader ReadPngHeader(const uint8_t* bytes, size_t size)
{
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Signature, then the IHDR chunk: length 13, type, width, height.
    if (size < 24 || std::memcmp(bytes, signature, sizeof signature) != 0 || BigEndian32(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return {};
    // Width and height fill bytes 16 to 23, which is why at least 24 bytes were required above.
    const uint32_t width = BigEndian32(bytes + 16);
    const uint32_t height = BigEndian32(bytes + 20);
    if (!SidesWithinLimit(width, height))
        return {};
    return {EReportPictureFormat::PNG, width, height};
}

SReportPictureHeader ReadBmpHeader(const uint8_t* bytes, size_t size)
{
    // File header (14 bytes), then at least the 40-byte information header.
    constexpr size_t FILE_HEADER = 14;
    constexpr uint32_t INFO_HEADER = 40;
    if (size < FILE_HEADER + INFO_HEADER || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const uint32_t pixelOffset = LittleEndian32(bytes + 10);
    const uint32_t headerSize = LittleEndian32(bytes + 14);
    const int32_t width = static_cast<int32_t>(LittleEndian32(bytes + 18));
    const int32_t height = static_cast<int32_t>(LittleEndian32(bytes + 22));
    const uint16_t planes = LittleEndian16(bytes + 26);
    const uint16_t bitsPerPixel = LittleEndian16(bytes + 28);
    const uint32_t compression = LittleEndian32(bytes + 30);
    // A negative height marks a BMP stored top row first, so -200 means 200 rows. Widening before
    // the negation matters because the lowest 32-bit value has no positive 32-bit counterpart.
    const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    // size is at least 54 here, so the subtraction cannot wrap. Only uncompressed 24-bit and
    // 32-bit pictures pass.
    if (headerSize < INFO_HEADER || headerSize > size - FILE_HEADER || planes != 1 ||
        (bitsPerPixel != 24 && bitsPerPixel != 32) || compression != 0 || width <= 0 ||
        !SidesWithinLimit(static_cast<uint64_t>(width), rows))
        return {};
    // Every row is padded to four bytes; all of them must be there.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // Testing pixelOffset against size first keeps size - pixelOffset from wrapping. Five 24-bit
    // pixels make 120 bits, padded to 16 bytes, so ten such rows need 160 bytes after the offset.
    if (pixelOffset < FILE_HEADER + headerSize || pixelOffset > size || rowBytes * rows > size - pixelOffset)
        return {};
    return {EReportPictureFormat::BMP, static_cast<uint32_t>(width), static_cast<uint32_t>(rows)};
}
} // namespace

SReportPictureHeader ReadReportPictureHeader(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size == 0)
        return {};
    const SReportPictureHeader png = ReadPngHeader(bytes, size);
    if (png.format != EReportPictureFormat::NONE)
        return png;
    return ReadBmpHeader(bytes, size);
}

wxImage DecodeReportPicture(const uint8_t* bytes, size_t size)
{
    const SReportPictureHeader header = ReadReportPictureHeader(bytes, size);
    if (header.format == EReportPictureFormat::NONE)
        return wxImage();
    // Suppresses wxWidgets log messages until the function returns; the caller learns of a failure
    // from the invalid image.
    wxLogNull quiet;
    // The PNG handler is registered once, on first need, and wxImage then owns it. The BMP handler
    // is one that wxWidgets installs itself.
    if (header.format == EReportPictureFormat::PNG && wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(bytes, size);
    wxImage image;
    const wxBitmapType type = header.format == EReportPictureFormat::PNG ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP;
    if (!image.LoadFile(stream, type) || !image.IsOk())
        return wxImage();
    return image;
}

// Any step that fails, from an invalid bitmap to an unsuccessful save, gives an empty vector.
std::vector<uint8_t> EncodeReportBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return {};
    wxLogNull quiet;
    const wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return {};
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, wxBITMAP_TYPE_BMP))
        return {};
    std::vector<uint8_t> bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
