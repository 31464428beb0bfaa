// The plot panel under Xvfb: the y tick texts, however many digits they
// carry, keep clear of the rotated y-axis label and stay inside the panel,
// also when the curve changed inside a batch.
#include "GuiEvents.h"
#include "TestDisplay.h"

#include "PlotCtrl/PlotCtrl.h"

#include <wx/frame.h>

#include <gtest/gtest.h>

using namespace HvTest;

namespace
{
std::string Text(const wxRect& rect)
{
    return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height).ToStdString();
}

TEST(PlotCtrlTextLayoutTest, YTickTextsKeepClearOfTheUnitLabel)
{
    ASSERT_TRUE(HasDisplay());
    struct SCase
    {
        const char* unit;
        std::vector<double> y;
    };
    const SCase cases[] = {
        {"dB", {-3.0, 1.0}},
        // Ticks that need many digits to differ ("5.0495e-05").
        {"dB", {5.049e-05, 5.051e-05}},
        {"W", {-123456.7, -123456.2}},
        {"dBm", {-1.23456789e-300, 9.87654321e+300}},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Plot");
    auto* plot = new wxPlotCtrl(frame);
    frame->SetClientSize(500, 200);
    plot->SetSize(frame->GetClientSize());
    plot->SetYAxisLabel("unit");
    plot->SetShowYAxisLabel(true);
    plot->SetXAxisLabel("sec");
    plot->SetShowXAxisLabel(true);
    frame->Show();
    DispatchPendingEvents();

    // As the recorder changes its panels (in a batch, laid out at its end)
    // and change by change.
    for (const bool batched : {true, false})
    {
        for (const SCase& test : cases)
        {
            SCOPED_TRACE(test.unit + (" " + std::to_string(test.y.front())) + (batched ? " in a batch" : ""));
            if (batched)
                plot->BeginBatch();
            plot->DeleteCurve(0);
            plot->SetYAxisLabel(test.unit);
            plot->AddCurve(std::vector<double>{0.0, 1.0}, std::vector<double>(test.y));
            if (batched)
                plot->EndBatch();
            DispatchPendingEvents();

            const wxRect label = plot->GetYAxisLabelRect();
            ASSERT_FALSE(label.IsEmpty());
            EXPECT_GE(label.x, 0) << Text(label);
            const wxRect area = plot->GetPlotArea();
            const std::vector<wxRect> ticks = plot->GetYTickTextRects();
            ASSERT_GE(ticks.size(), 2u);
            for (const wxRect& tick : ticks)
            {
                EXPECT_FALSE(tick.Intersects(label)) << "tick " << Text(tick) << " label " << Text(label);
                EXPECT_GE(tick.x, label.GetRight() + 1) << "tick " << Text(tick) << " label " << Text(label);
                EXPECT_LE(tick.GetRight(), area.x) << "tick " << Text(tick) << " area " << Text(area);
            }
        }
    }
    frame->Destroy();
    DispatchPendingEvents();
}
} // namespace
