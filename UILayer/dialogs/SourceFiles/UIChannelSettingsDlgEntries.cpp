// The channel settings dialog: committing entries, the switches of a page,
// the choice of correction files and their checks.
#include "UIChannelSettingsDlg.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "MessageBoxes.h"
#include "NumberText.h"
#include "ValueEntry.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

namespace
{
// Null and any control that is not a radio button count as not selected, so callers can pass a
// FindWindow result without checking it first.
bool IsSelected(wxWindow* control)
{
    auto* radio = dynamic_cast<wxRadioButton*>(control);
    return radio && radio->GetValue();
}

// A null page does nothing and an id the page does not have is skipped, so callers need not know
// whether the page is built.
void EnableIn(wxWindow* page, std::initializer_list<int> ids, bool enable)
{
    if (!page)
        return;
    for (int id : ids)
        if (wxWindow* control = page->FindWindow(id))
            control->Enable(enable);
}

// The file wildcards also list the upper-case forms: GTK filters by exact
// case.
const wxChar* const OFFSET_FILE_WILDCARD = wxS("Freq/Offset Tables (*.txt;*.s2p)|*.txt;*.s2p;*.TXT;*.S2P");
const wxChar* const GAMMA_FILE_WILDCARD = wxS("(*.s1p)|*.s1p;*.S1P");
} // namespace

// The id of the control that sent the event picks the field, so one handler can serve all the
// value fields that CommitNumericField knows.
void CUIChannelSettingsDlg::OnNumericEnter(wxCommandEvent& event)
{
    CommitNumericField(event, event.GetId());
}

// Commits one value field in four steps: read the text by the rules of its id, let TakeEntry
// settle the number, write the formatted result back to the field, and store the number in the
// page record m_page. The channel's own settings are not touched here.
void CUIChannelSettingsDlg::CommitNumericField(wxCommandEvent& event, int id)
{
    // Comes before the checks, so Apply is enabled even when the event is dropped further down.
    EnableApply(true);
    const int current = CurrentPage();
    auto* field = dynamic_cast<wxTextCtrl*>(CurrentControl(id));
    if (!field)
        return;
    // A commit queued by a field of another page is that page's business:
    // the apply pass reads it.
    if (event.GetEventObject() && event.GetEventObject() != field)
        return;
    // Without a channel there is no table and the range stays 0 to 0.
    CChannelNode* node = PageChannel(current);
    double minimum = 0.0;
    double maximum = 0.0;
    SEntryReading reading;
    int decimals = 3;
    const CSensorParamTable* table = node ? &node->ParamTable : nullptr;
    // An id outside these four must leave here: the two later switches treat their default as the
    // settling time and would otherwise overwrite MaxTime.
    switch (id)
    {
    case CHSET_OFFSET_VALUE:
        reading = m_unitlessEntry.ReadNumber(field->GetValue());
        if (table)
            table->GetRangeG3P6(minimum, maximum);
        break;
    case CHSET_TRANSITION:
        reading = m_unitlessEntry.ReadNumber(field->GetValue());
        if (table)
            table->GetRangeG3P14(minimum, maximum);
        break;
    case CHSET_NOISE:
        reading = m_unitlessEntry.ReadNumber(field->GetValue());
        if (table)
            table->GetRangeG3P21(minimum, maximum);
        // Four decimals, as SetPageValues and ReadPage use for the noise content; the other plain
        // numbers of this method show three.
        decimals = 4;
        break;
    case CHSET_SETTLING:
        reading = m_timeEntry.ReadTime(field->GetValue());
        if (table)
            table->GetRangeG3P18(minimum, maximum);
        break;
    default:
        return;
    }
    // The fallback is the value the page record already holds, so a text that is no number brings
    // the former value back into the field.
    double fallback = 0.0;
    switch (id)
    {
    case CHSET_OFFSET_VALUE:
        fallback = m_page.Offset.GlobalAtt;
        break;
    case CHSET_TRANSITION:
        fallback = m_page.Range.RangeAutocross;
        break;
    case CHSET_NOISE:
        fallback = m_page.AveragingFilter.FixedNoiseContent;
        break;
    default:
        fallback = m_page.AveragingFilter.MaxTime;
        break;
    }
    const double value = TakeEntry(reading, fallback, minimum, maximum);
    wxString text;
    if (id == CHSET_SETTLING)
        m_timeEntry.FormatTime(value, text);
    else
        text = FixedText(value, decimals);
    // The field gets the formatted text, while the record below takes the number itself and not
    // its rounded display.
    WriteField(field, text);
    switch (id)
    {
    case CHSET_OFFSET_VALUE:
        m_page.Offset.GlobalAtt = value;
        break;
    case CHSET_TRANSITION:
        m_page.Range.RangeAutocross = value;
        break;
    case CHSET_NOISE:
        m_page.AveragingFilter.FixedNoiseContent = value;
        break;
    default:
        m_page.AveragingFilter.MaxTime = value;
        break;
    }
}

// Commits both gamma fields together, because in the real/imaginary form each of them affects
// magnitude and phase alike: 0.3 and 0.4 make a magnitude of 0.5, and changing either number
// changes it.
void CUIChannelSettingsDlg::OnGammaValueEnter(wxCommandEvent& event)
{
    EnableApply(true);
    const int current = CurrentPage();
    auto* first = dynamic_cast<wxTextCtrl*>(CurrentControl(CHSET_GAMMA_FIRST));
    auto* second = dynamic_cast<wxTextCtrl*>(CurrentControl(CHSET_GAMMA_SECOND));
    if (!first || !second)
        return;
    // An event without a source object passes; one from a control other than these two belongs to
    // another page and is dropped.
    if (event.GetEventObject() && event.GetEventObject() != first && event.GetEventObject() != second)
        return;
    // Without a channel the magnitude may run from 0 to 1.
    double minimum = 0.0;
    double maximum = 1.0;
    if (CChannelNode* node = PageChannel(current))
        node->ParamTable.GetRangeG3P24(minimum, maximum);
    const bool realImaginary = m_page.Gamma.GammaCorrectionDisplayRI;
    // A field whose text is no number keeps what it showed of the page's
    // gamma; the forms limit the rest.
    double shownFirst = 0.0;
    double shownSecond = 0.0;
    // Has to come before the two reads below, which leave their last argument as it is when the
    // text is no number.
    PolarToGammaFields(m_page.Gamma.GammaCorrMagnitudeLocal, m_page.Gamma.GammaCorrPhaseLocal, realImaginary,
                       shownFirst, shownSecond);
    const SGammaFieldRanges ranges = GammaFieldRanges(realImaginary, minimum, maximum);
    EntryValueToTake(m_unitlessEntry.ReadNumber(first->GetValue()), ranges.FirstMinimum, ranges.FirstMaximum,
                     shownFirst);
    EntryValueToTake(m_unitlessEntry.ReadNumber(second->GetValue()), ranges.SecondMinimum,
                     ranges.SecondMaximum, shownSecond);
    double magnitude = 0.0;
    double phase = 0.0;
    // The record holds magnitude and phase whichever form is shown, so the entries are converted
    // with the channel's limits before they are stored.
    GammaFieldsToPolar(shownFirst, shownSecond, realImaginary, minimum, maximum, magnitude, phase);
    m_page.Gamma.GammaCorrMagnitudeLocal = magnitude;
    m_page.Gamma.GammaCorrPhaseLocal = phase;
    // Converted back from the stored pair, so that the fields show what the record now holds,
    // including any limiting, and not what was typed.
    PolarToGammaFields(magnitude, phase, realImaginary, shownFirst, shownSecond);
    WriteField(first, FixedText(shownFirst, 4));
    WriteField(second, FixedText(shownSecond, 4));
}

void CUIChannelSettingsDlg::OnGammaFormatSelected(wxCommandEvent&)
{
    EnableApply(true);
    if (m_book && m_book->GetCurrentPage())
        ShowGammaFields(m_book->GetCurrentPage());
}

// Switches captions and numbers to the chosen form. The numbers come from the polar pair in m_page
// and not from the texts in the fields, so switching back and forth adds no rounding. The page
// must not be null.
void CUIChannelSettingsDlg::ShowGammaFields(wxWindow* page)
{
    // Whatever is not a selected magnitude/phase button counts as real/imaginary, a missing button
    // included.
    const bool realImaginary = !IsSelected(page->FindWindow(CHSET_GAMMA_MAGNITUDE_PHASE));
    m_page.Gamma.GammaCorrectionDisplayRI = realImaginary;
    if (auto* label = dynamic_cast<wxStaticText*>(page->FindWindow(CHSET_GAMMA_FIRST_LABEL)))
        label->SetLabel(realImaginary ? wxS("Real Source") : wxS("Magn. Source"));
    if (auto* label = dynamic_cast<wxStaticText*>(page->FindWindow(CHSET_GAMMA_SECOND_LABEL)))
        label->SetLabel(realImaginary ? wxS("Imag. Source") : wxS("Phase Source"));
    double first = 0.0;
    double second = 0.0;
    PolarToGammaFields(m_page.Gamma.GammaCorrMagnitudeLocal, m_page.Gamma.GammaCorrPhaseLocal, realImaginary,
                       first, second);
    WriteField(dynamic_cast<wxTextCtrl*>(page->FindWindow(CHSET_GAMMA_FIRST)), FixedText(first, 4));
    WriteField(dynamic_cast<wxTextCtrl*>(page->FindWindow(CHSET_GAMMA_SECOND)), FixedText(second, 4));
}

// Reads the state from the page's Global button and not from the event, so it does not matter
// which button of the pair was clicked.
void CUIChannelSettingsDlg::OnOffsetSourceSelected(wxCommandEvent&)
{
    EnableApply(true);
    wxWindow* page = m_book ? m_book->GetCurrentPage() : nullptr;
    const bool global = page && IsSelected(page->FindWindow(CHSET_OFFSET_GLOBAL));
    EnableIn(page, {CHSET_OFFSET_VALUE}, global);
    EnableIn(page, {CHSET_OFFSET_PATH, CHSET_OFFSET_BROWSE}, !global);
}

// The "Apply" box of the gamma group plays no part: the controls follow the source choice alone,
// and values can be prepared while the correction is off.
void CUIChannelSettingsDlg::OnGammaSourceSelected(wxCommandEvent&)
{
    EnableApply(true);
    wxWindow* page = m_book ? m_book->GetCurrentPage() : nullptr;
    const bool single = page && IsSelected(page->FindWindow(CHSET_GAMMA_SINGLE));
    EnableIn(page,
             {CHSET_GAMMA_FIRST, CHSET_GAMMA_SECOND, CHSET_GAMMA_MAGNITUDE_PHASE, CHSET_GAMMA_REAL_IMAGINARY},
             single);
    EnableIn(page, {CHSET_GAMMA_PATH, CHSET_GAMMA_BROWSE}, !single);
}

// The transition offset goes with automatic ranging and the path list with manual ranging, so
// exactly one of the two is enabled.
void CUIChannelSettingsDlg::OnRangingModeSelected(wxCommandEvent&)
{
    EnableApply(true);
    wxWindow* page = m_book ? m_book->GetCurrentPage() : nullptr;
    const bool automatic = page && IsSelected(page->FindWindow(CHSET_RANGING_AUTO));
    EnableIn(page, {CHSET_RANGE_PATH}, !automatic);
    EnableIn(page, {CHSET_TRANSITION}, automatic);
}

void CUIChannelSettingsDlg::OnAveragingModeSelected(wxCommandEvent&)
{
    EnableApply(true);
    wxWindow* page = m_book ? m_book->GetCurrentPage() : nullptr;
    // The page test stands in the argument because FindWindow is called before EnableIn could turn
    // a null page away.
    EnableIn(page, {CHSET_NOISE}, page && !IsSelected(page->FindWindow(CHSET_AVERAGING_NORMAL)));
}

void CUIChannelSettingsDlg::OnChoiceChanged(wxCommandEvent&)
{
    EnableApply(true);
}

// Besides enabling Apply, makes sure that a ticked S-parameter "Apply" box has a data set to go
// with it: if none is selected, the first one is taken.
void CUIChannelSettingsDlg::OnSettingChanged(wxCommandEvent&)
{
    EnableApply(true);
    const int current = CurrentPage();
    CChannelNode* node = PageChannel(current);
    auto* sets = dynamic_cast<wxComboBox*>(CurrentControl(CHSET_SPARAM_SETS));
    auto* apply = dynamic_cast<wxCheckBox*>(CurrentControl(CHSET_SPARAM_APPLY));
    if (!node || !node->IsConnected() || !node->CheckResourceText() || node->SParameterSetCount < 1 ||
        !sets || !apply)
        return;
    // A selection already made is kept, and the count is tested because an empty list has no entry
    // 0 to select.
    if (sets->GetSelection() == wxNOT_FOUND && apply->GetValue() && sets->GetCount() > 0)
    {
        // Data set numbers start at 1 and list entries at 0, so set 1 is entry 0.
        node->Settings.RfPath.SParameter.SParamCorr = 1;
        sets->SetSelection(0);
    }
}

// Only puts the chosen path into the field; the file is checked and loaded later, by
// ValidateCorrectionFile or ReadPage. Cancelling leaves the path as it was.
void CUIChannelSettingsDlg::OnBrowseOffsetFile(wxCommandEvent&)
{
    EnableApply(true);
    auto* path = dynamic_cast<wxTextCtrl*>(CurrentControl(CHSET_OFFSET_PATH));
    wxFileDialog chooser(this, wxS("Offset Parameters"), wxEmptyString, wxEmptyString, OFFSET_FILE_WILDCARD,
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // SetValue sends a text event, unlike the ChangeValue with which SetPageValues fills the
    // field.
    if (chooser.ShowModal() == wxID_OK && path)
        path->SetValue(chooser.GetPath());
}

void CUIChannelSettingsDlg::OnBrowseGammaFile(wxCommandEvent&)
{
    EnableApply(true);
    auto* path = dynamic_cast<wxTextCtrl*>(CurrentControl(CHSET_GAMMA_PATH));
    wxFileDialog chooser(this, wxS("Gamma Correction Parameters"), wxEmptyString, wxEmptyString,
                         GAMMA_FILE_WILDCARD, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() == wxID_OK && path)
        path->SetValue(chooser.GetPath());
}

// Checks with release set, which is possible because the page in front is the one m_page
// describes.
bool CUIChannelSettingsDlg::ValidateOffsetFile()
{
    return ValidateCorrectionFile(CurrentPage(), false, true);
}

bool CUIChannelSettingsDlg::ValidateGammaFile()
{
    return ValidateCorrectionFile(CurrentPage(), true, true);
}

// Returns true when there is nothing to check, which is the case if the page has no such field or
// its file source is not selected. With release the page record also changes over to the new file;
// as m_page describes a single page, release must go with the current page only.
bool CUIChannelSettingsDlg::ValidateCorrectionFile(int page, bool gamma, bool release)
{
    auto* field =
        dynamic_cast<wxTextCtrl*>(GetPageControl(page, gamma ? CHSET_GAMMA_PATH : CHSET_OFFSET_PATH));
    if (!field || !IsSelected(GetPageControl(page, gamma ? CHSET_GAMMA_FILE : CHSET_OFFSET_FILE)))
        return true;
    // Trim changes the string it is called on, hence the copy. Blanks at both ends go, those
    // inside the path stay.
    const wxString path = wxString(field->GetValue()).Trim(true).Trim(false);
    const int kind = gamma ? CORRECTION_FILE_GAMMA : CORRECTION_FILE_OFFSET;
    ECorrectionFileCheck check = CORRECTION_FILE_OK;
    if (release)
    {
        // The page record lets go of its former file and names the new one.
        wxString& recordPath = gamma ? m_page.Gamma.GammaCorrFilePath : m_page.Offset.LocalAttFilePath;
        // The former path has to be unloaded before the next line overwrites it, since recordPath
        // is a reference into the record and the old name would be lost.
        CRfPathSettings().UnloadFile(recordPath);
        recordPath = path;
        // Loading waits for the check: a file that fails it is named in the record but not loaded.
        check = CheckCorrectionFile(path, kind);
        if (check == CORRECTION_FILE_OK)
        {
            if (gamma)
                m_page.Gamma.LoadFile();
            else
                m_page.Offset.LoadFile();
        }
    }
    else
        check = CheckCorrectionFile(path, kind);
    if (check == CORRECTION_FILE_OK)
        return true;
    // Brings the failing page to the front, so that the message below refers to what the user
    // sees.
    if (page != CurrentPage() && m_book)
    {
        // ChangeSelection sends no page-change events, so ReadPage is called by hand to bring
        // m_page in line with the page now shown.
        m_book->ChangeSelection(static_cast<size_t>(page));
        ReadPage(page);
    }
    // A file the manager refused was named with the reason already.
    const wxString message = CorrectionFileCheckMessage(check, path);
    if (!message.empty())
        ShowMessageBoxEx(message, gamma ? wxS("Gamma Correction") : wxS("Offset"), wxOK | wxICON_ERROR, this);
    return false;
}

// Hands the manager the path of each page whose file source is selected, trimmed as in
// ValidateCorrectionFile so that both use the same name. Pages set to a global offset or a single
// gamma are passed over for that kind. Without a manager the loop ends at once.
void CUIChannelSettingsDlg::ReleaseChangedFiles()
{
    ICorrectionFileManager* manager = GetCorrectionFileManager();
    const int pages = m_book ? static_cast<int>(m_book->GetPageCount()) : 0;
    for (int page = 0; manager && page < pages; ++page)
    {
        for (int id : {CHSET_OFFSET_PATH, CHSET_GAMMA_PATH})
        {
            const int source = id == CHSET_OFFSET_PATH ? CHSET_OFFSET_FILE : CHSET_GAMMA_FILE;
            auto* field = dynamic_cast<wxTextCtrl*>(GetPageControl(page, id));
            if (field && IsSelected(GetPageControl(page, source)))
                manager->UnloadChangedFile(wxString(field->GetValue()).Trim(true).Trim(false));
        }
    }
}

// Stops at the first file that fails, so the user gets one message at a time and stays on the page
// concerned. On each page the offset file comes before the gamma file. Nothing is unloaded or
// loaded by these checks themselves, as release is false.
bool CUIChannelSettingsDlg::ValidateAllFilePages()
{
    const int pages = m_book ? static_cast<int>(m_book->GetPageCount()) : 0;
    for (int page = 0; page < pages; ++page)
        if (!ValidateCorrectionFile(page, false, false) || !ValidateCorrectionFile(page, true, false))
            return false;
    return true;
}
