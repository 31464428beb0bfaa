// Sensor errors and states: what the driver reports on its own threads is
// queued to the main window and turned into entries of the message stores
// on the GUI thread. Entries and the notices to the windows name a sensor by
// its sensor id (SensorIdentification.h), never by a bare handle: a VISA
// session may carry the number of a driver handle.
#include "CSRepository.h"
#include "ChannelNode.h"
#include "DLSensorComm.h"
#include "LLChannelManager.h"
#include "MessageBoxes.h"
#include "MessageStore.h"
#include "SensorConfigureHost.h"
#include "SensorEvents.h"
#include "SensorText.h"
#include "UIMainFrame.h"
#include "UIStatusBar.h"

#include <new>

// These two tags take fixed numbers as their event types, so that an event posted with the plain
// number reaches the same handler. The two below get a new number from wxWidgets at start-up.
const wxEventTypeTag<wxCommandEvent> EVT_SENSOR_STATE(NOTIFY_SENSOR_STATE);
const wxEventTypeTag<wxCommandEvent> EVT_SENSOR_ERROR(NOTIFY_SENSOR_ERROR);
wxDEFINE_EVENT(EVT_SENSOR_ANSWERING, wxCommandEvent);
wxDEFINE_EVENT(EVT_SENSOR_DATA_READABLE, wxCommandEvent);

namespace
{
// ShowSensorError gives this code a title and text of its own instead of the driver's.
constexpr uint32_t ERROR_AVERAGING_FILTER_TRUNCATED = 0xD000000Cu;
constexpr int STATE_WAITING_FOR_TRIGGER = 2;

// A LAN sensor that answers again after a restart has lost its session:
// only Stop and Start open a new one.
const wxChar* const NOT_ANSWERING_TEXT =
    wxS("Sensor does not answer; once it answers again, Stop and Start bring its channel back");
const wxChar* const DATA_UNREADABLE_TEXT = wxS("Sensor data cannot be read");

const wxChar* const AVERAGING_TRUNCATED_TITLE = wxS("Averaging Filter Truncated");
const wxChar* const AVERAGING_TRUNCATED_TEXT =
    wxS("The accuracy of the measurement may be restrained because the averaging filter became truncated due "
        "to the specified Maximum Settling Time");
} // namespace

// Tells which codes are passed over without an entry or a notice. The listed ones have the sign
// bit set and would otherwise count as errors.
bool IsIgnoredSensorError(uint32_t errorCode)
{
    switch (errorCode)
    {
    case 0xD0000005u:
    case 0xD0000007u:
    case 0xD000000Eu:
    case 0xD0000040u:
    case 0xD0000081u:
    case 0xD0000082u:
    case 0xD0000084u:
    case 0xD0000089u:
        return true;
    // For example, 0x00000400 is positive as a signed number and is ignored, while 0xD000000C is
    // negative, is not listed, and so is shown.
    default:
        // Only codes with the sign bit set are errors.
        return static_cast<int32_t>(errorCode) >= 0;
    }
}

bool IsStoredSensorError(uint32_t errorCode)
{
    // Both bounds belong to the range: 0xE0000000 is stored, 0xE0000001 is not. For codes that
    // have passed IsIgnoredSensorError only the upper bound matters, as they are all at least
    // 0x80000000.
    return errorCode >= 0x400u && errorCode <= 0xE0000000u;
}

void CUIMainFrame::QueueNotification(int id, int value, long extra)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetInt(value);
    event.SetExtraLong(extra);
    AddPendingEvent(event);
}

void CUIMainFrame::OnSensorError(int32_t sensorHandle, uint32_t errorCode)
{
    // The code goes through a signed 32-bit number to fit a long of any platform: 0xD000000C
    // travels as -805306356, and the cast in OnSensorErrorEvent turns it back into the same code.
    PostSensorEvent(EVT_SENSOR_ERROR, sensorHandle, static_cast<long>(static_cast<int32_t>(errorCode)));
}

void CUIMainFrame::OnSensorStateChanged(int32_t sensorHandle, int32_t state)
{
    PostSensorEvent(EVT_SENSOR_STATE, sensorHandle, state);
}

void CUIMainFrame::OnVisaLayerFailed(const wxString& text)
{
    // Over no window, as the layer concerns none; the loader's thread does
    // not wait for the user.
    CallAfter([text] { ShowMessageBoxEx(text, wxS("Error"), wxOK | wxCENTRE, nullptr); });
}

void CUIMainFrame::OnSensorAnswering(int sensorId, bool answering)
{
    // Unlike the error and state events, which carry a driver handle, this one and the data report
    // carry a sensor id. Their handlers must not convert it again.
    PostSensorEvent(EVT_SENSOR_ANSWERING, sensorId, answering ? 1 : 0);
}

void CUIMainFrame::OnSensorDataReadable(int sensorId, bool readable)
{
    PostSensorEvent(EVT_SENSOR_DATA_READABLE, sensorId, readable ? 1 : 0);
}

void CUIMainFrame::OnSensorAnsweringEvent(wxCommandEvent& event)
{
    wxASSERT_MSG(wxIsMainThread(), "sensor answers are handled on the GUI thread");
    // The event's value is 1 for an answering sensor, so 0 is what makes it a fault.
    ShowVisaSensorFault(event.GetInt(), SENSOR_MESSAGE_NOT_ANSWERING, NOT_ANSWERING_TEXT,
                        event.GetExtraLong() == 0);
}

void CUIMainFrame::OnSensorDataReadableEvent(wxCommandEvent& event)
{
    wxASSERT_MSG(wxIsMainThread(), "sensor data reports are handled on the GUI thread");
    ShowVisaSensorFault(event.GetInt(), SENSOR_MESSAGE_DATA_UNREADABLE, DATA_UNREADABLE_TEXT,
                        event.GetExtraLong() == 0);
}

// Enters or removes one fault of a VISA sensor, then refreshes the status bar and tells the
// windows. The code and the sensor id together identify the entry.
void CUIMainFrame::ShowVisaSensorFault(int sensorId, int code, const wxChar* text, bool faulty)
{
    HvZOR::CMessageStorage& errors = *m_messageStores[STORE_SENSOR_ERRORS];
    bool known = false;
    // Only a connected VISA node with this id makes the sensor known; the walk stops at the first
    // match.
    for (CChannelNode* node = GetFirstChannelNode(); node && !known; node = node->GetNextConnectedNode())
        known = node->IsVisaConnection() && node->GetSensorId() == sensorId;
    // The end of a fault removes the entry even when the sensor is no longer connected. A new
    // fault needs a known sensor, so a late report about a released one leaves no entry behind.
    if (!faulty)
        errors.RemoveMessage(code, sensorId);
    else if (known)
        errors.AddMessage(HvZOR::SMessageInfo(code, sensorId, text, text, 0));
    if (CChannelList* channels = m_channelManager->GetChannelList())
        m_statusBar->UpdateSensorSymbols(channels);
    // The windows are told in either case, also when the sensor was not known and no entry was
    // made.
    NotifyOnSensorError(sensorId, faulty);
}

void CUIMainFrame::ReconnectLostVisaSensors()
{
    if (!m_channelManager)
        return;
    // The error of the old session goes with it; the new one reports afresh.
    HvZOR::CMessageStorage& errors = *m_messageStores[STORE_SENSOR_ERRORS];
    // The entry was made under the id of the old session, so that id is needed to find it.
    for (const auto& [old, fresh] : m_channelManager->ReconnectLostVisaSensors())
        errors.RemoveMessage(SENSOR_MESSAGE_NOT_ANSWERING, VisaSensorId(old));
}

void CUIMainFrame::KeepVisaSensorFaults()
{
    // A fault's entry stays while it lasts; errors age otherwise.
    HvZOR::CMessageStorage& errors = *m_messageStores[STORE_SENSOR_ERRORS];
    const auto keep = [&errors](int code, int sensorId, const wxChar* text)
    {
        // Adding the message again renews an entry that is still there. One that has gone is not
        // brought back by this.
        if (errors.IsMessageAvailable(code, sensorId))
            errors.AddMessage(HvZOR::SMessageInfo(code, sensorId, text, text, 0));
    };
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        // Once a channel is stopped its faults are no longer renewed, and their entries age like
        // other errors.
        if (!node->RunState.Running)
            continue;
        const int sensorId = node->GetSensorId();
        if (node->RunState.NotAnswering)
            keep(SENSOR_MESSAGE_NOT_ANSWERING, sensorId, NOT_ANSWERING_TEXT);
        if (node->RunState.DataUnreadable)
            keep(SENSOR_MESSAGE_DATA_UNREADABLE, sensorId, DATA_UNREADABLE_TEXT);
    }
}

// Carries a report from any thread to the main window's queue. The number is a driver handle or a
// sensor id, depending on the event type.
void CUIMainFrame::PostSensorEvent(wxEventType type, int sensorNumber, long value)
{
    // The closing flag is tested and the event queued under one lock. Code that sets the flag
    // under the same lock can then rely on no sensor event being queued afterwards.
    CCSLock lock(CS_CATEGORY_SENSOR_EVENTS, m_sensorEventLock, "CUIMainFrame::PostSensorEvent", __LINE__);
    wxCommandEvent event(type);
    event.SetInt(sensorNumber);
    event.SetExtraLong(value);
    if (!m_closing)
        AddPendingEvent(event);
}

void CUIMainFrame::OnSensorErrorEvent(wxCommandEvent& event)
{
    wxASSERT_MSG(wxIsMainThread(), "sensor errors are handled on the GUI thread");
    const int32_t sensorHandle = event.GetInt();
    const auto errorCode = static_cast<uint32_t>(event.GetExtraLong());
    if (IsIgnoredSensorError(errorCode))
        return;
    // This returns early for a handle without a connected node, yet the windows are still notified
    // below. They get the sensor id, not the handle.
    ShowSensorError(sensorHandle, errorCode);
    NotifyOnSensorError(DriverSensorId(sensorHandle), true);
}

void CUIMainFrame::ShowSensorError(int32_t sensorHandle, uint32_t errorCode)
{
    CChannelNode* node = m_channelManager->GetConnectedChannelNodeByDriverHandle(sensorHandle);
    if (!node)
        return;

    wxString text;
    wxString title;
    if (errorCode == ERROR_AVERAGING_FILTER_TRUNCATED)
    {
        title = wxString(AVERAGING_TRUNCATED_TITLE) + wxString(wxT(' '), 42);
        text = AVERAGING_TRUNCATED_TEXT;
    }
    else
    {
        // The first call, without a buffer, only asks for the length. With 0 or less the text
        // stays empty and no entry is made.
        const int32_t length = m_sensorComm->GetErrorText(errorCode, nullptr, 0);
        if (length > 0)
        {
            // For a length of 10 this makes 21 bytes, and the terminator set below at index 10
            // lies well inside. If the memory cannot be had, the text stays empty and the work
            // goes on.
            std::unique_ptr<char[]> buffer(new (std::nothrow) char[2 * static_cast<size_t>(length) + 1]);
            if (buffer)
            {
                m_sensorComm->GetErrorText(errorCode, buffer.get(), length);
                buffer[static_cast<size_t>(length)] = '\0';
                text = SensorTextToString(buffer.get());
                title = text;
            }
        }
    }

    // The queue is emptied whether or not a text was found or the code will be stored, but not for
    // a sensor without a connected node, which has returned above.
    m_sensorComm->EmptyErrorQueue(sensorHandle);

    if (!text.empty() && IsStoredSensorError(errorCode))
    {
        const HvZOR::SMessageInfo entry(static_cast<int>(errorCode), DriverSensorId(sensorHandle), title,
                                        text, 0);
        m_messageStores[STORE_SENSOR_ERRORS]->AddMessage(entry);
    }
}

// Records the sensor's state in its node and keeps one entry per sensor in the state store.
// Waiting for a trigger goes to the staging store first.
void CUIMainFrame::OnSensorStateEvent(wxCommandEvent& event)
{
    wxASSERT_MSG(wxIsMainThread(), "sensor states are handled on the GUI thread");
    const int32_t sensorHandle = event.GetInt();
    const int state = static_cast<int>(event.GetExtraLong());
    const int sensorId = DriverSensorId(sensorHandle);

    if (CChannelNode* node = m_channelManager->GetConnectedChannelNodeByDriverHandle(sensorHandle))
    {
        node->RunState.SensorState = state;
        // The windows hear of the wait at once, although its entry is only staged.
        if (state == STATE_WAITING_FOR_TRIGGER)
            NotifyOnChannelStateChange(sensorId);
    }

    HvZOR::CMessageStorage& states = *m_messageStores[STORE_SENSOR_STATES];
    HvZOR::CMessageStorage& staging = *m_messageStores[STORE_STAGING];
    // Looked up before either store is changed, as the answer decides below whether this state is
    // new.
    const bool known = states.IsMessageAvailable(state, sensorId);
    if (state == STATE_WAITING_FOR_TRIGGER)
    {
        // Shown only once it has lasted (the refresh timer promotes it).
        staging.AddMessage(HvZOR::SMessageInfo(state, sensorId, wxS("Trigger"), wxS("Trigger Waiting"), 0));
        return;
    }
    // Any other state ends a wait that is still staged. With states 1, 2, 1 in quick succession
    // the staged 2 is dropped, and the entry for 1, still there, is left as it is.
    staging.RemoveAllSensorMessages(sensorId);
    if (known)
        return;
    // The old state must go before the new one is added, or the sensor would show two states and
    // both would count as known.
    states.RemoveAllSensorMessages(sensorId);
    states.AddMessage(HvZOR::SMessageInfo(state, sensorId, wxEmptyString, wxEmptyString, 0));
    NotifyOnChannelStateChange(sensorId);
}
