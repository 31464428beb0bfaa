// The time-slot window and its two dialogs laid out with the toolkit's own
// control sizes, over a main window with four simulated sensors: every shown
// control whole, inside its parent and clear of its siblings, the tab rows
// without scroll arrows, the power fields wide enough for their values in
// every unit, the dialogs over their window, and no toolkit warning.
#include "LayoutTestFixture.h"

#include "SynchronizedSheet.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotMeasConfigDlg.h"
#include "UITimeSlotFrame.h"
#include "UnitTexts.h"

#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class TimeSlotWindowLayoutTest : public LayoutTest
{
protected:
    CUITimeSlotFrame* OpenWindow()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
        if (window)
            AwaitShown(window);
        return window;
    }
    static void AwaitShown(wxWindow* window)
    {
        EXPECT_TRUE(WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)));
        SettleDisplay();
        DispatchPendingEvents();
    }
    static void Press(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->GetEventHandler()->ProcessEvent(click);
        DispatchPendingEvents();
    }
    // The toolkit allocates the sizes asked for a little later: the layout
    // is awaited until it holds (or the time is up, and its faults listed).
    static void ExpectWhole(wxWindow* window)
    {
        std::vector<std::string> problems;
        WaitUntil(
            [&] {
                SettleDisplay();
                DispatchPendingEvents();
                problems = FindLayoutProblems(window);
                return problems.empty();
            },
            std::chrono::seconds(30));
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
    }
    // The field's width holds its value with the toolkit's frame and padding.
    static void ExpectValueWhole(wxTextCtrl* field)
    {
        ASSERT_NE(field, nullptr);
        const wxString text = field->GetValue();
        const int padding = field->GetBestSize().x - field->GetTextExtent(wxString()).x;
        EXPECT_GE(field->GetSize().x, field->GetTextExtent(text).x + std::min(16, std::max(padding, 0)))
            << "\"" << text.ToStdString() << "\" cut in a field " << field->GetSize().x << " wide";
    }
    // A dialog belonging to a window opens over that window.
    static void ExpectOver(wxWindow* dialog, wxWindow* window)
    {
        const wxRect over = window->GetScreenRect();
        const wxRect rect = OuterScreenRect(dialog);
        const wxPoint centre = rect.GetPosition() + rect.GetSize() / 2;
        EXPECT_TRUE(over.Contains(centre)) << "dialog centre " << centre.x << "," << centre.y << " not over its window "
                                           << over.x << "," << over.y << " " << over.width << "x" << over.height;
    }
    static void ExpectTabsInView(wxWindow* dialog, int notebookId)
    {
        auto* book = dynamic_cast<wxNotebook*>(dialog->FindWindow(notebookId));
        ASSERT_NE(book, nullptr);
        for (const std::string& problem : FindHiddenTabs(book))
            ADD_FAILURE() << problem;
    }
};

TEST_F(TimeSlotWindowLayoutTest, WindowShowsControlStripDiagramAndMarkerTableWhole)
{
    CUITimeSlotFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    ExpectWhole(window);

    // The marker table holds its row labels and every marker column
    // ("0.00 dBr" in the last one) inside its border.
    wxSynchronizedSheet* table = window->GetTable();
    int columnsWidth = table->GetRowLabelSize();
    for (int column = 0; column < table->GetNumberCols(); ++column)
        columnsWidth += table->GetColSize(column);
    EXPECT_GE(table->GetClientSize().x, columnsWidth);
    // The control strip and the power fields lie inside the window.
    const wxRect client(wxPoint(0, 0), window->GetClientSize());
    for (int id : {CUITimeSlotFrame::ID_MEAS_BUTTON, CUITimeSlotFrame::ID_DIAGRAM_BUTTON})
    {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr);
        const wxRect rect(window->ScreenToClient(button->GetScreenPosition()), button->GetSize());
        EXPECT_TRUE(client.Contains(rect)) << DescribeControl(button);
    }
    ExpectNoToolkitWarnings();
}

// The y-axis fields show the longest values of every unit.
TEST_F(TimeSlotWindowLayoutTest, WindowPowerFieldsHoldTheLongestValues)
{
    CUITimeSlotFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const wxString texts[] = {wxS("-160.000 dBm"), wxS("247.000 dBuV"), wxS("-888.888 mW"), wxS("-200.000 dB"),
                              wxS("-100.000 \u0394%")};
    for (int id : {CUITimeSlotFrame::ID_Y_MAX, CUITimeSlotFrame::ID_Y_MIN})
    {
        auto* field = dynamic_cast<wxTextCtrl*>(window->FindWindow(id));
        ASSERT_NE(field, nullptr);
        for (const wxString& text : texts)
        {
            field->ChangeValue(text);
            ExpectValueWhole(field);
        }
    }
}

TEST_F(TimeSlotWindowLayoutTest, MeasurementDialogIsWholeWithItsTabsInViewOverItsWindow)
{
    CUITimeSlotFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Press(window, CUITimeSlotFrame::ID_MEAS_BUTTON);
    CTimeslotMeasConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    AwaitShown(dialog);

    ExpectWhole(dialog);
    ExpectTabsInView(dialog, CTimeslotMeasConfigDlg::ID_NOTEBOOK);
    ExpectOver(dialog, window);

    // The reference value at the ends of each absolute unit's range.
    struct SCase
    {
        const wxChar* unit;
        double value;
    };
    const SCase cases[] = {{UNIT_DBM, -160.0}, {UNIT_DBUV, 247.0}, {UNIT_DBUV, -53.0}, {UNIT_WATT, -888.888e-3},
                           {UNIT_WATT, -888.888e-12}};
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(wxString(testCase.unit).ToStdString() + " " + std::to_string(testCase.value));
        CUITimeslotMeasConfigEntity& entity = dialog->GetWorkingEntity();
        entity.AbsUnit = testCase.unit;
        entity.AbsChRef = testCase.value;
        entity.AbsDBMChRef = testCase.value;
        entity.AbsDBUVChRef = testCase.value;
        dialog->UpdateControls(2);
        DispatchPendingEvents();
        ExpectValueWhole(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_REF_VALUE)));
    }
    ExpectNoToolkitWarnings();
}

TEST_F(TimeSlotWindowLayoutTest, DiagramDialogShowsItsPowersWholeInEveryUnit)
{
    CUITimeSlotFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Press(window, CUITimeSlotFrame::ID_DIAGRAM_BUTTON);
    CTimeslotDiagConfigDlg* dialog = window->GetDiagDialog();
    ASSERT_NE(dialog, nullptr);
    AwaitShown(dialog);

    ExpectWhole(dialog);
    ExpectTabsInView(dialog, CTimeslotDiagConfigDlg::ID_NOTEBOOK);
    ExpectOver(dialog, window);

    // Bottom, top and division at the ends of each unit's range, as the
    // dialog writes them.
    struct SCase
    {
        const wxChar* unit;
        double bottom;
        double perDivision;
    };
    const SCase cases[] = {
        {UNIT_DBM, -160.0, 30.0},         {UNIT_DBM, -70.0, 10.0},
        {UNIT_DBUV, -53.0, 30.0},         {UNIT_DB, -200.0, 40.0},
        {UNIT_WATT, -888.888e-3, 0.08888}, {UNIT_WATT, -888.888e-12, 88.8888e-12},
        {UNIT_LINEAR, -1e20, 2e19},       {UNIT_DELTA_PERCENT, -100.0, 109.9999},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(wxString(testCase.unit).ToStdString() + " " + std::to_string(testCase.bottom));
        CUITimeslotDiagConfigEntity& entity = dialog->GetWorkingEntity();
        entity.SetUnit(testCase.unit);
        entity.FocusPower = testCase.bottom;
        entity.PowerDiv = testCase.perDivision;
        for (bool maximumMode : {false, true})
        {
            entity.MaxPowEnabled = maximumMode;
            dialog->UpdateControls(0);
            DispatchPendingEvents();
            ExpectWhole(dialog);
        }
    }
    ExpectNoToolkitWarnings();
}
} // namespace
