#include "MessageBoxes.h"

#include "BoxTextWrap.h"
#include "GuiThreadCall.h"
#include "HVLog.h"
#include "MessageCatalogue.h"

#include <wx/msgdlg.h>

// The generic box's declaration needs the one above.
#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/generic/msgdlgg.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace
{
// The answer of a box nobody answered: Cancel, else No, else OK.
int CautiousAnswer(long style)
{
    if (style & wxCANCEL)
        return wxCANCEL;
    if (style & wxYES_NO)
        return wxNO;
    return wxOK;
}

// The toolkit's generic box. It makes its window when it is shown, as a
// dialog of the default style, and keeps the style given for its buttons
// and icon only: a box that must stay on top is made so once its window is
// there (the hook below runs while the box is built, before it shows).
class CProgramBox : public wxGenericMessageDialog
{
public:
    CProgramBox(wxWindow* parent, const wxString& text, const wxString& caption, long style)
        : wxGenericMessageDialog(parent, text, caption, style), m_stayOnTop((style & wxSTAY_ON_TOP) != 0)
    {
        // Escape and the close box press Cancel; in a box of Yes and No
        // alone the toolkit would press its affirmative button, Yes, and
        // answer a question that replaces or removes something for the user.
        if ((style & wxYES_NO) == wxYES_NO && !(style & wxCANCEL))
            SetEscapeId(wxID_NO);
    }

protected:
    void AddMessageDialogCheckBox(wxSizer*) override
    {
        if (m_stayOnTop)
            SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
    }

private:
    bool m_stayOnTop;
};

// The boxes the toolkit presenter shows now, innermost last (a box may open
// from the event loop of another). GUI thread only.
std::vector<const wxWindow*> g_shownBoxes;

// The toolkit's generic message box, remembered while it is open. The
// platform's own box leaves the title bar empty when the caption is the
// toolkit's default one ("Message"), which many of the program's boxes
// carry. Its answers are those of wxMessageBox.
class CToolkitMessageBox : public IMessageBoxPresenter
{
public:
    int Present(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        if (!(style & wxICON_MASK))
            style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
        CProgramBox box(parent, WrappedForScreen(text, parent), caption, style);
        g_shownBoxes.push_back(&box);
        const int answer = box.ShowModal();
        g_shownBoxes.pop_back();
        switch (answer)
        {
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        case wxID_CANCEL:
            // Ended from outside (a close of the program): the box's own
            // cautious answer, also where it has no Cancel.
            return CautiousAnswer(style);
        case wxID_HELP:
            return wxHELP;
        default:
            return wxOK;
        }
    }

private:
    // The toolkit's box does not wrap its lines: a long path would make it
    // as wide as the screen, or wider, with its end and its buttons cut off.
    static wxString WrappedForScreen(const wxString& text, const wxWindow* over)
    {
        wxScreenDC screen;
        screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        return WrapBoxText(text, BoxTextMaxWidth(over),
                           [&screen](const wxString& line) { return screen.GetTextExtent(line).x; });
    }
};

CToolkitMessageBox g_toolkitMessageBox;
std::atomic<IMessageBoxPresenter*> g_presenter{&g_toolkitMessageBox};
std::atomic<void (*)()> g_beforeBox{nullptr};
// GUI thread only.
bool (*g_holdShow)(wxWindow&) = nullptr;
// Long enough for any ordinary stretch of GUI-thread work (a command can wait
// 30 s for a sensor), short enough that a deadlocked program still ends.
std::atomic<long long> g_workerBoxStartLimitMs{60000};
std::atomic<bool> g_unattended{false};

void WriteToStandardError(const wxString& text, const wxString& caption)
{
    std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(), text.utf8_str().data());
    std::fflush(stderr);
}

bool CanShowToolkitBox(IMessageBoxPresenter* presenter)
{
    if (presenter != &g_toolkitMessageBox)
        return true;
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

// Gives the keyboard focus back to the control that had it when a box
// opened. A window that was disabled meanwhile has lost its focused
// control to the toolkit, which does not give it back: the window would
// take no key (not even Escape) until Tab is pressed.
void RestoreFocus(wxWindow* control)
{
    if (control && control->IsShownOnScreen() && control->IsEnabled())
        control->SetFocus();
}

bool IsOnScreen(const wxWindow* window)
{
    return window && window->IsShown() && !window->IsBeingDeleted();
}

// The window a box without a parent opens over (see MessageBoxes.h); null
// while no window is on screen. Of the other windows only one that no
// window owns will do: an owned one (a popup that fades) may go while the
// box is open.
wxWindow* UsualOwner()
{
    // A program without the toolkit's GUI (a test's or a fuzzer's console
    // application) has no windows to ask.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !app->IsGUI())
        return nullptr;
    if (wxWindow* active = wxGetActiveWindow(); active && IsOnScreen(wxGetTopLevelParent(active)))
        return wxGetTopLevelParent(active);
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr; IsOnScreen(main))
        return main;
    for (wxWindow* window : wxTopLevelWindows)
        if (IsOnScreen(window) && !window->GetParent())
            return window;
    return nullptr;
}

// Runs on the GUI thread.
int PresentWithOtherWindowsDisabled(const wxString& text, const wxString& caption, long style,
                                    wxWindow* parent)
{
    IMessageBoxPresenter* presenter = g_presenter.load();
    if (!CanShowToolkitBox(presenter))
    {
        WriteToStandardError(text, caption);
        return CautiousAnswer(style);
    }
    if (void (*beforeBox)() = g_beforeBox.load())
        beforeBox();
    const wxWeakRef<wxWindow> focused(wxWindow::FindFocus());
    int answer = CautiousAnswer(style);
    {
        wxWindowDisabler disabler(parent);
        wxWindow* owner = parent ? parent : UsualOwner();
        long placedStyle = style;
        // While a window stays on top of the others, the box stands above it
        // and is its window's: a window manager keeps a box with the window
        // it belongs to, below a window that stays on top of that one.
        if (wxWindow* onTop = ShownWindowOnTop(nullptr))
        {
            placedStyle |= wxSTAY_ON_TOP;
            if (owner && !owner->HasFlag(wxSTAY_ON_TOP))
                owner = onTop;
        }
        answer = presenter->Present(text, caption, placedStyle, owner);
    }
    RestoreFocus(focused.get());
    return answer;
}

// A box nobody is there to answer: one log line.
void ReportUnattended(const wxString& text, const wxString& caption)
{
    if (!wxThread::IsMain())
    {
        WriteToStandardError(text, caption);
        return;
    }
    wxString line = caption + wxS(": ") + text;
    line.Trim();
    line.Replace(wxS("\n"), wxS(" "));
    HVLog::Log(HVLOG_KIND_ERROR, line);
}

wxString CatalogueBoxText(int kind, int code)
{
    wxString name;
    wxString explanation;
    LookupMessageText(kind, code, name, explanation);
    return name + wxT("\n") + explanation;
}
} // namespace

wxWindow* ShownWindowOnTop(const wxWindow* except)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window != except && IsOnScreen(window) && window->HasFlag(wxSTAY_ON_TOP))
            return window;
    return nullptr;
}

int ShowMessageBox(const wxString& text, const wxString& caption)
{
    return ShowMessageBoxEx(text, caption, wxOK, nullptr);
}

int ShowMessageBoxStyled(const wxString& text, const wxString& caption, long style)
{
    return ShowMessageBoxEx(text, caption, style, nullptr);
}

int ShowMessageBoxEx(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    int answer = CautiousAnswer(style);
    if (g_unattended.load())
    {
        ReportUnattended(text, caption);
        return answer;
    }
    const bool shown = RunOnGuiThreadAndWait(
        [&]() { answer = PresentWithOtherWindowsDisabled(text, caption, style, parent); },
        GetWorkerBoxStartLimit());
    if (!shown)
        WriteToStandardError(text, caption);
    return answer;
}

int ShowErrorMessage(int code, wxWindow* parent, const wxString& windowName)
{
    return ShowMessageBoxEx(CatalogueBoxText(MESSAGE_KIND_ERROR, code),
                            wxT("Error [") + windowName + wxT("]"), wxOK | wxICON_ERROR, parent);
}

int ShowErrorMessageDetail(int code, wxWindow* parent, const wxString& windowName, const wxString& extraText)
{
    // A detail that begins a line of its own needs no blank before it.
    const wxString separator = extraText.StartsWith(wxT("\n")) ? wxString() : wxString(wxT(" "));
    return ShowMessageBoxEx(CatalogueBoxText(MESSAGE_KIND_ERROR, code) + separator + extraText + wxT("."),
                            wxT("Error [") + windowName + wxT("]"), wxOK | wxICON_ERROR, parent);
}

int ShowInformationMessage(int code, wxWindow* parent, const wxString& windowName)
{
    return ShowMessageBoxEx(CatalogueBoxText(MESSAGE_KIND_INFORMATION, code),
                            wxT("Information [") + windowName + wxT("]"), wxOK | wxICON_INFORMATION, parent);
}

void SetMessageBoxPresenter(IMessageBoxPresenter* presenter)
{
    g_presenter.store(presenter ? presenter : &g_toolkitMessageBox);
}

void SetBeforeBoxHandler(void (*handler)())
{
    g_beforeBox.store(handler);
}

void SetHoldShowHandler(bool (*handler)(wxWindow& window))
{
    g_holdShow = handler;
}

bool HoldsShowBack(wxWindow& window)
{
    return g_holdShow && g_holdShow(window);
}

bool IsProgramMessageBox(const wxWindow* window)
{
    return window && std::find(g_shownBoxes.begin(), g_shownBoxes.end(), window) != g_shownBoxes.end();
}

void SetWorkerBoxStartLimit(std::chrono::milliseconds limit)
{
    g_workerBoxStartLimitMs.store(limit.count());
}

std::chrono::milliseconds GetWorkerBoxStartLimit()
{
    return std::chrono::milliseconds(g_workerBoxStartLimitMs.load());
}

CUnattendedMessages::CUnattendedMessages()
    : m_previousLog(wxLog::GetActiveTarget()), m_standardErrorLog(new wxLogStderr)
{
    wxLog::SetActiveTarget(m_standardErrorLog);
    g_unattended.store(true);
}

CUnattendedMessages::~CUnattendedMessages()
{
    g_unattended.store(false);
    // Unless another has taken the log over meanwhile.
    if (wxLog::GetActiveTarget() == m_standardErrorLog)
    {
        wxLog::SetActiveTarget(m_previousLog);
        delete m_standardErrorLog;
    }
}
