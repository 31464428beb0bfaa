// The channel settings dialog: the controls of a page, their values from
// the channel, the reading of a page and the capability pass.
#include "UIChannelSettingsDlg.h"

#include "AlignedGroupBoxes.h"
#include "ChannelNode.h"
#include "NumberText.h"
#include "SxPFile.h"
#include "ValueEntry.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

namespace
{
// A number field of a page as the dialog wrote it (its commits leave no
// other text behind): a text that is no number counts as 0; the value is
// limited to the range.
double ReadNumber(wxWindow* control, double minimum, double maximum)
{
    // A missing control, or one that is no text field, is treated like a text that is no number.
    auto* field = dynamic_cast<wxTextCtrl*>(control);
    const SEntryReading reading = field ? ReadEntryNumber(field->GetValue()) : SEntryReading::NotANumber();
    // The fallback is 0 moved into the range: for a range of 0.5 to 10 an unreadable text gives
    // 0.5, not 0.
    return TakeEntry(reading, LimitEntryToRange(0.0, minimum, maximum), minimum, maximum);
}

// A gamma field of a page, not limited: a text that is no number counts as 0,
// a number beyond the double's range as the field's smallest or largest.
double ReadGammaField(wxWindow* control, double minimum, double maximum)
{
    auto* field = dynamic_cast<wxTextCtrl*>(control);
    double value = 0.0;
    // The value keeps its initial 0 unless the text yields a number. The range serves only for
    // numbers too large for a double, so with 0 to 1 an entry of 1.5 comes back as 1.5.
    if (field)
        EntryValueToTake(ReadEntryNumber(field->GetValue()), minimum, maximum, value);
    return value;
}

// Serves radio buttons and check boxes alike; null or any other control reads as not checked.
bool IsChecked(wxWindow* control)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue();
    if (auto* check = dynamic_cast<wxCheckBox*>(control))
        return check->GetValue();
    return false;
}

// For radio buttons the callers pass only true and let the toolkit clear the other buttons of the
// group; false is used for check boxes.
void SetChecked(wxWindow* control, bool checked)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        radio->SetValue(checked);
    else if (auto* check = dynamic_cast<wxCheckBox*>(control))
        check->SetValue(checked);
}

void EnableControl(wxWindow* page, int id, bool enable)
{
    if (wxWindow* control = page->FindWindow(id))
        control->Enable(enable);
}

// A missing box gives the same result as a box without a selection. wxNOT_FOUND is -1, so a caller
// that adds 1 gets 0, the number for "no data set".
int Selection(wxWindow* control)
{
    auto* box = dynamic_cast<wxComboBox*>(control);
    return box ? box->GetSelection() : wxNOT_FOUND;
}

// Works on a copy, because Trim changes the string in place and the field is to keep its text. A
// missing field gives an empty path.
wxString TrimmedText(wxWindow* control)
{
    auto* field = dynamic_cast<wxTextCtrl*>(control);
    return field ? wxString(field->GetValue()).Trim(true).Trim(false) : wxString();
}

// A range of the channel's capability table; 0 to 0 without a channel.
using RangeGetter = bool (CSensorParamTable::*)(double&, double&) const;
// Taking the getter as a member pointer gives all ranges one test for a missing channel. The
// getter's result is not looked at; the limits are set to 0 beforehand so that they are defined in
// any case.
void ChannelRange(const CChannelNode* node, RangeGetter getter, double& minimum, double& maximum)
{
    minimum = 0.0;
    maximum = 0.0;
    if (node)
        (node->ParamTable.*getter)(minimum, maximum);
}
} // namespace

// Builds the groups of a page, then aligns them, fills in the channel's values and attaches the
// fields' input handling, in this order. The controls are children of the page, which deletes them
// with itself. SetPageValues, SetPageValidators and BindFocusLoss look the controls up by id and
// cast without a check, so each id they name has to be created here.
void CUIChannelSettingsDlg::CreatePageControls(wxWindow* page, CChannelNode* node)
{
    // Value fields keep their designed widths and take the height the
    // toolkit needs; lists and buttons are as large as their texts need.
    const auto text = [page](int id, int width)
    { return new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), wxTE_PROCESS_ENTER); };
    const auto label = [page](int id, const wxString& caption) { return new wxStaticText(page, id, caption); };
    // With first set the button opens a new group. Later buttons join it in the order of creation,
    // so the order of the calls below decides which buttons exclude each other.
    const auto radio = [page](int id, const wxString& caption, bool first)
    { return new wxRadioButton(page, id, caption, wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0); };
    const auto check = [page](int id, const wxString& caption) { return new wxCheckBox(page, id, caption); };
    // Read-only lists: the user can pick an entry but not type one, so the selected index is
    // enough to read them.
    const auto combo = [page](int id, const wxString& value, const wxArrayString& choices)
    {
        return new wxComboBox(page, id, value, wxDefaultPosition, wxDefaultSize, choices,
                              wxCB_READONLY | wxTE_PROCESS_ENTER);
    };
    const auto browse = [page](int id) { return new wxButton(page, id, wxS("..."), wxDefaultPosition, wxDefaultSize,
                                                             wxBU_EXACTFIT); };
    // Takes the room of the longest state it may show.
    const auto stateLabel = [page](int id)
    {
        // Starts with one state's text and measures the others against it, keeping the largest
        // width; the height is that of the first text.
        auto* state = new wxStaticText(page, id, CorrectionFileStateText(CRfPathSettings::FILE_NOT_LOADED));
        wxSize room = state->GetBestSize();
        for (auto other : {CRfPathSettings::FILE_MISSING, CRfPathSettings::FILE_FREQUENCY_OUTSIDE})
        {
            state->SetLabel(CorrectionFileStateText(other));
            room.x = std::max(room.x, state->GetBestSize().x);
        }
        // The minimum size is fixed before the text is cleared, so a state that appears later
        // finds its room and the layout need not move.
        state->SetMinSize(room);
        state->SetLabel(wxEmptyString);
        return state;
    };
    CAlignedGroupBoxes groups(page);

    wxGridBagSizer* offset = groups.Add(CHSET_OFFSET_BOX, wxS("Offset"));
    CAlignedGroupBoxes::Put(offset, radio(CHSET_OFFSET_GLOBAL, wxS("Global"), true), 0, 0);
    CAlignedGroupBoxes::Put(offset, text(CHSET_OFFSET_VALUE, 88), 0, 1);
    CAlignedGroupBoxes::Put(offset, label(CHSET_OFFSET_UNIT, wxS("dB")), 0, 2);
    CAlignedGroupBoxes::Put(offset, radio(CHSET_OFFSET_FILE, wxS("File"), false), 1, 0);
    // After the control come row, column and, where given, the number of columns it spans: the
    // path starts in column 1 and spans 2, which puts the browse button in column 3.
    CAlignedGroupBoxes::Put(offset, text(CHSET_OFFSET_PATH, 194), 1, 1, 2);
    CAlignedGroupBoxes::Put(offset, browse(CHSET_OFFSET_BROWSE), 1, 3);
    CAlignedGroupBoxes::Put(offset, stateLabel(CHSET_OFFSET_STATE), 2, 1, 3);

    wxGridBagSizer* video = groups.Add(CHSET_VIDEO_BOX, wxS("Video Bandwidth"));
    wxArrayString bandwidths;
    // The order matters: entries 0 to 3 stand for the channel's VideoBandwidth values 1 to 4, so
    // "5 MHz", entry 1, is stored as 2.
    for (const wxChar* choice : {wxS("FULL"), wxS("5 MHz"), wxS("1.5 MHz"), wxS("300 KHz")})
        bandwidths.Add(choice);
    CAlignedGroupBoxes::Put(video, combo(CHSET_VIDEO_BANDWIDTH, wxS("FULL"), bandwidths), 0, 1);

    wxGridBagSizer* sparam = groups.Add(CHSET_SPARAM_BOX, wxS("S-Parameter Correction"));
    CAlignedGroupBoxes::Put(sparam, check(CHSET_SPARAM_APPLY, wxS("Apply")), 0, 0);
    // Starts without entries; SetPageValues appends the names of the channel's data sets.
    CAlignedGroupBoxes::Put(sparam, combo(CHSET_SPARAM_SETS, wxEmptyString, wxArrayString()), 0, 1, 3);

    wxGridBagSizer* gamma = groups.Add(CHSET_GAMMA_BOX, wxS("Gamma Correction (of Source)"));
    CAlignedGroupBoxes::Put(gamma, check(CHSET_GAMMA_APPLY, wxS("Apply")), 0, 0);
    CAlignedGroupBoxes::Put(gamma, label(wxID_ANY, wxS("Values are")), 0, 1);
    CAlignedGroupBoxes::Put(gamma, radio(CHSET_GAMMA_MAGNITUDE_PHASE, wxS("Magn./Phase"), true), 0, 2);
    CAlignedGroupBoxes::Put(gamma, radio(CHSET_GAMMA_REAL_IMAGINARY, wxS("Real/Imag."), false), 0, 3);
    // Opens a second group of radio buttons. Without it this button would join the form buttons
    // above, and choosing "Single Frequency" would clear the choice between magnitude/phase and
    // real/imaginary. The "File" button created further down still belongs here, as no other group
    // begins in between.
    CAlignedGroupBoxes::Put(gamma, radio(CHSET_GAMMA_SINGLE, wxS("Single Frequency"), true), 1, 0);
    // The source captions change with the form: room for the longer one.
    wxStaticText* firstSource = label(CHSET_GAMMA_FIRST_LABEL, wxS("Magn. Source"));
    wxStaticText* secondSource = label(CHSET_GAMMA_SECOND_LABEL, wxS("Phase Source"));
    // Records the size of the magnitude and phase captions while they are still set; the labels
    // change right after.
    for (wxStaticText* source : {firstSource, secondSource})
        source->SetMinSize(source->GetBestSize());
    firstSource->SetLabel(wxS("Real Source"));
    secondSource->SetLabel(wxS("Imag. Source"));
    // Second pass: each width becomes the larger of the recorded one and that of the new caption,
    // and -1 leaves the height to the toolkit.
    for (wxStaticText* source : {firstSource, secondSource})
        source->SetMinSize(wxSize(std::max(source->GetMinSize().x, source->GetBestSize().x), -1));
    CAlignedGroupBoxes::Put(gamma, firstSource, 1, 1);
    CAlignedGroupBoxes::Put(gamma, text(CHSET_GAMMA_FIRST, 78), 1, 2);
    CAlignedGroupBoxes::Put(gamma, secondSource, 2, 1);
    CAlignedGroupBoxes::Put(gamma, text(CHSET_GAMMA_SECOND, 78), 2, 2);
    CAlignedGroupBoxes::Put(gamma, radio(CHSET_GAMMA_FILE, wxS("File"), false), 3, 0);
    CAlignedGroupBoxes::Put(gamma, text(CHSET_GAMMA_PATH, 194), 3, 1, 2);
    CAlignedGroupBoxes::Put(gamma, browse(CHSET_GAMMA_BROWSE), 3, 3);
    CAlignedGroupBoxes::Put(gamma, stateLabel(CHSET_GAMMA_STATE), 4, 1, 3);

    wxGridBagSizer* ranging = groups.Add(CHSET_RANGING_BOX, wxS("Ranging"));
    CAlignedGroupBoxes::Put(ranging, radio(CHSET_RANGING_AUTO, wxS("Auto"), true), 0, 0);
    CAlignedGroupBoxes::Put(ranging, label(CHSET_TRANSITION_LABEL, wxS("Transition Offset")), 0, 1);
    CAlignedGroupBoxes::Put(ranging, text(CHSET_TRANSITION, 78), 0, 2);
    CAlignedGroupBoxes::Put(ranging, label(CHSET_TRANSITION_UNIT, wxS("dB")), 0, 3);
    CAlignedGroupBoxes::Put(ranging, radio(CHSET_RANGING_MANUAL, wxS("Manual"), false), 1, 0);
    wxArrayString paths;
    // Here the index is the stored number itself: "Path 3" is entry 2 and RangeManual 2, with no
    // shift by one as for the bandwidth.
    for (const wxChar* choice : {wxS("Path 1"), wxS("Path 2"), wxS("Path 3")})
        paths.Add(choice);
    CAlignedGroupBoxes::Put(ranging, combo(CHSET_RANGE_PATH, wxS("Path 3"), paths), 1, 2);

    wxGridBagSizer* averaging = groups.Add(CHSET_AVERAGING_BOX, wxS("Automatic Averaging"));
    CAlignedGroupBoxes::Put(averaging, radio(CHSET_AVERAGING_NORMAL, wxS("Normal"), true), 0, 0);
    CAlignedGroupBoxes::Put(averaging, radio(CHSET_AVERAGING_FIXED, wxS("Fixed Noise"), false), 0, 1);
    CAlignedGroupBoxes::Put(averaging, label(CHSET_NOISE_LABEL, wxS("Noise Content")), 1, 1);
    CAlignedGroupBoxes::Put(averaging, text(CHSET_NOISE, 78), 1, 2);
    CAlignedGroupBoxes::Put(averaging, label(CHSET_NOISE_UNIT, wxS("dB")), 1, 3);
    CAlignedGroupBoxes::Put(averaging, label(CHSET_SETTLING_LABEL, wxS("Max. Settl. Time")), 2, 1);
    CAlignedGroupBoxes::Put(averaging, text(CHSET_SETTLING, 78), 2, 2);

    wxGridBagSizer* sampling = groups.Add(CHSET_SAMPLING_BOX, wxS("Equivalent-Time Sampling"));
    // Built as "Auto" and named by the page's values; it takes the room of
    // its longer name either way.
    wxCheckBox* highResolution = check(CHSET_HIGH_RESOLUTION, wxS("High Resolution Trace Measurement"));
    highResolution->SetMinSize(highResolution->GetBestSize());
    highResolution->SetLabel(wxS("Auto"));
    CAlignedGroupBoxes::Put(sampling, highResolution, 0, 0, 4);

    // Comes after the last group, because columns can be aligned only once all their controls are
    // known.
    groups.AlignColumns();
    // Without a channel the value fields stay empty, but they still get their input handling
    // below.
    if (node)
        SetPageValues(page, node);
    SetPageValidators(page);
    BindFocusLoss(page);
}

// Fills a freshly built page from the channel. It is meant to run once per page: the data set
// names are appended without clearing the list, so a second run would list them twice. Besides
// showing values it changes one, as it switches ApplySparam off in the channel's settings when the
// sensor does not support it.
void CUIChannelSettingsDlg::SetPageValues(wxWindow* page, CChannelNode* node)
{
    CChannelSettings& settings = node->Settings;
    CRfPathSettings& rfPath = settings.RfPath;
    // An unchecked cast: the id must exist on the page and be of this type.
    const auto field = [page](int id) { return static_cast<wxTextCtrl*>(page->FindWindow(id)); };
    const auto choice = [page](int id) { return static_cast<wxComboBox*>(page->FindWindow(id)); };

    // Offset.
    const bool useFixed = rfPath.Attenuation.AttenuationAllFreqs;
    // Sets just the chosen button; the toolkit clears its partner. The other radio pairs below are
    // handled the same way.
    SetChecked(page->FindWindow(useFixed ? CHSET_OFFSET_GLOBAL : CHSET_OFFSET_FILE), true);
    // ChangeValue sends no text event, so filling the page does not pass for an edit by the user.
    field(CHSET_OFFSET_VALUE)->ChangeValue(FixedText(rfPath.Attenuation.GlobalAtt, 3));
    field(CHSET_OFFSET_PATH)->ChangeValue(rfPath.Attenuation.LocalAttFilePath);
    EnableControl(page, CHSET_OFFSET_VALUE, useFixed);
    EnableControl(page, CHSET_OFFSET_PATH, !useFixed);
    EnableControl(page, CHSET_OFFSET_BROWSE, !useFixed);

    // Video bandwidth.
    choice(CHSET_VIDEO_BANDWIDTH)
        ->SetSelection(rfPath.VideoBandwidth >= 1 && rfPath.VideoBandwidth <= 4 ? rfPath.VideoBandwidth - 1
                                                                                : wxNOT_FOUND);

    // S-parameter correction.
    if (!node->ParamTable.IsSupported(3, 23))
        rfPath.SParameter.ApplySparam = false;
    auto* sparamApply = static_cast<wxCheckBox*>(page->FindWindow(CHSET_SPARAM_APPLY));
    wxComboBox* sets = choice(CHSET_SPARAM_SETS);
    sparamApply->SetValue(rfPath.SParameter.ApplySparam);
    if (node->HasSParameterDataSets())
    {
        // The names are read no further than MaxSParameterSets, even if the channel reports a
        // larger count.
        const int count = std::min<int>(node->SParameterSetCount, CChannelNode::MaxSParameterSets);
        for (int i = 0; i < count; ++i)
            sets->Append(node->SParameterSetNames[i]);
        const int number = rfPath.SParameter.SParamCorr;
        // Stored numbers start at 1, so data set 2 selects entry 1. A number of 0 or one above the
        // count leaves the list without a selection, which ReadPage takes as a sign to keep the
        // channel's number.
        if (number > 0 && number <= count)
            sets->SetSelection(number - 1);
        // A ticked box without a data set would make no sense, so number 0 shows it unticked even
        // if the stored flag is on.
        sparamApply->SetValue(number > 0 && rfPath.SParameter.ApplySparam);
        sparamApply->Enable(true);
        sets->Enable(true);
    }
    else
    {
        // The unticked box is for display only: while it is disabled, ReadPage takes the flag from
        // the channel and not from the box.
        sets->Enable(false);
        sparamApply->SetValue(false);
        sparamApply->Enable(false);
    }

    // Gamma correction.
    CGammaCorrection& gamma = rfPath.GammaCorrection;
    const bool local = gamma.GammaCorrAllFreqs;
    // GammaCorrAllFreqs true means one gamma for all frequencies, typed into the two fields; false
    // means a file.
    SetChecked(page->FindWindow(local ? CHSET_GAMMA_SINGLE : CHSET_GAMMA_FILE), true);
    SetChecked(page->FindWindow(CHSET_GAMMA_APPLY), gamma.GammaCorrectionEnabled);
    const bool realImaginary = gamma.GammaCorrectionDisplayRI;
    SetChecked(page->FindWindow(realImaginary ? CHSET_GAMMA_REAL_IMAGINARY : CHSET_GAMMA_MAGNITUDE_PHASE),
               true);
    static_cast<wxStaticText*>(page->FindWindow(CHSET_GAMMA_FIRST_LABEL))
        ->SetLabel(realImaginary ? wxS("Real Source") : wxS("Magn. Source"));
    static_cast<wxStaticText*>(page->FindWindow(CHSET_GAMMA_SECOND_LABEL))
        ->SetLabel(realImaginary ? wxS("Imag. Source") : wxS("Phase Source"));
    double first = 0.0;
    double second = 0.0;
    // The settings hold magnitude and phase in either form, so the numbers are converted for
    // display here, as in ShowGammaFields.
    PolarToGammaFields(gamma.GammaCorrMagnitudeLocal, gamma.GammaCorrPhaseLocal, realImaginary, first,
                       second);
    field(CHSET_GAMMA_FIRST)->ChangeValue(FixedText(first, 4));
    field(CHSET_GAMMA_SECOND)->ChangeValue(FixedText(second, 4));
    field(CHSET_GAMMA_PATH)->ChangeValue(gamma.GammaCorrFilePath);
    // The two form buttons follow the source as well, since they concern only the typed values and
    // not a file.
    for (int id :
         {CHSET_GAMMA_FIRST, CHSET_GAMMA_SECOND, CHSET_GAMMA_MAGNITUDE_PHASE, CHSET_GAMMA_REAL_IMAGINARY})
        EnableControl(page, id, local);
    EnableControl(page, CHSET_GAMMA_PATH, !local);
    EnableControl(page, CHSET_GAMMA_BROWSE, !local);

    // Ranging.
    const bool automatic = rfPath.Range.RangingAutoManual;
    // RangingAutoManual is true for automatic ranging.
    SetChecked(page->FindWindow(automatic ? CHSET_RANGING_AUTO : CHSET_RANGING_MANUAL), true);
    field(CHSET_TRANSITION)->ChangeValue(FixedText(rfPath.Range.RangeAutocross, 3));
    const int path = rfPath.Range.RangeManual;
    // A stored path outside 0 to 2 shows no selection instead of a wrong one, and ReadPage then
    // keeps the stored number.
    choice(CHSET_RANGE_PATH)->SetSelection(path >= 0 && path <= 2 ? path : wxNOT_FOUND);
    EnableControl(page, CHSET_TRANSITION, automatic);
    EnableControl(page, CHSET_RANGE_PATH, !automatic);

    // Automatic averaging.
    const bool fixedNoise = settings.AveragingFilter.NormalOrFixed;
    // NormalOrFixed is true for fixed noise, the second button of the pair.
    SetChecked(page->FindWindow(fixedNoise ? CHSET_AVERAGING_FIXED : CHSET_AVERAGING_NORMAL), true);
    field(CHSET_NOISE)->ChangeValue(FixedText(settings.AveragingFilter.FixedNoiseContent, 4));
    wxString time;
    // Formatted by the same object that later reads the field, so the text written here can be
    // read back.
    m_timeEntry.FormatTime(settings.AveragingFilter.MaxTime, time);
    field(CHSET_SETTLING)->ChangeValue(time);
    EnableControl(page, CHSET_NOISE, fixedNoise);
    // The settling time applies in both averaging modes, so it does not depend on fixedNoise.
    EnableControl(page, CHSET_SETTLING, true);

    // Equivalent-time sampling.
    auto* highResolution = static_cast<wxCheckBox*>(page->FindWindow(CHSET_HIGH_RESOLUTION));
    highResolution->SetLabel(wxS("High Resolution Trace Measurement"));
    // Without support the box keeps the unticked state it was created with and is disabled,
    // whatever the settings say.
    if (node->ParamTable.IsSupportedG7P18())
        highResolution->SetValue(settings.EquivalentSamplingMode);
    else
        highResolution->Enable(false);
}

// Each value field gets the characters its reader works with: signed decimals for the plain
// numbers, the time entry's own set for the settling time.
void CUIChannelSettingsDlg::SetPageValidators(wxWindow* page)
{
    for (int id : {CHSET_OFFSET_VALUE, CHSET_GAMMA_FIRST, CHSET_GAMMA_SECOND, CHSET_TRANSITION, CHSET_NOISE})
        SetupValueField(static_cast<wxTextCtrl*>(page->FindWindow(id)),
                        m_unitlessEntry.GetSignedDecimalCharacters());
    SetupValueField(static_cast<wxTextCtrl*>(page->FindWindow(CHSET_SETTLING)),
                    m_timeEntry.GetAcceptedCharacters());
}

void CUIChannelSettingsDlg::BindFocusLoss(wxWindow* page)
{
    // The value fields are attached by SetupValueField; the path fields
    // commit nothing but are remembered as focused like the others.
    for (int id : {CHSET_OFFSET_PATH, CHSET_GAMMA_PATH})
        AttachValueField(static_cast<wxTextCtrl*>(page->FindWindow(id)));
}

// Takes the page's controls over into the record m_page, which the commits and file checks then
// work on. Numbers are limited to the channel's ranges and written back, so field and record
// agree. An index outside the book means the current page. A page that is not built leaves the
// record as it was.
void CUIChannelSettingsDlg::ReadPage(int index)
{
    if (!m_book || m_book->GetPageCount() == 0)
        return;
    if (index < 0 || static_cast<size_t>(index) >= m_book->GetPageCount())
        index = CurrentPage();
    wxWindow* page = BuiltPage(index);
    if (!page)
        return;
    CChannelNode* node = PageChannel(index);
    const auto control = [page](int id) { return page->FindWindow(id); };
    const auto writeBack = [this, page](int id, const wxString& text)
    { WriteField(dynamic_cast<wxTextCtrl*>(page->FindWindow(id)), text); };
    // Shared by the number fields below; ChannelRange sets both to 0 before each use, so no limit
    // carries over from one field to the next.
    double minimum = 0.0;
    double maximum = 0.0;

    // Offset.
    m_page.Offset.AttenuationAllFreqs = IsChecked(control(CHSET_OFFSET_GLOBAL));
    // If the page lacks the field, the record keeps its former number instead of taking a 0.
    if (control(CHSET_OFFSET_VALUE))
    {
        ChannelRange(node, &CSensorParamTable::GetRangeG3P6, minimum, maximum);
        const double value = ReadNumber(control(CHSET_OFFSET_VALUE), minimum, maximum);
        writeBack(CHSET_OFFSET_VALUE, FixedText(value, 3));
        m_page.Offset.GlobalAtt = value;
    }
    m_page.Offset.LocalAttFilePath = TrimmedText(control(CHSET_OFFSET_PATH));
    // LoadFile gets no path of its own, so the record's path has to be set first. With a global
    // offset the path is kept but no file is loaded.
    if (!m_page.Offset.AttenuationAllFreqs)
        m_page.Offset.LoadFile();

    // Video bandwidth and S-parameter correction. A choice that shows no
    // entry (the channel holds a value the list does not offer, such as the
    // sensor's own S-parameter data set) keeps the channel's value, and so
    // does the "Apply" box while it is disabled for want of data sets.
    const CRfPathSettings* stored = node ? &node->Settings.RfPath : nullptr;
    const int bandwidth = Selection(control(CHSET_VIDEO_BANDWIDTH));
    // The record holds the list index, one less than the channel's number: a stored 3 becomes 2.
    // Without a selection and without a channel it stays -1.
    m_page.VideoBandwidthChoice =
        bandwidth == wxNOT_FOUND && stored ? stored->VideoBandwidth.Get() - 1 : bandwidth;
    wxWindow* sparamApply = control(CHSET_SPARAM_APPLY);
    // IsThisEnabled asks for the box's own state. IsEnabled would also report false while a parent
    // window is disabled, and a ticked box would then be ignored.
    m_page.SParameter.ApplySparam = sparamApply && !sparamApply->IsThisEnabled() && stored
                                        ? stored->SParameter.ApplySparam.Get()
                                        : IsChecked(sparamApply);
    const int dataSet = Selection(control(CHSET_SPARAM_SETS));
    // Back from list index to data set number: entry 0 is set 1. With neither selection nor
    // channel the result is -1 + 1 = 0, no data set.
    m_page.SParameter.SParamCorr =
        dataSet == wxNOT_FOUND && stored ? stored->SParameter.SParamCorr.Get() : dataSet + 1;

    // Gamma correction.
    CGammaCorrection& gamma = m_page.Gamma;
    gamma.GammaCorrectionEnabled = IsChecked(control(CHSET_GAMMA_APPLY));
    gamma.GammaCorrAllFreqs = IsChecked(control(CHSET_GAMMA_SINGLE));
    gamma.GammaCorrectionDisplayRI = IsChecked(control(CHSET_GAMMA_REAL_IMAGINARY));
    // The same default range of 0 to 1 as in OnGammaValueEnter when there is no channel.
    double gammaMinimum = 0.0;
    double gammaMaximum = 1.0;
    if (node)
        node->ParamTable.GetRangeG3P24(gammaMinimum, gammaMaximum);
    // The ranges depend on the form, so GammaCorrectionDisplayRI has to be read from the buttons
    // before this.
    const SGammaFieldRanges gammaRanges =
        GammaFieldRanges(gamma.GammaCorrectionDisplayRI, gammaMinimum, gammaMaximum);
    const double first =
        ReadGammaField(control(CHSET_GAMMA_FIRST), gammaRanges.FirstMinimum, gammaRanges.FirstMaximum);
    const double second =
        ReadGammaField(control(CHSET_GAMMA_SECOND), gammaRanges.SecondMinimum, gammaRanges.SecondMaximum);
    // In the magnitude/phase form the fields already are the stored pair. In the real/imaginary
    // form they are converted: 0.3 and 0.4 give a magnitude of 0.5.
    double magnitude = first;
    double phase = second;
    if (gamma.GammaCorrectionDisplayRI)
        CartesianToPolar(first, second, &magnitude, &phase);
    gamma.GammaCorrMagnitudeLocal = magnitude;
    gamma.GammaCorrPhaseLocal = phase;
    gamma.GammaCorrFilePath = TrimmedText(control(CHSET_GAMMA_PATH));
    // As with the offset, the file is loaded only when it is the chosen source, and after its path
    // is set.
    if (!gamma.GammaCorrAllFreqs)
        gamma.LoadFile();

    // Ranging.
    m_page.Range.RangingAutoManual = IsChecked(control(CHSET_RANGING_AUTO));
    if (control(CHSET_TRANSITION))
    {
        ChannelRange(node, &CSensorParamTable::GetRangeG3P14, minimum, maximum);
        const double value = ReadNumber(control(CHSET_TRANSITION), minimum, maximum);
        writeBack(CHSET_TRANSITION, FixedText(value, 3));
        m_page.Range.RangeAutocross = value;
    }
    const int rangePath = Selection(control(CHSET_RANGE_PATH));
    // No shift by one here: list index and stored path number are the same.
    m_page.Range.RangeManual = rangePath == wxNOT_FOUND && stored ? stored->Range.RangeManual.Get() : rangePath;

    // Automatic averaging.
    m_page.AveragingFilter.NormalOrFixed = IsChecked(control(CHSET_AVERAGING_FIXED));
    if (control(CHSET_NOISE))
    {
        ChannelRange(node, &CSensorParamTable::GetRangeG3P21, minimum, maximum);
        const double value = ReadNumber(control(CHSET_NOISE), minimum, maximum);
        // The same four decimals as in CommitNumericField, so reading a page does not change the
        // look of a committed entry.
        writeBack(CHSET_NOISE, FixedText(value, 4));
        m_page.AveragingFilter.FixedNoiseContent = value;
    }
    if (auto* settling = dynamic_cast<wxTextCtrl*>(control(CHSET_SETTLING)))
    {
        ChannelRange(node, &CSensorParamTable::GetRangeG3P18, minimum, maximum);
        // Cannot go through ReadNumber, which reads plain numbers; the time entry reads the text
        // instead. The fallback is again 0 moved into the range.
        const double seconds = TakeEntry(m_timeEntry.ReadTime(settling->GetValue()),
                                         LimitEntryToRange(0.0, minimum, maximum), minimum, maximum);
        wxString text;
        m_timeEntry.FormatTime(seconds, text);
        writeBack(CHSET_SETTLING, text);
        m_page.AveragingFilter.MaxTime = seconds;
    }

    // Equivalent-time sampling.
    m_page.HighResolutionTrace = IsChecked(control(CHSET_HIGH_RESOLUTION));

    // Comes last and works on the page in front: which controls are enabled depends on the radio
    // buttons as well as on the channel.
    UpdateControlsFromCapabilities();
}

void CUIChannelSettingsDlg::ShowFileStates()
{
    // A page not built shows its states when it is.
    const size_t pages = m_book ? m_book->GetPageCount() : 0;
    for (size_t page = 0; page < pages; ++page)
        if (!m_book->GetPage(page)->GetChildren().empty())
            ShowFileState(static_cast<int>(page));
}

// Shows the states of the channel's own settings and not of the page record, so a path that was
// typed but not applied does not alter them. Without a channel both texts are cleared. The index
// must be one of the book's pages.
void CUIChannelSettingsDlg::ShowFileState(int page)
{
    wxWindow* panel = m_book ? m_book->GetPage(static_cast<size_t>(page)) : nullptr;
    if (!panel)
        return;
    CChannelNode* node = PageChannel(page);
    const CRfPathSettings* rfPath = node ? &node->Settings.RfPath : nullptr;
    if (auto* state = dynamic_cast<wxStaticText*>(panel->FindWindow(CHSET_OFFSET_STATE)))
        state->SetLabel(rfPath ? CorrectionFileStateText(rfPath->OffsetFileState()) : wxString());
    if (auto* state = dynamic_cast<wxStaticText*>(panel->FindWindow(CHSET_GAMMA_STATE)))
        state->SetLabel(rfPath ? CorrectionFileStateText(rfPath->GammaFileState()) : wxString());
}

// Enables each control by two conditions: the channel's table supports the setting, and the page's
// radio buttons select the control's branch. The selection handlers look at the buttons alone, so
// this pass adds what the sensor can do.
void CUIChannelSettingsDlg::UpdateControlsFromCapabilities()
{
    const int current = CurrentPage();
    // The book is used without a check below, so this test also has to cover a dialog without
    // pages.
    if (current < 0)
        return;
    wxWindow* page = m_book->GetPage(static_cast<size_t>(current));
    CChannelNode* node = PageChannel(current);
    const bool global = IsChecked(page->FindWindow(CHSET_OFFSET_GLOBAL));
    const bool single = IsChecked(page->FindWindow(CHSET_GAMMA_SINGLE));
    const bool automatic = IsChecked(page->FindWindow(CHSET_RANGING_AUTO));
    const bool fixedNoise = IsChecked(page->FindWindow(CHSET_AVERAGING_FIXED));
    // A channel that is missing, not connected or without settings offers no capabilities to go
    // by; the controls then stay as they are.
    if (!node || !node->IsConnected() || !node->HasSettings())
        return;
    const CSensorParamTable& table = node->ParamTable;
    const bool offset = table.IsSupported(3, 6);
    const bool video = table.IsSupportedG2P1();
    const bool gammaMagnitude = table.IsSupported(3, 24);
    const bool gammaPhase = table.IsSupported(3, 25);
    const bool transition = table.IsSupported(3, 14);
    const bool noise = table.IsSupported(3, 21);
    // The page's controls, wherever they lie below it (a screen too small
    // for the dialog puts them into a scrolled area).
    std::vector<wxWindow*> controls;
    // Serves as a stack: each round takes the last window off, records it and pushes its children,
    // until none is left. This reaches any depth, where GetChildren alone gives just one level.
    std::vector<wxWindow*> pending(page->GetChildren().begin(), page->GetChildren().end());
    while (!pending.empty())
    {
        wxWindow* control = pending.back();
        pending.pop_back();
        controls.push_back(control);
        pending.insert(pending.end(), control->GetChildren().begin(), control->GetChildren().end());
    }
    // Ids without a case keep their state, among them the S-parameter controls and the high
    // resolution box, which SetPageValues has set by the channel's abilities.
    for (wxWindow* child : controls)
    {
        switch (child->GetId())
        {
        case CHSET_OFFSET_GLOBAL:
        case CHSET_OFFSET_FILE:
            child->Enable(offset);
            break;
        case CHSET_OFFSET_VALUE:
            child->Enable(offset && global);
            break;
        case CHSET_OFFSET_PATH:
        case CHSET_OFFSET_BROWSE:
            child->Enable(offset && !global);
            break;
        case CHSET_VIDEO_BANDWIDTH:
            child->Enable(video);
            // Without support the list shows its first entry, "FULL", also where it had no
            // selection.
            if (!video)
                static_cast<wxComboBox*>(child)->SetSelection(0);
            break;
        case CHSET_GAMMA_APPLY:
        case CHSET_GAMMA_SINGLE:
        case CHSET_GAMMA_FILE:
            child->Enable(gammaMagnitude);
            break;
        case CHSET_GAMMA_MAGNITUDE_PHASE:
        case CHSET_GAMMA_REAL_IMAGINARY:
        case CHSET_GAMMA_FIRST:
        case CHSET_GAMMA_SECOND:
            // The form buttons and both value fields need support and the single-frequency source;
            // with a file chosen they stay disabled.
            child->Enable(gammaMagnitude && single);
            break;
        case CHSET_GAMMA_PATH:
        case CHSET_GAMMA_BROWSE:
            child->Enable(gammaPhase && !single);
            break;
        case CHSET_RANGING_AUTO:
        case CHSET_RANGING_MANUAL:
            child->Enable(transition);
            break;
        case CHSET_TRANSITION:
            // Transition offset and path list exclude each other here just as in
            // OnRangingModeSelected.
            child->Enable(transition && automatic);
            break;
        case CHSET_RANGE_PATH:
            child->Enable(transition && !automatic);
            break;
        case CHSET_AVERAGING_NORMAL:
        case CHSET_AVERAGING_FIXED:
            child->Enable(noise);
            break;
        case CHSET_NOISE:
            // Unlike the two mode buttons above, the noise content also needs the fixed mode to be
            // chosen.
            child->Enable(noise && fixedNoise);
            break;
        // This pass can only disable the settling time; SetPageValues is what enables it.
        case CHSET_SETTLING:
            if (!noise)
                child->Enable(false);
            break;
        default:
            break;
        }
    }
    page->Refresh();
}
