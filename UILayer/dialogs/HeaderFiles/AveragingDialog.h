// What the continuous and burst average dialogs are built on: one page per
// connected channel with settings in a framed tree book, time fields kept
// within the range of the page's channel, the page on display re-read when
// another is chosen, the pages following the sensor set, and OK and Apply
// sending the values of every page to its channel. Modal, GUI thread only;
// built on the settings-dialog frame.
#pragma once

#include "SettingsDialog.h"
#include "UITimeValidation.h"

#include <string>

class CChannelNode;
class CLLChannelManager;
class CSensorParamTable;
class wxBookCtrlEvent;
class wxFlexGridSizer;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxTreebook;

class CUIAveragingDialog : public CUISettingsDialog
{
public:
    wxTreebook* GetBook() const { return m_book; }
    // A control of a page by its id, or null.
    wxWindow* GetPageControl(size_t page, int id) const;

protected:
    // The range of a time field on a channel (a fallback when unsupported);
    // true when supported.
    using TimeRange = bool (*)(const CSensorParamTable& table, double& minimum, double& maximum);

    CUIAveragingDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style, int helpTopic);

    // Titles the dialog and builds it: the book framed by a group box
    // (groupId) around a panel (panelId), a page for every channel, the
    // button row. From then on a page change re-reads the page on display.
    // Running out of memory on the way is fatal.
    void CreateChannelBook(const wxString& title, int groupId, int panelId, int bookId);

    // --- Building a page ---
    // A page of the book framed by a group box (groupId); its rows take the
    // captions and controls.
    wxPanel* NewChannelPage(int groupId, wxFlexGridSizer*& rows);
    static wxStaticText* NewCaption(wxWindow* page, int id, const wxString& caption, const wxString& name);
    // A time field that processes Enter.
    static wxTextCtrl* NewTimeField(wxWindow* page, int id, const wxString& name);
    // Shows the time as an ordinary text change.
    void ShowTime(wxTextCtrl* field, double seconds);
    // The time characters only, at most maxLength of them (0: any number).
    void SetupTimeField(wxTextCtrl* field, int maxLength);
    // Adds the page under the channel's name; the first page is then shown.
    void AddChannelPageToBook(wxPanel* page, CChannelNode* node);

    // --- The page on display ---
    // The text field of that id on the page on display, or null.
    wxTextCtrl* CurrentPageField(int id) const;
    // The field's time re-read: an unreadable text counts as 0, limited to
    // the range on the page's channel (0 to 0 without one), shown as an
    // ordinary text change. Returns the value.
    double RereadTimeField(wxTextCtrl* field, TimeRange range);
    // The field's time committed: an unreadable text keeps `last`; limited
    // as above and written back without a text-change event. Returns the
    // value.
    double CommitTimeField(wxTextCtrl* field, double last, TimeRange range);
    // Enables the controls of the page on display after its channel, when
    // that channel is connected and has its settings.
    void UpdateControlStates();

    // The seconds a time field sends: 0 for none or an unreadable text.
    double SentSeconds(const wxTextCtrl* field);

    // --- What each dialog adds ---
    virtual void AddChannelPage(CChannelNode* node) = 0;
    virtual void ReadCurrentPage() = 0;
    virtual void EnablePageControls(wxWindow* page, const CSensorParamTable& table) = 0;
    // OK and Apply: sends the page's values to its channel (name as the
    // manager is addressed with it).
    virtual void ApplyPage(CLLChannelManager& manager, size_t page, const std::string& name) = 0;

    void ApplySettings() override;
    void OnSensorsChanged() override;

    CUITimeValidation m_timeEntry;

private:
    void GetRangeOnPageChannel(TimeRange range, double& minimum, double& maximum) const;
    void OnPageChanged(wxBookCtrlEvent& event);

    int m_selectedPage = 0;
    wxTreebook* m_book = nullptr;
};
