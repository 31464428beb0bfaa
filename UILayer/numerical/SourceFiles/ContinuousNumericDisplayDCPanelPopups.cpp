// Status popups of a result panel: an icon that appears, or the mouse over a
// shown icon, lists the sensor's stored messages next to it.
#include "ContinuousNumericDisplayDCPanel.h"

#include "ChannelStatusMessage.h"
#include "MessageStore.h"
#include "StatusMessageLines.h"

// Its client data is a heap-allocated NFClientData that OnStatusPopup takes over and deletes.
wxDEFINE_EVENT(EVT_RESULT_PANEL_STATUS_POPUP, wxCommandEvent);

namespace
{
// Seconds between popups of icons that appear.
constexpr int64_t POPUP_INTERVAL_S = 3;
} // namespace

void CUIContinuousNumericDisplayDCPanel::SetPopupClock(std::shared_ptr<const HvZOR::IMessageClock> clock)
{
    m_popupClock = clock ? std::move(clock) : HvZOR::GetSteadyMessageClock();
}

// Packs the popup's data and queues it, so the messages are looked up and shown later by
// OnStatusPopup in the panel's event handling.
void CUIContinuousNumericDisplayDCPanel::PostStatusPopup(int sensorId, HvZOR::CMessageStorage* store,
                                                         const wxString& hint, int x, int y)
{
    if (!m_popupClock)
        m_popupClock = HvZOR::GetSteadyMessageClock();
    // The time is taken when a popup is posted, so one caused by the mouse also holds back the
    // next icon that appears.
    m_lastPopupTime.store(m_popupClock->GetSeconds());
    auto* data = new NFClientData;
    data->SensorId = sensorId;
    data->Store = store;
    // Clone makes a deep copy, so the string shares no buffer with the caller's thread.
    data->Hint = hint.Clone();
    data->X = x;
    data->Y = y;
    auto* event = new wxCommandEvent(EVT_RESULT_PANEL_STATUS_POPUP, wxID_ANY);
    event->SetClientData(data);
    m_postedPopups.fetch_add(1);
    GetEventHandler()->QueueEvent(event);
}

// Places the popup about two thirds into the icon: an icon at x 100 with a width of 30 gives 100 +
// 20.1, cut to 120. The sensor id travels inside the first user pointer and is cast back to a
// number here.
void CUIContinuousNumericDisplayDCPanel::PostIconPopup(const HvZOR::CMeasWidget& icon)
{
    void* sensor = nullptr;
    void* store = nullptr;
    icon.GetUserData(&sensor, &store);
    const wxRect rect = icon.GetRect();
    PostStatusPopup(static_cast<int>(reinterpret_cast<intptr_t>(sensor)), static_cast<HvZOR::CMessageStorage*>(store),
                    icon.Hint, static_cast<int>(rect.x + 0.67 * rect.width),
                    static_cast<int>(rect.y + 0.67 * rect.height));
}

void CUIContinuousNumericDisplayDCPanel::PostIconPopupIfDue(const HvZOR::CMeasWidget& icon)
{
    if (!m_popupClock)
        m_popupClock = HvZOR::GetSteadyMessageClock();
    // A clock that stands before the last popup posts nothing.
    if (m_popupClock->GetSeconds() - m_lastPopupTime.load() >= POPUP_INTERVAL_S)
        PostIconPopup(icon);
}

void CUIContinuousNumericDisplayDCPanel::OnStatusPopup(wxCommandEvent& event)
{
    // Takes ownership at once, so the data is freed on each way out.
    std::unique_ptr<NFClientData> data(static_cast<NFClientData*>(event.GetClientData()));
    if (!data)
        return;
    wxArrayLong codes;
    wxString text;
    if (data->Store)
    {
        wxArrayInt stored;
        data->Store->GetMessageCodes(data->SensorId, stored);
        for (int code : stored)
        {
            codes.push_back(code);
            if (!text.empty())
                text << wxS("\n");
            text << data->Store->GetMessageInfo(code, data->SensorId).m_title;
        }
    }
    if (!data->Hint.empty())
    {
        if (!text.empty())
            text << wxS("\n");
        text << data->Hint;
    }
    BuildStatusMessageLines(HvZOR::CChannelStatusMessage(codes, text, data->SensorId), wxPoint(data->X, data->Y),
                            this);
}

void CUIContinuousNumericDisplayDCPanel::OnMouseMove(wxMouseEvent& event)
{
    // Lets further handlers see the mouse move as well.
    event.Skip();
    static const EWidget icons[] = {W_DUTY_CYCLE, W_SPARAM, W_OFFSET, W_WARNING, W_ERROR, W_TRIGGER};
    for (EWidget index : icons)
    {
        const HvZOR::CMeasWidget& icon = m_widgets[index];
        // The first shown icon under the mouse in the order of the list wins, so one move posts at
        // most one popup. The interval for appearing icons does not apply here.
        if (icon.IsShown() && icon.GetRect().Contains(event.GetPosition()))
        {
            PostIconPopup(icon);
            return;
        }
    }
}
