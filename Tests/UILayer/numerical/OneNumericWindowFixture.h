// A main window without sensors and one numeric window (the continuous one
// unless a suite names another kind), fed directly by the tests: what the
// numeric display suites share.
#pragma once

#include "../MainFrameFixture.h"

#include "ContinuousNumericalDisplay.h"
#include "KylSimControl.h"
#include "MeasWindowFactory.h"
#include "UIContinuousNumericalFrame.h"

namespace HvTest
{
class COneNumericWindowTest : public CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }
    // The kind of the window (MEAS_WINDOW_*).
    virtual int NumericWindowKind() const { return MEAS_WINDOW_CONTINUOUS; }

    void SetUp() override
    {
        CMainFrameTest::SetUp();
        ASSERT_EQ(KylSimReset(""), KYL_SUCCESS);
        BuildFrame(wxSize(1000, 700));
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        m_frame->Show();
        CMeasWindowData* record = m_frame->NewMeasurementFrame(NumericWindowKind());
        DispatchPendingEvents();
        ASSERT_NE(record, nullptr);
        m_numeric = dynamic_cast<CUIContinuousNumericalFrame*>(record->GetWindow());
        ASSERT_NE(m_numeric, nullptr);
        m_display = m_numeric->GetDisplay();
    }
    void TearDown() override
    {
        CMainFrameTest::TearDown();
        KylSimReset(nullptr);
    }

    CUIContinuousNumericalFrame* m_numeric = nullptr;
    CUIContinuousNumericalDisplay* m_display = nullptr;
};
} // namespace HvTest
