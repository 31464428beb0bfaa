/*
 * Fits a stored window rectangle to the displays present now. The stored position is kept while
 * part of the frame, cut to its display's size, still overlaps a display; otherwise the defaults
 * are placed on the first one. GetDisplayAreas puts the primary display in front, so it is the one
 * that fallback uses.
 */
#include "WindowGeometry.h"

#include <wx/display.h>

#include <algorithm>

namespace
{
// In 64 bits: a stored position near the end of the int range must not
// overflow when its size is added.
long long OverlapArea(const wxRect& a, const wxRect& b)
{
    const long long left = std::max<long long>(a.x, b.x);
    const long long top = std::max<long long>(a.y, b.y);
    const long long right =
        std::min<long long>(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom =
        std::min<long long>(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    // Touching edges count as apart. Without this test two negative spans would multiply to a
    // positive area.
    if (right <= left || bottom <= top)
        return 0;
    return (right - left) * (bottom - top);
}

// The display the rectangle overlaps most, else the first.
const wxRect& HostDisplay(const wxRect& rect, const std::vector<wxRect>& displays)
{
    // Needs a non-empty list; FitFrameToDisplays returns before calling it otherwise.
    const wxRect* best = &displays.front();
    long long bestArea = 0;
    for (const wxRect& display : displays)
    {
        const long long area = OverlapArea(rect, display);
        if (area > bestArea)
        {
            bestArea = area;
            best = &display;
        }
    }
    return *best;
}

bool OverlapsAnyDisplay(const wxRect& rect, const std::vector<wxRect>& displays)
{
    return std::any_of(displays.begin(), displays.end(),
                       [&rect](const wxRect& display) { return OverlapArea(rect, display) > 0; });
}

wxSize CutTo(const wxSize& size, const wxRect& display)
{
    return wxSize(std::min(size.x, display.width), std::min(size.y, display.height));
}
} // namespace

wxRect FitFrameToDisplays(const wxRect& stored, const wxRect& defaults, const std::vector<wxRect>& displays)
{
    if (displays.empty())
        return stored;

    wxRect rect = stored;
    if (rect.width <= 0 || rect.height <= 0)
        rect.SetSize(defaults.GetSize());
    // Cutting keeps the position, so overlap is tested afterwards: x -2500, width 3000 reaches a
    // 1920 wide display at 0, but cut to 1920 it ends at -580.
    rect.SetSize(CutTo(rect.GetSize(), HostDisplay(rect, displays)));
    if (OverlapsAnyDisplay(rect, displays))
        return rect;

    const wxRect& first = displays.front();
    rect = defaults;
    rect.SetSize(CutTo(rect.GetSize(), first));
    // A smaller overlap means part sticks out. The size already fits, so moving to the display's
    // corner brings all of it inside.
    if (OverlapArea(rect, first) != static_cast<long long>(rect.width) * rect.height)
        rect.SetPosition(first.GetPosition());
    return rect;
}

std::vector<wxRect> GetDisplayAreas()
{
    std::vector<wxRect> areas;
    const unsigned int count = wxDisplay::GetCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        const wxDisplay display(index);
        if (display.IsPrimary())
            areas.insert(areas.begin(), display.GetClientArea());
        else
            areas.push_back(display.GetClientArea());
    }
    return areas;
}
