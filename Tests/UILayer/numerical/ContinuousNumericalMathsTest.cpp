// The math displays' formulas and the order in which the data thread
// evaluates them.
#include "ContinuousNumericalMaths.h"

#include "NumericalEntities.h"
#include "ValueEntry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ContinuousNumericalMathsTest, FormulasClampAndGuardTheirDenominators)
{
    struct SCase
    {
        int Operation;
        bool Deviation;
        double A;
        double B;
        double Expected;
    };
    const SCase cases[] = {
        {0, false, 1.0, 0.0, 1e9},     {0, false, -5.0, 1e-33, 1e9}, {0, false, -2e9, 1.0, -1e9},
        {0, false, 2e-3, 1e-3, 2.0},   {0, true, 1.1, 1.0, 10.0},    {0, true, 1.0, 0.0, 1e9},
        {1, false, 3.0, 5.0, -2.0},    {2, false, 1.0, 0.04, 1.5},   {2, false, 1.0, 1.0, 100.0},
        {2, false, 0.0, 1.0, 1.0},     {2, false, 1.0, 0.0, 1.0},    {2, false, 1.0, 4.0, 3.0},
    };
    for (const SCase& c : cases)
    {
        double result = -1.0;
        EXPECT_TRUE(CContinuousNumericalMaths::Compute(c.Operation, c.Deviation, c.A, c.B, result));
        EXPECT_NEAR(result, c.Expected, 1e-9) << c.Operation << " " << c.A << " " << c.B;
    }
    double result = 5.0;
    EXPECT_FALSE(CContinuousNumericalMaths::Compute(3, false, 1.0, 1.0, result));
    EXPECT_EQ(result, 0.0);
}

namespace
{
struct SDelivery
{
    int Index;
    double Value;
    bool Direct;
};

std::vector<SDelivery> Evaluate(const CNumericalMathPlan& plan, int m, const double* const latest[4],
                                int* noOperator = nullptr)
{
    std::vector<SDelivery> out;
    plan.Evaluate(
        m, latest, [&](int index, double value, bool direct) { out.push_back({index, value, direct}); },
        [&] {
            if (noOperator)
                ++*noOperator;
        });
    return out;
}

CUIContinuousNumericalMathDlgEntity Display(const wchar_t* feed1, const wchar_t* feed2, int operation,
                                            bool enabled = true)
{
    CUIContinuousNumericalMathDlgEntity entity;
    entity.View = entity.Enabled = enabled;
    entity.Feed1 = feed1;
    entity.Feed2 = feed2;
    entity.Operation = operation;
    return entity;
}
} // namespace

TEST(ContinuousNumericalMathsTest, ADisplayOfTwoMeasurementsIsComputedWhenItsFirstOperandArrives)
{
    CUIContinuousNumericalMathDlgEntity entities[4] = {Display(L"Meas 2", L"Meas 1", 1),
                                                       Display(L"2", L"Meas 3", 0), Display(L"-1", L"Meas 3", 0),
                                                       Display(L"Meas 4", L"None", 3, false)};
    const auto plan = CNumericalMathPlan::Build(entities);
    EXPECT_EQ(plan->GetOperandCount(0), 1);
    EXPECT_EQ(plan->GetOperandCount(1), 1);
    // The constant display counts measurement 3; "-1" is no constant and
    // names no measurement, so the third display counts measurement 3 once more.
    EXPECT_EQ(plan->GetOperandCount(2), 2);
    EXPECT_EQ(plan->GetOperandCount(3), 0);

    const double one = 1.0;
    const double three = 3.0;
    const double four = 4.0;
    const double* latest[4] = {&one, &three, &four, nullptr};
    // Measurement 1 processed: "Meas 2" - "Meas 1" waits for measurement 2.
    EXPECT_TRUE(Evaluate(*plan, 0, latest).empty());
    const auto second = Evaluate(*plan, 1, latest);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Index, 4);
    EXPECT_DOUBLE_EQ(second[0].Value, 2.0);
    EXPECT_FALSE(second[0].Direct);
    // The constant 2 over measurement 3, delivered straight to the display;
    // "-1" is not a constant, so that display gets nothing.
    const auto third = Evaluate(*plan, 2, latest);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].Index, 5);
    EXPECT_DOUBLE_EQ(third[0].Value, 0.5);
    EXPECT_TRUE(third[0].Direct);
}

TEST(ContinuousNumericalMathsTest, TwoMeasurementsWithoutAnOperatorReportIt)
{
    CUIContinuousNumericalMathDlgEntity entities[4] = {Display(L"Meas 1", L"Meas 2", 3), {}, {}, {}};
    const auto plan = CNumericalMathPlan::Build(entities);
    const double a = 1.0;
    const double b = 2.0;
    const double* latest[4] = {&a, &b, nullptr, nullptr};
    int reports = 0;
    const auto out = Evaluate(*plan, 0, latest, &reports);
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Value, 0.0);
    // Without measurement 2's first value there is nothing to compute.
    const double* partial[4] = {&a, nullptr, nullptr, nullptr};
    EXPECT_TRUE(Evaluate(*plan, 0, partial, &reports).empty());
}

TEST(ContinuousNumericalMathsTest, AConstantIsComputedAsTheCaptionReadsIt)
{
    // A task file may hold a constant with a decimal comma and an exponent.
    CUIContinuousNumericalMathDlgEntity entities[4] = {Display(L"Meas 1", L"1,5e-3", 1), {}, {}, {}};
    const auto plan = CNumericalMathPlan::Build(entities);
    const double a = 2e-3;
    const double* latest[4] = {&a, nullptr, nullptr, nullptr};
    const auto out = Evaluate(*plan, 0, latest);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].Value, 0.5e-3, 1e-15);
    EXPECT_DOUBLE_EQ(ReadFeedConstant(wxS("1,5e-3")).Value, 1.5e-3);
}
