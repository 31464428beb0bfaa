// A measurement loaded without its sensor keeps what the file said of it and
// writes that back while nobody touches it. Once the user binds it to a
// sensor of their own (in the window's dialog), the file names the absent
// sensor no more: after the user freed it again, opening the file with every
// sensor there leaves the measurement free; after the sensor the user chose
// went away, the measurement waits for that one.
#include "AbsentSensorsFixture.h"

#include "../trace/TraceDialogEvents.h"

#include "TimeslotMeasConfigDlg.h"
#include "UIContinuousNumericalFrame.h"
#include "UIContinuousNumericalMeasurementConfigDlg.h"
#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceConfigDlg.h"
#include "UITraceFrame.h"

#include <wx/choice.h>

#include <ostream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// How a window's measurement dialog is reached and worked.
struct SMeasDialog
{
    int OpenButton;
    wxWindow* (*Dialog)(wxWindow* window);
    // Id of the channel list of the measurement.
    int (*ChannelList)(int measurement);
    // The channel list is a wxChoice (else a read-only combo box).
    bool IsChoice;
    int OkButton;
    int Measurements;
    wxString (*Channel)(wxWindow* window, int measurement);
};

const SMeasDialog TRACE_DIALOG = {
    CUITraceFrame::ID_TRACE_BUTTON,
    [](wxWindow* window) { return static_cast<CUITraceFrame*>(window)->GetTraceConfigDialog(); },
    [](int trace) { return CUITraceConfigDlg::ChannelIds[trace]; },
    false,
    wxID_OK,
    4,
    [](wxWindow* window, int trace)
    { return static_cast<CUITraceFrame*>(window)->GetTraceRecord(trace).SelectedChannel; }};

const SMeasDialog CONTINUOUS_DIALOG = {
    CUIContinuousNumericalFrame::ID_MEAS_BUTTON,
    [](wxWindow* window) -> wxWindow*
    { return static_cast<CUIContinuousNumericalFrame*>(window)->GetMeasConfigDialog(); },
    [](int measurement) { return CUIContinuousNumericalMeasurementConfigDlg::ID_CHANNEL - measurement; },
    true,
    wxID_OK,
    4,
    [](wxWindow* window, int measurement)
    {
        return static_cast<CUIContinuousNumericalFrame*>(window)
            ->GetNumericMeasEntity(measurement)
            .SelectedChannel;
    }};

const SMeasDialog TIMESLOT_DIALOG = {
    CUITimeSlotFrame::ID_MEAS_BUTTON,
    [](wxWindow* window) -> wxWindow* { return static_cast<CUITimeSlotFrame*>(window)->GetMeasDialog(); },
    [](int) { return static_cast<int>(CTimeslotMeasConfigDlg::ID_CHANNEL); },
    false,
    CTimeslotMeasConfigDlg::ID_OK,
    1,
    [](wxWindow* window, int)
    { return static_cast<CUITimeSlotFrame*>(window)->GetMeasConfig().SelectedChannel; }};

const SMeasDialog STATISTICS_DIALOG = {
    HvZOR::ID_STAT_MEAS_BUTTON,
    [](wxWindow* window) -> wxWindow*
    { return static_cast<HvZOR::CUIStatisticalFrame*>(window)->GetMeasDialog(); },
    [](int slot) { return HvZOR::ID_STATCFG_CHANNEL_FIRST + slot; },
    false,
    5100,
    4,
    [](wxWindow* window, int slot)
    {
        return static_cast<HvZOR::CUIStatisticalFrame*>(window)
            ->GetStatisticEntity()
            .Meas.ChannelEntities[slot]
            .SelectedChannel;
    }};

enum class EFreed
{
    // The user chooses "None" in the dialog.
    ByTheUser,
    // The sensor the user chose is unplugged.
    ByUnplugging
};

struct SKeptCase
{
    const char* Name;
    int WindowCommand;
    const SMeasDialog* Dialog;
    // The measurement of the absent sensor, that sensor, and the sensor the
    // user binds the measurement to.
    int Measurement;
    const char* AbsentSerial;
    const char* Chosen;
    const char* ChosenSerial;
    EFreed Freed;
};

void PrintTo(const SKeptCase& keptCase, std::ostream* out)
{
    *out << keptCase.Name;
}

const SKeptCase KEPT_CASES[] = {
    {"TraceFreedByTheUser", ID_MENU_TRACE_WINDOW, &TRACE_DIALOG, 1, "100002", "A", "100001",
     EFreed::ByTheUser},
    {"TraceFreedByUnplugging", ID_MENU_TRACE_WINDOW, &TRACE_DIALOG, 1, "100002", "A", "100001",
     EFreed::ByUnplugging},
    {"ContinuousFreedByTheUser", ID_MENU_CONTINUOUS_WINDOW, &CONTINUOUS_DIALOG, 1, "100002", "A", "100001",
     EFreed::ByTheUser},
    {"ContinuousFreedByUnplugging", ID_MENU_CONTINUOUS_WINDOW, &CONTINUOUS_DIALOG, 1, "100002", "A", "100001",
     EFreed::ByUnplugging},
    {"TimeSlotFreedByTheUser", ID_MENU_TIMESLOT_WINDOW, &TIMESLOT_DIALOG, 0, "100001", "B", "100002",
     EFreed::ByTheUser},
    {"StatisticsFreedByTheUser", ID_MENU_STATISTICS_WINDOW, &STATISTICS_DIALOG, 1, "100002", "A", "100001",
     EFreed::ByTheUser},
};

class TaskFileKeptBindingsTest : public CAbsentSensorsTest, public testing::WithParamInterface<SKeptCase>
{
protected:
    wxWindow* Window() const
    {
        const CMeasWindowData* record = m_frame->GetMeasWindowRecord(0);
        return record ? record->GetWindow()->GetFrame() : nullptr;
    }
    wxString ChannelOf(int measurement) const { return GetParam().Dialog->Channel(Window(), measurement); }

    // In the window's dialog, the measurement gets the channel (any other
    // measurement on it goes to "None", as one channel measures once), and
    // OK.
    void Choose(int measurement, const wxString& channel)
    {
        const SMeasDialog& kind = *GetParam().Dialog;
        Press(Window(), kind.OpenButton);
        wxWindow* dialog = kind.Dialog(Window());
        ASSERT_NE(dialog, nullptr);
        for (int other = 0; other < kind.Measurements; ++other)
            if (other != measurement && channel != wxS("None") && ChannelOf(other) == channel)
                Select(dialog, kind.ChannelList(other), wxS("None"));
        Select(dialog, kind.ChannelList(measurement), channel);
        Press(dialog, kind.OkButton);
    }
    void Select(wxWindow* dialog, int id, const wxString& text)
    {
        if (!GetParam().Dialog->IsChoice)
        {
            SelectText(dialog, id, text);
            return;
        }
        auto* list = Control<wxChoice>(dialog, id);
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(list->SetStringSelection(text)) << text;
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetInt(list->GetSelection());
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
};
} // namespace

TEST_P(TaskFileKeptBindingsTest, AMeasurementTheUserBoundIsWrittenAsItStands)
{
    const SKeptCase& keptCase = GetParam();
    const std::string absent = std::string(keptCase.AbsentSerial) + ",KYL-18P";
    const wxString present = SaveAndUnplug({keptCase.WindowCommand}, {keptCase.AbsentSerial});
    ASSERT_NE(CTaskFileWindows::Bytes(present).find(absent), std::string::npos);
    m_files.Load(*m_frame, present);
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(ChannelOf(keptCase.Measurement), wxS("None"));

    Choose(keptCase.Measurement, keptCase.Chosen);
    ASSERT_EQ(ChannelOf(keptCase.Measurement), keptCase.Chosen);
    if (keptCase.Freed == EFreed::ByTheUser)
        Choose(keptCase.Measurement, wxS("None"));
    else
        Unplug({keptCase.ChosenSerial});
    ASSERT_EQ(ChannelOf(keptCase.Measurement), wxS("None"));

    const wxString cleared = m_files.SaveAs(*m_frame, "cleared.tsk");
    const std::vector<std::string> blocks = CTaskFileWindows::Blocks(cleared);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].find(absent), std::string::npos) << blocks[1];
    // The sensor the user chose keeps the measurement while it is away.
    const std::string chosen = std::string(keptCase.ChosenSerial) + ",KYL-18P";
    const bool waits = keptCase.Freed == EFreed::ByUnplugging;
    EXPECT_EQ(waits, blocks[1].find(chosen) != std::string::npos) << blocks[1];

    // Opened with both sensors there: the measurement stays free, or has
    // the sensor that went away.
    PlugAll();
    m_files.Load(*m_frame, cleared);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(ChannelOf(keptCase.Measurement), waits ? wxString(keptCase.Chosen) : wxString(wxS("None")));
}

INSTANTIATE_TEST_SUITE_P(Windows, TaskFileKeptBindingsTest, testing::ValuesIn(KEPT_CASES),
                         [](const testing::TestParamInfo<SKeptCase>& info)
                         { return std::string(info.param.Name); });
