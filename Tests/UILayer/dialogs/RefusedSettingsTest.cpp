// The settings dialogs whose values the active window's sensor takes or
// refuses: a value the sensor cannot measure is held to its range as it is
// typed, and OK refuses what still lies outside it, so that after a refused
// OK and Cancel the settings, the window and the next saved task hold what
// the sensor measures. Against the simulated sensors, whose command log
// shows what they were sent.
#include "../MeasWindowTestSupport.h"
#include "../TaskFileWindowsSupport.h"

#include "GlobalConfig.h"
#include "UIContinuousNumericalFrame.h"
#include "UIGatesDlg.h"
#include "UITimeSlotFrame.h"
#include "UITimeslotDlg.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
const char* const WIDTH_COMMAND = "SENS:POW:TSL:AVG:WIDT ";

class RefusedSettingsTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        ASSERT_TRUE(m_files.IsValid());
    }

    // A window of the kind, measuring on its first channel ("A").
    IMeasWindow* OpenMeasuring(EMeasWindowKind kind)
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        if (!record || !StartAndAwaitSetUp("100001"))
            return nullptr;
        return record->GetWindow();
    }

    // The values sensor A was sent with the slot-width command, in order.
    static std::vector<double> WidthsSent()
    {
        std::vector<double> widths;
        std::istringstream lines(CommandLog("100001"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(WIDTH_COMMAND, 0) == 0)
                widths.push_back(std::strtod(line.c_str() + std::string(WIDTH_COMMAND).size(), nullptr));
        return widths;
    }
    static bool LastWidthSentIs(double width)
    {
        return WaitUntil(
            [&]
            {
                const std::vector<double> sent = WidthsSent();
                return !sent.empty() && std::fabs(sent.back() - width) <= 1e-12;
            },
            std::chrono::seconds(30));
    }

    // The value of the element of a task saved now (inside the element
    // `within` when one is named).
    double Saved(const char* name, const char* within = nullptr)
    {
        const wxString path = m_files.SaveAs(*m_frame, "refused" + std::to_string(++m_saves) + ".tsk");
        TiXmlDocument document;
        if (!document.LoadFile(static_cast<const char*>(path.fn_str())))
            return NAN;
        const TiXmlElement* found = Find(document.RootElement(), within ? within : name);
        if (found && within)
            found = Find(found, name);
        return found && found->GetText() ? std::strtod(found->GetText(), nullptr) : NAN;
    }
    static const TiXmlElement* Find(const TiXmlElement* element, const char* name)
    {
        for (; element; element = element->NextSiblingElement())
        {
            if (element->ValueStr() == name)
                return element;
            if (const TiXmlElement* inner = Find(element->FirstChildElement(), name))
                return inner;
        }
        return nullptr;
    }

    // What the window shows of the nominal width ("Nominal Width: 10.000 us").
    static wxString NominalWidthLabel(wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                if (text->GetLabel().StartsWith(wxS("Nominal Width: ")))
                    return text->GetLabel();
            const wxString inner = NominalWidthLabel(child);
            if (!inner.empty())
                return inner;
        }
        return wxString();
    }

    // The field gets the keyboard, the text is typed and Return commits it.
    static void Enter(wxTextCtrl* field, const wxString& text)
    {
        wxFocusEvent focus(wxEVT_SET_FOCUS, field->GetId());
        focus.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(focus);
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
        DispatchPendingEvents();
    }
    static void Click(wxWindow* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
        DispatchPendingEvents();
    }

    CTimeslotParams& Slots() { return m_frame->GetGlobalConfig()->m_timeslotParams; }

    CTaskFileWindows m_files;
    int m_saves = 0;
};
} // namespace

// The width typed beyond the sensor's range of 10 us to 100 ms shows the
// limit it is held to; OK sends that limit, and the settings, the window and
// the saved task agree with what the sensor was sent.
TEST_F(RefusedSettingsTest, ATimeslotWidthBeyondTheSensorsRangeIsHeldToItsLimit)
{
    IMeasWindow* window = OpenMeasuring(MEAS_WINDOW_TIMESLOT);
    ASSERT_NE(window, nullptr);
    const struct
    {
        const wxChar* typed;
        const wxChar* shown;
        double width;
    } cases[] = {
        {wxS("-5"), wxS("10.000 us"), 1e-5},
        {wxS("19"), wxS("100.000 ms"), 0.1},
        {wxS("1e9"), wxS("100.000 ms"), 0.1},
        {wxS("0"), wxS("10.000 us"), 1e-5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.typed).ToStdString());
        auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
        wxTextCtrl* width = dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH);
        Enter(width, c.typed);
        EXPECT_EQ(width->GetValue(), c.shown);
        Click(dialog, wxID_OK);
        dialog->Destroy();
        DispatchPendingEvents();

        EXPECT_TRUE(LastWidthSentIs(c.width)) << WidthsSent().back();
        EXPECT_DOUBLE_EQ(Slots().NominalWidth, c.width);
        EXPECT_EQ(NominalWidthLabel(window->GetFrame()), wxString(wxS("Nominal Width: ")) + c.shown);
        EXPECT_DOUBLE_EQ(Saved("NominalWidth"), c.width);
    }
    // None was refused.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// A width the sensor cannot measure that the dialog opens with (a set-up
// of an older version): OK refuses it with the sensor's range and sends and
// stores nothing; Cancel then leaves the settings and the saved task as they
// were.
TEST_F(RefusedSettingsTest, ATimeslotWidthOutOfTheSensorsRangeIsRefusedAndCancelChangesNothing)
{
    IMeasWindow* window = OpenMeasuring(MEAS_WINDOW_TIMESLOT);
    ASSERT_NE(window, nullptr);
    Slots().NominalWidth = 0.5;
    KylSimClearCommandLog("100001");
    const size_t boxes = m_boxes.Boxes().size();

    auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
    Enter(dialog->GetCountField(), wxS("3"));
    Click(dialog, wxID_OK);
    ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
    EXPECT_TRUE(m_boxes.Boxes().back().text.EndsWith(wxS(" Range : 10.000 us - 100.000 ms.")))
        << m_boxes.Boxes().back().text;
    // Nothing was applied: Apply stays offered, nothing stored or sent.
    EXPECT_TRUE(dialog->IsApplyEnabled());
    EXPECT_EQ(Slots().NumOfTimeslots, CTimeslotParams().NumOfTimeslots);
    Click(dialog, wxID_CANCEL);
    dialog->Destroy();
    DispatchPendingEvents();

    EXPECT_TRUE(WidthsSent().empty());
    EXPECT_EQ(CommandLog("100001").find("SENS:POW:TSL:AVG:COUN"), std::string::npos);
    EXPECT_DOUBLE_EQ(Slots().NominalWidth, 0.5);
    EXPECT_DOUBLE_EQ(Saved("NumOfTimeslots"), CTimeslotParams().NumOfTimeslots);
    EXPECT_DOUBLE_EQ(Saved("NominalWidth"), 0.5);
}

// A gate that leaves the ranges of the gated window's sensor is refused at
// OK: told, neither stored nor sent; after Cancel the table and the saved
// task keep the gate the sensor measures.
TEST_F(RefusedSettingsTest, AGateBeyondTheSensorsRangesIsRefusedAndCancelChangesNothing)
{
    auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(OpenMeasuring(MEAS_WINDOW_GATED));
    ASSERT_NE(window, nullptr);
    const int gate = window->GetGateNumber() - 1;
    ASSERT_GE(gate, 0);
    const CGateParams before = m_frame->GetGlobalConfig()->m_gateParams[gate];
    KylSimClearCommandLog("100001");
    const size_t boxes = m_boxes.Boxes().size();

    auto* dialog = new CUIGatesDlg(m_frame, 1, wxS("Gates"));
    Enter(dialog->GetField(gate, GATE_FIELD_LENGTH), wxS("1"));
    ASSERT_EQ(dialog->GetField(gate, GATE_FIELD_LENGTH)->GetValue(), wxS("1.000 s"));
    Click(dialog, wxID_OK);
    ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_boxes.Boxes().back().text,
              wxString::Format(wxS("Values in the global Gate %d exceeds the range of values supported by "
                                   "Channel :A"),
                               gate + 1));
    EXPECT_TRUE(dialog->IsApplyEnabled());
    Click(dialog, wxID_CANCEL);
    dialog->Destroy();
    DispatchPendingEvents();

    EXPECT_TRUE(WidthsSent().empty());
    EXPECT_DOUBLE_EQ(m_frame->GetGlobalConfig()->m_gateParams[gate].GateLength, before.GateLength);
    EXPECT_DOUBLE_EQ(Saved("GateLength", ("Gate" + std::to_string(gate + 1)).c_str()), before.GateLength);
    // The gate the sensor measures is still offered as it was.
    auto* again = new CUIGatesDlg(m_frame, 1, wxS("Gates"));
    wxString shown;
    CUITimeValidation().FormatTime(before.GateLength, shown);
    EXPECT_EQ(again->GetField(gate, GATE_FIELD_LENGTH)->GetValue(), shown);
    again->Destroy();
    DispatchPendingEvents();
}
