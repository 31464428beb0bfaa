// The trace window's result tables from the keyboard, with real keys.
#include "../ResultTableKeyboard.h"
#include "SynchronizedSheet.h"
#include "TraceWindowFixture.h"

#include <wx/notebook.h>

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
using TraceTablesRealInputTest = TraceWindowTest;
} // namespace

TEST_F(TraceTablesRealInputTest, TabAndShiftTabLeaveEachResultTable)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const int sheets[] = {CUITraceFrame::ID_TIMESLOT_SHEET, CUITraceFrame::ID_GATES_SHEET,
                          CUITraceFrame::ID_PULSE_SHEET, CUITraceFrame::ID_MARKER_SHEET};
    for (size_t page = 0; page < std::size(sheets); ++page)
    {
        SCOPED_TRACE(window->GetNotebook()->GetPageText(page).ToStdString());
        window->GetNotebook()->SetSelection(page);
        wxSynchronizedSheet* sheet = window->GetSheet(sheets[page]);
        ASSERT_NE(sheet, nullptr);
        ExpectTabLeavesTheTable(sheet);
    }
}
