// The trace window's dialogs (Trace, Math, Diagram and Marker), each opened
// by its button as a user opens it, laid out with the toolkit's own control
// sizes over a main window with four simulated sensors: every control whole
// (lists wide enough for their longest entries, every tab in view), the
// title whole, the dialog centred over its trace window, and no toolkit
// warning.
#include "LayoutTestFixture.h"

#include "UITraceFrame.h"

using namespace HvTest;

namespace
{
class TraceDialogLayoutTest : public LayoutTest
{
public:
    // Opens a trace window and presses one of its dialog buttons; the dialog
    // it opened, or null.
    static wxWindow* OpenByButton(LayoutTest& test, int button, wxWindow* (CUITraceFrame::*dialog)() const)
    {
        CMeasWindowData* record = test.Frame()->NewMeasurementFrame(MEAS_WINDOW_TRACE);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUITraceFrame*>(record->GetWindow()) : nullptr;
        if (!window || !WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)))
            return nullptr;
        DispatchPendingEvents();
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(window->FindWindow(button));
        window->GetEventHandler()->ProcessEvent(click);
        DispatchPendingEvents();
        return (window->*dialog)();
    }
};

const SLayoutCase TRACE_DIALOGS[] = {
    {"Trace",
     [](LayoutTest& test) {
         return TraceDialogLayoutTest::OpenByButton(test, CUITraceFrame::ID_TRACE_BUTTON,
                                                    &CUITraceFrame::GetTraceConfigDialog);
     }},
    {"Math",
     [](LayoutTest& test) {
         return TraceDialogLayoutTest::OpenByButton(test, CUITraceFrame::ID_MATH_BUTTON,
                                                    &CUITraceFrame::GetMathDialog);
     }},
    {"Diagram",
     [](LayoutTest& test) {
         return TraceDialogLayoutTest::OpenByButton(test, CUITraceFrame::ID_DIAGRAM_BUTTON,
                                                    &CUITraceFrame::GetDiagramDialog);
     }},
    {"Marker",
     [](LayoutTest& test) {
         return TraceDialogLayoutTest::OpenByButton(test, CUITraceFrame::ID_MARKER_BUTTON,
                                                    &CUITraceFrame::GetMarkerPanel);
     }},
};

TEST_P(TraceDialogLayoutTest, DialogOpensWholeAndCentredOverItsWindow)
{
    m_opened = GetParam().open(*this);
    ASSERT_NE(m_opened, nullptr);
    ASSERT_TRUE(WaitUntil([this] { return m_opened->IsShownOnScreen(); }, std::chrono::seconds(30)));
    ExpectWholeLayoutOver(m_opened->GetParent());
    // The trace window closes its dialogs when it closes.
    m_opened = nullptr;
}

INSTANTIATE_TEST_SUITE_P(TraceWindowDialogs, TraceDialogLayoutTest, testing::ValuesIn(TRACE_DIALOGS),
                         [](const testing::TestParamInfo<SLayoutCase>& info) { return std::string(info.param.name); });
} // namespace
