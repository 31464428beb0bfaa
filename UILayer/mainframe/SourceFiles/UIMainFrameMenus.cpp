// The main window's menu bar, tool bar and accelerators.
#include "MainFrameIds.h"
#include "MeasWindow.h"
#include "MenuShortcuts.h"
#include "ModalDialogTracker.h"
#include "ProgramPictures.h"
#include "UIMainFrame.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

namespace
{
// Builds the main window's menu bar and tool bar and turns key presses into menu commands. The
// helpers append items; CreateMenuBar and CreateToolBar set the first enabled states and keep the
// menus that other methods change later. At run time a key passes through OnMenuShortcutKey, which
// serves F1 by the keyboard focus, brings the items' states up to date through UpdateMenuStates,
// and then sends the matching command to the same handlers a click would reach.
wxMenuItem* AppendItem(wxMenu* menu, int id, const wxString& label, const wxString& help)
{
    return menu->Append(id, label, help);
}

wxMenuItem* AppendPictureItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                              EProgramPicture picture)
{
    // The item is built by hand so that its bitmap is set before Append: some ports of the toolkit
    // do not show a bitmap given to an item already in its menu. From Append on the menu owns the
    // item, and the returned pointer is only for further settings such as Enable.
    auto* item = new wxMenuItem(menu, id, label, help);
    item->SetBitmap(GetProgramPicture(picture));
    return menu->Append(item);
}

// F1 asks for the help page of what has the keyboard, as the toolkit's help
// event would (GTK sends none): a window of its own beside the main window
// (the recorder) from its control, a measurement window from its control
// that has the keyboard, else from the active measurement window itself. A
// window without a page of its own leaves the event to the main window's
// page. False when there is none of them to ask.
bool AskForHelpWhereTheKeyboardIs(wxWindow* mainWindow, IMeasWindow* active, wxWindow* focus)
{
    wxWindow* window = active ? active->GetFrame() : nullptr;
    wxWindow* origin = nullptr;
    // The tabbed measurement windows are panels inside the main window, so their controls have the
    // main window as top-level parent. A different top-level parent therefore means a separate
    // window, and its control is asked even while a measurement window is active.
    if (focus && wxGetTopLevelParent(focus) != mainWindow)
        origin = focus;
    else if (window)
    {
        origin = window;
        // Walks from the focused control up through its parents. When the walk meets the
        // measurement window, the control itself is asked; with the focus on the tool bar, say, it
        // never does, and the window's frame stays the origin. Without a focus the loop does not
        // run.
        for (wxWindow* inside = focus; inside; inside = inside->GetParent())
            if (inside == window)
                origin = focus;
    }
    // Reached without an origin when no measurement window is active and the focus is in the main
    // window or nowhere. The caller then goes on to the menu, where F1 belongs to the help index.
    if (!origin)
        return false;
    wxHelpEvent help(wxEVT_HELP, origin->GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(origin);
    // A help event is a command event, so what the origin leaves unhandled climbs to its parents.
    // Sending it through GetEventHandler also lets handlers pushed onto the window see it.
    origin->GetEventHandler()->ProcessEvent(help);
    // True means that a window was asked, not that a page was shown: the caller treats the key as
    // used either way.
    return true;
}
} // namespace

// Each menu goes to the bar, which then owns it; the members are only pointers for later changes
// and must not be deleted. The text after a tab in a label is the item's shortcut, so changing it
// changes the key as well as the display.
wxMenuBar* CUIMainFrame::CreateMenuBar()
{
    auto* menuBar = new wxMenuBar;

    m_fileMenu = new wxMenu;
    m_newTaskMenu = new wxMenu;
    AppendPictureItem(m_newTaskMenu, ID_MENU_NEW_TRACE, wxS("&Trace Window"),
                      wxS("Open Trace Measurement Window"), PICTURE_TRACE);
    AppendPictureItem(m_newTaskMenu, ID_MENU_NEW_STATISTICS, wxS("&Statistics Window"),
                      wxS("Open Statistics Measurement Window"), PICTURE_STATISTICS);
    AppendPictureItem(m_newTaskMenu, ID_MENU_NEW_CONTINUOUS, wxS("&Continuous Window"),
                      wxS("Open Continuous Measurement Window"), PICTURE_CONTINUOUS);
    AppendPictureItem(m_newTaskMenu, ID_MENU_NEW_GATED, wxS("&Gated Window"),
                      wxS("Open Gated Measurement Window"), PICTURE_GATED);
    AppendPictureItem(m_newTaskMenu, ID_MENU_NEW_BURST_AVERAGE, wxS("&Burst Average Window"),
                      wxS("Open Burst Average Measurement Window"), PICTURE_BURST_AVERAGE);
    AppendPictureItem(m_newTaskMenu, ID_MENU_NEW_TIMESLOT, wxS("T&imeslot Window"),
                      wxS("Open Timeslot Measurement Window"), PICTURE_TIMESLOT);
    // The submenu is handed to the item's constructor instead of AppendSubMenu, which would append
    // the item before its picture could be set.
    auto* newTaskItem =
        new wxMenuItem(m_fileMenu, wxID_ANY, wxS("&New Task Starting With..."),
                       wxS("New Task Based On A Certain Measurement"), wxITEM_NORMAL, m_newTaskMenu);
    newTaskItem->SetBitmap(GetProgramPicture(PICTURE_NEW_TASK));
    m_fileMenu->Append(newTaskItem);
    AppendPictureItem(m_fileMenu, ID_MENU_OPEN_TASK, wxS("&Open Task...\tCtrl+O"), wxS("Open/Load Task File"),
                      PICTURE_OPEN);
    AppendItem(m_fileMenu, ID_MENU_CLOSE_TASK, wxS("&Close Task"), wxS("Close Task File"))->Enable(false);
    m_fileMenu->AppendSeparator();
    AppendPictureItem(m_fileMenu, ID_MENU_SAVE_TASK, wxS("&Save Task\tCtrl+S"), wxS("Save Task File"),
                      PICTURE_SAVE)
        ->Enable(false);
    AppendItem(m_fileMenu, ID_MENU_SAVE_TASK_AS, wxS("Save Task &As..."), wxS("Save Task As File"))
        ->Enable(false);
    m_fileMenu->AppendSeparator();
    AppendItem(m_fileMenu, ID_MENU_OPEN_DATA_FOLDER, wxS("Open MEV&A Data Folder"),
               wxS("Open folder where MEVA stores data"));
    m_fileMenu->AppendSeparator();
    // Created empty; the kept pointer is the way to fill it later.
    m_recentTaskMenu = new wxMenu;
    m_fileMenu->AppendSubMenu(m_recentTaskMenu, wxS("Recent Task Files"), wxEmptyString);
    AppendItem(m_fileMenu, ID_MENU_EXIT, wxS("E&xit\tCtrl+X"), wxS("Exit The Application"));
    menuBar->Append(m_fileMenu, wxS("&File"));

    m_configureMenu = new wxMenu;
    AppendItem(m_configureMenu, ID_MENU_STARTUP_CONFIGURATION, wxS("Startup Configuration..."),
               wxEmptyString);
    // Kept because UpdateStartStopControls switches this item directly: it is enabled only while
    // nothing measures and the VISA library is initialized.
    m_visaSensorItem =
        AppendItem(m_configureMenu, ID_MENU_VISA_SENSORS, wxS("VISA Sensor Configuration..."), wxEmptyString);
    AppendItem(m_configureMenu, ID_MENU_COLOUR_SETTINGS, wxS("Colour Settings..."), wxEmptyString);
    m_configureMenu->AppendSeparator();
    AppendItem(m_configureMenu, ID_MENU_CHANNEL_ASSIGNMENT, wxS("Channel &Assignment...\tCtrl+A"),
               wxS("Opens Channel Assignment"));
    m_configureMenu->AppendSeparator();
    AppendItem(m_configureMenu, ID_MENU_FREQUENCY_DIALOG, wxS("Signal Frequency..."),
               wxS("Signal Frequency"));
    AppendItem(m_configureMenu, ID_MENU_CHANNEL_SETTINGS, wxS("Channel Settings..."),
               wxS("C&hannel Settings"));
    m_configureMenu->AppendSeparator();
    // Ctrl+C, like Ctrl+A, Ctrl+X and Ctrl+Z in this bar, is also an editing key of text controls.
    // OnMenuShortcutKey therefore hands the focused window to the shortcut matching along with the
    // key.
    AppendItem(m_configureMenu, ID_MENU_CONTINUOUS_DIALOG, wxS("&Continuous...\tCtrl+C"),
               wxS("Open Continuous Measurement Dialog"));
    AppendItem(m_configureMenu, ID_MENU_BURST_AVERAGE_DIALOG, wxS("&Burst Average...\tCtrl+B"),
               wxS("Open Burst Average Dialog"));
    AppendItem(m_configureMenu, ID_MENU_STATISTICS_DIALOG, wxS("Stat&istics...\tCtrl+I"),
               wxS("Open Statistics Dialog"));
    m_configureMenu->AppendSeparator();
    AppendItem(m_configureMenu, ID_MENU_TIMESLOT_DIALOG, wxS("&Timeslots...\tCtrl+T"),
               wxS("Open Timeslot Dialog"));
    AppendItem(m_configureMenu, ID_MENU_GATES_DIALOG, wxS("&Gates...\tCtrl+G"), wxS("Open Gates Dialog"));
    AppendItem(m_configureMenu, ID_MENU_PULSE_DIALOG, wxS("P&ulse Measurement...\tCtrl+U"),
               wxS("Open Pulse measurement Dialog"));
    m_configureMenu->AppendSeparator();
    AppendItem(m_configureMenu, ID_MENU_LOAD_TEMPLATE, wxS("Load Template..."), wxS("Open Load Dialog"));
    menuBar->Append(m_configureMenu, wxS("C&onfigure"));

    m_triggerMenu = new wxMenu;
    AppendItem(m_triggerMenu, ID_MENU_TRIGGER_SETTINGS, wxS("Settings..."), wxS("Settings Dialog"));
    // OnUpdateTriggerMenu finds this item by its position, 1, and not by its id. An item inserted
    // before it would be enabled and greyed in its place.
    AppendItem(m_triggerMenu, ID_MENU_TRIGGER_MASTER_SYNC, wxS("Trigger Master and Sync..."),
               wxS("Trigger Master and Sync Dialog"));
    menuBar->Append(m_triggerMenu, wxS("T&rigger"));

    m_measureMenu = new wxMenu;
    // These ids are not those of the New Task submenu: OnOpenMeasWindow looks them up in its
    // table, opens a window of that kind and marks the task modified. The tool bar's ids stand in
    // the same table.
    AppendPictureItem(m_measureMenu, ID_MENU_TRACE_WINDOW, wxS("&Trace...\tF2"), wxS("Open Trace window"),
                      PICTURE_TRACE);
    AppendPictureItem(m_measureMenu, ID_MENU_STATISTICS_WINDOW, wxS("&Statistics...\tF3"),
                      wxS("Open Statistics Window"), PICTURE_STATISTICS);
    AppendPictureItem(m_measureMenu, ID_MENU_CONTINUOUS_WINDOW, wxS("&Continuous...\tF4"),
                      wxS("Open Continuous Window"), PICTURE_CONTINUOUS);
    AppendPictureItem(m_measureMenu, ID_MENU_GATED_WINDOW, wxS("&Gated...\tF5"), wxS("Open Gated Window"),
                      PICTURE_GATED);
    AppendPictureItem(m_measureMenu, ID_MENU_BURST_AVERAGE_WINDOW, wxS("&Burst Average...\tF6"),
                      wxS("Open Burst Average Window"), PICTURE_BURST_AVERAGE);
    AppendPictureItem(m_measureMenu, ID_MENU_TIMESLOT_WINDOW, wxS("T&imeslot...\tF7"),
                      wxS("Open Timeslot Window"), PICTURE_TIMESLOT);
    m_measureMenu->AppendSeparator();
    // Start and Stop wait for a measurement window.
    AppendPictureItem(m_measureMenu, ID_MENU_START, wxS("Star&t\tF10"), wxS("Start Measurement"),
                      PICTURE_START)
        ->Enable(false);
    AppendPictureItem(m_measureMenu, ID_MENU_STOP, wxS("Sto&p\tF11"), wxS("Stop Measurement"), PICTURE_STOP)
        ->Enable(false);
    // Not greyed here: UpdateRecorderControls sets the state from the active window, and
    // OnDataRecorder checks that window again before it toggles anything.
    AppendPictureItem(m_measureMenu, ID_MENU_RECORDER, wxS("&Data Recorder\tF12"), wxS("Recorder"),
                      PICTURE_RECORDER);
    menuBar->Append(m_measureMenu, wxS("&Measure"));

    m_zeroMenu = new wxMenu;
    AppendItem(m_zeroMenu, ID_MENU_ZERO_ALL, wxS("&All Channels\tCtrl+Z"),
               wxS("Zeroing For All Assigned Channels"));
    // Starts empty like the recent task menu, and is reached through its member as well.
    m_zeroSelectMenu = new wxMenu;
    m_zeroMenu->AppendSubMenu(m_zeroSelectMenu, wxS("Select"), wxEmptyString);
    menuBar->Append(m_zeroMenu, wxS("&Zero"));

    m_windowMenu = new wxMenu;
    AppendItem(m_windowMenu, ID_MENU_WINDOW_TILE, wxS("&Tile\tAlt+T"), wxS("Tile All Open Windows"))
        ->Enable(false);
    AppendItem(m_windowMenu, ID_MENU_WINDOW_CASCADE, wxS("&Cascade\tAlt+C"), wxS("Cascade All Open Windows"))
        ->Enable(false);
    m_windowMenu->AppendSeparator();
    AppendItem(m_windowMenu, ID_MENU_WINDOW_NEXT, wxS("Activate Next\tAlt+Right"),
               wxS("Activates Next Window"))
        ->Enable(false);
    AppendItem(m_windowMenu, ID_MENU_WINDOW_PREVIOUS, wxS("Activate Previous\tAlt+Left"),
               wxS("Activates Previous Window"))
        ->Enable(false);
    m_windowMenu->AppendSeparator();
    AppendItem(m_windowMenu, ID_MENU_WINDOW_CLOSE, wxS("C&lose"), wxS("Closes The Window"))->Enable(false);
    AppendItem(m_windowMenu, ID_MENU_WINDOW_CLOSE_ALL, wxS("Cl&ose All"), wxS("Close All Open Windows"))
        ->Enable(false);
    m_windowMenu->AppendSeparator();
    menuBar->Append(m_windowMenu, wxS("&Window"));

    m_helpMenu = new wxMenu;
    // The F1 of this item is matched only when no window could be asked for help before, for
    // example with no measurement window open.
    AppendPictureItem(m_helpMenu, ID_MENU_HELP_INDEX, wxS("&Index...\tF1"), wxS("Opens Help Index"),
                      PICTURE_HELP);
    AppendItem(m_helpMenu, ID_MENU_ABOUT, wxS("&About..."), wxS("About the application"));
    menuBar->Append(m_helpMenu, wxS("&Help"));

    return menuBar;
}

// The tools have ids of their own beside those of the menu items, so a command found in both
// places needs a binding for each id and has to be enabled and greyed in both.
wxToolBar* CUIMainFrame::CreateToolBar()
{
    auto* toolBar = new wxToolBar(this, ID_TOOLBAR, wxPoint(0, 0), wxSize(816, 20),
                                  wxTB_FLAT | wxBORDER_RAISED, wxS("toolbar"));
    struct STool
    {
        int id;
        const wxChar* shortHelp;
        const wxChar* longHelp;
        EProgramPicture picture;
    };
    // Adds the tools in the order of the list, which is their order on the bar. The label stays
    // empty, so a tool's text appears only as its short help (the tooltip) and its long help.
    const auto addTools = [toolBar](std::initializer_list<STool> tools)
    {
        for (const STool& tool : tools)
            toolBar->AddTool(tool.id, wxEmptyString, GetProgramPicture(tool.picture), wxNullBitmap,
                             wxITEM_NORMAL, tool.shortHelp, tool.longHelp);
    };
    addTools({{ID_TOOL_NEW_TASK, wxS("New Task"), wxS("New Task File"), PICTURE_NEW_TASK},
              {ID_TOOL_LOAD_TASK, wxS("Load Task"), wxS("Load Task File"), PICTURE_OPEN},
              {ID_TOOL_SAVE_TASK, wxS("Save Task"), wxS("Save Task File"), PICTURE_SAVE}});
    toolBar->AddSeparator();
    addTools({{ID_TOOL_TRACE, wxS("Trace Window"), wxS("Open Trace Window"), PICTURE_TRACE},
              {ID_TOOL_STATISTICS, wxS("Statistics"), wxS("Open Statistics Window"), PICTURE_STATISTICS},
              {ID_TOOL_CONTINUOUS, wxS("Continuous"), wxS("Open Continuous Window"), PICTURE_CONTINUOUS},
              {ID_TOOL_GATED, wxS("Gated"), wxS("Open Gated Window"), PICTURE_GATED},
              {ID_TOOL_BURST_AVERAGE, wxS("Burst Average"), wxS("Open Burst Average Window"),
               PICTURE_BURST_AVERAGE},
              {ID_TOOL_TIMESLOT, wxS("Timeslot"), wxS("Open Timeslot Window"), PICTURE_TIMESLOT}});
    toolBar->AddSeparator();
    addTools({{ID_TOOL_START, wxS("Start Measurement"), wxS("Start Measurement"), PICTURE_START},
              {ID_TOOL_STOP, wxS("Stop Measurement"), wxS("Stop Measurement"), PICTURE_STOP}});
    toolBar->AddSeparator();
    addTools({{ID_TOOL_TRIGGER, wxS("Trigger Settings"), wxS("Trigger Settings"), PICTURE_TRIGGER},
              {ID_TOOL_CHANNEL_SETTINGS, wxS("Channel Settings"), wxS("Channel Settings"),
               PICTURE_CHANNEL_SETTINGS}});
    toolBar->AddSeparator();
    addTools({{ID_TOOL_RECORDER, wxS("Data Recorder"), wxS("Data Recorder"), PICTURE_RECORDER}});
    toolBar->AddSeparator();
    addTools({{ID_TOOL_HELP, wxS("Help"), wxS("Open Help Index"), PICTURE_HELP}});

    // The first states match the menu's Save, Start and Stop items, which begin greyed too.
    toolBar->EnableTool(ID_TOOL_SAVE_TASK, false);
    toolBar->EnableTool(ID_TOOL_START, false);
    toolBar->EnableTool(ID_TOOL_STOP, false);
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    toolBar->SetToolSeparation(20);
    // Must follow the tools and the size settings: the toolkit lays the bar out here, and tools
    // added later would need another call.
    toolBar->Realize();

    // The table copies the entries, so the array may be local. It is set on the main window and
    // not on the tool bar, so the keys work wherever the focus is inside the main window.
    wxAcceleratorEntry entries[2];
    entries[0].Set(wxACCEL_NORMAL, WXK_F10, ID_TOOL_START);
    entries[1].Set(wxACCEL_NORMAL, WXK_F11, ID_TOOL_STOP);
    SetAcceleratorTable(wxAcceleratorTable(2, entries));
    return toolBar;
}

// Tries the key in a fixed order: modal dialog, help, a quick test for a possible shortcut, then
// the real match. Where the event is skipped the focused control still gets the key; where the
// method returns without Skip, the key ends here.
void CUIMainFrame::OnMenuShortcutKey(wxKeyEvent& event)
{
    // Nothing behind a modal dialog runs by a key: the dialog takes the main
    // window's keys, but the keys of a window of the main window's own that
    // answers beside it (the help viewer) still come this way.
    if (IsModalDialogRunning())
    {
        event.Skip();
        return;
    }
    wxWindow* focus = wxWindow::FindFocus();
    // Only the bare key asks for help; Shift+F1 or Ctrl+F1 goes on to the shortcut test like other
    // keys.
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE &&
        AskForHelpWhereTheKeyboardIs(this, GetActiveMeasWindowEntry(), focus))
        return;
    // Tested before UpdateMenuStates, which goes through the items of all menus: ordinary typing
    // is passed on without that work.
    if (!MayBeMenuShortcut(event, focus))
    {
        event.Skip();
        return;
    }
    // The items follow the active window only when their menu opens: a key
    // finds them as its menu would show them now.
    UpdateMenuStates();
    // Matched after the update, because the result carries the item's enabled state as well as its
    // id. With states from before, a key could run a command its menu would now show greyed.
    const SMenuShortcutMatch shortcut = MatchMenuShortcut(GetMenuBar(), event, focus);
    if (shortcut.Id == wxID_NONE)
    {
        event.Skip();
        return;
    }
    // The key of a greyed item is spent here: passed on, the control would
    // take it for a key of its own.
    if (!shortcut.Enabled)
        return;
    // The same event type and id as a click on the item, so the handlers bound with wxEVT_MENU
    // need not know of keys.
    wxCommandEvent command(wxEVT_MENU, shortcut.Id);
    command.SetEventObject(this);
    GetEventHandler()->ProcessEvent(command);
}

// UpdateUI sends an update event for the items of a menu and its submenus to this window, which
// runs handlers such as OnUpdateStartStop and OnUpdateDialogItems.
void CUIMainFrame::UpdateMenuStates()
{
    // The loop condition tests the menu bar first, so nothing happens while there is none.
    for (size_t index = 0; m_menuBar && index < m_menuBar->GetMenuCount(); ++index)
        m_menuBar->GetMenu(index)->UpdateUI(this);
}
