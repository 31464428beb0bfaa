// The plot panel draws its dotted grid once per size and scale, not on every
// paint of a growing recording, and what it paints is what a panel drawn
// from scratch shows.
#include "GuiEvents.h"
#include "TestDisplay.h"

#include "PlotCtrl/PlotCtrl.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>

#include <gtest/gtest.h>

using namespace HvTest;

namespace
{
wxImage PictureOf(wxPlotCtrl* plot)
{
    wxBitmap bitmap(plot->GetClientSize());
    {
        wxMemoryDC dc(bitmap);
        plot->DrawPlot(dc);
    }
    return bitmap.ConvertToImage();
}

// Pixels differing between the two pictures.
int Differences(const wxImage& shown, const wxImage& expected)
{
    if (shown.GetSize() != expected.GetSize())
        return -1;
    const size_t bytes = static_cast<size_t>(shown.GetWidth()) * shown.GetHeight() * 3;
    int count = 0;
    for (size_t i = 0; i < bytes; i += 3)
        count += std::equal(shown.GetData() + i, shown.GetData() + i + 3, expected.GetData() + i) ? 0 : 1;
    return count;
}

TEST(PlotCtrlBackgroundTest, TheGridIsDrawnOncePerSizeAndScale)
{
    ASSERT_TRUE(HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Plot");
    auto* plot = new wxPlotCtrl(frame);
    frame->SetClientSize(500, 200);
    frame->Show();
    DispatchPendingEvents();
    struct SStep
    {
        const char* name;
        wxSize size;
        std::vector<double> x;
        std::vector<double> y;
        int gridsDrawn;
    };
    const SStep steps[] = {
        {"first paint", wxSize(400, 180), {0.0, 1.0}, {-10.0, -5.0}, 1},
        {"the run grows", wxSize(400, 180), {0.0, 1.0, 2.0}, {-10.0, -5.0, -6.0}, 0},
        {"again", wxSize(400, 180), {0.0, 1.0, 2.0, 3.0}, {-10.0, -5.0, -6.0, -7.0}, 0},
        {"another scale", wxSize(400, 180), {0.0, 1.0, 2.0, 3.0}, {-100.0, -5.0, 40.0, -7.0}, 1},
        {"another size", wxSize(300, 150), {0.0, 1.0, 2.0, 3.0}, {-100.0, -5.0, 40.0, -7.0}, 1},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        const int gridsBefore = plot->GetBackgroundDrawCount();
        plot->SetSize(step.size);
        plot->DeleteCurve(0);
        plot->AddCurve(std::vector<double>(step.x), std::vector<double>(step.y));
        const wxImage picture = PictureOf(plot);
        PictureOf(plot);
        EXPECT_EQ(plot->GetBackgroundDrawCount() - gridsBefore, step.gridsDrawn);
        // A panel with no grid of its own yet paints the same.
        auto* scratch = new wxPlotCtrl(frame);
        scratch->SetSize(step.size);
        scratch->AddCurve(std::vector<double>(step.x), std::vector<double>(step.y));
        EXPECT_EQ(Differences(picture, PictureOf(scratch)), 0);
        scratch->Destroy();
    }
    frame->Destroy();
    DispatchPendingEvents();
}
} // namespace
