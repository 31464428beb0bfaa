/*
 * Edits the trigger settings of the channels, with one page of a tree book for each. A page starts
 * empty and gets its controls when it is first needed; it is then filled from the channel's stored
 * settings, and what it offers depends on the sensor's parameter table and on the active
 * measurement window. Committed entries are limited to the sensor's range. The last accepted
 * values are held once for the whole dialog and belong to the selected page, so each change of
 * page has to go through RecheckSelectedPage. Applying builds the remaining pages, compares every
 * page with its channel's settings, sends what the resulting plan lists and tells the main frame
 * which channels changed.
 */
#include "UITriggerDlg.h"

#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingIds.h"
#include "ChannelSettingsPlan.h"
#include "FatalError.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "MeasWindowEvents.h"
#include "NumberText.h"
#include "UIMainFrame.h"
#include "UnitConversion.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// These fields are bound, read and limited alike. A new id here also needs its case in
// GetFieldRange, LastValue, ReadField and FormatField, whose default branches would otherwise
// treat it as something else.
const int VALUE_FIELDS[] = {TRIGDLG_LEVEL, TRIGDLG_DELAY, TRIGDLG_DROPOUT, TRIGDLG_HYSTERESIS, TRIGDLG_HOLDOFF};

wxString OneDecimal(double value)
{
    wxString text;
    NumberText().FormatFixed(text, value, 0, 1);
    return text;
}

// Every page uses the same ids, so the search must start at the page; from the dialog it could end
// at another channel's control. The result is null for a null page, a missing control or one of
// another type.
template <class T> T* Find(wxWindow* page, int id)
{
    return page ? dynamic_cast<T*>(page->FindWindow(id)) : nullptr;
}

// A button that was not created counts as not ticked, as with External2 on a sensor that does not
// support it.
bool Ticked(wxWindow* page, int id)
{
    auto* radio = Find<wxRadioButton>(page, id);
    return radio && radio->GetValue();
}

// Quietly skips a control the page does not have, but unlike Find it needs a page that is not
// null.
void ShowControl(wxWindow* page, int id, bool show)
{
    if (wxWindow* control = page->FindWindow(id))
        control->Show(show);
}

// The button of a stored trigger source; 0 when the dialog has none for it.
int SourceButton(int source)
{
    switch (source)
    {
    case 0:
        return TRIGDLG_INTERNAL;
    case 1:
        return TRIGDLG_EXTERNAL;
    case 5:
        return TRIGDLG_EXTERNAL2;
    default:
        return 0;
    }
}

// Also used on the whole settings panel: disabling a parent window disables its children with it,
// and enabling it again brings back only those that are not disabled themselves.
void EnableTriggerControl(wxWindow* page, int id, bool enable)
{
    if (wxWindow* control = page->FindWindow(id))
        control->Enable(enable);
}

// A channel page, whose controls come when it is first shown. The book sets
// its keyboard order once a page is added, from the pages that hold
// something the keyboard can reach then; an empty page would stay out of
// it for good, and Tab would leave its controls for the buttons. The page
// therefore counts as reachable from the start.
class CTriggerChannelPage : public wxPanel
{
public:
    explicit CTriggerChannelPage(wxWindow* book) : wxPanel(book, wxID_ANY) {}
    bool AcceptsFocusFromKeyboard() const override { return true; }
};
} // namespace

// CreateControls has to come first because the book it makes is bound to next. RecheckSelectedPage
// follows, so that the last accepted values match the first page before the user can commit an
// entry.
CUITriggerDlg::CUITriggerDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_TRIGGER)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    m_book->Bind(wxEVT_TREEBOOK_PAGE_CHANGING, &CUITriggerDlg::OnPageChanging, this);
    m_book->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CUITriggerDlg::OnPageChanged, this);
    // Bound at the dialog although most pages have no controls yet: command events travel up from
    // a control to its dialog, so pages built later need no binding of their own.
    for (int field : VALUE_FIELDS)
        BindCommit(field, &CUITriggerDlg::OnFieldEnter);
    Bind(wxEVT_CHECKBOX, &CUITriggerDlg::OnEdited, this, TRIGDLG_AUTO);
    Bind(wxEVT_CHECKBOX, &CUITriggerDlg::OnLocked, this, TRIGDLG_LOCKED);
    // Binds the whole range of ids between the two, so the id of the External button has to lie
    // within it for its clicks to arrive.
    Bind(wxEVT_RADIOBUTTON, &CUITriggerDlg::OnSourceChosen, this, TRIGDLG_INTERNAL, TRIGDLG_EXTERNAL2);
    Bind(wxEVT_RADIOBUTTON, &CUITriggerDlg::OnEdited, this, TRIGDLG_POSITIVE);
    Bind(wxEVT_RADIOBUTTON, &CUITriggerDlg::OnEdited, this, TRIGDLG_NEGATIVE);
    Bind(wxEVT_BUTTON, &CUITriggerDlg::OnTriggerLevelChanged, this, NOTIFY_WINDOW_TRIGGER_LEVEL);
    RecheckSelectedPage();
    FinishFrame();
}

void CUITriggerDlg::CreateControls()
{
    SetTitle(wxS("Trigger"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = new wxTreebook(this, TRIGDLG_BOOK);
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);
    top->Add(CreateButtonRow(), 0, wxEXPAND);
    for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
        AddChannelPage(node);
    if (m_book->GetPageCount() > 0)
    {
        // ChangeSelection sends no page events, so OnPageChanging does not build this page and it
        // has to be done by hand.
        m_book->ChangeSelection(0);
        BuildPage(0);
    }
    // Fitted after the first page has its controls, so that their size counts in the size of the
    // dialog.
    SetSizerAndFit(top);
}

// The page's text is the channel's name, and it is more than a caption: ApplySettings addresses
// the channel by it, and OnSensorsChanged and OnTriggerLevelChanged recognise the page by it.
void CUITriggerDlg::AddChannelPage(CChannelNode* node)
{
    if (node)
        m_book->AddPage(new CTriggerChannelPage(m_book), node->GetName(), false);
}

// May be called any number of times: the settings panel serves as the mark of a page already
// built. If the channel cannot be found, the page stays empty and a later call tries again.
void CUITriggerDlg::BuildPage(size_t index)
{
    wxWindow* page = index < m_book->GetPageCount() ? m_book->GetPage(index) : nullptr;
    if (!page || page->FindWindow(TRIGDLG_SETTINGS_PANEL))
        return;
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, static_cast<int>(index));
    if (!node)
        return;
    // Controls first, then values, because FillChannelPage uses several of the controls without
    // testing whether they exist.
    CreatePageControls(page, node);
    FillChannelPage(page, node);
}

void CUITriggerDlg::CreatePageControls(wxWindow* page, CChannelNode* node)
{
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    auto* settings = new wxPanel(page, TRIGDLG_SETTINGS_PANEL);
    pageSizer->Add(settings, 0, wxEXPAND | wxALL, 5);
    // A child of the page and not of the settings panel, so that it can still be cleared while the
    // lock disables that panel. OnLocked relies on this parent.
    pageSizer->Add(new wxCheckBox(page, TRIGDLG_LOCKED, wxS("Locked")), 0, wxALL, 5);
    // An empty item that keeps the page at least 330 wide, whatever the rows need.
    pageSizer->Add(330, 0);
    page->SetSizer(pageSizer);

    // Captions in the left column, each row's controls in the right one, in
    // the order of the rows; the toolkit decides the sizes.
    auto* grid = new wxFlexGridSizer(2, 5, 10);
    grid->AddGrowableCol(1);
    settings->SetSizer(grid);
    // Adds a caption and an empty horizontal sizer to the grid and returns the sizer, to be filled
    // by the caller. The grid owns it from then on.
    const auto row = [settings, grid](int id, const wxChar* text) {
        grid->Add(new wxStaticText(settings, id, text), 0, wxALIGN_CENTER_VERTICAL);
        auto* controls = new wxBoxSizer(wxHORIZONTAL);
        grid->Add(controls, 0, wxALIGN_CENTER_VERTICAL);
        return controls;
    };
    const auto add = [](wxSizer* controls, wxWindow* control) {
        controls->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    };
    const auto field = [this, settings, add](wxSizer* controls, int id, const wxArrayString& characters) {
        auto* text = new wxTextCtrl(settings, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxTE_PROCESS_ENTER);
        // Every field has the font of the first: measured once.
        if (m_fieldWidth == 0)
            m_fieldWidth = std::max(77, text->GetTextExtent(wxS("-000.000 ms")).GetWidth() + 16);
        // The width is that of the sample text plus 16, but at least 77: a sample 50 wide would
        // give 66 and so becomes 77, while one 80 wide gives 96. A height of -1 leaves the height
        // to the toolkit.
        text->SetMinSize(wxSize(m_fieldWidth, -1));
        SetupValueField(text, characters, 16);
        add(controls, text);
    };
    wxSizer* source = row(TRIGDLG_SOURCE_LABEL, wxS("Trigger source"));
    // wxRB_GROUP opens a group, and the radio buttons created after it join until the next one
    // with that style. The order of creation therefore decides that the source buttons, with the
    // hidden one, exclude each other but not the slope buttons.
    add(source, new wxRadioButton(settings, TRIGDLG_INTERNAL, wxS("Internal"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP));
    add(source, new wxRadioButton(settings, TRIGDLG_EXTERNAL, wxS("External")));
    if (node->ParamTable.IsTriggerSourceExt2Supported())
        add(source, new wxRadioButton(settings, TRIGDLG_EXTERNAL2, wxS("External2")));
    // Carries the selection when the stored source has no button here (a radio
    // group always shows one ticked); hidden, so it takes no room in the row.
    auto* noSource = new wxRadioButton(settings, TRIGDLG_SOURCE_NONE, wxEmptyString);
    noSource->Hide();
    source->Add(noSource);
    // Shown in place of the buttons when the measurement window dictates the source;
    // FillChannelPage sets its text and decides which of the two is visible. The slope row has a
    // text of the same kind.
    add(source, new wxStaticText(settings, TRIGDLG_SOURCE_TEXT, wxS("Immediate")));
    wxSizer* slope = row(TRIGDLG_SLOPE_LABEL, wxS("Trigger slope"));
    add(slope, new wxRadioButton(settings, TRIGDLG_POSITIVE, wxS("Positive"), wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP));
    add(slope, new wxRadioButton(settings, TRIGDLG_NEGATIVE, wxS("Negative")));
    add(slope, new wxStaticText(settings, TRIGDLG_SLOPE_TEXT, TRIGGER_FIELD_UNUSED));
    wxSizer* level = row(TRIGDLG_LEVEL_LABEL, wxS("Trigger level"));
    // Level and hysteresis take signed decimal numbers, the other three fields times with units.
    // ReadField and FormatField make the same division by id.
    field(level, TRIGDLG_LEVEL, m_numberEntry.GetSignedDecimalCharacters());
    add(level, new wxStaticText(settings, TRIGDLG_DBM_LABEL, wxS("dBm")));
    add(level, new wxCheckBox(settings, TRIGDLG_AUTO, wxS("Auto")));
    field(row(TRIGDLG_DELAY_LABEL, wxS("Trigger delay")), TRIGDLG_DELAY, m_timeEntry.GetAcceptedCharacters());
    field(row(TRIGDLG_DROPOUT_LABEL, wxS("Dropout")), TRIGDLG_DROPOUT, m_timeEntry.GetAcceptedCharacters());
    wxSizer* hysteresis = row(TRIGDLG_HYSTERESIS_LABEL, wxS("Hysteresis"));
    field(hysteresis, TRIGDLG_HYSTERESIS, m_numberEntry.GetSignedDecimalCharacters());
    add(hysteresis, new wxStaticText(settings, TRIGDLG_DB_LABEL, wxS("dB")));
    field(row(TRIGDLG_HOLDOFF_LABEL, wxS("Holdoff")), TRIGDLG_HOLDOFF, m_timeEntry.GetAcceptedCharacters());
}

// Builds the page if it has not been shown yet, so a caller can reach the controls of any channel.
// Returns null for a page out of range or an id the page does not have.
wxWindow* CUITriggerDlg::GetPageControl(size_t page, int id)
{
    if (!m_book || page >= m_book->GetPageCount())
        return nullptr;
    BuildPage(page);
    return m_book->GetPage(page)->FindWindow(id);
}

STriggerWindowTests CUITriggerDlg::GetWindowTests(CChannelNode* node) const
{
    bool capable = false;
    // One function flag from the time-slot function onwards is enough to make the sensor capable.
    // A null node ends the loop at once and counts as not capable.
    for (int function = MEAS_FUNCTION_TIME_SLOT; node && function < MEAS_FUNCTION_COUNT; ++function)
        capable = capable || node->MeasFunctionFlags[function];
    int kind = MEAS_WINDOW_NONE;
    bool withoutGate = false;
    if (CUIMainFrame* frame = GetMainFrame())
        if (IMeasWindow* active = frame->GetActiveMeasWindowEntry())
        {
            // Without a main frame or an active window the kind stays MEAS_WINDOW_NONE. Only a
            // statistics window is asked whether it allows trigger settings.
            kind = GetMeasWindowKind(active);
            withoutGate = kind == MEAS_WINDOW_STATISTICS && !active->AllowsTriggerSettings();
        }
    return EvaluateTriggerWindowTests(capable, kind, withoutGate);
}

// Shows the stored settings in one of three ways. In the burst and immediate cases source and
// slope are fixed texts; the immediate case also blanks the value fields, while burst blanks only
// the delay. Otherwise everything the sensor supports is offered. The controls must have been
// created by CreatePageControls.
void CUITriggerDlg::FillChannelPage(wxWindow* page, CChannelNode* node)
{
    const STriggerWindowTests tests = GetWindowTests(node);
    const bool fixed = tests.Burst || tests.Immediate;
    const CTriggerParams& trigger = node->Settings.Trigger;
    const CSensorParamTable& table = node->ParamTable;
    const int source = trigger.TriggerSource;

    for (int id : {TRIGDLG_INTERNAL, TRIGDLG_EXTERNAL, TRIGDLG_EXTERNAL2})
        ShowControl(page, id, !fixed);
    // Ticking a button of the group clears the others.
    int ticked = SourceButton(source);
    // Covers both a source without a button, such as 2, and source 5 on a sensor that has no
    // External2. The hidden button then takes the tick, so that the visible ones do not claim a
    // source that is not stored.
    if (ticked == 0 || !Find<wxRadioButton>(page, ticked))
        ticked = TRIGDLG_SOURCE_NONE;
    if (auto* radio = Find<wxRadioButton>(page, ticked))
        radio->SetValue(true);
    if (auto* text = Find<wxStaticText>(page, TRIGDLG_SOURCE_TEXT))
    {
        text->SetLabel(tests.Burst ? wxS("Internal") : wxS("Immediate"));
        text->Show(fixed);
    }
    Find<wxRadioButton>(page, TRIGDLG_POSITIVE)->SetValue(trigger.TriggerSlope);
    Find<wxRadioButton>(page, TRIGDLG_NEGATIVE)->SetValue(!trigger.TriggerSlope);
    ShowControl(page, TRIGDLG_POSITIVE, !fixed);
    ShowControl(page, TRIGDLG_NEGATIVE, !fixed);
    if (auto* text = Find<wxStaticText>(page, TRIGDLG_SLOPE_TEXT))
    {
        text->SetLabel(tests.Burst ? wxS("Positive") : TRIGGER_FIELD_UNUSED);
        text->Show(fixed);
    }

    // A level can be edited only with the internal source or in the burst case, and the hysteresis
    // follows the same condition. OnSourceChosen applies it again when the user picks another
    // source.
    const bool levelEditable = source == 0 || tests.Burst;
    double minimum = 0.0;
    double maximum = 0.0;
    auto* level = Find<wxTextCtrl>(page, TRIGDLG_LEVEL);
    // Only the return value counts here, as the sign that the sensor has the parameter; the limits
    // themselves are used when an entry is checked.
    if (!tests.Immediate && table.GetLevelRangeG9P12(minimum, maximum))
    {
        const double watt = trigger.TriggerLevel;
        // Stored in watts but shown in dBm: 0.001 W appears as 0 dBm. A level that is not a number
        // gets the text of an unused field.
        WriteField(level, std::isnan(watt) ? wxString(TRIGGER_FIELD_UNUSED) : OneDecimal(ConvertWattToDbm(watt)));
        level->Enable(levelEditable);
        EnableTriggerControl(page, TRIGDLG_DBM_LABEL, levelEditable);
    }
    else
    {
        WriteField(level, TRIGGER_FIELD_UNUSED);
        level->Disable();
        EnableTriggerControl(page, TRIGDLG_DBM_LABEL, false);
    }

    auto* autoBox = Find<wxCheckBox>(page, TRIGDLG_AUTO);
    const bool autoShown = !tests.Burst && !tests.Timeslot && !tests.Immediate && table.IsSupportedG9P18();
    autoBox->Show(autoShown);
    // The box is the inverse of the stored flag: TriggerMode false means Auto is ticked. While
    // hidden it is left unticked.
    autoBox->SetValue(autoShown && !trigger.TriggerMode);
    autoBox->Enable(autoShown && source == 0);

    // A time that is not offered shows the unused text and is disabled. That text later tells
    // RecheckSelectedPage to leave the field alone.
    const auto timeField = [&](int id, bool offered, double value) {
        auto* field = Find<wxTextCtrl>(page, id);
        wxString text = TRIGGER_FIELD_UNUSED;
        if (offered)
            m_timeEntry.FormatTime(value, text);
        WriteField(field, text);
        field->Enable(offered);
    };
    // The delay is the one time that the burst case takes away as well; dropout and holdoff go
    // only in the immediate case.
    timeField(TRIGDLG_DELAY, !fixed && table.GetRangeG9P8(minimum, maximum), trigger.TriggerDelay);
    timeField(TRIGDLG_DROPOUT, !tests.Immediate && table.GetRangeG9P16(minimum, maximum), trigger.TriggerDropout);
    auto* hysteresis = Find<wxTextCtrl>(page, TRIGDLG_HYSTERESIS);
    if (!tests.Immediate && table.GetRangeG9P15(minimum, maximum))
    {
        WriteField(hysteresis, OneDecimal(trigger.TriggerHysteresis));
        hysteresis->Enable(levelEditable);
        EnableTriggerControl(page, TRIGDLG_DB_LABEL, levelEditable);
    }
    else
    {
        WriteField(hysteresis, TRIGGER_FIELD_UNUSED);
        hysteresis->Disable();
        EnableTriggerControl(page, TRIGDLG_DB_LABEL, false);
    }
    timeField(TRIGDLG_HOLDOFF, !tests.Immediate && table.GetRangeG9P10(minimum, maximum), trigger.TriggerHoldoff);

    auto* locked = Find<wxCheckBox>(page, TRIGDLG_LOCKED);
    // In the fixed cases the lock does not apply: the box is cleared and disabled and the panel
    // enabled, even if the channel is stored as locked. Fields disabled one by one above stay
    // disabled.
    if (!fixed)
    {
        locked->SetValue(trigger.TriggerLock);
        locked->Enable();
        EnableTriggerControl(page, TRIGDLG_SETTINGS_PANEL, !trigger.TriggerLock);
    }
    else
    {
        locked->SetValue(false);
        locked->Disable();
        EnableTriggerControl(page, TRIGDLG_SETTINGS_PANEL, true);
    }
    // Shown and hidden controls take or give up their places in the rows.
    // The page built with the dialog is laid out with it.
    wxSizer* top = GetSizer();
    // There is no sizer yet while CreateControls builds the first page, because it is set only
    // after that.
    if (!top)
        return;
    if (wxWindow* settings = page->FindWindow(TRIGDLG_SETTINGS_PANEL))
        settings->Layout();
    page->Layout();
    // A page that shows more than the first may need a larger dialog.
    {
        const wxSize need = top->ComputeFittingWindowSize(this);
        const wxSize now = GetSize();
        // The dialog grows but never shrinks here, each direction on its own: a need of 400 by 300
        // in a window of 380 by 350 gives 400 by 350.
        if (need.x > now.x || need.y > now.y)
            SetSize(wxSize(std::max(need.x, now.x), std::max(need.y, now.y)));
    }
}

// Both limits are 0 without a channel or for an unknown id. The results of the table calls are not
// passed on, so a caller cannot tell from here whether the sensor has the parameter.
void CUITriggerDlg::GetFieldRange(CChannelNode* node, int id, double& minimum, double& maximum) const
{
    minimum = 0.0;
    maximum = 0.0;
    if (!node)
        return;
    const CSensorParamTable& table = node->ParamTable;
    switch (id)
    {
    case TRIGDLG_LEVEL:
        table.GetLevelRangeG9P12(minimum, maximum);
        break;
    case TRIGDLG_DELAY:
        table.GetRangeG9P8(minimum, maximum);
        break;
    case TRIGDLG_DROPOUT:
        table.GetRangeG9P16(minimum, maximum);
        break;
    case TRIGDLG_HYSTERESIS:
        table.GetRangeG9P15(minimum, maximum);
        break;
    case TRIGDLG_HOLDOFF:
        table.GetRangeG9P10(minimum, maximum);
        break;
    default:
        break;
    }
}

// One value for each field, shared by all pages and valid for the selected one. The reference
// serves both for reading the fallback and for storing a new value.
double& CUITriggerDlg::LastValue(int id)
{
    switch (id)
    {
    case TRIGDLG_LEVEL:
        return m_lastLevel;
    case TRIGDLG_DELAY:
        return m_lastDelay;
    case TRIGDLG_DROPOUT:
        return m_lastDropout;
    case TRIGDLG_HYSTERESIS:
        return m_lastHysteresis;
    default:
        return m_lastHoldoff;
    }
}

SEntryReading CUITriggerDlg::ReadField(int id, const wxString& text)
{
    if (id == TRIGDLG_LEVEL || id == TRIGDLG_HYSTERESIS)
        return m_numberEntry.ReadNumber(text);
    return m_timeEntry.ReadTime(text);
}

// The counterpart of ReadField: both must treat an id in the same way, or a field would be written
// in a form it is not read in.
void CUITriggerDlg::FormatField(int id, double value, wxString& text)
{
    if (id == TRIGDLG_LEVEL || id == TRIGDLG_HYSTERESIS)
        text = OneDecimal(value);
    else
        m_timeEntry.FormatTime(value, text);
}

// Works on the selected page, whose channel supplies the range. The field is rewritten in any
// case, so a refused or limited entry does not stay on screen.
void CUITriggerDlg::CheckField(int id)
{
    wxWindow* page = m_book->GetCurrentPage();
    auto* field = Find<wxTextCtrl>(page, id);
    if (!field)
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    GetFieldRange(FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection()), id, minimum, maximum);
    // An entry that cannot be read falls back to the last accepted value of this field, and the
    // result stays within the sensor's range.
    const double value = TakeEntry(ReadField(id, field->GetValue()), LastValue(id), minimum, maximum);
    LastValue(id) = value;
    wxString text;
    FormatField(id, value, text);
    WriteField(field, text);
}

// Brings the selected page in line with its channel's limits and sets the last accepted values
// from it. Without this step a refused entry would fall back to a number from the page selected
// before.
void CUITriggerDlg::RecheckSelectedPage()
{
    const int selection = m_book->GetSelection();
    wxWindow* page = m_book->GetCurrentPage();
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, selection);
    if (!page || !node)
        return;
    const STriggerWindowTests tests = GetWindowTests(node);
    // Ticks the stored source again, which drops a choice that was made but not applied. In the
    // fixed cases the buttons are hidden and left alone.
    if (!tests.Burst && !tests.Immediate)
    {
        const int button = SourceButton(node->Settings.Trigger.TriggerSource);
        if (auto* radio = button != 0 ? Find<wxRadioButton>(page, button) : nullptr)
            radio->SetValue(true);
    }
    if (tests.Immediate)
        return;
    for (int id : VALUE_FIELDS)
    {
        // The window tests are evaluated anew, so the burst case may have begun after this page
        // was filled; the delay is therefore skipped by its id and not just by its text.
        if (id == TRIGDLG_DELAY && tests.Burst)
            continue;
        auto* field = Find<wxTextCtrl>(page, id);
        // A field without its parameter keeps showing "---".
        if (!field || field->GetValue() == TRIGGER_FIELD_UNUSED)
            continue;
        // A page shows what the dialog wrote; what is no number counts as 0.
        double minimum = 0.0;
        double maximum = 0.0;
        GetFieldRange(node, id, minimum, maximum);
        // The fallback is 0 moved into the range, not the last value, which may still belong to
        // another page: for a range from 1 to 5 it is 1, for one from -30 to 20 it stays 0.
        const double value = TakeEntry(ReadField(id, field->GetValue()),
                                       LimitEntryToRange(0.0, minimum, maximum), minimum, maximum);
        LastValue(id) = value;
        wxString text;
        FormatField(id, value, text);
        WriteField(field, text);
    }
}

void CUITriggerDlg::OnPageChanging(wxBookCtrlEvent& event)
{
    // Built before it is shown, so that it never shows empty.
    if (event.GetSelection() != wxNOT_FOUND)
        BuildPage(static_cast<size_t>(event.GetSelection()));
    // Skip lets the book's own handling of the event go on.
    event.Skip();
}

void CUITriggerDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // Done after the change, because the recheck asks the book for its current page.
    RecheckSelectedPage();
    event.Skip();
}

void CUITriggerDlg::OnFieldEnter(wxCommandEvent& event)
{
    CheckField(event.GetId());
}

void CUITriggerDlg::OnEdited(wxCommandEvent&)
{
    EnableApply(true);
}

void CUITriggerDlg::OnSourceChosen(wxCommandEvent& event)
{
    EnableApply(true);
    auto* radio = dynamic_cast<wxRadioButton*>(event.GetEventObject());
    // The buttons sit on the settings panel, which sits on the page, hence the grandparent.
    // Another level of nesting in CreatePageControls would break this.
    wxWindow* page = radio ? radio->GetGrandParent() : nullptr;
    // Only the button that gained the tick counts.
    if (!radio || !radio->GetValue() || !page)
        return;
    const bool internal = event.GetId() == TRIGDLG_INTERNAL;
    if (internal)
    {
        const int index = m_book->FindPage(page);
        // Choosing Internal enables the level controls only if the page still has a channel. The
        // external sources disable them without that check.
        if (index == wxNOT_FOUND || !FindPageChannel(GetChannelManager(), m_book, index))
            return;
    }
    for (int id : {TRIGDLG_LEVEL, TRIGDLG_HYSTERESIS, TRIGDLG_AUTO, TRIGDLG_DBM_LABEL, TRIGDLG_DB_LABEL})
        EnableTriggerControl(page, id, internal);
}

void CUITriggerDlg::OnLocked(wxCommandEvent& event)
{
    EnableApply(true);
    auto* box = dynamic_cast<wxCheckBox*>(event.GetEventObject());
    // The box is a direct child of the page, so one step up is enough here, unlike with the source
    // buttons. The panel changes at once; the channel learns of the lock when the settings are
    // applied.
    if (wxWindow* page = box ? box->GetParent() : nullptr)
        EnableTriggerControl(page, TRIGDLG_SETTINGS_PANEL, !box->GetValue());
}

// Goes through all pages, not just the selected one. A page whose channel is no longer found is
// passed over, and without a channel manager nothing is sent.
void CUITriggerDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    CUIMainFrame* frame = GetMainFrame();
    if (!manager)
        return;
    std::vector<wxString> changed;
    for (size_t index = 0; index < m_book->GetPageCount(); ++index)
    {
        CChannelNode* node = FindPageChannel(manager, m_book, static_cast<int>(index));
        if (!node)
            continue;
        // A page never shown sends what it would have shown.
        BuildPage(index);
        wxWindow* page = m_book->GetPage(index);
        // A snapshot of the page in texts and flags. PlanTriggerApply works from this alone,
        // together with the window tests and the stored settings, and needs no access to the
        // controls.
        STriggerPageState state;
        state.Internal = Ticked(page, TRIGDLG_INTERNAL);
        state.External = Ticked(page, TRIGDLG_EXTERNAL);
        state.External2 = Ticked(page, TRIGDLG_EXTERNAL2);
        state.SlopePositive = Ticked(page, TRIGDLG_POSITIVE);
        state.SlopeNegative = Ticked(page, TRIGDLG_NEGATIVE);
        state.Level = Find<wxTextCtrl>(page, TRIGDLG_LEVEL)->GetValue();
        auto* autoBox = Find<wxCheckBox>(page, TRIGDLG_AUTO);
        // IsShown tells the box's own state and not whether it is visible on screen, so it is also
        // right for pages that are not selected.
        state.AutoShown = autoBox->IsShown();
        state.AutoTicked = autoBox->GetValue();
        state.Delay = Find<wxTextCtrl>(page, TRIGDLG_DELAY)->GetValue();
        state.Dropout = Find<wxTextCtrl>(page, TRIGDLG_DROPOUT)->GetValue();
        state.Hysteresis = Find<wxTextCtrl>(page, TRIGDLG_HYSTERESIS)->GetValue();
        state.Holdoff = Find<wxTextCtrl>(page, TRIGDLG_HOLDOFF)->GetValue();
        state.Locked = Find<wxCheckBox>(page, TRIGDLG_LOCKED)->GetValue();

        const wxString name = m_book->GetPageText(index);
        const std::string narrow = NarrowChannelName(name);
        // The plan is complete before the first value is sent, so the comparison with the stored
        // settings is not disturbed by the sends themselves.
        const STriggerApplyPlan plan = PlanTriggerApply(GetWindowTests(node), state, node->Settings.Trigger);
        for (const STriggerSend& send : plan.Sends)
        {
            manager->ApplyChannelConfiguration(narrow.c_str(), send.Id, send.Value);
            // Called right after the slope has gone out, so sends that come later in the plan have
            // not been made yet.
            if (send.Id == CSID_TriggerSlope && frame)
                frame->NotifyOnTriggerSettingsChange(name);
        }
        if (plan.Changed)
            changed.push_back(name);
    }
    // One call for all changed channels. The array belongs to the local vector and is gone when
    // this method returns.
    if (!changed.empty() && frame)
        frame->NotifyOnTriggerLevelChange(static_cast<int>(changed.size()), changed.data());
}

// Brings the pages in line with the channels now present and tries to keep the user on the same
// channel.
void CUITriggerDlg::OnSensorsChanged()
{
    const int selection = m_book->GetSelection();
    // Remembered by name because indexes shift when pages come or go: if the first of three
    // channels leaves, the page at index 2 moves to 1.
    const wxString remembered = selection == wxNOT_FOUND ? wxString() : m_book->GetPageText(selection);
    RefreshChannelPages(m_book, GetFirstChannelNode(), [](size_t) {},
                        [this](CChannelNode* node) { AddChannelPage(node); });
    if (m_book->GetPageCount() == 0)
        return;
    // If the remembered channel is gone, or nothing was selected, the first page is taken.
    size_t page = 0;
    for (size_t index = 0; index < m_book->GetPageCount(); ++index)
        if (m_book->GetPageText(index) == remembered)
            page = index;
    // No page events come from ChangeSelection, so building and rechecking follow by hand, in that
    // order, since the recheck reads the controls.
    m_book->ChangeSelection(page);
    BuildPage(page);
    RecheckSelectedPage();
}

// Handles a level changed outside this dialog. The event carries only the channel's name; the
// level itself is read from the channel's settings, which must already hold the new value.
void CUITriggerDlg::OnTriggerLevelChanged(wxCommandEvent& event)
{
    const wxString name = event.GetString();
    for (size_t index = 0; index < m_book->GetPageCount(); ++index)
    {
        if (m_book->GetPageText(index) != name)
            continue;
        CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, static_cast<int>(index));
        if (!node)
            continue;
        const double dbm = ConvertWattToDbm(node->Settings.Trigger.TriggerLevel);
        WriteField(Find<wxTextCtrl>(m_book->GetPage(index), TRIGDLG_LEVEL), OneDecimal(dbm));
        // The last accepted level belongs to the selected page, so a change on another channel
        // must not touch it. Otherwise a refused entry would fall back to the wrong channel's
        // level.
        if (static_cast<int>(index) == m_book->GetSelection())
            m_lastLevel = dbm;
    }
}
