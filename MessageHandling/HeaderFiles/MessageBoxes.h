// Message boxes of the program. Every box disables the program's other
// top-level windows while it is open (all of them when it has no parent) and
// enables them again when it closes; the control that had the keyboard focus
// then has it again. Each function returns the toolkit's answer code (wxOK,
// wxYES, wxNO, wxCANCEL). Escape and the close box give the box's most
// cautious answer: Cancel, else No (never Yes), else OK.
//
// Every box has an owner it opens over: the parent given, else the window
// the user works in (the active one, else the application's main window,
// else any shown one); only a box shown before any window is on screen has
// none. While a window that stays on top of the others is shown (the
// recorder), the box stays on top as well, so it never opens under it.
//
// A box is always shown on the GUI thread: asked for on a worker thread, it
// is handed to the GUI thread and the worker waits for the answer. When the
// GUI thread cannot be reached the text goes to standard error instead and
// the answer is the most cautious one the box offers (Cancel, else No,
// else OK).
#pragma once

#include <wx/string.h>

#include <chrono>

class wxLog;
class wxWindow;

int ShowMessageBox(const wxString& text, const wxString& caption);
int ShowMessageBoxStyled(const wxString& text, const wxString& caption, long style);
int ShowMessageBoxEx(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// Boxes for messages of the message catalogue, captioned "Error [" or
// "Information [" with the window name and "]"; the text is the message's
// name, a line break and its explanation.
int ShowErrorMessage(int code, wxWindow* parent, const wxString& windowName);
// As ShowErrorMessage; the explanation is followed by a blank (none before
// an extra text that starts with a line break), the extra text and ".".
int ShowErrorMessageDetail(int code, wxWindow* parent, const wxString& windowName, const wxString& extraText);
int ShowInformationMessage(int code, wxWindow* parent, const wxString& windowName);

// What actually presents a box, on the GUI thread, while the other windows
// are disabled. The program uses the toolkit's modal message box; tests put
// a presenter of their own in its place so that nothing waits for a user.
class IMessageBoxPresenter
{
public:
    virtual ~IMessageBoxPresenter() = default;
    virtual int Present(const wxString& text, const wxString& caption, long style, wxWindow* parent) = 0;
};

// Installs a presenter (not owned); null restores the toolkit's box.
void SetMessageBoxPresenter(IMessageBoxPresenter* presenter);

// Called on the GUI thread before a box picks its owner; null for nothing.
// The program's main window, kept off screen while the start builds its
// windows, goes up there, so that a box of the start opens over it.
void SetBeforeBoxHandler(void (*handler)());

// Asked by a window of the program's own that the user reads while the
// program goes on (a dialog shown without waiting for its answer, such as a
// sensor's message) before it shows: true when the handler holds its show
// back and shows it later. The start keeps the main window off screen while
// it builds its windows: such a window then goes up after the main window,
// in front of it, instead of before it, where the main window would hide
// it. Null: nothing is held. GUI thread only.
void SetHoldShowHandler(bool (*handler)(wxWindow& window));
bool HoldsShowBack(wxWindow& window);

// Whether the window is a box the toolkit presenter shows now, so one that
// came through the functions above. GUI thread only.
bool IsProgramMessageBox(const wxWindow* window);

// A shown top-level window other than `except` that stays on top of the
// others (the recorder), or null. GUI thread only.
wxWindow* ShownWindowOnTop(const wxWindow* except);

// While one of these lives nobody is there to answer (the program closes on
// a signal): a box is not shown and nothing waits; its caption and text go
// to the log as an error entry (from a worker: to standard error), and the
// answer is the most cautious one the box offers. The toolkit's log writes
// to standard error meanwhile instead of showing boxes of its own. GUI
// thread only; one at a time.
class CUnattendedMessages
{
public:
    CUnattendedMessages();
    ~CUnattendedMessages();
    CUnattendedMessages(const CUnattendedMessages&) = delete;
    CUnattendedMessages& operator=(const CUnattendedMessages&) = delete;

private:
    wxLog* m_previousLog;
    wxLog* m_standardErrorLog;
};

// How long a worker waits for the GUI thread to take its box up before it
// writes the text to standard error instead (the GUI thread may be waiting
// for that very worker).
void SetWorkerBoxStartLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds GetWorkerBoxStartLimit();
