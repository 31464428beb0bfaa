#include "ContinuousNumericalMaths.h"

#include "ConfigEntities.h"
#include "NumericalEntities.h"
#include "UnitTexts.h"
#include "ValueEntry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double TINY = 1e-32;
constexpr double LIMIT = 1e9;

double ClampToLimit(double value)
{
    return std::clamp(value, -LIMIT, LIMIT);
}
} // namespace

double CContinuousNumericalMaths::Ratio(double a, double b)
{
    return std::fabs(b) > TINY ? ClampToLimit(a / b) : LIMIT;
}

double CContinuousNumericalMaths::RelativeDeviation(double a, double b)
{
    return std::fabs(b) > TINY ? ClampToLimit((a - b) * 100.0 / b) : LIMIT;
}

double CContinuousNumericalMaths::Difference(double a, double b)
{
    return a - b;
}

double CContinuousNumericalMaths::StandingWaveRatio(double forward, double reflected)
{
    double result = -1.0;
    if (std::fabs(forward) > TINY)
    {
        const double g = std::sqrt(std::fabs(reflected / forward));
        result = std::fabs(1.0 - g) > 1e-23 ? (1.0 + g) / (1.0 - g) : 100.0;
    }
    return std::min(std::fabs(result), 100.0);
}

bool CContinuousNumericalMaths::Compute(int operation, bool relativeDeviation, double a, double b, double& result)
{
    switch (operation)
    {
    case CUIBaseMathDlgEntity::OPERATION_RATIO:
        result = relativeDeviation ? RelativeDeviation(a, b) : Ratio(a, b);
        return true;
    case CUIBaseMathDlgEntity::OPERATION_DIFF:
        result = Difference(a, b);
        return true;
    case CUIBaseMathDlgEntity::OPERATION_SWR:
        result = StandingWaveRatio(a, b);
        return true;
    default:
        result = 0.0;
        return false;
    }
}

// --- Plan ---

int CNumericalMathPlan::MeasurementOfFeed(const wxString& feed)
{
    const wxString prefix = MeasPrefixText();
    if (!feed.StartsWith(prefix))
        return -1;
    long number = 0;
    if (!feed.Mid(prefix.length()).ToLong(&number) || number < 1 || number > MEASUREMENT_COUNT)
        return -1;
    return static_cast<int>(number) - 1;
}

bool CNumericalMathPlan::IsConstant(const wxString& text)
{
    return !text.empty() && text[0] >= wxS('0') && text[0] <= wxS('9');
}

std::shared_ptr<const CNumericalMathPlan> CNumericalMathPlan::Build(
    const CUIContinuousNumericalMathDlgEntity* entities)
{
    auto plan = std::make_shared<CNumericalMathPlan>();
    for (int j = 0; j < DISPLAY_COUNT; ++j)
    {
        const CUIContinuousNumericalMathDlgEntity& entity = entities[j];
        SDisplay& display = plan->m_displays[j];
        display.Feed1 = entity.Feed1;
        display.Feed2 = entity.Feed2;
        display.Operation = entity.Operation;
        display.Enabled = entity.Enabled;
        display.RelativeDeviation = !entity.RelativeChecked && entity.AbsMathUnit == UNIT_DELTA_PERCENT;
        display.OperandA = NoneText;
        display.OperandB = NoneText;
        auto take = [&](const wxString& feed, wxString& operand, bool& constant, double& value) {
            if (IsConstant(feed))
            {
                operand = feed;
                constant = true;
                // 0 when the text is no number.
                value = ReadFeedConstant(feed).Value;
                return;
            }
            if (!entity.Enabled || feed == NoneText)
                return;
            operand = feed;
            const int measurement = MeasurementOfFeed(feed);
            if (measurement >= 0)
                ++plan->m_counts[measurement];
        };
        take(entity.Feed1, display.OperandA, display.ConstantA, display.ConstantValueA);
        take(entity.Feed2, display.OperandB, display.ConstantB, display.ConstantValueB);
    }
    return plan;
}

int CNumericalMathPlan::GetOperandCount(int measurement) const
{
    return measurement >= 0 && measurement < MEASUREMENT_COUNT ? m_counts[measurement] : 0;
}

void CNumericalMathPlan::Evaluate(int m, const double* const latest[MEASUREMENT_COUNT], const Deliver& deliver,
                                  const NoOperator& noOperator) const
{
    if (m < 0 || m >= MEASUREMENT_COUNT)
        return;
    const wxString label = wxString::Format(wxS("%s%d"), MeasPrefixText(), m + 1);
    for (int j = 0; j < DISPLAY_COUNT; ++j)
    {
        const SDisplay& display = m_displays[j];
        if (display.Feed1 != label && display.Feed2 != label)
            continue;
        const int index = j + MEASUREMENT_COUNT;
        double result = 0.0;
        if (display.ConstantA || display.ConstantB)
        {
            const double own = latest[m] ? *latest[m] : 0.0;
            if (display.ConstantA)
                CContinuousNumericalMaths::Compute(display.Operation, display.RelativeDeviation, display.ConstantValueA, own, result);
            else
                CContinuousNumericalMaths::Compute(display.Operation, display.RelativeDeviation, own, display.ConstantValueB, result);
            deliver(index, result, true);
            continue;
        }
        // Both measured: computed once per cycle, when the first operand's
        // measurement is processed.
        const int first = MeasurementOfFeed(display.Feed1);
        const int second = MeasurementOfFeed(display.Feed2);
        if (first != m || second < 0 || display.OperandA == NoneText || display.OperandB == NoneText)
            continue;
        if (!latest[first] || !latest[second])
            continue;
        if (!CContinuousNumericalMaths::Compute(display.Operation, display.RelativeDeviation, *latest[first], *latest[second], result))
        {
            if (noOperator)
                noOperator();
            result = 0.0;
        }
        deliver(index, result, false);
    }
}
