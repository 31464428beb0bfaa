#include "TextExtentCache.h"

#include <wx/dc.h>

namespace HvZOR
{
wxSize CTextExtentCache::Measure(wxDC& dc, const wxString& text, const wxFont& font)
{
    Key key(font.GetFractionalPointSize(), static_cast<int>(font.GetWeight()), static_cast<int>(font.GetStyle()),
            font.GetUnderlined(), font.GetFaceName(), text);
    const auto found = m_extents.find(key);
    if (found != m_extents.end())
        return found->second;
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    if (m_extents.size() >= MAX_ENTRIES)
        m_extents.clear();
    const wxSize extent(width, height);
    m_extents.emplace(std::move(key), extent);
    return extent;
}
} // namespace HvZOR
