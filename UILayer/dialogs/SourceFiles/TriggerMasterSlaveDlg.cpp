/*
 * Lets the user pick one channel as trigger master, its output port, and the sync output of the
 * channels listed. The constructor makes a row of radio buttons for each supported channel and
 * LoadRows ticks them from the channel settings. A click on a master button copies the buttons
 * into SMasterRow values with ReadRows, lets ChooseMaster work on them and puts the result back
 * with ShowRows. The buttons hold the state in between: channel settings are written in OnOK
 * alone.
 */
#include "TriggerMasterSlaveDlg.h"

#include "ChannelNode.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
// Places of a row's buttons after its base id minus 2 (the label is at 1).
enum
{
    // A button's place is also its grid column. The value 5 is left out because column 5 holds the
    // dividing line.
    PLACE_LABEL = 1,
    PLACE_MASTER = 2,
    PLACE_PORT_EXT = 3,
    PLACE_PORT_EXT2 = 4,
    PLACE_SYNC_OFF = 6,
    PLACE_SYNC_EXT = 7,
    PLACE_SYNC_EXT2 = 8
};

bool Ticked(const wxRadioButton* button)
{
    // A row without Ext2 lacks two of the buttons, so a null pointer is normal here and reads as
    // not ticked.
    return button && button->GetValue();
}

void Tick(wxRadioButton* button, bool ticked)
{
    if (button)
        button->SetValue(ticked);
}

// A radio button that stands alone and can be cleared. GTK never clears a
// radio button on request, and the toolkit's single-button style does not
// work around it here: the button heads a group of its own with a hidden
// partner, and ticking the partner clears it.
class CSingleRadioButton : public wxRadioButton
{
public:
    CSingleRadioButton(wxWindow* parent, wxWindowID id)
        : wxRadioButton(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxRB_GROUP)
    {
        // Has to be created straight after this button and without wxRB_GROUP, or it would not
        // join the group. The next single button opens a new group. Ticking the partner makes the
        // button start cleared.
        m_partner = new wxRadioButton(parent, wxID_ANY, wxEmptyString);
        m_partner->Hide();
        m_partner->SetValue(true);
    }

    // Tick calls this through a wxRadioButton pointer, so clearing depends on the override. A
    // button that is already clear is left alone.
    void SetValue(bool ticked) override
    {
        if (ticked)
            wxRadioButton::SetValue(true);
        else if (GetValue())
            m_partner->SetValue(true);
    }

private:
    wxRadioButton* m_partner;
};
} // namespace

CTriggerMasterSlaveDlg::CTriggerMasterSlaveDlg(wxWindow* parent, CLLChannelManager* manager,
                                               const wxString& title)
    : CProgramDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_manager(manager)
{
    // CreateControls also fills m_rows, which LoadRows walks through, so it has to come first.
    CreateControls();
    Bind(wxEVT_RADIOBUTTON, &CTriggerMasterSlaveDlg::OnRadioButton, this);
    Bind(wxEVT_BUTTON, &CTriggerMasterSlaveDlg::OnNone, this, MASTERDLG_NONE);
    Bind(wxEVT_BUTTON, &CTriggerMasterSlaveDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_HELP, &CTriggerMasterSlaveDlg::OnHelp, this);
    LoadRows();
}

CTriggerMasterSlaveDlg::~CTriggerMasterSlaveDlg()
{
    Unbind(wxEVT_RADIOBUTTON, &CTriggerMasterSlaveDlg::OnRadioButton, this);
    Unbind(wxEVT_BUTTON, &CTriggerMasterSlaveDlg::OnNone, this, MASTERDLG_NONE);
    Unbind(wxEVT_BUTTON, &CTriggerMasterSlaveDlg::OnOK, this, wxID_OK);
}

void CTriggerMasterSlaveDlg::CreateControls()
{
    auto* grid = new wxGridBagSizer(4, 8);
    const auto text = [this, grid](const wxString& label, int row, int column, int span = 1) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), wxGBPosition(row, column), wxGBSpan(1, span),
                  wxALIGN_CENTER_VERTICAL);
    };
    text(wxS("MASTER"), 0, 2);
    text(wxS("output on"), 0, 3, 2);
    text(wxS("SYNC output"), 0, 6, 3);
    grid->Add(new wxButton(this, MASTERDLG_NONE, wxS("None"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
              wxGBPosition(1, 2));
    text(wxS("External"), 1, 3);
    text(wxS("External2"), 1, 4);
    text(wxS("Off"), 1, 6);
    text(wxS("External"), 1, 7);
    text(wxS("External2"), 1, 8);

    int row = 2;
    for (CChannelNode* node = m_manager ? m_manager->GetFirstChannelNode() : nullptr; node;
         node = node->GetNextConnectedNode())
    {
        // A skipped channel gets no row, so a row's index is not the channel's position in the
        // manager's list.
        if (!node->ParamTable.IsSupported(9, 17))
            continue;
        SRow entry;
        entry.Channel = node->GetName();
        entry.HasExt2 = node->ParamTable.IsTriggerSourceExt2Supported();
        // Ids of a row run from Base - 1 for the label to Base + 6 for the last sync button.
        // MASTERDLG_ROW_STEP therefore has to be at least 8, or neighbouring rows would share ids.
        entry.Base = MASTERDLG_FIRST_ROW + MASTERDLG_ROW_STEP * static_cast<int>(m_rows.size());
        grid->Add(new wxStaticText(this, entry.Base - 1, entry.Channel), wxGBPosition(row, 1), wxDefaultSpan,
                  wxALIGN_CENTER_VERTICAL);
        const auto button = [&](int place, int column) {
            auto* radio = new CSingleRadioButton(this, entry.Base + place - PLACE_MASTER);
            grid->Add(radio, wxGBPosition(row, column), wxDefaultSpan, wxALIGN_CENTER);
            return radio;
        };
        button(PLACE_MASTER, 2);
        button(PLACE_PORT_EXT, 3)->Disable();
        if (entry.HasExt2)
            button(PLACE_PORT_EXT2, 4)->Disable();
        // A new row starts with sync off and its ports disabled. It stays so if LoadRows does not
        // find the channel.
        button(PLACE_SYNC_OFF, 6)->SetValue(true);
        button(PLACE_SYNC_EXT, 7);
        if (entry.HasExt2)
            button(PLACE_SYNC_EXT2, 8);
        m_rows.push_back(entry);
        ++row;
    }
    // By now row is the number of grid rows in use, which makes it the right span: three channels
    // leave it at 5, for two heading rows and three channel rows.
    grid->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), wxGBPosition(0, 5),
              wxGBSpan(row, 1), wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 5);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);
    // OK and Cancel in the toolkit's standard order, as in every dialog.
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, wxS("OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxS("Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
}

wxRadioButton* CTriggerMasterSlaveDlg::GetRowButton(size_t row, int place) const
{
    if (row >= m_rows.size())
        return nullptr;
    // The id is the row's base plus the place less 2, so PLACE_SYNC_EXT is at Base + 5. Null comes
    // back for an Ext2 button the row does not have.
    return dynamic_cast<wxRadioButton*>(FindWindow(m_rows[row].Base + place - PLACE_MASTER));
}

wxString CTriggerMasterSlaveDlg::GetRowChannel(size_t row) const
{
    return row < m_rows.size() ? m_rows[row].Channel : wxString();
}

// Looks the channel up by name on each call instead of keeping a node pointer, so a channel that
// goes away while the dialog is open shows up as null.
CChannelNode* CTriggerMasterSlaveDlg::RowChannel(size_t row) const
{
    return m_manager && row < m_rows.size() ? m_manager->GetConnectedChannelNode(m_rows[row].Channel) : nullptr;
}

void CTriggerMasterSlaveDlg::LoadRows()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        CChannelNode* node = RowChannel(row);
        if (!node)
            continue;
        const CTriggerParams& trigger = node->Settings.Trigger;
        const bool master = trigger.TriggerMaster;
        const bool hasExt2 = m_rows[row].HasExt2;
        Tick(GetRowButton(row, PLACE_MASTER), master);
        if (wxRadioButton* ext = GetRowButton(row, PLACE_PORT_EXT))
        {
            ext->Enable(master);
            // Port 1 is External and port 5 is External2. A master without Ext2 shows External
            // whatever port is stored, as it has no other.
            ext->SetValue(master && (trigger.TriggerMasterPort == 1 || !hasExt2));
        }
        if (wxRadioButton* ext2 = GetRowButton(row, PLACE_PORT_EXT2))
        {
            ext2->Enable(master);
            ext2->SetValue(master && trigger.TriggerMasterPort == 5);
        }
        const int sync = trigger.TriggerSync;
        // Sync 1 is External and 2 is External2. A stored 2 on a channel without Ext2 is shown as
        // Off, as is a number not known here.
        const int place = sync == 1 ? PLACE_SYNC_EXT : (sync == 2 && hasExt2 ? PLACE_SYNC_EXT2 : PLACE_SYNC_OFF);
        for (int each : {PLACE_SYNC_OFF, PLACE_SYNC_EXT, PLACE_SYNC_EXT2})
            Tick(GetRowButton(row, each), each == place);
    }
}

std::vector<SMasterRow> CTriggerMasterSlaveDlg::ReadRows() const
{
    std::vector<SMasterRow> rows(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        rows[row].HasExt2 = m_rows[row].HasExt2;
        // Without its channel a row keeps the Source that SMasterRow starts with.
        if (CChannelNode* node = RowChannel(row))
            rows[row].Source = node->Settings.Trigger.TriggerSource;
        rows[row].Master = Ticked(GetRowButton(row, PLACE_MASTER));
        rows[row].PortExt = Ticked(GetRowButton(row, PLACE_PORT_EXT));
        rows[row].PortExt2 = Ticked(GetRowButton(row, PLACE_PORT_EXT2));
        wxRadioButton* ext = GetRowButton(row, PLACE_PORT_EXT);
        rows[row].PortsEnabled = ext && ext->IsEnabled();
    }
    return rows;
}

void CTriggerMasterSlaveDlg::ShowRows(const std::vector<SMasterRow>& rows)
{
    // The index ties the two lists together, so rows must be in the order that ReadRows gives.
    for (size_t row = 0; row < rows.size() && row < m_rows.size(); ++row)
    {
        Tick(GetRowButton(row, PLACE_MASTER), rows[row].Master);
        // A row whose channel has gone keeps its ports as they are.
        if (!RowChannel(row))
            continue;
        for (int place : {PLACE_PORT_EXT, PLACE_PORT_EXT2})
            if (wxRadioButton* port = GetRowButton(row, place))
            {
                port->Enable(rows[row].PortsEnabled);
                port->SetValue(place == PLACE_PORT_EXT ? rows[row].PortExt : rows[row].PortExt2);
            }
    }
}

void CTriggerMasterSlaveDlg::OnRadioButton(wxCommandEvent& event)
{
    // Reverses the sum in GetRowButton: an id of MASTERDLG_FIRST_ROW + MASTERDLG_ROW_STEP + 5
    // gives row 1 and place 7, PLACE_SYNC_EXT. Ids below the first row, such as negative automatic
    // ones, belong to no row.
    const int offset = event.GetId() - MASTERDLG_FIRST_ROW;
    if (offset < 0)
        return;
    const size_t row = static_cast<size_t>(offset / MASTERDLG_ROW_STEP);
    const int place = offset % MASTERDLG_ROW_STEP + PLACE_MASTER;
    if (row >= m_rows.size())
        return;
    switch (place)
    {
    case PLACE_MASTER:
    {
        std::vector<SMasterRow> rows = ReadRows();
        // ChooseMaster enables ports for rows marked as master, so the mark has to be in place
        // before the call.
        rows[row].Master = true;
        ChooseMaster(rows, row);
        ShowRows(rows);
        break;
    }
    case PLACE_PORT_EXT:
        // The two ports are in separate groups, so the toolkit does not clear one when the other
        // is ticked.
        Tick(GetRowButton(row, PLACE_PORT_EXT2), false);
        break;
    case PLACE_PORT_EXT2:
        Tick(GetRowButton(row, PLACE_PORT_EXT), false);
        break;
    case PLACE_SYNC_OFF:
    case PLACE_SYNC_EXT:
    case PLACE_SYNC_EXT2:
        // Off, External and External2 exclude one another by this loop alone, for the same reason.
        for (int each : {PLACE_SYNC_OFF, PLACE_SYNC_EXT, PLACE_SYNC_EXT2})
            Tick(GetRowButton(row, each), each == place);
        break;
    default:
        break;
    }
}

void CTriggerMasterSlaveDlg::OnNone(wxCommandEvent&)
{
    std::vector<SMasterRow> rows = ReadRows();
    // The port ticks survive, merely disabled, so a row made master again with Ext2 comes back
    // with its earlier port.
    ClearMasters(rows);
    ShowRows(rows);
}

void CTriggerMasterSlaveDlg::OnOK(wxCommandEvent&)
{
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        CChannelNode* node = RowChannel(row);
        if (!node)
            continue;
        CTriggerParams& trigger = node->Settings.Trigger;
        const bool master = Ticked(GetRowButton(row, PLACE_MASTER));
        trigger.TriggerMaster = master;
        // A row that is not master keeps its stored port. For a master, anything but a ticked
        // External is stored as 5.
        if (master)
            trigger.TriggerMasterPort = Ticked(GetRowButton(row, PLACE_PORT_EXT)) ? 1 : 5;
        // With none of the three ticked, TriggerSync keeps its value.
        if (Ticked(GetRowButton(row, PLACE_SYNC_OFF)))
            trigger.TriggerSync = 0;
        else if (Ticked(GetRowButton(row, PLACE_SYNC_EXT)))
            trigger.TriggerSync = 1;
        else if (Ticked(GetRowButton(row, PLACE_SYNC_EXT2)))
            trigger.TriggerSync = 2;
    }
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (CChannelNode* node = RowChannel(row))
        {
            CTriggerParams& trigger = node->Settings.Trigger;
            // Uses the port stored in the loop above. A master on port 5 with source 5 is moved to
            // source 1 if it has Ext2; channels that are not master keep their source.
            if (trigger.TriggerMaster)
                trigger.TriggerSource =
                    ResolveMasterSource(trigger.TriggerMasterPort, trigger.TriggerSource, m_rows[row].HasExt2);
        }
    if (IsModal())
        EndModal(wxID_OK);
}

void CTriggerMasterSlaveDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC_TRIGGER_MASTER_SYNC);
}
