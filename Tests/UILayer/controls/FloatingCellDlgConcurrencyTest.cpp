// Floating value cell fed by a worker thread: every value arrives on the GUI
// thread, in the order it was set.
#include "FloatingCellDlg.h"

#include "../SynchronizedSheetFixture.h"

#include <thread>
#include <vector>

TEST(FloatingCellDlgConcurrencyTest, ValuesSetQuicklyByAWorkerShowInOrder)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Owner"));
    auto* cell = new FloatingCellDlg(frame);
    cell->Show();
    std::vector<wxString> seen;
    cell->Bind(EVT_FLOATING_CELL_VALUE,
               [&](wxCommandEvent& event)
               {
                   seen.push_back(event.GetString());
                   event.Skip();
               });

    constexpr int COUNT = 1000;
    std::thread worker(
        [cell]
        {
            for (int i = 0; i < COUNT; ++i)
            {
                cell->SetCellValue(wxString::Format("%d", i));
                if (i % 100 == 0)
                    cell->SetLabel(wxString::Format("label %d", i));
            }
        });
    // The GUI thread keeps serving its queue meanwhile, waiting between
    // rounds rather than spinning a core.
    HvTest::WaitUntil([&seen] { return seen.size() >= static_cast<size_t>(COUNT); }, std::chrono::seconds(30));
    worker.join();
    HvTest::DispatchPendingEvents();

    ASSERT_EQ(static_cast<size_t>(COUNT), seen.size());
    for (int i = 0; i < COUNT; ++i)
        ASSERT_EQ(wxString::Format("%d", i), seen[static_cast<size_t>(i)]);
    EXPECT_EQ(wxString::Format("%d", COUNT - 1), cell->GetValueBox()->GetValue());
    EXPECT_EQ(wxS("label 900"), cell->GetLabelCtrl()->GetLabel());
    frame->Destroy();
    HvTest::DispatchPendingEvents();
}
