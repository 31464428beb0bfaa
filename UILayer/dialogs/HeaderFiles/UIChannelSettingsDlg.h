// The channel settings dialog: one page per channel with the offset, video
// bandwidth, S-parameter and gamma corrections, ranging, automatic averaging
// and equivalent-time sampling of its sensor. OK and Apply send every page to
// its channel through the channel manager, in a fixed order. Modal, GUI
// thread only; built on the settings-dialog frame.
#pragma once

#include "ChannelSettingsPlan.h"
#include "SettingsDialog.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"

#include <vector>

class CChannelNode;
class wxBookCtrlEvent;
class wxTreebook;

// Control ids of a channel page, the tree book and the outer panel.
enum EChannelSettingsId
{
    CHSET_OFFSET_BOX = 7999,
    CHSET_OFFSET_GLOBAL = 8000,
    CHSET_OFFSET_FILE = 8001,
    CHSET_OFFSET_VALUE = 8002,
    CHSET_OFFSET_UNIT = 8003,
    CHSET_OFFSET_PATH = 8004,
    CHSET_OFFSET_BROWSE = 8005,
    CHSET_VIDEO_BOX = 8006,
    CHSET_VIDEO_BANDWIDTH = 8007,
    CHSET_SPARAM_BOX = 8008,
    CHSET_SPARAM_APPLY = 8009,
    CHSET_SPARAM_SETS = 8010,
    CHSET_GAMMA_BOX = 8011,
    CHSET_GAMMA_APPLY = 8012,
    CHSET_GAMMA_MAGNITUDE_PHASE = 8013,
    CHSET_GAMMA_REAL_IMAGINARY = 8014,
    CHSET_GAMMA_SINGLE = 8015,
    CHSET_GAMMA_FIRST_LABEL = 8016,
    CHSET_GAMMA_FIRST = 8017,
    CHSET_GAMMA_SECOND_LABEL = 8018,
    CHSET_GAMMA_SECOND = 8019,
    CHSET_GAMMA_FILE = 8020,
    CHSET_GAMMA_PATH = 8021,
    CHSET_GAMMA_BROWSE = 8022,
    CHSET_RANGING_BOX = 8023,
    CHSET_RANGING_AUTO = 8024,
    CHSET_TRANSITION_LABEL = 8025,
    CHSET_TRANSITION = 8026,
    CHSET_TRANSITION_UNIT = 8027,
    CHSET_RANGING_MANUAL = 8028,
    CHSET_RANGE_PATH = 8029,
    CHSET_AVERAGING_BOX = 8030,
    CHSET_AVERAGING_NORMAL = 8031,
    CHSET_AVERAGING_FIXED = 8032,
    CHSET_NOISE_LABEL = 8033,
    CHSET_NOISE = 8034,
    CHSET_NOISE_UNIT = 8035,
    CHSET_SETTLING_LABEL = 8036,
    CHSET_SETTLING = 8037,
    CHSET_SAMPLING_BOX = 8038,
    CHSET_HIGH_RESOLUTION = 8039,
    CHSET_BOOK = 8040,
    // The state of the page's correction files ("Correction off: file not
    // found" ...), empty while all is well.
    CHSET_OFFSET_STATE = 8041,
    CHSET_GAMMA_STATE = 8042,
    CHSET_OUTER_PANEL = 9000
};

class CUIChannelSettingsDlg : public CUISettingsDialog
{
public:
    CUIChannelSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_DIALOG_STYLE);

    wxTreebook* GetBook() const { return m_book; }
    // The control of a page by its id (the page built first, if it was not);
    // null when there is no such page or control.
    wxWindow* GetPageControl(int page, int id);
    // The page record: the values of the page read last.
    const SChannelPageValues& GetPageValues() const { return m_page; }

    // Reads the page's controls into the page record (a negative or too
    // large index: the current page), then enables the current page's
    // controls by its channel's capabilities.
    void ReadPage(int page);
    // Checks the correction file of the current page in "File" mode; shows
    // the reason and returns false when it cannot be used.
    bool ValidateOffsetFile();
    bool ValidateGammaFile();

protected:
    bool CanApply() override;
    void ApplySettings() override;
    void OnSensorsChanged() override;

private:
    void CreateControls();
    // A page is built when it is first shown or read: a page's controls
    // take the toolkit long to make, and the dialog opens with the page in
    // view built alone.
    void AddChannelPage(const wxString& channelName);
    // The page, built if it was not; null when there is no such page.
    wxWindow* BuiltPage(int index);
    void CreatePageControls(wxWindow* page, CChannelNode* node);
    void SetPageValues(wxWindow* page, CChannelNode* node);
    void SetPageValidators(wxWindow* page);
    void BindFocusLoss(wxWindow* page);
    void UpdateControlsFromCapabilities();
    // Every page built shows the state of its channel's correction files.
    void ShowFileStates();
    void ShowFileState(int page);
    // Files that changed on disk since they were read are read again by
    // the pass that follows, on every page, selected or not.
    void ReleaseChangedFiles();
    // Every page in "File" mode checked before anything is sent: the first
    // page that fails is selected and its reason shown.
    bool ValidateAllFilePages();
    bool ValidateCorrectionFile(int page, bool gamma, bool release);
    void ShowTriggerLevelMessage(const std::vector<wxString>& names);

    int CurrentPage() const;
    wxWindow* CurrentControl(int id) { return GetPageControl(CurrentPage(), id); }
    CChannelNode* PageChannel(int page) const;
    // The numeric entry of a field: parse, limit to the range, write back.
    void CommitNumericField(wxCommandEvent& event, int id);

    // Handlers.
    void OnOffsetSourceSelected(wxCommandEvent& event);
    void OnGammaSourceSelected(wxCommandEvent& event);
    void OnRangingModeSelected(wxCommandEvent& event);
    void OnAveragingModeSelected(wxCommandEvent& event);
    void OnGammaFormatSelected(wxCommandEvent& event);
    void OnNumericEnter(wxCommandEvent& event);
    void OnGammaValueEnter(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnChoiceChanged(wxCommandEvent& event);
    void OnSettingChanged(wxCommandEvent& event);
    void OnBrowseOffsetFile(wxCommandEvent& event);
    void OnBrowseGammaFile(wxCommandEvent& event);
    void ShowGammaFields(wxWindow* page);

    wxTreebook* m_book = nullptr;
    int m_selectedPage = 0;
    SChannelPageValues m_page;
    CUITimeValidation m_timeEntry;
    CUIUnitlessValidation m_unitlessEntry;
};
