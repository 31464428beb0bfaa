// The frame every modal settings dialog is built on: OK (5100), Cancel
// (5101) and Apply (5102), Escape and the close box as Cancel, Apply enabled
// by edits and disabled after use, value fields that commit on Enter, on
// the loss of focus and when their channel book leaves their page (each
// through the one value entry of ValueEntry.h), one help topic, and the
// channel manager and main window the dialog works with.
//
// A dialog derives from it, builds its controls (with CreateButtonRow for the
// buttons and SetupValueField for each value field), then calls
// FinishFrame. It implements ApplySettings (and, when it has to refuse,
// CanApply); OK and Apply then run: commit the field that has the focus,
// CanApply, mark the task modified, ApplySettings, disable Apply, and for
// OK end the dialog with 5100. Cancel ends it with 5101 and sends nothing.
// The main window's notification NOTIFY_DIALOG_CHANNELS_CHANGED (sensor set
// changed) arrives as OnSensorsChanged.
//
// GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"

#include <wx/textctrl.h>
#include <wx/weakref.h>

class CChannelNode;
class CLLChannelManager;
class CUIMainFrame;
class wxArrayString;
class wxBookCtrlEvent;
class wxSizer;
class wxTextCtrl;
class wxTreebook;
class wxFlexGridSizer;

class CUISettingsDialog : public CProgramDialog
{
public:
    // Size of the buttons of CreateButtonRow when none is given.
    static const wxSize DefaultButtonSize;

    // helpTopic: the section the help event opens.
    CUISettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                      const wxSize& size, long style, int helpTopic);
    ~CUISettingsDialog() override;

    // The main window (null without one) and the channel manager the dialog
    // reads and sends to: the main window's, unless one was put in its place.
    CUIMainFrame* GetMainFrame() const;
    CLLChannelManager* GetChannelManager() const;
    // Puts another manager in place of the main window's (not owned; null
    // returns to the main window's). Tests record what a dialog sends with it.
    void UseChannelManager(CLLChannelManager* manager) { m_channelManager = manager; }
    // The first connected channel node of the manager, or null.
    CChannelNode* GetFirstChannelNode() const;

    int GetHelpTopic() const { return m_helpTopic; }
    bool IsApplyEnabled() const;

protected:
    // The button row OK, Cancel, Apply in the toolkit's standard order
    // (border 5), the buttons' parent being the dialog; a button is at least
    // buttonSize wide.
    wxSizer* CreateButtonRow(const wxSize& buttonSize = DefaultButtonSize);
    // Once the pages are added: the book's channel list is made tall and wide
    // enough to show every channel.
    static void FitChannelList(wxTreebook* book);
    // A channel page framed by a group box (groupId), its controls in rows of
    // caption and control (AddPageRow), sized as the toolkit needs.
    static wxFlexGridSizer* CreatePageRows(wxWindow* page, int groupId);
    static void AddPageRow(wxFlexGridSizer* rows, wxWindow* caption, wxWindow* control);
    // The layout of a dialog of channel pages, put into `top`: a group box
    // around a panel that holds a tree book, then the button row (buttons at
    // least 60 wide). Returns the book for the dialog's pages.
    wxTreebook* CreateChannelBookLayout(wxSizer* top, int groupId, int panelId, int bookId);
    // After the controls are built and the dialog has its size: the
    // program's icon, Apply disabled, the focus on Cancel.
    void FinishFrame();

    // Enables or disables Apply (5102) by its id, with its colour.
    void EnableApply(bool enable);

    // A value field: Enter processed, a filter of the accepted characters, at
    // most maxLength characters, and a commit on the loss of focus. Commits
    // (Enter, or the queued event of the focus loss) reach the dialog as a
    // command event of the field's id: wxEVT_TEXT_ENTER or
    // wxEVT_COMMAND_KILL_FOCUS; BindCommit binds a handler to both.
    void SetupValueField(wxTextCtrl* field, const wxArrayString& acceptedCharacters, int maxLength = 16);
    // Only the focus-loss commit and the remembering of the focused field.
    void AttachValueField(wxTextCtrl* field);
    template <class TDialog> void BindCommit(int id, void (TDialog::*handler)(wxCommandEvent&))
    {
        Bind(wxEVT_TEXT_ENTER, handler, static_cast<TDialog*>(this), id);
        Bind(wxEVT_COMMAND_KILL_FOCUS, handler, static_cast<TDialog*>(this), id);
    }
    // Writes the text into the field without a text-change event and
    // without the write counting as leaving the field.
    void WriteField(wxTextCtrl* field, const wxString& text);
    // Commits the value field that has (or last had) the keyboard focus, as
    // Enter would, so that OK and Apply never send a text not yet committed.
    void CommitFocusedField();

    // OK and Apply. CanApply may refuse (it has told the user why).
    virtual bool CanApply() { return true; }
    // OK applies only when this answers true (after the focused field was
    // committed); otherwise it just ends the dialog with 5100.
    virtual bool AppliesOnOK() const { return true; }
    virtual void ApplySettings() = 0;
    // Notification NOTIFY_DIALOG_CHANNELS_CHANGED: the sensor set changed.
    virtual void OnSensorsChanged() {}

    CFocusEventHandler& GetFocusHandler() { return m_focusHandler; }

private:
    void OnOKOrApply(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnSensorsChangedEvent(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnFieldFocus(wxFocusEvent& event);
    // Leaving a page of a channel book commits the field edited on it.
    void OnPageChanging(wxBookCtrlEvent& event);

    int m_helpTopic;
    CLLChannelManager* m_channelManager = nullptr;
    CFocusEventHandler m_focusHandler;
    // The value field that last received the focus.
    wxWeakRef<wxTextCtrl> m_focusedField;
};
