#include "LayoutCheck.h"

#include "GuiEvents.h"
#include "ServerWindowGeometry.h"
#include "TitleBarFit.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/treebook.h>
#include <wx/treectrl.h>
#include <wx/listbox.h>
#include <wx/window.h>

#include <wx/frame.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>

#include <sstream>

#include <gtk/gtk.h>

namespace HvTest
{
namespace
{
void Add(std::vector<std::string>& problems, wxWindow* control, const std::string& what)
{
    problems.push_back(DescribeControl(control) + ": " + what);
}

std::string Text(const wxRect& rect)
{
    std::ostringstream out;
    out << "(" << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << ")";
    return out.str();
}

std::string Text(const wxSize& size)
{
    std::ostringstream out;
    out << size.x << "x" << size.y;
    return out.str();
}

// Controls whose whole text or picture must show: smaller than their best
// size means cut.
bool MustShowWhole(wxWindow* control)
{
    return dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxButton*>(control) ||
           dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control) ||
           dynamic_cast<wxChoice*>(control) || dynamic_cast<wxComboBox*>(control) ||
           dynamic_cast<wxSpinCtrl*>(control) || dynamic_cast<wxSpinCtrlDouble*>(control) ||
           dynamic_cast<wxSpinButton*>(control) || dynamic_cast<wxToggleButton*>(control) ||
           // Short lists show every entry: the channel list of a book, for one.
           dynamic_cast<wxTreeCtrl*>(control) || dynamic_cast<wxListBox*>(control);
}

// The best size of a one-line field as a new one of its font gets it. A
// shown field answers with more the taller it was made (its toolkit's
// preferred height grows with the height it was given), so it is not asked.
wxSize FreshFieldBestSize(wxTextCtrl* field)
{
    auto* probe = new wxTextCtrl(field->GetParent(), wxID_ANY, field->GetValue(), wxDefaultPosition, wxDefaultSize,
                                 field->GetWindowStyle() & ~wxTE_MULTILINE);
    probe->Hide();
    probe->SetFont(field->GetFont());
    const wxSize best = probe->GetBestSize();
    probe->Destroy();
    return best;
}

// A choice's longest entry, and whether the control is wide enough for it.
// A plain choice measures a text as it shows it; an entry box with a list
// is compared with a new one of its kind and font that holds only that
// entry (the toolkit asks a shown entry box for more than it needs).
void CheckLongestEntry(wxControl* control, const wxArrayString& entries, bool entryBox,
                       std::vector<std::string>& problems)
{
    wxString longest;
    int longestWidth = 0;
    for (const wxString& entry : entries)
    {
        const int width = control->GetTextExtent(entry).x;
        if (width > longestWidth)
        {
            longest = entry;
            longestWidth = width;
        }
    }
    if (longest.empty())
        return;
    int needed = 0;
    if (entryBox)
    {
        auto* probe = new wxComboBox(control->GetParent(), wxID_ANY, longest, wxDefaultPosition, wxDefaultSize,
                                     wxArrayString(1, &longest), control->GetWindowStyle());
        probe->Hide();
        probe->SetFont(control->GetFont());
        needed = probe->GetBestSize().x;
        probe->Destroy();
    }
    else
        needed = control->GetSizeFromTextSize(longestWidth).x;
    if (control->GetSize().x < needed)
        Add(problems, control,
            "entry \"" + longest.ToStdString() + "\" cut: " + std::to_string(control->GetSize().x) +
                " wide, it needs " + std::to_string(needed));
}

// Controls drawn by the toolkit from parts of their own (the grid's
// windows): their inside is the control's business.
bool IsComposite(wxWindow* control) { return dynamic_cast<wxGrid*>(control) != nullptr; }

void CheckControl(wxWindow* control, std::vector<std::string>& problems)
{
    // A button without label or picture (a colour swatch) has nothing to cut.
    auto* button = dynamic_cast<wxButton*>(control);
    const bool swatch = button && button->GetLabel().empty() && !button->GetBitmap().IsOk();
    if (MustShowWhole(control) && !swatch)
    {
        const wxSize size = control->GetSize();
        const wxSize best = control->GetBestSize();
        // An entry box with a list (a choice to the toolkit, so it is asked
        // first) is as wide as its longest entry or value needs, measured on
        // a new one: a shown one answers with more than it needs.
        auto* combo = dynamic_cast<wxComboBox*>(control);
        if ((!combo && size.x < best.x) || size.y < best.y)
            Add(problems, control, "cut: " + Text(size) + " smaller than its best size " + Text(best));
        // A choice shows its longest entry whole.
        if (combo)
        {
            wxArrayString texts = combo->GetStrings();
            texts.Add(combo->GetValue());
            CheckLongestEntry(combo, texts, true, problems);
        }
        else if (auto* choice = dynamic_cast<wxChoice*>(control))
            CheckLongestEntry(choice, choice->GetStrings(), false, problems);
    }
    else if (auto* field = dynamic_cast<wxTextCtrl*>(control))
    {
        const wxSize size = field->GetSize();
        const wxSize best = field->IsMultiLine() ? field->GetBestSize() : FreshFieldBestSize(field);
        if (size.y < best.y)
            Add(problems, control, "cut: height " + Text(size) + " below its best height " + Text(best));
        // A one-line field shows its whole value.
        if (!field->IsMultiLine())
        {
            const int textWidth = field->GetTextExtent(field->GetValue()).x;
            // The toolkit's frame and inner padding of an entry.
            const int padding = best.x - field->GetTextExtent(wxString()).x > 0
                                    ? std::min(16, best.x - field->GetTextExtent(wxString()).x)
                                    : 16;
            if (!field->GetValue().empty() && size.x < textWidth + padding)
                Add(problems, control,
                    "value \"" + field->GetValue().ToStdString() + "\" cut in a field " + Text(size));
        }
    }
}

// Where a group box's controls belong: inside it and below its caption.
// (The toolkit's box sizers put a box's controls right up to its frame.)
wxRect HoldingArea(wxStaticBox* box)
{
    int top = 0;
    int other = 0;
    box->GetBordersForSizer(&top, &other);
    if (box->GetLabel().empty())
        top = 0;
    const wxRect rect = box->GetRect();
    return wxRect(rect.x, rect.y + top, rect.width, rect.height - top);
}

// Group boxes among sibling controls: two boxes lie apart, or one within the
// other's holding area; a control belongs to the innermost box over its
// centre, lies within that box's holding area and crosses no other box
// (the boxes around its own aside).
void CheckGroupBoxes(const std::vector<wxWindow*>& shown, std::vector<std::string>& problems)
{
    std::vector<wxStaticBox*> boxes;
    for (wxWindow* child : shown)
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            boxes.push_back(box);
    if (boxes.empty())
        return;
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = 0; b < boxes.size(); ++b)
        {
            const wxRect outer = boxes[a]->GetRect();
            const wxRect inner = boxes[b]->GetRect();
            if (a == b)
                continue;
            if (outer.Contains(inner))
            {
                if (!HoldingArea(boxes[a]).Contains(inner))
                    problems.push_back(DescribeControl(boxes[b]) + " " + Text(inner) + " on the caption or frame of " +
                                       DescribeControl(boxes[a]) + " " + Text(outer));
            }
            else if (a < b && !inner.Contains(outer) && outer.Intersects(inner))
                problems.push_back(DescribeControl(boxes[a]) + " " + Text(outer) + " crosses " +
                                   DescribeControl(boxes[b]) + " " + Text(inner));
        }
    for (wxWindow* control : shown)
    {
        if (dynamic_cast<wxStaticBox*>(control))
            continue;
        const wxRect rect = control->GetRect();
        const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
        wxStaticBox* owner = nullptr;
        for (wxStaticBox* box : boxes)
            if (box->GetRect().Contains(centre) && (!owner || owner->GetRect().Contains(box->GetRect())))
                owner = box;
        if (owner && !HoldingArea(owner).Contains(rect))
            problems.push_back(DescribeControl(control) + " " + Text(rect) + " on the caption or frame of its box " +
                               DescribeControl(owner) + " " + Text(owner->GetRect()));
        for (wxStaticBox* box : boxes)
        {
            if (box == owner || (owner && box->GetRect().Contains(owner->GetRect())))
                continue;
            if (box->GetRect().Intersects(rect))
                problems.push_back(DescribeControl(control) + " " + Text(rect) + " crosses into " +
                                   DescribeControl(box) + " " + Text(box->GetRect()));
        }
    }
}

void CheckChildren(wxWindow* parent, std::vector<std::string>& problems)
{
    if (IsComposite(parent))
        return;
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            shown.push_back(child);

    const wxSize client = parent->GetClientSize();
    const wxSize area(std::max(client.x, parent->GetVirtualSize().x), std::max(client.y, parent->GetVirtualSize().y));
    // A notebook places its pages itself, in coordinates of its own.
    const bool pagesOfNotebook = dynamic_cast<wxBookCtrlBase*>(parent) && !dynamic_cast<wxTreebook*>(parent);
    for (wxWindow* child : shown)
    {
        const wxRect rect = child->GetRect();
        if (pagesOfNotebook && dynamic_cast<wxBookCtrlBase*>(parent)->FindPage(child) != wxNOT_FOUND)
        {
            CheckChildren(child, problems);
            continue;
        }
        if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= area.x || rect.GetBottom() >= area.y)
            Add(problems, child,
                "rect " + Text(rect) + " outside its parent " + DescribeControl(parent) + " client " + Text(area));
        CheckControl(child, problems);
        CheckChildren(child, problems);
    }
    CheckGroupBoxes(shown, problems);
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b)
        {
            // A frame surrounds the controls it groups.
            if (dynamic_cast<wxStaticBox*>(shown[a]) || dynamic_cast<wxStaticBox*>(shown[b]))
                continue;
            if (shown[a]->GetRect().Intersects(shown[b]->GetRect()))
                problems.push_back(DescribeControl(shown[a]) + " " + Text(shown[a]->GetRect()) + " overlaps " +
                                   DescribeControl(shown[b]) + " " + Text(shown[b]->GetRect()));
        }
}

// A dialog's closing buttons stay in view: none lies in a scrolled area.
void CheckButtonsInView(wxWindow* dialog, std::vector<std::string>& problems)
{
    std::vector<wxWindow*> pending = {dialog};
    while (!pending.empty())
    {
        wxWindow* at = pending.back();
        pending.pop_back();
        for (wxWindow* child : at->GetChildren())
            if (!child->IsTopLevel())
                pending.push_back(child);
        const int id = at->GetId();
        if (!dynamic_cast<wxButton*>(at) ||
            (id != wxID_OK && id != wxID_CANCEL && id != wxID_APPLY && id != wxID_CLOSE))
            continue;
        for (wxWindow* parent = at->GetParent(); parent && parent != dialog; parent = parent->GetParent())
            if (dynamic_cast<wxScrollHelperBase*>(parent))
            {
                Add(problems, at, "in the scrolled area " + DescribeControl(parent));
                break;
            }
    }
}

// A dialog with an OK button has it as its default: Return in a field
// that takes no Return itself presses it.
void CheckOkIsDefault(wxWindow* dialog, std::vector<std::string>& problems)
{
    auto* window = dynamic_cast<wxTopLevelWindow*>(dialog);
    std::vector<wxWindow*> pending = {dialog};
    while (window && !pending.empty())
    {
        wxWindow* at = pending.back();
        pending.pop_back();
        for (wxWindow* child : at->GetChildren())
            if (!child->IsTopLevel())
                pending.push_back(child);
        auto* button = dynamic_cast<wxButton*>(at);
        if (!button || (button->GetId() != wxID_OK && button->GetLabelText() != wxS("OK")))
            continue;
        if (window->GetDefaultItem() != button)
            Add(problems, button,
                "not the default button (the default is " +
                    (window->GetDefaultItem() ? DescribeControl(window->GetDefaultItem()) : std::string("none")) +
                    ")");
        return;
    }
}

using GLogFunc = void (*)(const char*, int, const char*, void*);
using SetDefaultHandler = GLogFunc (*)(GLogFunc, void*);

SetDefaultHandler LookUpSetDefaultHandler()
{
    return reinterpret_cast<SetDefaultHandler>(dlsym(RTLD_DEFAULT, "g_log_set_default_handler"));
}

// Error, critical and warning.
constexpr int RECORDED_LEVELS = (1 << 2) | (1 << 3) | (1 << 4);

std::mutex g_recorderMutex;
CGLibWarningRecorder* g_recorder = nullptr;
GLogFunc g_previousHandler = nullptr;

bool Recorded(int level, const char* domain, const char* message)
{
    if (!(level & RECORDED_LEVELS))
        return false;
    std::lock_guard<std::mutex> guard(g_recorderMutex);
    if (!g_recorder)
        return false;
    g_recorder->Record(std::string(domain ? domain : "") + ": " + (message ? message : ""));
    return true;
}

// Messages sent with g_log and the like.
void RecordingHandler(const char* domain, int level, const char* message, void* data)
{
    if (!Recorded(level, domain, message) && g_previousHandler)
        g_previousHandler(domain, level, message, data);
}
} // namespace
} // namespace HvTest

// The toolkit sends its warnings and criticals as structured messages
// (g_warning, g_critical), which no default handler sees and whose writer
// the toolkit's wrapper may own already: the test binary takes the
// structured entry in front of GLib's and passes on what it does not record.
extern "C"
{
// As GLib declares it.
void g_log_structured_standard(const gchar* domain, GLogLevelFlags level, const gchar* file, const gchar* line,
                               const gchar* function, const gchar* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(&message[0], message.size() + 1, format, arguments);
    va_end(arguments);
    if (HvTest::Recorded(level, domain, message.c_str()))
        return;
    using Structured = void (*)(const char*, int, ...);
    static const auto structured = reinterpret_cast<Structured>(dlsym(RTLD_NEXT, "g_log_structured"));
    if (structured)
        structured(domain, level, "CODE_FILE", file ? file : "", "CODE_LINE", line ? line : "", "CODE_FUNC",
                   function ? function : "", "MESSAGE", "%s", message.c_str());
}
}

namespace HvTest
{

std::string DescribeControl(wxWindow* control)
{
    if (!control)
        return "<none>";
    std::ostringstream out;
    out << wxString(control->GetClassInfo()->GetClassName()).ToStdString() << " #" << control->GetId();
    const wxString label = control->GetLabel();
    if (!label.empty())
        out << " \"" << label.ToStdString() << "\"";
    return out.str();
}

wxRect OuterScreenRect(wxWindow* window)
{
    if (!window)
        return wxRect();
    if (!window->IsTopLevel() || !window->GetHandle())
        return window->GetScreenRect();
    // The toolkit takes a window as shown before the server has mapped it;
    // under a window manager the map comes once the manager has framed and
    // placed the window, and only then is there a place to read.
    if (!WaitUntil([window] { return IsViewableOnServer(window->GetHandle()); }, std::chrono::seconds(60)))
        return wxRect();
    SServerRect outer;
    if (!GetServerOuterRect(window->GetHandle(), outer))
        return wxRect();
    // The server counts device pixels; on a scaled screen (GDK_SCALE) the
    // toolkit's pixels are that many device pixels.
    const int scale = std::max(1, static_cast<int>(window->GetContentScaleFactor() + 0.5));
    return wxRect(outer.x / scale, outer.y / scale, outer.width / scale, outer.height / scale);
}

namespace
{
void CollectControlsGivenTooLittle(wxWindow* window, std::vector<std::string>& problems)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (GtkWidget* widget = child->GetHandle())
        {
            int leastWidth = 0;
            int leastHeight = 0;
            gtk_widget_get_preferred_width(widget, &leastWidth, nullptr);
            gtk_widget_get_preferred_height(widget, &leastHeight, nullptr);
            const wxSize size = child->GetSize();
            if (size.x < leastWidth || size.y < leastHeight)
            {
                std::ostringstream out;
                out << DescribeControl(child) << " in " << DescribeControl(window) << ": " << size.x << " x "
                    << size.y << ", needs " << leastWidth << " x " << leastHeight;
                problems.push_back(out.str());
            }
        }
        CollectControlsGivenTooLittle(child, problems);
    }
}
} // namespace

std::vector<std::string> FindControlsGivenTooLittle(wxWindow* window)
{
    std::vector<std::string> problems;
    if (window)
        CollectControlsGivenTooLittle(window, problems);
    return problems;
}

std::vector<std::string> FindHiddenTabs(wxNotebook* book)
{
    if (!book->GetHandle() || !GTK_IS_NOTEBOOK(book->GetHandle()))
        return {"the book is not GTK's notebook"};

    std::vector<std::string> hidden;
    GtkAllocation area;
    gtk_widget_get_allocation(book->GetHandle(), &area);
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        const std::string name = book->GetPageText(page).ToStdString();
        GtkWidget* label =
            gtk_notebook_get_tab_label(GTK_NOTEBOOK(book->GetHandle()), book->GetPage(page)->GetHandle());
        if (!label)
        {
            hidden.push_back("tab \"" + name + "\" has no label");
            continue;
        }
        GtkAllocation tab;
        gtk_widget_get_allocation(label, &tab);
        if (!gtk_widget_get_child_visible(label) || !gtk_widget_get_mapped(label) || tab.x < area.x || tab.x + tab.width > area.x + area.width)
            hidden.push_back("tab \"" + name + "\" not in full view in a book " + std::to_string(area.width) +
                             " wide (tab at " + std::to_string(tab.x - area.x) + ", " + std::to_string(tab.width) +
                             " wide)");
    }
    return hidden;
}

std::vector<std::string> FindPlacementProblems(wxWindow* dialog, wxWindow* owner)
{
    // How far a centre may lie off: rounding, and a frame the toolkit
    // counted differently.
    const int slack = 8;
    const wxRect rect = OuterScreenRect(dialog);
    wxWindow* top = owner ? wxGetTopLevelParent(owner) : nullptr;
    if (rect.IsEmpty() || !top)
        return {DescribeControl(dialog) + ": no place to compare"};
    // The owner's client area where the server has it (the toolkit asks
    // the server for a client's origin), and its whole window.
    const wxRect area(owner->ClientToScreen(wxPoint(0, 0)), owner->GetClientSize());
    const wxRect whole = owner == top ? OuterScreenRect(top) : area;
    const int display = wxDisplay::GetFromWindow(dialog);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const bool atSide = rect.x <= screen.x || rect.GetRight() >= screen.GetRight();
    const bool atEnd = rect.y <= screen.y || rect.GetBottom() >= screen.GetBottom();
    for (const wxRect& over : {area, whole})
    {
        const wxPoint wanted(over.x + over.width / 2, over.y + over.height / 2);
        // At the screen's edge only where the dialog, centred, would reach
        // beyond it.
        const wxRect centred(wanted.x - rect.width / 2, wanted.y - rect.height / 2, rect.width, rect.height);
        const bool keptInX = atSide && (centred.x < screen.x || centred.GetRight() > screen.GetRight());
        const bool keptInY = atEnd && (centred.y < screen.y || centred.GetBottom() > screen.GetBottom());
        if ((keptInX || std::abs(centre.x - wanted.x) <= slack) &&
            (keptInY || std::abs(centre.y - wanted.y) <= slack))
            return {};
    }
    return {DescribeControl(dialog) + " " + Text(rect) + ": centre " + std::to_string(centre.x) + "," +
            std::to_string(centre.y) + " neither over its owner's window " + Text(whole) + " nor its client area " +
            Text(area)};
}

std::vector<std::string> FindLayoutProblems(wxWindow* window, const SLayoutLimits& limits)
{
    std::vector<std::string> problems;
    if (!window || !window->IsShown())
    {
        problems.push_back(DescribeControl(window) + ": not shown");
        return problems;
    }
    if (window->IsTopLevel())
    {
        const wxRect rect = OuterScreenRect(window);
        if (rect.IsEmpty())
        {
            Add(problems, window, "not mapped by the display server");
            return problems;
        }
        const int display = wxDisplay::GetFromWindow(window);
        const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetGeometry();
        if (!screen.Contains(rect))
            Add(problems, window,
                "rect " + Text(rect) + " outside the screen " + Text(screen) + " (the toolkit has it at " +
                    Text(window->GetScreenRect()) + ", its client area at " +
                    Text(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize())) + ")");
        if (!dynamic_cast<wxFrame*>(window) &&
            (rect.width > limits.MaxDialogSize.x || rect.height > limits.MaxDialogSize.y))
            Add(problems, window, "dialog " + Text(rect.GetSize()) + " larger than " + Text(limits.MaxDialogSize));
        if (auto* dialog = dynamic_cast<wxTopLevelWindow*>(window); dialog && !dynamic_cast<wxFrame*>(window))
        {
            const int title = TitleBarWidth(dialog);
            if (rect.width < title)
                Add(problems, window,
                    "dialog " + std::to_string(rect.width) + " wide, its title needs " + std::to_string(title));
        }
    }
    CheckChildren(window, problems);
    if (dynamic_cast<wxDialog*>(window))
    {
        CheckButtonsInView(window, problems);
        CheckOkIsDefault(window, problems);
    }

    // Each page of every book in turn.
    std::vector<wxBookCtrlBase*> books;
    std::vector<wxWindow*> pending = {window};
    while (!pending.empty())
    {
        wxWindow* at = pending.back();
        pending.pop_back();
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(at))
            books.push_back(book);
        for (wxWindow* child : at->GetChildren())
            if (!child->IsTopLevel())
                pending.push_back(child);
    }
    for (wxBookCtrlBase* book : books)
    {
        const int selected = book->GetSelection();
        // A dialog's tabs show whole.
        if (auto* notebook = dynamic_cast<wxNotebook*>(book);
            notebook && dynamic_cast<wxDialog*>(wxGetTopLevelParent(book)))
            for (const std::string& problem : FindHiddenTabs(notebook))
                Add(problems, book, problem);
        for (size_t page = 0; page < book->GetPageCount(); ++page)
        {
            if (static_cast<int>(page) == selected)
                continue;
            book->ChangeSelection(page);
            std::vector<std::string> pageProblems;
            CheckChildren(book, pageProblems);
            for (const std::string& problem : pageProblems)
                problems.push_back("page " + book->GetPageText(page).ToStdString() + ": " + problem);
        }
        if (selected != wxNOT_FOUND)
            book->ChangeSelection(selected);
    }
    // The same fault seen from two pages counts once.
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

CGLibWarningRecorder::CGLibWarningRecorder()
{
    std::lock_guard<std::mutex> guard(g_recorderMutex);
    g_recorder = this;
    if (SetDefaultHandler set = LookUpSetDefaultHandler())
    {
        GLogFunc previous = set(&RecordingHandler, nullptr);
        if (previous != &RecordingHandler)
            g_previousHandler = previous;
    }
}

CGLibWarningRecorder::~CGLibWarningRecorder()
{
    std::lock_guard<std::mutex> guard(g_recorderMutex);
    g_recorder = nullptr;
    // The handler stays installed and passes everything on from now on: a
    // message may be on its way through it on another thread.
}

std::vector<std::string> CGLibWarningRecorder::Messages() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_messages;
}

void CGLibWarningRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_messages.clear();
}

void CGLibWarningRecorder::Record(const std::string& message)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_messages.push_back(message);
}
} // namespace HvTest
