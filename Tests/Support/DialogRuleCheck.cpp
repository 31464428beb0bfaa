#include "DialogRuleCheck.h"

#include "MessageBoxes.h"
#include "PopupMessage.h"
#include "ProgramDialog.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/progdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace HvTest
{
namespace
{
CExpectedDialogRuleBreaks* g_expected = nullptr;
int g_printProgressAllowed = 0;
int g_fileChooserAllowed = 0;

std::string ClassName(const wxDialog& dialog)
{
    const char* mangled = typeid(dialog).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

std::string Describe(const wxDialog& dialog)
{
    // A toolkit message box keeps its caption to itself until it is shown.
    const auto* box = dynamic_cast<const wxMessageDialog*>(&dialog);
    const wxString title = box ? box->GetCaption() : dialog.GetTitle();
    return ClassName(dialog) + " \"" + title.utf8_string() + "\"";
}

bool IsProgramDialog(const wxDialog& dialog)
{
    return dynamic_cast<const CProgramDialog*>(&dialog) || IsProgramMessageBox(&dialog) ||
           dynamic_cast<const HvZOR::CPopupMessage*>(&dialog) ||
           (g_printProgressAllowed > 0 && dynamic_cast<const wxGenericProgressDialog*>(&dialog)) ||
           (g_fileChooserAllowed > 0 && dynamic_cast<const wxFileDialog*>(&dialog));
}

bool OtherWindowOnScreen(const wxDialog& dialog)
{
    for (const wxWindow* window : wxTopLevelWindows)
        if (window != &dialog && window->IsShown() && !window->IsBeingDeleted())
            return true;
    return false;
}

// What the dialog breaks, or nothing.
std::string BrokenRule(const wxDialog& dialog)
{
    if (!IsProgramDialog(dialog))
        return "is neither a dialog of the program's base (CProgramDialog) nor a box of its message-box path";
    if (!dialog.GetParent() && OtherWindowOnScreen(dialog))
        return "has no owner although other windows are on screen";
    return std::string();
}
} // namespace

// Sees every dialog on its way to the screen: a modeless one by its show
// event (under a window manager the toolkit sends that for a first show
// only once the manager has answered), a modal one (the toolkit's message
// boxes and choosers too, which show themselves without a show event) as
// its modal run begins. A dialog is reported once.
class CDialogRuleCheck : public wxEventFilter, public wxModalDialogHook
{
public:
    CDialogRuleCheck()
    {
        wxEvtHandler::AddFilter(this);
        Register();
    }
    ~CDialogRuleCheck() override
    {
        Unregister();
        wxEvtHandler::RemoveFilter(this);
    }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        // The toolkit sends the destroy event from its window's destructor,
        // when the object is no dialog any more: it is forgotten by its
        // address alone, so that a dialog made later at the same address is
        // checked afresh.
        if (type == wxEVT_DESTROY)
        {
            m_reported.erase(event.GetEventObject());
            return Event_Skip;
        }
        if (type != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        if (const auto* dialog = dynamic_cast<const wxDialog*>(event.GetEventObject()))
            Check(*dialog);
        return Event_Skip;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        const bool kept = Check(*dialog);
        if (g_expected)
        {
            ++g_expected->m_answered;
            return g_expected->m_modalAnswer;
        }
        return kept ? wxID_NONE : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    bool Check(const wxDialog& dialog)
    {
        const std::string broken = BrokenRule(dialog);
        if (broken.empty())
            return true;
        if (!m_reported.insert(static_cast<const wxObject*>(&dialog)).second)
            return false;
        const std::string line = Describe(dialog) + " " + broken;
        if (g_expected)
            g_expected->m_breaks.push_back(line);
        else
            ADD_FAILURE() << "dialog " << line;
        return false;
    }

    // Dialogs reported, until they go, by the address of their object.
    std::set<const wxObject*> m_reported;
};

namespace
{
std::unique_ptr<CDialogRuleCheck> g_check;
}

void InstallDialogRuleCheck()
{
    g_check = std::make_unique<CDialogRuleCheck>();
}

void RemoveDialogRuleCheck()
{
    g_check.reset();
}

CToolkitFileChooserAllowed::CToolkitFileChooserAllowed()
{
    ++g_fileChooserAllowed;
}

CToolkitFileChooserAllowed::~CToolkitFileChooserAllowed()
{
    --g_fileChooserAllowed;
}

CPostScriptPrintProgressAllowed::CPostScriptPrintProgressAllowed()
{
    ++g_printProgressAllowed;
}

CPostScriptPrintProgressAllowed::~CPostScriptPrintProgressAllowed()
{
    --g_printProgressAllowed;
}

CExpectedDialogRuleBreaks::CExpectedDialogRuleBreaks(int modalAnswer) : m_modalAnswer(modalAnswer)
{
    g_expected = this;
}

CExpectedDialogRuleBreaks::~CExpectedDialogRuleBreaks()
{
    g_expected = nullptr;
}
} // namespace HvTest
