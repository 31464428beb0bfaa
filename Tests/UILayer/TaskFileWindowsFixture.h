// The real main window with the program's measurement-window kinds and a
// folder for task files: where the task-file tests of the windows start.
#pragma once

#include "MeasWindowTestSupport.h"
#include "TaskFileWindowsSupport.h"

#include "MeasWindowFactory.h"

namespace HvTest
{
class CTaskFileWindowsTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        ASSERT_TRUE(m_files.IsValid());
    }

    CTaskFileWindows m_files;
};
} // namespace HvTest
