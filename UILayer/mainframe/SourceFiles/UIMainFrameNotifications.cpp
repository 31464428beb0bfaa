// What the main window tells its measurement windows (the notification
// senders), the notifications the windows, dialogs and the sensor side send
// the main window, and the parameter tables' sink (ISensorParamNotificationSink).
//
// Senders that walk the window list hold lock 11 while they walk it and only
// queue events there; delivering an event at once (which may stop channels
// and join their threads) happens outside the lock, on the GUI thread, to
// windows that are still listed.
#include "UIMainFrame.h"

#include "CSRepository.h"
#include "ChannelFrequencyCorrections.h"
#include "ChannelNode.h"
#include "HVLog.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MessageBoxes.h"
#include "SensorText.h"

#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>

namespace
{
// A notification for a window stays with that window: unhandled, it would
// travel up to the main window, which offers command events to its active
// window first.
wxCommandEvent MakeNotification(int id, const wxString& text = wxString())
{
    // Each notification travels as a button event, whatever it is about. The id tells the receiver
    // which one it is, and the string carries the detail, such as a channel name.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetString(text);
    event.StopPropagation();
    return event;
}

// The dialogs closed by NOTIFY_FRAME_CLOSE_DIALOGS, in order.
const CUIMainFrame::ESettingsDialog CLOSED_WITHOUT_CHANNELS[] = {
    CUIMainFrame::DIALOG_TRIGGER,           CUIMainFrame::DIALOG_STATISTICS,
    CUIMainFrame::DIALOG_FREQUENCY,         CUIMainFrame::DIALOG_BURST_AVERAGE,
    CUIMainFrame::DIALOG_CONTINUOUS_AVERAGE, CUIMainFrame::DIALOG_CHANNEL_SETTINGS,
    CUIMainFrame::DIALOG_CHANNEL_ASSIGNMENT, CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC};
} // namespace

// --- Senders ---

void CUIMainFrame::NotifyChildFrames(const wxCommandEvent& event)
{
    // The list must not change while it is walked, and nothing is handled here: each window gets
    // the event from its own queue later, so no handler runs while the lock is held.
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::NotifyChildFrames", __LINE__);
    for (const auto& record : m_measWindows)
        QueueToWindow(record->GetWindow(), event);
}

void CUIMainFrame::NotifyOnVideoBandwidthChange(const wxString& text)
{
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::NotifyOnVideoBandwidthChange",
                 __LINE__);
    const wxCommandEvent event = MakeNotification(NOTIFY_WINDOW_VIDEO_BANDWIDTH, text);
    for (const auto& record : m_measWindows)
        QueueToWindow(record->GetWindow(), event);
}

// An empty name, the "none" text or a channel without a connected node ends the call before
// anything is corrected or sent.
void CUIMainFrame::NotifyOnFrequencyChange(const wxString& channelName)
{
    if (channelName.empty() || channelName == NoneText)
        return;
    CChannelNode* node = m_channelManager->GetConnectedChannelNode(channelName);
    if (!node)
        return;
    // The corrections go into the node before the windows are told, so that a window handling the
    // notification finds them already applied.
    ApplyFrequencyCorrections(*m_channelManager, *node);
    NotifyChildFrames(MakeNotification(NOTIFY_WINDOW_FREQUENCY, channelName));
}

void CUIMainFrame::NotifyOnTriggerSettingsChange(const wxString& text)
{
    NotifyChildFrames(MakeNotification(NOTIFY_WINDOW_TRIGGER_SETTINGS, text));
}

void CUIMainFrame::NotifyOnStatisticsChange(const wxString& text)
{
    NotifyChildFrames(MakeNotification(NOTIFY_WINDOW_STATISTICS, text));
}

// Tells the windows either through their queues or at once. Delivery at once is possible on the
// GUI thread only; a call from another thread is queued even when immediate is true.
void CUIMainFrame::NotifyOnChannelSettingsChange(bool immediate)
{
    const wxCommandEvent event = MakeNotification(NOTIFY_WINDOW_CHANNEL_SETTINGS);
    if (!immediate || !wxThread::IsMain())
    {
        NotifyChildFrames(event);
        return;
    }
    // A handler may close windows and so change the list. The loop therefore runs over a snapshot
    // and holds no lock while a handler works.
    for (IMeasWindow* window : SnapshotMeasWindows())
    {
        // A window that an earlier delivery closed is skipped.
        if (FindMeasWindow(window->GetFrame()) != window)
            continue;
        // Handlers may change the event they are given, for example by skipping it, so each window
        // gets a fresh copy.
        wxCommandEvent copy(event);
        window->GetFrame()->GetEventHandler()->ProcessEvent(copy);
    }
}

// Gives each window the old and new channel names as a table and then tells it at once. A call
// from another thread is repeated on the GUI thread with copies of the names.
void CUIMainFrame::NotifyOnChannelNamesChange(int count, const wxString* oldNames, const wxString* newNames)
{
    // Missing tables count as an empty renaming: the windows are still told, with a table of 0
    // rows.
    if (count < 0 || !oldNames || !newNames)
        count = 0;
    // A window's table has a fixed number of rows; names beyond it are dropped rather than written
    // past its end.
    if (count > MEAS_WINDOW_RENAME_ROWS)
        count = MEAS_WINDOW_RENAME_ROWS;
    if (!wxThread::IsMain())
    {
        // The rename tables belong to the windows: they are filled on the
        // GUI thread.
        std::vector<wxString> oldCopy(oldNames, oldNames + count);
        std::vector<wxString> newCopy(newNames, newNames + count);
        // The caller's arrays may be gone by the time this runs, so the lambda owns both vectors.
        // The repeated call is then on the GUI thread and goes on to the loop below.
        CallAfter([this, oldCopy, newCopy] {
            NotifyOnChannelNamesChange(static_cast<int>(oldCopy.size()), oldCopy.data(), newCopy.data());
        });
        return;
    }
    for (IMeasWindow* window : SnapshotMeasWindows())
    {
        if (FindMeasWindow(window->GetFrame()) != window)
            continue;
        // The event itself carries no names. The table has to be filled first, as the handler runs
        // inside ProcessEvent.
        window->SetRenameTable(count, oldNames, newNames);
        wxCommandEvent event = MakeNotification(NOTIFY_WINDOW_CHANNEL_NAMES);
        window->GetFrame()->GetEventHandler()->ProcessEvent(event);
    }
}

// Queues one event per channel name to each trace or other window: 3 names and 2 such windows make
// 6 events. The trigger dialog, if open, gets 3 more.
void CUIMainFrame::NotifyOnTriggerLevelChange(int count, const wxString* channelNames)
{
    if (count <= 0 || !channelNames)
        return;
    {
        // The block ends the lock before the dialog's part is queued, as that part does not need
        // the window list.
        CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::NotifyOnTriggerLevelChange",
                     __LINE__);
        for (const auto& record : m_measWindows)
        {
            const int group = record->GetGroup();
            if (!record->GetWindow() || (group != MEAS_WINDOW_GROUP_TRACE && group != MEAS_WINDOW_GROUP_OTHER))
                continue;
            for (int index = 0; index < count; ++index)
                QueueToWindow(record->GetWindow(), MakeNotification(NOTIFY_WINDOW_TRIGGER_LEVEL, channelNames[index]));
        }
    }
    // The trigger dialog pointer belongs to the GUI thread: the dialog is
    // told from there.
    std::vector<wxString> names(channelNames, channelNames + count);
    // The names are copied because the caller's array need not outlive this call; the single-name
    // overload passes the address of one string.
    CallAfter([this, names] {
        // The pointer is read when the lambda runs, not when it was queued, so a dialog closed in
        // between is found as null and left out.
        wxDialog* dialog = m_settingsDialogs[DIALOG_TRIGGER];
        if (!dialog)
            return;
        for (const wxString& name : names)
            dialog->GetEventHandler()->AddPendingEvent(MakeNotification(NOTIFY_WINDOW_TRIGGER_LEVEL, name));
    });
}

void CUIMainFrame::NotifyOnTimeslotChange()
{
    NotifyChildFrames(MakeNotification(NOTIFY_WINDOW_TIMESLOTS));
}

void CUIMainFrame::NotifyOnGatesChange()
{
    // Only trace and other windows take this notification. A window of another group is logged and
    // passed over, and the walk goes on with the next one.
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::NotifyOnGatesChange", __LINE__);
    const wxCommandEvent event = MakeNotification(NOTIFY_WINDOW_GATES);
    for (const auto& record : m_measWindows)
    {
        const int group = record->GetGroup();
        if (group != MEAS_WINDOW_GROUP_TRACE && group != MEAS_WINDOW_GROUP_OTHER)
        {
            HVLog::Error(wxT("No window found"));
            continue;
        }
        QueueToWindow(record->GetWindow(), event);
    }
}

// --- ISensorParamNotificationSink ---

void CUIMainFrame::ForwardSensorParamToActiveWindow(const wxString& text)
{
    // The text goes to the main window's own queue, so this can be called from a sensor thread.
    // Which window is active is decided only when the event is handled.
    AddPendingEvent(MakeNotification(NOTIFY_FRAME_SENSOR_PARAM, text));
}

void CUIMainFrame::NotifyOnNumericalSensorUpdate(const wxString& text)
{
    if (text.empty() || text == NoneText)
        return;
    NotifyChildFrames(MakeNotification(NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE, text));
}

void CUIMainFrame::PostTextToActiveWindow(const wxString& text)
{
    wxCommandEvent event(EVT_TEXT_FOR_ACTIVE_WINDOW, wxID_ANY);
    event.SetString(text);
    AddPendingEvent(event);
}

void CUIMainFrame::NotifyOnTriggerLevelChange(const wxString& channelName)
{
    NotifyOnTriggerLevelChange(1, &channelName);
}

void CUIMainFrame::PostTraceWindowUpdate()
{
    wxCommandEvent event = MakeNotification(NOTIFY_FRAME_TRACE_TIME_UPDATE);
    // No window is named here: OnTraceSensorTimeUpdate takes an extra long of 0 to mean the active
    // child.
    event.SetInt(-1);
    event.SetExtraLong(0);
    AddPendingEvent(event);
}

void CUIMainFrame::NotifyOnTraceSensorUpdate(const wxString& text)
{
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::NotifyOnTraceSensorUpdate", __LINE__);
    const wxCommandEvent event = MakeNotification(NOTIFY_WINDOW_TRACE_SENSOR_UPDATE, text);
    for (const auto& record : m_measWindows)
        if (record->GetGroup() == MEAS_WINDOW_GROUP_TRACE)
            QueueToWindow(record->GetWindow(), event);
}

// --- Notifications to the main window ---

void CUIMainFrame::OnSensorParamForActiveWindow(wxCommandEvent& event)
{
    // The active window is asked for at this moment and may differ from the one active when the
    // text was queued. With no active window, or one of another group, the parameter is dropped.
    IMeasWindow* active = GetActiveMeasWindowEntry();
    if (active && MeasWindowGroupOfKind(active->GetWindowType()) == MEAS_WINDOW_GROUP_OTHER)
        active->TakeSensorParameter(event.GetString());
}

void CUIMainFrame::OnTextForActiveWindow(wxCommandEvent& event)
{
    // Text still queued when the window begins to close is dropped, as the child windows may
    // already be going.
    if (!wxThread::IsMain() || m_closing)
        return;
    wxAuiMDIChildFrame* active = GetActiveChild();
    if (!active)
        return;
    // A new event is made instead of passing on the received one: it bears the window's
    // notification id and does not travel back up to the main window.
    wxCommandEvent text = MakeNotification(NOTIFY_WINDOW_TEXT, event.GetString());
    active->GetEventHandler()->ProcessEvent(text);
}

void CUIMainFrame::OnTraceSensorTimeUpdate(wxCommandEvent& event)
{
    // A value other than 0 is the number of the frame meant. It is only compared with the listed
    // frames and never followed as a pointer.
    const long target = event.GetExtraLong();
    for (IMeasWindow* window : SnapshotMeasWindows())
    {
        if (GetMeasWindowKind(window) != MEAS_WINDOW_TRACE)
            continue;
        const bool isTarget = target != 0 ? reinterpret_cast<long>(window->GetFrame()) == target
                                          : window->GetFrame() == GetActiveChild();
        if (isTarget)
            window->ApplySensorTimeUpdate(event);
    }
}

void CUIMainFrame::OnShowHint(wxCommandEvent& event)
{
    if (!event.GetString().empty())
        ShowMessageBoxEx(event.GetString(), wxS("Hint"), wxOK, this);
}

void CUIMainFrame::OnCloseSettingsDialogs(wxCommandEvent&)
{
    for (ESettingsDialog which : CLOSED_WITHOUT_CHANNELS)
    {
        // The slot is null while that dialog is not open, so a second notification finds nothing
        // left to close.
        wxDialog* dialog = m_settingsDialogs[which];
        if (!dialog)
            continue;
        dialog->Hide();
        // The dialog ends as if its Cancel button had been pressed.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        // The event names the dialog as its source, as a handler may ask where the event came
        // from.
        cancel.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(cancel);
        // The slot is cleared only after the cancel handler has run, so that the handler can still
        // find its dialog there. Later senders, such as NotifyOnTriggerLevelChange, then see it as
        // closed.
        m_settingsDialogs[which] = nullptr;
    }
}
