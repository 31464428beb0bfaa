/*
 * Lets the user give new names to the connected channels, one row per channel, and carries the
 * changes through the program. Building the rows also records each present sensor's name and
 * description under a lock. OK checks the names, writes those typed into the records, then renames
 * the channels whose record changed and tells the main frame. A running measurement is stopped
 * before the renaming and started again after it. When the channels change, a notification clears
 * all rows and builds them anew.
 */
#include "UIChannelAssignmentDlg.h"

#include "ChAssTxtCtrl.h"
#include "ChannelList.h"
#include "ChannelNameMatch.h"
#include "ChannelNames.h"
#include "ChannelNode.h"
#include "ChannelPages.h"
#include "FatalError.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MainFrameIds.h"
#include "SensorText.h"
#include "StoredMeasConfigs.h"
#include "UIMainFrame.h"
#include "UIStatusBar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <new>

namespace
{
// Names the sensor as the message on a task's absent sensors does.
wxString HeldNameMessage(const CChannelNode& holder)
{
    return wxString::Format(wxS("The name %s is held by the sensor %s, %s, which is not connected"),
                            holder.GetName(), SensorTextToString(holder.SensorType),
                            SensorTextToString(holder.SerialNumber));
}
} // namespace

CUIChannelAssignmentDlgNew::CUIChannelAssignmentDlgNew(wxWindow* parent, wxWindowID id, const wxString& title,
                                                       const wxPoint& position, const wxSize& size,
                                                       long style)
    : CProgramDialog(parent, id, title, position, size, style)
{
    // Only the two lasting handlers are bound here. The rows and buttons come from Populate, which
    // has to be called before the dialog is of use.
    Bind(wxEVT_BUTTON, &CUIChannelAssignmentDlgNew::OnRefresh, this, NOTIFY_DIALOG_CHANNELS_CHANGED);
    Bind(wxEVT_HELP, &CUIChannelAssignmentDlgNew::OnHelp, this);
}

CUIChannelAssignmentDlgNew::~CUIChannelAssignmentDlgNew()
{
    ClearEntries();
}

void CUIChannelAssignmentDlgNew::Populate()
{
    try
    {
        CreateControls();
        Layout();
        Fit();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
}

void CUIChannelAssignmentDlgNew::CreateControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const wxFont headerFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    // The widths 100 and 170 are repeated for the lines below, so that these span their columns;
    // change both together.
    for (const auto& [caption, width] :
         {std::make_pair(wxS("Channel"), 100), std::make_pair(wxS("Sensor Type, Name"), 170)})
    {
        auto* header = new wxStaticText(this, CHASS_HEADER, caption, wxDefaultPosition, wxSize(width, -1),
                                        wxALIGN_CENTRE_HORIZONTAL);
        header->SetFont(headerFont);
        grid->Add(header, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 5);
    }
    for (int width : {100, 170})
        grid->Add(new wxStaticLine(this, CHASS_LINE, wxDefaultPosition, wxSize(width, -1)), 0,
                  wxALIGN_CENTER);

    // The records are taken in the same pass as the rows, so that each description shown can be
    // matched to a record when the names are collected.
    RecordChannels();
    m_rowCount = 0;
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    for (CChannelNode* node = frame ? frame->GetFirstChannelNode() : nullptr; node;
         node = node->GetNextConnectedNode())
    {
        // The row number is added to two base ids, one for the name and one for the description.
        // Row 2 therefore has CHASS_NAME_FIRST + 2 and CHASS_DESCRIPTION_FIRST + 2, and later
        // steps find the controls by this sum alone.
        const int row = m_rowCount++;
        auto* name = new ChAssTxtCtrl(this, CHASS_NAME_FIRST + row, node->GetName(), wxDefaultPosition,
                                      wxSize(40, -1));
        // The user can type at most three characters.
        name->SetMaxLength(3);
        grid->Add(name, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 5);
        auto* description =
            new wxStaticText(this, CHASS_DESCRIPTION_FIRST + row, node->GetSensorDescription(true),
                             wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        // The column is 170 wide, or as wide as the longest description.
        description->SetMinSize(wxSize(std::max(170, description->GetBestSize().GetWidth()), -1));
        grid->Add(description, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 5);
    }

    mainSizer->Add(grid, 0, wxALIGN_CENTER);
    mainSizer->Add(new wxStaticLine(this, CHASS_LINE, wxDefaultPosition, wxSize(270, -1)), 0,
                   wxALIGN_CENTER | wxALL, 5);
    // Bound on each build and released in ClearRows, so that a rebuild does not pile up handlers.
    BindRowEvents();
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, wxS("OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxS("Cancel")));
    // Realize puts the buttons in the platform's order and has to follow the last AddButton.
    buttons->Realize();
    mainSizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(mainSizer, true);
    m_mainSizer = mainSizer;
    mainSizer->Fit(this);
}

void CUIChannelAssignmentDlgNew::RecordChannels()
{
    std::vector<SChAssEntry> entries;
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    // Walks the whole list and keeps the present sensors. The new name starts out empty, which
    // later means no change.
    for (CChannelNode* node = frame ? frame->GetFirstListNode() : nullptr; node; node = node->GetNext())
        if (node->IsPresent())
            entries.push_back({node->GetName(), node->GetSensorDescription(false), wxString()});
    // The list is built outside the lock and swapped in, so the lock is held just for the
    // exchange.
    wxCriticalSectionLocker lock(m_entriesLock);
    m_entries.swap(entries);
}

void CUIChannelAssignmentDlgNew::ClearEntries()
{
    wxCriticalSectionLocker lock(m_entriesLock);
    m_entries.clear();
}

void CUIChannelAssignmentDlgNew::BindRowEvents()
{
    Bind(wxEVT_BUTTON, &CUIChannelAssignmentDlgNew::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CUIChannelAssignmentDlgNew::OnCancel, this, wxID_CANCEL);
}

void CUIChannelAssignmentDlgNew::UnbindRowEvents()
{
    Unbind(wxEVT_BUTTON, &CUIChannelAssignmentDlgNew::OnOK, this, wxID_OK);
    // Must name the same method, object and id as the Bind call, or the handler stays attached.
    Unbind(wxEVT_BUTTON, &CUIChannelAssignmentDlgNew::OnCancel, this, wxID_CANCEL);
}

void CUIChannelAssignmentDlgNew::ClearRows()
{
    // A null sizer means that no rows stand, which makes a second call harmless to the handlers
    // and children.
    if (!m_mainSizer)
        return;
    ClearEntries();
    UnbindRowEvents();
    // The old sizer is deleted here, so m_mainSizer must not be used after this and is set to null
    // below.
    SetSizer(nullptr, true);
    DestroyChildren();
    Refresh();
    m_mainSizer = nullptr;
    // Row lookups run up to this count, so it has to go back to 0 with the controls gone.
    m_rowCount = 0;
}

ChAssTxtCtrl* CUIChannelAssignmentDlgNew::GetNameField(int row) const
{
    return dynamic_cast<ChAssTxtCtrl*>(FindWindow(CHASS_NAME_FIRST + row));
}

// Collects all conflicts before it answers, so the user sees a message at each field concerned and
// not just at the first.
bool CUIChannelAssignmentDlgNew::CheckDuplicateNames()
{
    const wxString duplicate = wxS("Duplicate names are not possible");
    bool unique = true;
    for (int i = 0; i < m_rowCount; ++i)
    {
        for (int j = 0; j < m_rowCount; ++j)
        {
            ChAssTxtCtrl* first = GetNameField(i);
            ChAssTxtCtrl* second = GetNameField(j);
            // The pairs are compared in both orders. With A, B, A in rows 0 to 2, the pairs 0-2
            // and 2-0 both match, and rows 0 and 2 are both marked.
            if (i == j || !first || !second || !IsSameChannelName(first->GetValue(), second->GetValue()))
                continue;
            second->ShowMessage(duplicate, ChAssTxtCtrl::MESSAGE_TIME_MS);
            first->ShowMessage(duplicate, ChAssTxtCtrl::MESSAGE_TIME_MS);
            unique = false;
        }
    }
    // The sensors of the set-up that are not connected have no row, but
    // their names are theirs all the same: the refusal names the sensor.
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    CLLChannelManager* manager = frame ? frame->GetChannelManager() : nullptr;
    const CChannelList* list = manager ? manager->GetChannelList() : nullptr;
    for (int row = 0; row < m_rowCount; ++row)
    {
        ChAssTxtCtrl* field = GetNameField(row);
        const CChannelNode* holder = field ? FindSensorHoldingName(list, field->GetValue()) : nullptr;
        if (!holder)
            continue;
        field->ShowMessage(HeldNameMessage(*holder), ChAssTxtCtrl::MESSAGE_TIME_MS);
        unique = false;
    }
    return unique;
}

void CUIChannelAssignmentDlgNew::OnOK(wxCommandEvent&)
{
    // A name field that still has the focus is checked as leaving it would.
    if (auto* focused = dynamic_cast<ChAssTxtCtrl*>(FindFocus()); focused && focused->GetParent() == this)
        focused->ValidateName(focused->GetValue());
    // On a refusal the dialog stays open with its handlers still bound, so the user can correct
    // the names and press OK again.
    if (!CheckDuplicateNames())
        return;
    // Released before the names are applied, so that a further OK or Cancel event during that work
    // does not enter these handlers again.
    UnbindRowEvents();
    ApplyNames();
    if (IsModal())
        EndModal(wxID_OK);
}

void CUIChannelAssignmentDlgNew::OnCancel(wxCommandEvent&)
{
    UnbindRowEvents();
    if (IsModal())
        EndModal(wxID_CANCEL);
}

void CUIChannelAssignmentDlgNew::OnRefresh(wxCommandEvent&)
{
    // Rows still standing (no rebuild of the channel list told us) go first.
    ClearRows();
    Populate();
}

void CUIChannelAssignmentDlgNew::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC_CHANNEL_ASSIGNMENT);
}

void CUIChannelAssignmentDlgNew::ApplyNames()
{
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    // Read once, before the stop: afterwards the frame could no longer tell whether the
    // measurement has to be started again.
    const bool running = frame && frame->IsMeasuring();
    // Called directly, not as the user's commands: those wait while a device
    // merge runs, and the names must not change under a running measurement.
    if (running)
    {
        wxCommandEvent stop(wxEVT_MENU, ID_TOOL_STOP);
        frame->StopActiveWindow(stop);
        frame->SetTaskModified(true);
    }
    // The typed names must be in the records before CommitNames runs, as it reads the records and
    // not the fields.
    CollectNames();
    CommitNames();
    if (!frame)
        return;
    if (running)
    {
        wxCommandEvent start(wxEVT_MENU, ID_TOOL_START);
        frame->StartActiveWindow(start);
        frame->SetTaskModified(true);
    }
    frame->UpdateZeroChannelMenu();
    if (CUIStatusBar* statusBar = frame->GetUIStatusBar())
        statusBar->UpdateSensorSymbols(frame->GetChannelManager()->GetChannelList());
    // Set on this path too, so the task counts as modified even when no measurement was running.
    frame->SetTaskModified(true);
    frame->NotifyOnChannelSettingsChange(true);
}

void CUIChannelAssignmentDlgNew::CollectNames()
{
    wxCriticalSectionLocker lock(m_entriesLock);
    for (int row = 0; row < m_rowCount; ++row)
    {
        auto* description = dynamic_cast<wxStaticText*>(FindWindow(CHASS_DESCRIPTION_FIRST + row));
        ChAssTxtCtrl* name = GetNameField(row);
        if (!description || !name)
            continue;
        wxString plain = description->GetLabel();
        // The label carries doubled ampersands for display, while the records hold the plain
        // description. "R&&S" in a label has to become "R&S" to match.
        plain.Replace(wxS("&&"), wxS("&"));
        // The description links a row to its record; the row number is no index into the records,
        // which come from a different walk of the channels.
        for (SChAssEntry& entry : m_entries)
            if (entry.Description == plain)
                entry.NewName = name->GetValue();
    }
}

void CUIChannelAssignmentDlgNew::CommitNames()
{
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    std::vector<wxString> oldNames;
    std::vector<wxString> newNames;
    wxString newMaster;
    {
        wxCriticalSectionLocker lock(m_entriesLock);
        for (SChAssEntry& entry : m_entries)
        {
            // An empty or unchanged name is no rename, so it reaches neither the channel nor the
            // notification.
            if (entry.NewName.empty() || entry.NewName == entry.Name)
                continue;
            CChannelNode* node = frame ? frame->GetFirstListNode() : nullptr;
            // The channel is looked up by its sensor and not by its name. Swapping A and B
            // therefore works: the second lookup is not misled by the first channel already being
            // called B.
            while (node && !(node->IsPresent() && node->GetSensorDescription(false) == entry.Description))
                node = node->GetNext();
            if (node)
            {
                RenameChannelInStoredConfigs(*node, entry.NewName);
                // Compares the channel's old name with the master trigger, so it has to come
                // before the new name is set. The frame is told after the loop.
                if (SensorTextToString(node->Settings.ChannelName.Get().c_str()) ==
                    frame->GetMasterTriggerChannel())
                    newMaster = entry.NewName;
                node->Settings.ChannelName.Set(NarrowChannelName(entry.NewName).c_str());
                node->SetName(entry.NewName);
            }
            oldNames.push_back(entry.Name);
            newNames.push_back(entry.NewName);
            // The record now holds the name in force, so committing again would find nothing to
            // change.
            entry.Name = entry.NewName;
        }
    }
    if (!frame)
        return;
    if (!newMaster.empty())
        frame->SetMasterTriggerChannel(newMaster);
    // Runs after the lock's scope has closed, and once for all renames. Equal positions in the two
    // arrays belong together, and the arrays live only until this method returns.
    if (!oldNames.empty())
        frame->NotifyOnChannelNamesChange(static_cast<int>(oldNames.size()), oldNames.data(),
                                          newNames.data());
}
