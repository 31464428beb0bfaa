#include "WindowGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace
{
const wxRect DEFAULTS(0, 0, 1028, 738);
const std::vector<wxRect> ONE_DISPLAY = {wxRect(0, 0, 1280, 1024)};
const std::vector<wxRect> TWO_DISPLAYS = {wxRect(0, 0, 1280, 1024), wxRect(1280, 0, 1920, 1080)};

std::string Text(const wxRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}
} // namespace

TEST(WindowGeometryTest, StoredGeometryIsUsedOnlyWhereItFitsADisplay)
{
    const struct
    {
        const char* what;
        wxRect stored;
        std::vector<wxRect> displays;
        wxRect expected;
    } cases[] = {
        {"fits", wxRect(40, 30, 900, 650), ONE_DISPLAY, wxRect(40, 30, 900, 650)},
        {"partly off the display", wxRect(1000, 900, 800, 600), ONE_DISPLAY, wxRect(1000, 900, 800, 600)},
        {"larger than the display", wxRect(0, 0, 4000, 3000), ONE_DISPLAY, wxRect(0, 0, 1280, 1024)},
        {"off every display", wxRect(5000, 5000, 800, 600), ONE_DISPLAY, DEFAULTS},
        {"above and left of it", wxRect(-900, -700, 800, 600), ONE_DISPLAY, DEFAULTS},
        // Cut to the display's width it no longer reaches the display.
        {"wide, far to the left", wxRect(-2000, 0, 5000, 600), ONE_DISPLAY, DEFAULTS},
        {"no width", wxRect(10, 10, 0, 600), ONE_DISPLAY, wxRect(10, 10, 1028, 738)},
        {"negative height", wxRect(10, 10, 800, -3), ONE_DISPLAY, wxRect(10, 10, 1028, 738)},
        {"near the end of the number range", wxRect(INT_MAX - 10, INT_MAX - 10, 1028, 738), ONE_DISPLAY,
         DEFAULTS},
        {"on the second display", wxRect(1500, 100, 1800, 900), TWO_DISPLAYS, wxRect(1500, 100, 1800, 900)},
        {"cut to the display it lies on", wxRect(1400, 0, 2500, 2000), TWO_DISPLAYS,
         wxRect(1400, 0, 1920, 1080)},
        {"defaults cut to a small display",
         wxRect(3000, 0, 800, 600),
         {wxRect(0, 0, 800, 600)},
         wxRect(0, 0, 800, 600)},
        {"defaults moved onto a display elsewhere",
         wxRect(-5000, 0, 800, 600),
         {wxRect(1600, 200, 1280, 1024)},
         wxRect(1600, 200, 1028, 738)},
        {"no display known", wxRect(5000, 5000, 800, 600), {}, wxRect(5000, 5000, 800, 600)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(FitFrameToDisplays(c.stored, DEFAULTS, c.displays)), Text(c.expected));
    }
}
