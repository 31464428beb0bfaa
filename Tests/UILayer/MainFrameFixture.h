// A main window built for one test, in temporary user folders, with message
// boxes recorded instead of shown; closed as by its close box at the end.
#pragma once

#include "GuiEvents.h"
#include "MainFrameIds.h"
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
                                   wxDEFAULT_FRAME_STYLE);
    }

    CTempUserFolders m_folders;
    CRecordingMessageBoxes m_boxes;
    CUIMainFrame* m_frame = nullptr;
    // A measurement window stand-in, if the test made one.
    wxWindow* m_window = nullptr;
};
} // namespace HvTest
