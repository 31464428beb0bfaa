/*
 * Edits the start and length of each gate and of its fence, with one book page per gate. Control
 * ids are a base id per gate plus fixed offsets, while m_fields, m_fenceActive and m_locked reach
 * the same controls by gate index. TransferGatesToWindow loads the global gates, and OnFieldEnter
 * passes a page's four texts through CommitGateField, with m_pages keeping the record that step
 * works on. CanApply compares the active gated window's gate with the ranges of its channels;
 * ApplySettings stores the gates, reconfigures that window and notifies the main frame.
 */
#include "UIGatesDlg.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "ConfigEntities.h"
#include "FatalError.h"
#include "GlobalConfig.h"
#include "GlobalGateTimes.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MessageBoxes.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <algorithm>
#include <new>

namespace
{
// Offsets of the four fields from a gate's base id.
const int FIELD_OFFSETS[GATE_FIELD_COUNT] = {2, 4, 9, 11};
} // namespace

// The offsets must agree with the ids CreateGatePage gives the text fields: the fence start, for
// example, is base + 9 in both places. Otherwise OnFieldEnter does not recognise the field.
int CUIGatesDlg::FieldId(int gate, EGateField field)
{
    return GateBaseId(gate) + FIELD_OFFSETS[field];
}

CUIGatesDlg::CUIGatesDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_GATES)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    // Ids differ from gate to gate, so the handlers are bound once per gate and work out from the
    // event id which gate is meant.
    for (int gate = 0; gate < GateCount; ++gate)
    {
        for (int field = 0; field < GATE_FIELD_COUNT; ++field)
            BindCommit(FieldId(gate, static_cast<EGateField>(field)), &CUIGatesDlg::OnFieldEnter);
        Bind(wxEVT_CHECKBOX, &CUIGatesDlg::OnFenceActive, this, FenceActiveId(gate));
        Bind(wxEVT_CHECKBOX, &CUIGatesDlg::OnGateLocked, this, LockedId(gate));
    }
    // The values go in first because UpdateGateControls reads the check boxes, and setting a box
    // from code raises no event that would call it.
    TransferGatesToWindow();
    for (int gate = 0; gate < GateCount; ++gate)
        UpdateGateControls(gate);
    FinishFrame();
}

CUIGatesDlg::~CUIGatesDlg() = default;

void CUIGatesDlg::CreateControls()
{
    SetTitle(wxS("Gates"));
    // The arrangement of the gate pages is kept; sizers give every control
    // the size the toolkit needs.
    auto* panel = new wxPanel(this, GATESDLG_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel"));
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBox(panel, GATESDLG_GROUP, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxS("groupBox"));
    auto* groupSizer = new wxStaticBoxSizer(group, wxVERTICAL);
    m_book = new wxTreebook(panel, GATESDLG_BOOK);
    groupSizer->Add(m_book, 1, wxEXPAND | wxALL, 5);
    panelSizer->Add(groupSizer, 1, wxEXPAND | wxALL, 2);
    auto* ok = new wxButton(panel, wxID_OK, wxS("OK"));
    auto* cancel = new wxButton(panel, wxID_CANCEL, wxS("Cancel"));
    auto* apply = new wxButton(panel, wxID_APPLY, wxS("Apply"));
    auto* buttons = new wxStdDialogButtonSizer();
    for (wxButton* button : {ok, cancel, apply})
        buttons->AddButton(button);
    // Realize arranges the added buttons in the platform's usual order, so it has to follow the
    // last AddButton.
    buttons->Realize();
    panelSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    panel->SetSizer(panelSizer);
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        for (wxWindow* control : {static_cast<wxWindow*>(m_book), static_cast<wxWindow*>(ok),
                                  static_cast<wxWindow*>(cancel), static_cast<wxWindow*>(apply)})
            control->SetFont(scheme->GetFont(1));
    for (int gate = 0; gate < GateCount; ++gate)
        m_book->AddPage(CreateGatePage(gate), wxString::Format(wxS("Gate %d"), gate + 1), false);
    m_book->ChangeSelection(0);
    FitChannelList(m_book);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(top);
}

wxWindow* CUIGatesDlg::CreateGatePage(int gate)
{
    const int base = GateBaseId(gate);
    auto* page = new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                             wxS("panel"));
    auto* outer = new wxStaticBoxSizer(new wxStaticBox(page, GATESDLG_GROUP + gate + 1, wxEmptyString,
                                                       wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox")),
                                       wxVERTICAL);
    // Returns the two-column grid inside a titled box. Cells fill row by row, so each label call
    // has to be followed by its field or check call, or the columns shift.
    const auto box = [page, outer](int id, const wxChar* text) {
        auto* sizer = new wxStaticBoxSizer(
            new wxStaticBox(page, id, text, wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox")), wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 5, 10);
        sizer->Add(grid, 0, wxALL, 5);
        outer->Add(sizer, 0, wxEXPAND | wxALL, 4);
        return grid;
    };
    const auto label = [page](wxSizer* grid, int id, const wxChar* text, const wxChar* name) {
        grid->Add(new wxStaticText(page, id, text, wxDefaultPosition, wxDefaultSize, 0, name), 0,
                  wxALIGN_CENTER_VERTICAL);
    };
    const auto field = [this, page, gate](wxSizer* grid, EGateField which, int id, const wxChar* name) {
        auto* text = new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                    wxDefaultValidator, name);
        // The width is that of a long sample text plus 16, but at least 78: a sample 70 wide gives
        // 86, one 50 wide gives 78. The -1 leaves the height to the toolkit.
        text->SetMinSize(wxSize(std::max(78, text->GetTextExtent(wxS("-000.000 ms")).GetWidth() + 16), -1));
        SetupValueField(text, m_timeEntry.GetAcceptedCharacters(), 15);
        // The transfer, commit and apply code uses these pointers without null tests, so each gate
        // needs all four fields created here.
        m_fields[gate][which] = text;
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    };
    const auto check = [page](wxSizer* grid, int id, const wxChar* name) {
        auto* control = new wxCheckBox(page, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, name);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        return control;
    };
    wxSizer* gateRows = box(base, wxS("Gate"));
    label(gateRows, base + 1, wxS("Start"), wxS("WxStaticText1"));
    field(gateRows, GATE_FIELD_START, base + 2, wxS("WxEdit1"));
    label(gateRows, base + 3, wxS("Length"), wxS("WxStaticText2"));
    field(gateRows, GATE_FIELD_LENGTH, base + 4, wxS("WxEdit2"));
    wxSizer* fenceRows = box(base + 5, wxS("Fence"));
    // Ids do not follow the order on the page: the Active box comes first yet has the highest id.
    // The two check box ids have to equal FenceActiveId and LockedId, to which the handlers are
    // bound.
    label(fenceRows, base + 12, wxS("Active"), wxS("WxStaticText3"));
    m_fenceActive[gate] = check(fenceRows, base + 13, wxS("WxCheckBox1"));
    label(fenceRows, base + 8, wxS("Start"), wxS("WxStaticText4"));
    field(fenceRows, GATE_FIELD_FENCE_START, base + 9, wxS("WxEdit3"));
    label(fenceRows, base + 10, wxS("Length"), wxS("WxStaticText5"));
    field(fenceRows, GATE_FIELD_FENCE_LENGTH, base + 11, wxS("WxEdit4"));
    auto* lockRow = new wxFlexGridSizer(2, 5, 10);
    label(lockRow, base + 6, wxS("Locked"), wxS("WxStaticText6"));
    m_locked[gate] = check(lockRow, base + 7, wxS("WxCheckBox2"));
    outer->Add(lockRow, 0, wxALL, 9);
    page->SetSizer(outer);
    return page;
}

// A gate without a global record shows the values of a default constructed CGateParams. The record
// counts the fence start from the same zero as the gate start: with a gate start of 0.002 s and a
// fence start of 0.005 s, the page shows a fence start of 0.003 s.
void CUIGatesDlg::TransferGatesToWindow()
{
    for (int gate = 0; gate < GateCount; ++gate)
    {
        const CGateParams* params = GetGlobalGate(gate);
        const CGateParams defaults;
        const CGateParams& record = params ? *params : defaults;
        const auto show = [this, gate](EGateField field, double seconds) {
            wxString text;
            m_timeEntry.FormatTime(seconds, text);
            m_fields[gate][field]->SetValue(text);
        };
        show(GATE_FIELD_START, record.GateStart);
        show(GATE_FIELD_LENGTH, record.GateLength);
        m_fenceActive[gate]->SetValue(record.FenceActive);
        // The page shows the fence start from the gate start.
        show(GATE_FIELD_FENCE_START, record.FenceStart - record.GateStart);
        show(GATE_FIELD_FENCE_LENGTH, record.FenceLength);
        m_locked[gate]->SetValue(record.Locked);
        // A typo puts back what the page shows, not the record defaults.
        for (int field = 0; field < GATE_FIELD_COUNT; ++field)
            m_pages[gate].Texts[field] = m_fields[gate][field]->GetValue();
        // Comes after the loop because it is given the page record whose texts were just filled.
        RememberShownGateValues(m_pages[gate]);
    }
}

// A locked gate has its inputs disabled except for the Locked box, which is left alone so that the
// lock can be taken off again. The fence times need both an unlocked gate and an active fence.
void CUIGatesDlg::UpdateGateControls(int gate)
{
    const bool locked = m_locked[gate]->GetValue();
    const bool fence = m_fenceActive[gate]->GetValue();
    m_fields[gate][GATE_FIELD_START]->Enable(!locked);
    m_fields[gate][GATE_FIELD_LENGTH]->Enable(!locked);
    m_fenceActive[gate]->Enable(!locked);
    m_fields[gate][GATE_FIELD_FENCE_START]->Enable(!locked && fence);
    m_fields[gate][GATE_FIELD_FENCE_LENGTH]->Enable(!locked && fence);
}

void CUIGatesDlg::OnFieldEnter(wxCommandEvent& event)
{
    EnableApply(true);
    for (int gate = 0; gate < GateCount; ++gate)
        for (int field = 0; field < GATE_FIELD_COUNT; ++field)
        {
            if (FieldId(gate, static_cast<EGateField>(field)) != event.GetId())
                continue;
            SGatePage& page = m_pages[gate];
            // CommitGateField gets the whole page record and may change any of its texts. Hence
            // all four are copied in first and compared afterwards, and only those that differ are
            // written back.
            for (int each = 0; each < GATE_FIELD_COUNT; ++each)
                page.Texts[each] = m_fields[gate][each]->GetValue();
            CommitGateField(gate, static_cast<EGateField>(field), page);
            for (int each = 0; each < GATE_FIELD_COUNT; ++each)
                if (m_fields[gate][each]->GetValue() != page.Texts[each])
                    WriteField(m_fields[gate][each], page.Texts[each]);
            return;
        }
}

void CUIGatesDlg::OnFenceActive(wxCommandEvent& event)
{
    EnableApply(true);
    for (int gate = 0; gate < GateCount; ++gate)
        if (FenceActiveId(gate) == event.GetId())
            UpdateGateControls(gate);
}

void CUIGatesDlg::OnGateLocked(wxCommandEvent& event)
{
    for (int gate = 0; gate < GateCount; ++gate)
        if (LockedId(gate) == event.GetId())
            UpdateGateControls(gate);
    EnableApply(true);
}

// Returns true without a check when there is no manager, no active gated window or no gate number
// within range. Otherwise just that window's gate is checked, using the field texts as they stand
// now.
bool CUIGatesDlg::CanApply()
{
    CUIMainFrame* frame = GetMainFrame();
    CLLChannelManager* manager = GetChannelManager();
    IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
    auto* gated = active && GetMeasWindowKind(active) == MEAS_WINDOW_GATED
                      ? dynamic_cast<IGateConfiguredWindow*>(active)
                      : nullptr;
    // The window counts gates from 1 and the arrays from 0, so gate 3 becomes index 2. Without a
    // gated window, -1 fails the range test below.
    const int gate = gated ? gated->GetGateNumber() - 1 : -1;
    if (!manager || gate < 0 || gate >= GateCount)
        return true;
    wxString texts[GATE_FIELD_COUNT];
    for (int field = 0; field < GATE_FIELD_COUNT; ++field)
        texts[field] = m_fields[gate][field]->GetValue();
    // Picks one planned value by its setting id, from the same PlanGateStores that ApplySettings
    // uses. The two flags are given as false because none of the lookups below asks for the fence
    // or lock state. A setting missing from the plan counts as 0.
    const auto stored = [&](EGateSetting setting)
    {
        for (const SGateStore& store : PlanGateStores(gate, texts, false, false))
            if (store.Id == GateSettingId(gate, setting))
                return store.Value;
        return 0.0;
    };
    const double start = stored(GATE_SETTING_START);
    // The first entry is the gate's end, not its length: a start of 2 ms and a length of 5 ms give
    // 7 ms.
    const double times[4] = {start + stored(GATE_SETTING_LENGTH), start, stored(GATE_SETTING_FENCE_START),
                             stored(GATE_SETTING_FENCE_LENGTH)};
    // A gate a sensor cannot measure is neither stored nor sent: the table
    // keeps what the sensors measure.
    for (int measurement = 0; measurement < IGateConfiguredWindow::MeasurementCount; ++measurement)
    {
        const wxString channel = gated->GetMeasurementChannel(measurement);
        // Free feeds and channels without a connected node have no ranges to compare with and are
        // skipped.
        CChannelNode* node = IsFreeFeed(channel) ? nullptr : manager->GetConnectedChannelNode(channel);
        if (!node)
            continue;
        double ranges[8] = {};
        node->GetParamRangesG5(ranges);
        if (!GateExceedsRanges(times, ranges))
            continue;
        // Brings up the page of the rejected gate before the message. The first channel out of
        // range ends the check, so at most one warning appears.
        m_book->ChangeSelection(static_cast<size_t>(gate));
        ShowMessageBoxEx(GateRangeExceededText(gate + 1, channel), wxS("H&V MEVA"), wxOK | wxICON_WARNING, this);
        return false;
    }
    return true;
}

void CUIGatesDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    CUIMainFrame* frame = GetMainFrame();
    if (manager)
    {
        // Every gate is stored, changed or not. The texts come from the fields rather than from
        // m_pages, so the plan is made from what is on screen.
        for (int gate = 0; gate < GateCount; ++gate)
        {
            wxString texts[GATE_FIELD_COUNT];
            for (int field = 0; field < GATE_FIELD_COUNT; ++field)
                texts[field] = m_fields[gate][field]->GetValue();
            for (const SGateStore& store :
                 PlanGateStores(gate, texts, m_fenceActive[gate]->GetValue(), m_locked[gate]->GetValue()))
                manager->SetGlobalSetting(store.Id, store.Value);
        }
        // The window is reconfigured after the loop, once the new gate values have been handed to
        // the manager.
        IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
        if (active && GetMeasWindowKind(active) == MEAS_WINDOW_GATED)
            if (auto* gated = dynamic_cast<IGateConfiguredWindow*>(active))
                ReconfigureGatedWindow(manager, *gated);
    }
    // The frame is told last, and also when there was no manager to store anything.
    if (frame)
        frame->NotifyOnGatesChange();
}
