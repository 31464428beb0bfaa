/*
 * Supplies the program's icon as PNG bytes, encoded at the first request and kept until the
 * program ends.
 */
#include "ReportLogo.h"

#include "ProgramPictures.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

namespace
{
std::vector<uint8_t> EncodeLogo()
{
    // SaveFile needs a PNG handler; wxImage takes ownership of the one added here.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    const wxIcon icon = MakeFrameIcons().GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NEAREST_LARGER);
    wxBitmap bitmap;
    if (!icon.IsOk() || !bitmap.CopyFromIcon(icon))
        return {};
    const wxImage image = bitmap.ConvertToImage();
    wxMemoryOutputStream stream;
    if (!image.IsOk() || !image.SaveFile(stream, wxBITMAP_TYPE_PNG))
        return {};
    std::vector<uint8_t> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

const std::vector<uint8_t>& GetReportLogoPng()
{
    // Initialised once, even with several threads calling. An empty result from a failed encoding
    // is kept too and not tried again.
    static const std::vector<uint8_t> logo = EncodeLogo();
    return logo;
}
