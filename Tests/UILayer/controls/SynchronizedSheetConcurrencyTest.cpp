// Synchronised sheet written by a worker thread while the GUI thread paints
// and reads it: no race, every value lands, the floating cell ends on the
// last value.
#include "../SynchronizedSheetFixture.h"

#include <atomic>
#include <thread>

using HvTest::SynchronizedSheetTest;

TEST_F(SynchronizedSheetTest, AWorkerWrites10000ValuesWhileTheGuiPaints)
{
    m_sheet->UpdateRows(3, 7); // 10 rows
    DoubleClick(m_sheet, 1, 0);
    FloatingCellDlg* cell = m_sheet->FindFloatingCell({wxS("M2"), wxS("Power")});
    ASSERT_NE(nullptr, cell);

    constexpr int COUNT = 10000;
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            for (int i = 0; i < COUNT; ++i)
                m_sheet->SetCellValue({i % 10, (i / 10) % 2}, wxString::Format("%d.0 dBm", i), true);
            done = true;
        });
    int paints = 0;
    while (!done)
    {
        m_sheet->GetGridWindow()->Refresh();
        m_sheet->GetGridWindow()->Update();
        (void)m_sheet->GetCellValue({3, 1});
        (void)m_sheet->HasCellValue({4, 0});
        HvTest::DispatchPendingEvents();
        ++paints;
    }
    worker.join();
    HvTest::DispatchPendingEvents();
    EXPECT_GT(paints, 0);

    // The last value written to each cell: i = 9980..9999.
    for (int i = COUNT - 20; i < COUNT; ++i)
        EXPECT_EQ(wxString::Format("%d.0 dBm", i), m_sheet->GetCellValue({i % 10, (i / 10) % 2}));
    // Row 1 ("M2"), column 0 last got i = 9981.
    EXPECT_EQ(wxS("9981.0 dBm"), Value(cell));
}
