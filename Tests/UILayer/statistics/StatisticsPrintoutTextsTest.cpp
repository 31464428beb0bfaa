// Every text of the statistics window's printout shows whole on its page:
// the channel boxes, the sensors and the sample counts, read back from the
// preview's report and measured in the report's fonts as the preview draws
// them.
#include "StatisticsWindowTestSupport.h"

#include "../PrintedTextCheck.h"
#include "PdfPrinting.h"
#include "ReportPresenter.h"

#include <wx/prntbase.h>

#include <algorithm>

using namespace HvTest;

namespace
{
class StatisticsPrintoutTextsTest : public CStatisticsWindowsTest
{
protected:
    void TearDown() override
    {
        if (wxPreviewFrame* preview = FindOpenPreviewFrame())
            preview->Close(true);
        DispatchPendingEvents();
        CStatisticsWindowsTest::TearDown();
    }
};

TEST_F(StatisticsPrintoutTextsTest, PrintoutShowsEveryTextWhole)
{
    auto* window = OpenStatistics<HvZOR::CUIStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Activate(window);
    // Two connected sensors and a channel that is not, behind a gate: the
    // boxes read "A.[2]CCDF(Log)" and the like.
    Show(*window, 0, wxS("A"));
    Show(*window, 1, wxS("B"));
    Show(*window, 2, wxS("Ghost"));
    window->GetStatisticEntity().Meas.SensorParams.Aquisition.GateNumber = 2;
    window->Printout();

    std::vector<wxString> drawn;
    for (const std::string& problem : FindCutTextsInOpenPreview(&drawn))
        ADD_FAILURE() << problem;
    for (const wxString text :
         {wxS("Statistic Printout"), wxS("A.[2]CCDF(Log)"), wxS("Ghost.[2]CCDF(Log)"), wxS("Sensor(s):"),
          wxS("Points:"), wxS("A = KYL-18P,100001 (Legacy)"), wxS("B = KYL-18P,100002 (Legacy)")})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}
} // namespace
