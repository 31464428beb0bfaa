// The data thread of a continuous, burst-average or gated window: the base
// thread's block reading, plus the math stage. Before a measurement's row is
// delivered, the row is kept as that measurement's operand copy and the math
// displays that use it are evaluated (CNumericalMathPlan::Evaluate) with the
// newest value of each operand: results with a constant operand go to the
// display at once, results of two measurements through the window's
// UpdateMeasurementData, as index 4..7.
#pragma once

#include "UIDataVisManager.h"

#include <memory>

class CUIContinuousNumericalFrame;

class CUIContinuousNumericalDataVisManager : public CUIDataVisManager
{
public:
    static constexpr int MEASUREMENT_COUNT = 4;

    CUIContinuousNumericalDataVisManager(wxSemaphore* exitSignal, wxSemaphore* wakeSignal,
                                         CUIContinuousNumericalFrame* window, int valuesPerBlock, int blockSize,
                                         AlarmSwitch alarmSwitch);
    ~CUIContinuousNumericalDataVisManager() override;

protected:
    void CreateProcessingBuffers(int count) override;
    void ReleaseProcessingBuffers() override;
    void ProcessMeasurement(int measurement, const double* row, int count) override;

private:
    CUIContinuousNumericalFrame* const m_window;
    std::unique_ptr<double[]> m_operandCopies[MEASUREMENT_COUNT];
    int m_operandSize = 0;
    bool m_hasOperand[MEASUREMENT_COUNT] = {};
};
