// The main window's status bar: a free text, the task name, four sensor
// slots and two arrow buttons that scroll the slots when more than four
// sensors are attached. Each slot shows a channel's name and its sensor's symbol on
// the colour of the channel's state. GUI thread only.
#pragma once

#include <wx/colour.h>
#include <wx/statusbr.h>

#include <array>
#include <memory>
#include <vector>

class CChannelList;
class CChannelNode;
class CMEVASensorSymbol;
class CUIArrowButton;
class CUIBitmapListElement;
class wxPaintEvent;
class wxPanel;
class wxStaticText;

// One listed sensor.
struct CUISensors
{
    enum EState
    {
        STATE_NOT_CONFIGURED = 0,
        STATE_CONFIGURED = 1,
        STATE_STARTED = 2,
        // Started, but its sensor does not answer (shown as an error).
        STATE_NOT_ANSWERING = 3,
        // Started, but what its sensor sends cannot be read (an error too).
        STATE_DATA_UNREADABLE = 4
    };

    int Index = 0;
    int State = STATE_NOT_CONFIGURED;
    wxString ToolTip;
    wxString SerialNumber;
    wxString SensorType;
    wxString ResourceName;
    wxString ChannelName;
    // The sensor's answer to the system-information query.
    wxString SystemInfo;
};

using CUISensorList = std::vector<std::unique_ptr<CUISensors>>;

class CUIStatusBar : public wxStatusBar
{
public:
    static constexpr int FIELD_COUNT = 4;
    static constexpr int SLOT_COUNT = 4;
    // The arrow that scrolls towards the first sensor, and the one that
    // scrolls towards the last.
    static constexpr int SCROLL_BACK_ID = 11368;
    static constexpr int SCROLL_ON_ID = 11369;
    enum EField
    {
        FIELD_TEXT = 0,
        FIELD_TASK = 1,
        FIELD_SENSORS = 2,
        FIELD_SCROLL = 3
    };

    using CUIBitmapList = std::array<CUIBitmapListElement*, SLOT_COUNT>;

    explicit CUIStatusBar(wxWindow* parent);
    ~CUIStatusBar() override;

    // Lists the connected channels of the list and shows the first four;
    // without a list the records are dropped and the slots keep what they
    // show.
    void UpdateSensorSymbols(CChannelList* channelList);
    // Shows the main window's current task name with its modified mark.
    void UpdateTaskName();
    // The task file's name with its extension, or "(unnamed task)", and " *"
    // while modified.
    void ShowTaskName(const wxString& taskFile, bool modified);

    wxPanel* GetSlotPanel(int slot) const;
    wxStaticText* GetSlotLabel(int slot) const;
    CMEVASensorSymbol* GetSlotSymbol(int slot) const;
    CUIArrowButton* GetScrollBackButton() const { return m_scrollBack; }
    CUIArrowButton* GetScrollOnButton() const { return m_scrollOn; }
    const CUISensorList& GetSensorList() const { return m_sensorList; }
    bool HasSensors() const { return m_hasSensors; }

    // The background colour of a channel state.
    static wxColour GetStateColour(int state);

private:
    void OnSize(wxSizeEvent& event);
    void OnScrollOn(wxCommandEvent& event);
    void OnScrollBack(wxCommandEvent& event);
    void OnPaintSlot(wxPaintEvent& event);

    // Makes the bar tall enough for a slot's label and symbol.
    void HoldSlotContents();
    // Places the slots in the sensor field and the arrows in theirs.
    void PlaceChildren();
    static std::unique_ptr<CUISensors> MakeSensorRecord(const CChannelNode& node, int index);
    void ShowRecordInSlot(const CUISensors& record, int slot);
    void HideSlot(int slot);
    // Fills the slots from the record on while records remain.
    void FillSlotsFrom(size_t first);
    // Position of the record shown in slot A, or -1.
    int FindRecordInFirstSlot() const;

    CUIBitmapList m_slotList{};
    CUISensorList m_sensorList;
    int m_sensorCount = 0;
    size_t m_currentPosition = 0;
    std::array<std::unique_ptr<CUIBitmapListElement>, SLOT_COUNT> m_slots;
    CUIArrowButton* m_scrollBack = nullptr;
    CUIArrowButton* m_scrollOn = nullptr;
    bool m_hasSensors = false;

    wxDECLARE_EVENT_TABLE();
};
