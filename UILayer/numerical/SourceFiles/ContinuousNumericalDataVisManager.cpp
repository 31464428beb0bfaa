/*
 * Feeds the numeric window with results as measurement rows arrive. It keeps a copy of the latest
 * row of each measurement, and every accepted new row has the window's math plan evaluated over
 * these copies. Results the plan marks as direct go to the display, whose answer sets the alarm
 * flag, while the others go back to the window as measurement data. CreateProcessingBuffers must
 * have run first, because a row without a buffer is dropped.
 */
#include "ContinuousNumericalDataVisManager.h"

#include "ContinuousNumericalDisplay.h"
#include "ContinuousNumericalMaths.h"
#include "FatalError.h"
#include "UIContinuousNumericalFrame.h"

#include <algorithm>
#include <new>

CUIContinuousNumericalDataVisManager::CUIContinuousNumericalDataVisManager(wxSemaphore* exitSignal,
                                                                           wxSemaphore* wakeSignal,
                                                                           CUIContinuousNumericalFrame* window,
                                                                           int valuesPerBlock, int blockSize,
                                                                           AlarmSwitch alarmSwitch)
    : CUIDataVisManager(exitSignal, wakeSignal, window, valuesPerBlock, blockSize, std::move(alarmSwitch)),
      m_window(window)
{
}

CUIContinuousNumericalDataVisManager::~CUIContinuousNumericalDataVisManager()
{
    ReleaseWorkBuffer();
}

// Allocates at least one value per measurement, so a count of zero still gives valid buffers.
// Clearing the flags keeps the zeroed buffers from being taken for measured rows.
void CUIContinuousNumericalDataVisManager::CreateProcessingBuffers(int count)
{
    m_operandSize = std::max(count, 1);
    for (auto& copy : m_operandCopies)
    {
        copy.reset(new (std::nothrow) double[static_cast<size_t>(m_operandSize)]());
        if (!copy)
            FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    std::fill(std::begin(m_hasOperand), std::end(m_hasOperand), false);
}

void CUIContinuousNumericalDataVisManager::ReleaseProcessingBuffers()
{
    for (auto& copy : m_operandCopies)
        copy.reset();
    std::fill(std::begin(m_hasOperand), std::end(m_hasOperand), false);
    m_operandSize = 0;
}

void CUIContinuousNumericalDataVisManager::ProcessMeasurement(int m, const double* row, int count)
{
    if (m < 0 || m >= MEASUREMENT_COUNT || !m_window || !m_operandCopies[m])
        return;
    // A row longer than the buffer is cut to its size; a shorter one leaves the older tail in
    // place.
    std::copy(row, row + std::min(count, m_operandSize), m_operandCopies[m].get());
    m_hasOperand[m] = true;
    const std::shared_ptr<const CNumericalMathPlan> plan = m_window->GetMathPlan();
    if (!plan)
        return;
    const double* latest[MEASUREMENT_COUNT];
    // Null tells the plan that this measurement has not delivered yet.
    for (int i = 0; i < MEASUREMENT_COUNT; ++i)
        latest[i] = m_hasOperand[i] ? m_operandCopies[i].get() : nullptr;
    CUIContinuousNumericalFrame* window = m_window;
    plan->Evaluate(
        m, latest,
        [window](int index, double value, bool direct) {
            if (!direct)
            {
                window->UpdateMeasurementData(&value, 1, index, 0);
                return;
            }
            CUIContinuousNumericalDisplay* display = window->GetDisplay();
            if (display)
                window->SetAlarmFlag(index, display->UpdateContNumData(value, index));
        },
        [window] { window->ReportMathWithoutOperator(); });
}
