// Pictures of report elements: the encoded image bytes a report file
// carries. Only PNG and uncompressed 24- or 32-bit BMP (what the report
// writer makes of a bitmap) are decoded, and only once the size in their
// header has been checked, so that a report file cannot make the decoder
// allocate without bound or walk outside its data.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Widest and tallest picture a report draws, in pixels.
constexpr uint32_t MAX_REPORT_PICTURE_SIDE = 8192;

enum class EReportPictureFormat
{
    NONE,
    PNG,
    BMP
};

struct SReportPictureHeader
{
    EReportPictureFormat format = EReportPictureFormat::NONE;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Recognises the picture's format and reads its size; NONE for anything
// that is not a PNG or a BMP of the kind above, is empty, or is larger than
// MAX_REPORT_PICTURE_SIDE in either direction.
SReportPictureHeader ReadReportPictureHeader(const uint8_t* bytes, size_t size);

// The decoded picture; an invalid image when the header check refuses the
// bytes or the decoder fails. The decoder's messages are suppressed.
wxImage DecodeReportPicture(const uint8_t* bytes, size_t size);

// The bitmap as the bytes of a BMP file; empty when it cannot be converted.
// The toolkit's messages are suppressed meanwhile.
std::vector<uint8_t> EncodeReportBitmap(const wxBitmap& bitmap);
