// A main window built for one test, in temporary user folders, with message
// boxes recorded instead of shown; closed as by its close box at the end.
#pragma once

#include "GuiEvents.h"
#include "MainFrameIds.h"
#include "MeasWindowFactory.h"
#include "RecordingMessageBoxes.h"
#include "TempUserFolders.h"
#include "TestDisplay.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"

#include <gtest/gtest.h>

namespace HvTest
{
class CMainFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
        if (BuildsFrameAtSetUp())
            BuildFrame();
    }
    // False for a test that prepares the sensors first and builds later.
    virtual bool BuildsFrameAtSetUp() const { return true; }
    void TearDown() override
    {
        // Measurement windows are closed before the main window goes.
        if (m_window)
            m_window->Destroy();
        DispatchPendingEvents();
        if (CUIMainFrame::GetMainFrame())
        {
            m_frame->Close(true);
            ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        }
    }

    void BuildFrame(const wxSize& size = wxDefaultSize)
    {
        m_frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, size,
                                   wxDEFAULT_FRAME_STYLE, m_messageClock);
        // The start-up step queued by the first device scan would open a
        // measuring default window at a moment of its own; with no window
        // kind known it opens none. A test registers the kinds it uses
        // (RegisterMeasWindowKinds for the program's own windows).
        for (unsigned kind = MEAS_WINDOW_TRACE; kind <= MEAS_WINDOW_STATISTICS; ++kind)
            m_frame->GetMeasWindowFactory().Register(kind, MeasWindowCreator());
    }

    CTempUserFolders m_folders;
    CRecordingMessageBoxes m_boxes;
    // The clock of the main window's message stores, set before BuildFrame;
    // null for the steady one.
    std::shared_ptr<const HvZOR::IMessageClock> m_messageClock;
    CUIMainFrame* m_frame = nullptr;
    // A measurement window stand-in, if the test made one.
    wxWindow* m_window = nullptr;
};
} // namespace HvTest
