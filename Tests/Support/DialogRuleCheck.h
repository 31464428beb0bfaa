// The rule every dialog of the program keeps, checked wherever a test shows
// one: a dialog is a dialog of the program's base (CProgramDialog), a box of
// the program's message-box path (MessageBoxes.h) or the message layer's
// timed popup, and it has an owner to open over. A dialog needs no owner
// only while no other window is on screen: a box at start-up, before the
// main window (another instance already running), has nothing to open over.
// The toolkit's own dialogs (its file and colour choosers too) break the
// rule: a test replaces a chooser by its presenter, as nobody answers it.
//
// The test main installs the check for the whole run. A dialog that breaks
// the rule fails the running case, named by its class and title; a modal
// one is ended at once (Cancel), so the case does not wait for a user.
// GUI thread only.
#pragma once

#include <wx/defs.h>

#include <string>
#include <vector>

namespace HvTest
{
void InstallDialogRuleCheck();
void RemoveDialogRuleCheck();

// While one lives, the progress box that the print framework's PostScript
// printer shows while it prints passes (with an owner): a test that prints
// through that printer cannot do without it. The program never shows it:
// it prints through the toolkit's print operation.
class CPostScriptPrintProgressAllowed
{
public:
    CPostScriptPrintProgressAllowed();
    ~CPostScriptPrintProgressAllowed();
    CPostScriptPrintProgressAllowed(const CPostScriptPrintProgressAllowed&) = delete;
    CPostScriptPrintProgressAllowed& operator=(const CPostScriptPrintProgressAllowed&) = delete;
};

// While one lives, the toolkit's file chooser passes (with an owner): the
// program shows it through ChooseFile, and the tests of that chooser answer
// it with real keys.
class CToolkitFileChooserAllowed
{
public:
    CToolkitFileChooserAllowed();
    ~CToolkitFileChooserAllowed();
    CToolkitFileChooserAllowed(const CToolkitFileChooserAllowed&) = delete;
    CToolkitFileChooserAllowed& operator=(const CToolkitFileChooserAllowed&) = delete;
};

// For the check's own tests: while one lives, a dialog that breaks the rule
// is recorded here instead of failing the case, and every modal dialog is
// ended at once with the answer given. One at a time.
class CExpectedDialogRuleBreaks
{
public:
    explicit CExpectedDialogRuleBreaks(int modalAnswer = wxID_CANCEL);
    ~CExpectedDialogRuleBreaks();
    CExpectedDialogRuleBreaks(const CExpectedDialogRuleBreaks&) = delete;
    CExpectedDialogRuleBreaks& operator=(const CExpectedDialogRuleBreaks&) = delete;

    // One line per break seen: the dialog's class, its title in quotes and
    // what it broke.
    const std::vector<std::string>& Breaks() const { return m_breaks; }
    // How many modal dialogs were ended.
    int AnsweredCount() const { return m_answered; }

private:
    friend class CDialogRuleCheck;
    int m_modalAnswer;
    std::vector<std::string> m_breaks;
    int m_answered = 0;
};
} // namespace HvTest
