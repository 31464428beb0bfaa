/*
 * Lets the user edit start, length, fence and lock of each gate, one book page per gate. The
 * constructor builds the pages, binds the handlers by control id, fills the controls from the
 * global gates and then sets which are enabled. Pressing Enter in a field passes the page's texts
 * through CommitGateField and writes back what changed. ApplySettings reads the controls again,
 * stores the values through the channel manager and tells the main frame.
 */
#include "UIGatesDlg.h"

#include "ColourScheme.h"
#include "FatalError.h"
#include "GlobalConfig.h"
#include "GlobalGateTimes.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <new>

namespace
{
// Offsets of the four fields from a gate's base id.
const int FIELD_OFFSETS[GATE_FIELD_COUNT] = {2, 4, 9, 11};
} // namespace

// The offsets are indexed by EGateField and must match the ids CreateGatePage gives the text
// fields: the gate length, for example, is base + 4 in both places. The constructor binds by these
// ids and OnFieldEnter finds the field by them.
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
    for (int gate = 0; gate < GateCount; ++gate)
    {
        for (int field = 0; field < GATE_FIELD_COUNT; ++field)
            BindCommit(FieldId(gate, static_cast<EGateField>(field)), &CUIGatesDlg::OnFieldEnter);
        Bind(wxEVT_CHECKBOX, &CUIGatesDlg::OnFenceActive, this, FenceActiveId(gate));
        Bind(wxEVT_CHECKBOX, &CUIGatesDlg::OnGateLocked, this, LockedId(gate));
    }
    TransferGatesToWindow();
    // Needed after the transfer because it reads the check boxes just filled; setting a check box
    // from code sends no event, so the handlers have not run.
    for (int gate = 0; gate < GateCount; ++gate)
        UpdateGateControls(gate);
    FinishFrame();
}

CUIGatesDlg::~CUIGatesDlg() = default;

void CUIGatesDlg::CreateControls()
{
    SetTitle(wxS("Gates"));
    SetSize(269, 330);
    auto* panel = new wxPanel(this, GATESDLG_PANEL, wxPoint(0, 0), wxSize(260, 319),
                              wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel"));
    new wxStaticBox(panel, GATESDLG_GROUP, wxEmptyString, wxPoint(2, -2), wxSize(250, 260), 0, wxS("groupBox"));
    m_book = new wxTreebook(panel, GATESDLG_BOOK, wxPoint(7, 10), wxSize(240, 240));
    auto* ok = new wxButton(panel, wxID_OK, wxS("OK"), wxPoint(48, 264), wxSize(60, 25));
    auto* cancel = new wxButton(panel, wxID_CANCEL, wxS("Cancel"), wxPoint(112, 264), wxSize(60, 25));
    auto* apply = new wxButton(panel, wxID_APPLY, wxS("Apply"), wxPoint(176, 264), wxSize(60, 25));
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        for (wxWindow* control : {static_cast<wxWindow*>(m_book), static_cast<wxWindow*>(ok),
                                  static_cast<wxWindow*>(cancel), static_cast<wxWindow*>(apply)})
            control->SetFont(scheme->GetFont(1));
    for (int gate = 0; gate < GateCount; ++gate)
        m_book->AddPage(CreateGatePage(gate), wxString::Format(wxS("Gate %d"), gate + 1), false);
    // ChangeSelection, unlike SetSelection, sends no page change events while the dialog is still
    // being built.
    m_book->ChangeSelection(0);
    Centre();
}

// Each page uses all ids from base to base + 13, so the base ids of two gates must lie at least 14
// apart. The check boxes at base + 7 and base + 13 must agree with LockedId and FenceActiveId, by
// which their handlers are bound.
wxWindow* CUIGatesDlg::CreateGatePage(int gate)
{
    const int base = GateBaseId(gate);
    auto* page = new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                             wxS("panel"));
    new wxStaticBox(page, GATESDLG_GROUP + gate + 1, wxEmptyString, wxPoint(2, -2), wxSize(160, 240), 0,
                    wxS("groupBox"));
    new wxStaticBox(page, base, wxS("Gate"), wxPoint(6, 7), wxSize(150, 80), 0, wxS("groupBox"));
    const auto label = [page](int id, const wxChar* text, int y, const wxChar* name) {
        new wxStaticText(page, id, text, wxPoint(15, y), wxDefaultSize, 0, name);
    };
    // Also records the control in m_fields, through which the rest of the dialog reaches it; a
    // field created without this would leave its entry unset.
    const auto field = [this, page, gate](EGateField which, int id, int y, const wxChar* name) {
        auto* text = new wxTextCtrl(page, id, wxEmptyString, wxPoint(70, y), wxSize(78, 19), wxTE_PROCESS_ENTER,
                                    wxDefaultValidator, name);
        SetupValueField(text, m_timeEntry.GetAcceptedCharacters(), 15);
        m_fields[gate][which] = text;
    };
    label(base + 1, wxS("Start"), 26, wxS("WxStaticText1"));
    field(GATE_FIELD_START, base + 2, 24, wxS("WxEdit1"));
    label(base + 3, wxS("Length"), 56, wxS("WxStaticText2"));
    field(GATE_FIELD_LENGTH, base + 4, 54, wxS("WxEdit2"));
    new wxStaticBox(page, base + 5, wxS("Fence"), wxPoint(6, 90), wxSize(150, 113), 0, wxS("groupBox"));
    label(base + 12, wxS("Active"), 114, wxS("WxStaticText3"));
    m_fenceActive[gate] = new wxCheckBox(page, base + 13, wxEmptyString, wxPoint(70, 112), wxSize(18, 17), 0,
                                         wxDefaultValidator, wxS("WxCheckBox1"));
    label(base + 8, wxS("Start"), 144, wxS("WxStaticText4"));
    field(GATE_FIELD_FENCE_START, base + 9, 142, wxS("WxEdit3"));
    label(base + 10, wxS("Length"), 174, wxS("WxStaticText5"));
    field(GATE_FIELD_FENCE_LENGTH, base + 11, 172, wxS("WxEdit4"));
    label(base + 6, wxS("Locked"), 212, wxS("WxStaticText6"));
    m_locked[gate] = new wxCheckBox(page, base + 7, wxEmptyString, wxPoint(70, 210), wxSize(18, 17), 0,
                                    wxDefaultValidator, wxS("WxCheckBox2"));
    return page;
}

// The fence start is stored on the same time axis as the gate start but shown relative to it: a
// gate start of 2 and a fence start of 5 show as 3.
void CUIGatesDlg::TransferGatesToWindow()
{
    for (int gate = 0; gate < GateCount; ++gate)
    {
        const CGateParams* params = GetGlobalGate(gate);
        const CGateParams defaults;
        // A gate without a global record shows the values of a default-constructed one, so the
        // page is filled in either case.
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
    }
}

// A locked gate has its four fields and the fence box disabled; the fence fields also need the
// fence to be active. The lock box itself stays enabled, otherwise a locked gate could not be
// unlocked.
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
            // A reference, so that what the commit leaves in the page is still there at the next
            // one.
            SGatePage& page = m_pages[gate];
            // All four texts are taken, not just the one entered, because the commit works on the
            // whole page and may change the others.
            for (int each = 0; each < GATE_FIELD_COUNT; ++each)
                page.Texts[each] = m_fields[gate][each]->GetValue();
            CommitGateField(gate, static_cast<EGateField>(field), page);
            for (int each = 0; each < GATE_FIELD_COUNT; ++each)
                if (m_fields[gate][each]->GetValue() != page.Texts[each])
                    WriteField(m_fields[gate][each], page.Texts[each]);
            return;
        }
}

// Like the lock handler, this only adjusts the controls; the new state is stored when
// ApplySettings runs.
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

// Takes the texts straight from the controls, so a value typed without Enter is included. Without
// a channel manager nothing is stored, yet the frame is still notified.
void CUIGatesDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    CUIMainFrame* frame = GetMainFrame();
    if (manager)
    {
        for (int gate = 0; gate < GateCount; ++gate)
        {
            wxString texts[GATE_FIELD_COUNT];
            for (int field = 0; field < GATE_FIELD_COUNT; ++field)
                texts[field] = m_fields[gate][field]->GetValue();
            for (const SGateStore& store :
                 PlanGateStores(gate, texts, m_fenceActive[gate]->GetValue(), m_locked[gate]->GetValue()))
                manager->SetGlobalSetting(store.Id, store.Value);
        }
        // Done after the loop, so that the window is reconfigured with all gates stored. The
        // window must be of the gated kind and also offer the interface; otherwise it is left
        // alone.
        IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
        if (active && GetMeasWindowKind(active) == MEAS_WINDOW_GATED)
            if (auto* gated = dynamic_cast<IGateConfiguredWindow*>(active))
                ReconfigureGatedWindow(manager, *gated);
    }
    if (frame)
        frame->NotifyOnGatesChange();
}
