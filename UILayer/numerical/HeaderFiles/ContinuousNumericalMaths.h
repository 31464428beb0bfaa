// The formulas of the numerical windows' math displays, and the plan by which
// the data thread evaluates them.
//
// Every formula takes two linear operands A and B; either may come from a
// constant. Results of the ratio and the relative deviation are clamped to
// -1e9 .. 1e9 (a denominator of magnitude 1e-32 or less gives 1e9); the
// standing-wave ratio of a forward power A and a reflected power B lies in
// 1 .. 100.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

class CUIContinuousNumericalMathDlgEntity;

class CContinuousNumericalMaths
{
public:
    static double Ratio(double a, double b);
    // (A - B) * 100 / B, in percent.
    static double RelativeDeviation(double a, double b);
    static double Difference(double a, double b);
    static double StandingWaveRatio(double forward, double reflected);
    // Operation 0 (ratio, or the relative deviation when asked), 1
    // (difference), 2 (SWR); false and 0 for any other operation.
    static bool Compute(int operation, bool relativeDeviation, double a, double b, double& result);
};

// What the data thread needs of the four math displays, built on the GUI
// thread whenever the math entities change and then never changed (the
// window swaps in a new plan under its display lock).
class CNumericalMathPlan
{
public:
    static constexpr int DISPLAY_COUNT = 4;
    static constexpr int MEASUREMENT_COUNT = 4;

    struct SDisplay
    {
        wxString Feed1;
        wxString Feed2;
        int Operation = 3;
        bool Enabled = false;
        // The ratio shows the relative deviation (absolute unit "Δ%", not
        // relative).
        bool RelativeDeviation = false;
        // Operand texts as the stage uses them: "None", a constant (a text
        // beginning with a digit) or a measurement name; a constant's value
        // is read once, when the plan is built.
        wxString OperandA;
        wxString OperandB;
        bool ConstantA = false;
        bool ConstantB = false;
        double ConstantValueA = 0.0;
        double ConstantValueB = 0.0;
    };

    // Operand texts and counts from the four math entities.
    static std::shared_ptr<const CNumericalMathPlan> Build(const CUIContinuousNumericalMathDlgEntity* entities);

    // Number of enabled math displays using measurement m (0..3) as a
    // measured operand.
    int GetOperandCount(int measurement) const;
    const SDisplay& GetDisplay(int index) const { return m_displays[index]; }

    // "Meas N" with N 1..4 gives N - 1, any other text -1.
    static int MeasurementOfFeed(const wxString& feed);
    // The text begins with a decimal digit.
    static bool IsConstant(const wxString& text);

    // Delivery of one math result: display index (4..7), the value, and
    // whether it goes to the display directly (a constant operand) or
    // through the window's running check (two measured operands).
    using Deliver = std::function<void(int displayIndex, double value, bool direct)>;
    // Called when two measured operands meet an operation outside 0..2.
    using NoOperator = std::function<void()>;
    // Evaluates the displays that use measurement m after its new row;
    // latest[i] is the first value of measurement i's operand copy, or null
    // when it has none yet.
    void Evaluate(int measurement, const double* const latest[MEASUREMENT_COUNT], const Deliver& deliver,
                  const NoOperator& noOperator) const;

private:
    SDisplay m_displays[DISPLAY_COUNT];
    int m_counts[MEASUREMENT_COUNT] = {0, 0, 0, 0};
};
