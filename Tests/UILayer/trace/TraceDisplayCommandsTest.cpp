// Trace display commands: the context menu (entries, states, placement), its
// commands, and the canvas' pan, zoom and scale reports turned into the
// window's axis settings.
#include "TraceDisplayFixture.h"
#include "WindowMenuIds.h"

#include <algorithm>

using HvTest::CRecordingTraceDisplay;
using HvTest::TraceDisplayTest;
using HvZOR::CUITraceDisplay;

namespace
{
// One row of the expected menu. An id of -2 marks the submenu's own entry, whose id is not
// compared; level is 0 for the menu itself and 1 for the submenu.
struct SExpectedItem
{
    int id;
    const char* label;
    wxItemKind kind;
    int level;
};

// The context menu's entries in order (separators have the id of wxID_SEPARATOR).
const SExpectedItem ContextMenuItems[] = {
    {ID_WINDOW_MENU_PRINT, "&Print...", wxITEM_NORMAL, 0},
    {ID_WINDOW_MENU_COPY, "&Copy to Clipboard", wxITEM_NORMAL, 0},
    {ID_WINDOW_MENU_SAVE_DATA, "&Save Data...", wxITEM_NORMAL, 0},
    {wxID_SEPARATOR, "", wxITEM_SEPARATOR, 0},
    {10, "&Trace Configuration...", wxITEM_NORMAL, 0},
    {15, "&Math Configuration...", wxITEM_NORMAL, 0},
    {11, "&Diagram Configuration...", wxITEM_NORMAL, 0},
    {17, "&Marker Configuration...", wxITEM_NORMAL, 0},
    {wxID_SEPARATOR, "", wxITEM_SEPARATOR, 0},
    {19, "Show Focus Values", wxITEM_CHECK, 0},
    {20, "Show Trigger Level", wxITEM_CHECK, 0},
    {wxID_SEPARATOR, "", wxITEM_SEPARATOR, 0},
    {-2, "&Move/Zoom", wxITEM_NORMAL, 0},
    {30001, "Move Freely", wxITEM_RADIO, 1},
    {30002, "Move Horizontal Only", wxITEM_RADIO, 1},
    {30003, "Move Vertical Only", wxITEM_RADIO, 1},
    {30004, "Zoom In", wxITEM_RADIO, 1},
    {30005, "Fixed Trace", wxITEM_RADIO, 1},
    {9, "&Zoom Out", wxITEM_NORMAL, 0},
    {wxID_SEPARATOR, "", wxITEM_SEPARATOR, 0},
    {21, "Power Auto Scale", wxITEM_NORMAL, 0},
    {22, "Reset Time Axis", wxITEM_NORMAL, 0},
};

// Returns the first entry with the id, or null. The pointer goes into the vector passed in, so it
// is good only as long as that vector is kept unchanged.
const CRecordingTraceDisplay::SMenuItem* Find(const std::vector<CRecordingTraceDisplay::SMenuItem>& items, int id)
{
    for (const auto& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}
} // namespace

TEST_F(TraceDisplayTest, TheContextMenuListsItsEntriesInOrderAtItsPlace)
{
    // Switched on beforehand so that the check below can show that the right click ends the mode.
    m_display->SetZoomInMode(true);
    Mouse(wxEVT_RIGHT_UP, wxPoint(100, 120));
    ASSERT_EQ(m_display->popups, 1);
    EXPECT_EQ(m_display->popupPosition, wxPoint(100, 120));
    EXPECT_FALSE(m_display->IsZoomInMode());

    const auto& items = m_display->menuItems;
    // Fatal on a mismatch, because the loop indexes the table by the position in the recorded
    // menu.
    ASSERT_EQ(items.size(), std::size(ContextMenuItems));
    for (size_t i = 0; i < items.size(); ++i)
    {
        const SExpectedItem& expected = ContextMenuItems[i];
        EXPECT_EQ(items[i].kind, expected.kind) << i;
        EXPECT_EQ(items[i].level, expected.level) << i;
        if (expected.kind == wxITEM_SEPARATOR)
            continue;
        EXPECT_EQ(items[i].label, expected.label) << i;
        if (expected.id != -2)
        {
            EXPECT_EQ(items[i].id, expected.id) << i;
        }
    }

    // Near the right and the lower edge the menu opens 150 pixels left of
    // the right edge and 140 above the lower edge.
    Mouse(wxEVT_RIGHT_UP, wxPoint(WIDTH - 20, HEIGHT - 5));
    // With the 460 x 560 display, the click at (440, 555) opens the menu at (310, 420).
    EXPECT_EQ(m_display->popupPosition, wxPoint(WIDTH - 150, HEIGHT - 140));
    // The two axes are limited separately: (310, 419) is within both limits and stays, while for
    // (311, 10) only x moves, to 310.
    EXPECT_EQ(m_display->ContextMenuPosition(WIDTH - 150, HEIGHT - 141), wxPoint(WIDTH - 150, HEIGHT - 141));
    EXPECT_EQ(m_display->ContextMenuPosition(WIDTH - 149, 10), wxPoint(WIDTH - 150, 10));
}

TEST_F(TraceDisplayTest, TheContextMenusStatesFollowTheWindow)
{
    // Returns a copy of the recorded entries, since the next popup clears and refills menuItems.
    const auto open = [this]
    {
        Mouse(wxEVT_RIGHT_UP, wxPoint(100, 100));
        return m_display->menuItems;
    };
    // First pass with the fake window's defaults: not measuring, no dialog open, move mode 0 and
    // no zoom step taken.
    auto items = open();
    EXPECT_TRUE(Find(items, ID_WINDOW_MENU_SAVE_DATA)->enabled);
    EXPECT_TRUE(Find(items, 19)->checked); // the diagram shows focus values
    EXPECT_FALSE(Find(items, 20)->checked);
    EXPECT_FALSE(Find(items, 20)->enabled); // nothing selected
    EXPECT_TRUE(Find(items, 30001)->checked);
    EXPECT_FALSE(Find(items, 9)->enabled);
    EXPECT_TRUE(Find(items, 10)->enabled);

    // Second pass with the states turned round. Mode 3 must check entry 30004, as the submenu ids
    // start at 30001 for mode 0. OnZoomedIn leaves a scale history, which enables Zoom Out without
    // a ZoomToRect.
    m_window->measuring = true;
    m_window->diagram.ShowFocusValue = false;
    m_window->showTriggerLevel = true;
    m_window->maths[2].Enabled = true;
    m_window->moveZoomMode = 3;
    m_window->traceDialogOpen = true;
    m_window->mathDialogOpen = true;
    m_window->diagramDialogOpen = true;
    m_display->OnZoomedIn(0);
    items = open();
    EXPECT_FALSE(Find(items, ID_WINDOW_MENU_SAVE_DATA)->enabled);
    EXPECT_TRUE(Find(items, ID_WINDOW_MENU_PRINT)->enabled);
    EXPECT_TRUE(Find(items, ID_WINDOW_MENU_COPY)->enabled);
    EXPECT_FALSE(Find(items, 19)->checked);
    EXPECT_TRUE(Find(items, 20)->checked);
    EXPECT_TRUE(Find(items, 20)->enabled);
    EXPECT_TRUE(Find(items, 30004)->checked);
    EXPECT_FALSE(Find(items, 30001)->checked);
    EXPECT_TRUE(Find(items, 9)->enabled);
    for (int id : {10, 11, 15})
        EXPECT_FALSE(Find(items, id)->enabled) << id;
    EXPECT_TRUE(Find(items, 17)->enabled);

    // Zoom Out stays until the history is cleared.
    m_display->ClearScaleHistory();
    EXPECT_FALSE(Find(open(), 9)->enabled);
}

TEST_F(TraceDisplayTest, ZoomInFromTheMenuKeepsTheZoomTheOtherChoicesResetIt)
{
    // One choice of the submenu: its menu id, the mode the window must store (the id minus 30001),
    // the canvas' mouse mode, and whether an existing zoom survives.
    struct Case
    {
        int id;
        int choice;
        int mouseMode;
        bool keepsZoom;
    };
    const Case cases[] = {
        {30001, 0, CUITraceDisplay::MOUSE_PAN_XY, false}, {30002, 1, CUITraceDisplay::MOUSE_PAN_X, false},
        {30003, 2, CUITraceDisplay::MOUSE_PAN_Y, false},  {30004, 3, CUITraceDisplay::MOUSE_ZOOM_BOX, true},
        {30005, 4, CUITraceDisplay::MOUSE_NONE, false},
    };
    for (const Case& c : cases)
    {
        m_display->ZoomToRect(10, 10, 100, 100);
        ASSERT_TRUE(m_display->IsZoomed());
        Menu(c.id);
        EXPECT_EQ(m_display->IsZoomed(), c.keepsZoom) << c.id;
        EXPECT_EQ(m_display->GetMouseMode(), c.mouseMode) << c.id;
        EXPECT_EQ(m_window->moveZoomMode, c.choice) << c.id;
        // Zoom In leaves the zoom in place, so it is removed here and the next case starts from
        // the plain scale.
        m_display->ResetZoom();
    }
    // The menu marks nothing modified.
    EXPECT_FALSE(m_window->Called("modified"));
}

TEST_F(TraceDisplayTest, MenuCommandsToggleTheirFlagsAndReachTheWindow)
{
    // The diagram starts with focus values shown, so one command turns them off in the record, on
    // both axes and in the window.
    Menu(CUITraceDisplay::ID_MENU_SHOW_FOCUS_VALUES);
    EXPECT_FALSE(m_window->diagram.ShowFocusValue);
    EXPECT_FALSE(m_display->GetXAxis().m_showReferenceValue);
    EXPECT_FALSE(m_display->GetYAxis().m_showReferenceValue);
    EXPECT_TRUE(m_window->Called("ShowFocusValues(false)"));

    Menu(CUITraceDisplay::ID_MENU_SHOW_TRIGGER_LEVEL);
    EXPECT_TRUE(m_window->showTriggerLevel);
    EXPECT_TRUE(m_display->IsShowTriggerLevel());
    EXPECT_FALSE(m_window->Called("modified"));

    // Here the command id is the trace index: 3 hides trace 3 and leaves trace 2 alone. Unlike the
    // two toggles before, it marks the task modified.
    Menu(3);
    EXPECT_FALSE(m_display->IsTraceVisible(3));
    EXPECT_TRUE(m_display->IsTraceVisible(2));
    EXPECT_TRUE(m_window->Called("modified"));

    for (int id : {10, 15, 11, 17, 21, 22})
        Menu(id);
    // The list still holds the entries of the commands above, so only the last six are compared,
    // in the order the ids were sent.
    const std::vector<std::string> opened(m_window->calls.end() - 6, m_window->calls.end());
    const std::vector<std::string> expected = {"OpenTraceConfigDialog", "OpenMathDialog", "OpenDiagramDialog",
                                               "OnMarkerConfig 17",     "OnYAutoScale 21", "OnResetTimeAxis 22"};
    EXPECT_EQ(opened, expected);

    // Zoom Out undoes one zoom step; with none left it changes nothing.
    const double perDivision = m_display->GetXAxis().m_valuePerDivision;
    // Two steps in, three out: the depth goes from 2 to 1 to 0 and stays there, and the axis is
    // back at the value saved before the first zoom.
    m_display->ZoomToRect(0, 0, 200, 250);
    m_display->ZoomToRect(0, 0, 100, 100);
    Menu(CUITraceDisplay::ID_MENU_ZOOM_OUT);
    EXPECT_EQ(m_display->GetZoomDepth(), 1u);
    Menu(CUITraceDisplay::ID_MENU_ZOOM_OUT);
    Menu(CUITraceDisplay::ID_MENU_ZOOM_OUT);
    EXPECT_FALSE(m_display->IsZoomed());
    EXPECT_DOUBLE_EQ(m_display->GetXAxis().m_valuePerDivision, perDivision);
}

TEST_F(TraceDisplayTest, APowerPanBelowTheUnitsLimitSnapsBack)
{
    m_display->SetMouseMode(CUITraceDisplay::MOUSE_PAN_Y);
    // Up by 50 pixels: the reference moves 10 dB down.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(240, 400), true);
    Mouse(wxEVT_MOTION, wxPoint(240, 350), true);
    Mouse(wxEVT_LEFT_UP, wxPoint(240, 350));
    // One division is 50 pixels and 10 dB, so the reference goes from 0 to -10 and the range from
    // -70..30 to -80..20 dBm, still within the limits.
    EXPECT_DOUBLE_EQ(m_window->diagram.YAxis.GetFocusPointValue(), -10.0);
    EXPECT_TRUE(m_window->Called("UpdatePowerScaleFields"));
    EXPECT_FALSE(m_window->Called("PauseTraces"));

    // Up by 485 more: the lower edge would reach -177 dBm.
    m_window->calls.clear();
    // 485 pixels are 9.7 divisions or 97 dB: the reference would be -107 dBm and the edge seven
    // divisions below it -177, under the -160 that CheckLowerPowerValue allows.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(240, 520), true);
    Mouse(wxEVT_MOTION, wxPoint(240, 35), true);
    // Checked before the button is released, so the snap back has to happen during the motion
    // itself.
    EXPECT_DOUBLE_EQ(m_display->GetYAxis().m_referenceValue, -10.0);
    EXPECT_EQ(m_display->GetYAxis().m_referencePosition, 7);
    EXPECT_DOUBLE_EQ(m_window->diagram.YAxis.GetFocusPointValue(), -10.0);
    EXPECT_FALSE(m_window->Called("SetPowerAxis"));
    EXPECT_TRUE(m_window->Called("modified"));
    Mouse(wxEVT_LEFT_UP, wxPoint(240, 35));
}

TEST_F(TraceDisplayTest, ATimePanPausesTheTracesAndItsEndSendsTheTiming)
{
    m_display->SetMouseMode(CUITraceDisplay::MOUSE_PAN_X);
    Mouse(wxEVT_LEFT_DOWN, wxPoint(240, 300), true);
    Mouse(wxEVT_MOTION, wxPoint(200, 300), true); // 1 ms to the left
    Mouse(wxEVT_MOTION, wxPoint(160, 300), true);
    // 40 pixels are one division of 1 ms, so the two motions add up to 2 ms.
    EXPECT_NEAR(m_window->diagram.XAxis.GetFocusPointValue(), 0.002, 1e-12);
    EXPECT_NEAR(m_display->GetScale().m_timeStart, 0.002, 1e-12);
    // Two motions but one pause: later steps of the same pan must not pause the traces again.
    EXPECT_EQ(std::count(m_window->calls.begin(), m_window->calls.end(), "PauseTraces"), 1);
    EXPECT_FALSE(m_window->Called("SendTraceTimeToSensors"));

    // Cleared so that the list below holds just what the release causes. Its order is checked too:
    // the axis is set before the timing is sent, and the traces resume last.
    m_window->calls.clear();
    Mouse(wxEVT_LEFT_UP, wxPoint(160, 300));
    const std::vector<std::string> expected = {"SetTimeAxis",
                                               "UpdateTimeScaleFields",
                                               "SendTraceTimeToSensors",
                                               "SendTraceOffsetTimeToSensors(true)",
                                               "modified",
                                               "ResumeTraces"};
    EXPECT_EQ(m_window->calls, expected);
}

TEST_F(TraceDisplayTest, ZoomAndScaleReportsReachTheWindow)
{
    m_display->OnZoomedIn(0);
    EXPECT_TRUE(m_display->HasScaleHistory());
    EXPECT_TRUE(m_window->Called("EnableScaleControls(true)"));

    // Zoomed: wheel scale changes are the canvas' own.
    m_display->ZoomToRect(0, 0, 100, 100);
    m_display->OnScaleChanged(0);
    EXPECT_FALSE(m_window->Called("FollowDisplayTimePerDiv"));
    m_display->ResetZoom();
    // With no zoom left the reports are passed on: axis 0 leads to the time setting, axis 1 to the
    // power setting.
    m_display->OnScaleChanged(0);
    m_display->OnScaleChanged(1);
    EXPECT_TRUE(m_window->Called("FollowDisplayTimePerDiv"));
    EXPECT_TRUE(m_window->Called("FollowDisplayPowerPerDiv"));

    // The last step out applies the diagram's scale again.
    m_window->calls.clear();
    // Changes only the window's record, from 1 ms to 2 ms per division, so the display can get the
    // new value only by reading the diagram again.
    m_window->diagram.XAxis.SetScale(0, 0.0, 0.002);
    m_display->OnZoomedOut(0);
    // The whole list is compared, so applying the scale must neither send timing nor mark the task
    // modified.
    EXPECT_EQ(m_window->calls, std::vector<std::string>{"EnableScaleControls(false)"});
    EXPECT_DOUBLE_EQ(m_display->GetXAxis().m_valuePerDivision, 0.002);

    // A reference marker snapped to a division sends the new timing.
    m_window->calls.clear();
    m_display->OnReferencePositionChanged(0);
    EXPECT_TRUE(m_window->Called("SendTraceTimeToSensors"));
    EXPECT_TRUE(m_window->Called("SendTraceOffsetTimeToSensors(true)"));
}
