// The numeric display and its result panels in a real continuous window,
// fed directly: relative values, statistics, limits, math waiting for its
// inputs, panel assignment, and the entity set's apply rules.
#include "OneNumericWindowFixture.h"

#include "CSRepository.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "UnitConversion.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <cmath>
#include <limits>

using namespace HvTest;

namespace
{
class NumericDisplayTest : public COneNumericWindowTest
{
protected:
    // Shows measurements (and selects them) with the given channels.
    void ShowMeasurements(std::initializer_list<const wchar_t*> channels,
                          const std::function<void(CUIContinuousNumericalMeasDlgEntity&)>& adjust = {})
    {
        CUIContinuousNumericalMeasDlgEntity entities[4];
        int index = 0;
        for (const wchar_t* channel : channels)
        {
            entities[index].SelectedChannel = channel;
            entities[index].View = entities[index].IsSelected = true;
            if (adjust)
                adjust(entities[index]);
            ++index;
        }
        m_numeric->GetEntitySet()->ApplyMeasEntities(entities);
    }
    CUIContinuousNumericDisplayDCPanel* Panel(int k) { return m_display->GetPanel(k); }
    wxString AuxValue(int k, int slot)
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(k)->GetLock(), "test", __LINE__);
        return Panel(k)->GetAuxValueText(slot);
    }
};
} // namespace

TEST_F(NumericDisplayTest, ANewPanelShowsItsDefaultsAndCaptions)
{
    ShowMeasurements({L"A"});
    CUIContinuousNumericDisplayDCPanel* panel = Panel(0);
    ASSERT_NE(panel, nullptr);
    const HvZOR::CMeasWidget& caption = panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_CHAN_NAME);
    EXPECT_EQ(caption.GetPart(0).Text, wxS("A"));
    EXPECT_EQ(caption.GetPart(1).Kind, HvZOR::CMeasWidget::Lowered);
    EXPECT_EQ(caption.GetPart(1).Text, wxS("av"));
    EXPECT_EQ(panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_REL).GetPart(0).Text, wxS("REF"));
    EXPECT_EQ(panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_REL_VALUE).GetPart(0).Text, wxS("---"));
    EXPECT_EQ(panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_RESULT_VALUE).GetPart(0).Text, wxS("---"));
    for (int icon = CUIContinuousNumericDisplayDCPanel::W_TRIGGER; icon < CUIContinuousNumericDisplayDCPanel::WIDGET_COUNT;
         ++icon)
        EXPECT_FALSE(panel->GetWidget(icon).IsShown());

    CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
    panel->SetAuxSlot(1, 4, wxS("StDev"));
    EXPECT_EQ(panel->GetAuxLabel(1), wxS("Standard Deviation"));
    EXPECT_EQ(panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_AUX2_VALUE).GetDecimals(), 3);
    panel->SetAuxSlot(2, 6, wxS("Count"));
    EXPECT_EQ(panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_AUX3_VALUE).GetDecimals(), 0);
    panel->SetAuxSlot(0, 0, wxS("Freq"));
    EXPECT_FALSE(panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_AUX1).IsShown());
    panel->SetGateNumber(5);
    panel->SetMathOperation(3);
    EXPECT_EQ(panel->GetGateNumber(), 0);
    EXPECT_EQ(panel->GetMathOperation(), 0);

    // An SWR of two feeds without measurands.
    panel->SetPanelKind(1);
    panel->SetMathOperation(2);
    panel->SetFeedName(0, wxS("A"));
    panel->SetFeedName(1, wxS("B"));
    panel->SetFeedMeasurand(0, wxEmptyString);
    panel->SetFeedMeasurand(1, wxEmptyString);
    panel->BuildCaption();
    EXPECT_EQ(caption.GetText(), wxS("SWR(A, B)"));
    EXPECT_EQ(caption.GetPart(5).Kind, HvZOR::CMeasWidget::None);
    // Scale unit "1" shows a single blank as unit.
    panel->SetScaleUnit(wxS("1"));
    panel->SetValue(2.5);
    EXPECT_EQ(panel->GetUnitText(), wxS(" "));
}

TEST_F(NumericDisplayTest, RelativeValuesGoToLimitsInTheShownUnitAndStatisticsFollowTheLogScale)
{
    ShowMeasurements({L"A", L"B"}, [](CUIContinuousNumericalMeasDlgEntity& entity) {
        if (entity.SelectedChannel != wxS("A"))
            return;
        entity.RelativeChecked = true;
        entity.AbsUnit = wxS("W");
        entity.AbsUnitIndex = 0;
        entity.AbsChRef = 0.001;
        entity.Limits.SetUpperLimitOn(true);
        entity.Limits.SetUpperLimit(3.0, wxS("dB"));
    });
    m_display->UpdateContNumData(0.002, 0);
    EXPECT_DOUBLE_EQ(m_display->GetDisplayValue(0), 2.0);
    // The limit check saw 3.0103 dB, above the 3 dB limit.
    EXPECT_EQ(m_numeric->GetNumericMeasEntity(0).Limits.LimitState & CUILimitEntity::LIMIT_UPPER_FAILED, 1);
    EXPECT_EQ(Panel(0)->GetWidget(CUIContinuousNumericDisplayDCPanel::W_WARNING).Hint, wxS("Upper Limit Failed"));

    // dBm display: 1 mW and 1.2 mW give a deviation of 0.5615 dB.
    m_display->UpdateContNumData(0.001, 1);
    m_display->UpdateContNumData(0.0012, 1);
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double deviation = 0.0;
    ASSERT_TRUE(m_display->GetStatistics(1, minimum, maximum, mean, deviation));
    EXPECT_NEAR(mean, 0.0011, 1e-12);
    EXPECT_NEAR(deviation, 0.5615, 5e-5);
    // q >= 0.226: the deviation is not available.
    m_display->UpdateContNumData(0.004, 1);
    EXPECT_FALSE(m_display->GetStatistics(1, minimum, maximum, mean, deviation));
    EXPECT_EQ(AuxValue(1, 1), wxS("- - -"));
    EXPECT_EQ(AuxValue(1, 2), wxS("3"));
}

TEST_F(NumericDisplayTest, MathWaitsForBothInputsAndAnSwrAboveOneHundredReachesThePanelAsNaN)
{
    ShowMeasurements({L"A", L"B"});
    CUIContinuousNumericalMathDlgEntity math[4];
    math[0].View = math[0].Enabled = true;
    math[0].Feed1 = wxS("Meas 1");
    math[0].Feed2 = wxS("Meas 2");
    math[1].View = math[1].Enabled = true;
    math[1].Feed1 = wxS("Meas 1");
    math[1].Feed2 = wxS("Meas 2");
    math[1].Operation = CUIBaseMathDlgEntity::OPERATION_SWR;
    math[1].AbsMathUnit = wxS("1");
    m_numeric->GetEntitySet()->ApplyMathEntities(math);
    EXPECT_EQ(math[0].AppliedUnit, wxString());
    EXPECT_EQ(m_numeric->GetNumericMathEntity(0).AppliedUnit, wxS("dB"));

    m_display->UpdateContNumData(0.001, 0);
    EXPECT_FALSE(m_display->UpdateContNumData(2.0, 4));
    EXPECT_FALSE(m_display->HasValue(4));
    m_display->UpdateContNumData(0.0005, 1);
    m_display->UpdateContNumData(2.0, 4);
    EXPECT_TRUE(m_display->HasValue(4));

    const int k = m_display->PanelIndexOfDisplay(5);
    ASSERT_EQ(k, 3);
    m_display->UpdateContNumData(150.0, 5);
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(k)->GetLock(), "test", __LINE__);
        EXPECT_EQ(Panel(k)->GetValueText(), wxS("INF"));
    }
    m_display->UpdateContNumData(100.0, 5);
    CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(k)->GetLock(), "test", __LINE__);
    EXPECT_NE(Panel(k)->GetValueText(), wxS("INF"));
}

TEST_F(NumericDisplayTest, AConstantFeedIsCaptionedAsItIsComputed)
{
    ShowMeasurements({L"A"});
    CUIContinuousNumericalMathDlgEntity math[4];
    math[0].View = math[0].Enabled = true;
    math[0].Feed1 = wxS("Meas 1");
    // As an older task file may hold it.
    math[0].Feed2 = wxS("1,5e-3");
    math[0].Operation = CUIBaseMathDlgEntity::OPERATION_DIFF;
    m_numeric->GetEntitySet()->ApplyMathEntities(math);
    const int k = m_display->PanelIndexOfDisplay(4);
    ASSERT_GE(k, 0);
    wxString expected;
    CUIValueFormatter().FormatValueMilli(UNIT_WATT, 1.5e-3, expected);
    CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(k)->GetLock(), "test", __LINE__);
    EXPECT_EQ(Panel(k)->GetFeedName(1), expected);
}

TEST_F(NumericDisplayTest, FiveEnabledDisplaysGetFourPanelsAndNoneShowsNoSensor)
{
    ShowMeasurements({L"A", L"B", L"C", L"D"});
    CUIContinuousNumericalMathDlgEntity math[4];
    math[0].View = math[0].Enabled = true;
    math[0].Feed1 = wxS("Meas 1");
    math[0].Feed2 = wxS("2");
    m_numeric->GetEntitySet()->ApplyMathEntities(math);
    EXPECT_EQ(m_display->CountShownPanels(), 4);
    EXPECT_EQ(m_display->PanelIndexOfDisplay(4), -1);
    EXPECT_FALSE(m_display->ShowsNoSensor());

    ShowMeasurements({});
    m_numeric->GetEntitySet()->ApplyMathEntities(CUIContinuousNumericalEntitySet().MathEntities);
    EXPECT_EQ(m_display->CountShownPanels(), 0);
    EXPECT_TRUE(m_display->ShowsNoSensor());
}

TEST_F(NumericDisplayTest, ApplyingMeasurementsCopiesOnlyTheReferenceOfTheAbsoluteUnitAndFixesTheMeasurand)
{
    CUIContinuousNumericalMeasDlgEntity sources[4];
    sources[0].AbsUnit = wxS("W");
    sources[0].AbsChRef = 0.5;
    sources[0].AbsDBMChRef = 12.0;
    sources[0].Measurand = wxS("Maximum");
    sources[0].CustomColours[0] = *wxGREEN;
    m_numeric->GetEntitySet()->ApplyMeasEntities(sources);
    const CUIContinuousNumericalMeasDlgEntity& applied = m_numeric->GetNumericMeasEntity(0);
    EXPECT_DOUBLE_EQ(applied.AbsChRef, 0.5);
    EXPECT_DOUBLE_EQ(applied.AbsDBMChRef, 0.0);
    EXPECT_EQ(applied.Measurand, wxS("Average"));
    EXPECT_NE(applied.CustomColours[0], *wxGREEN);
}

TEST(NumericStatisticsTest, TheCountRestartsAtOneAfterItsMaximumKeepingMinimumAndMaximum)
{
    SNumericStatistics statistics;
    statistics.Add(1.0, false);
    statistics.Add(5.0, false);
    statistics.Count = SNumericStatistics::MAX_COUNT;
    statistics.Add(3.0, false);
    EXPECT_EQ(statistics.Count, 1);
    EXPECT_DOUBLE_EQ(statistics.Mean, 3.0);
    EXPECT_DOUBLE_EQ(statistics.Deviation, 0.0);
    EXPECT_DOUBLE_EQ(statistics.Minimum, 1.0);
    EXPECT_DOUBLE_EQ(statistics.Maximum, 5.0);
    statistics.Add(5.0, false);
    EXPECT_EQ(statistics.Count, 2);
    EXPECT_NEAR(statistics.Deviation, std::sqrt(2.0), 1e-12);
}

TEST_F(NumericDisplayTest, AReadingThatIsNoNumberShowsDashesAndStaysOutOfTheStatistics)
{
    ShowMeasurements({L"A", L"B"});
    CUIContinuousNumericalMathDlgEntity math[4];
    math[0].View = math[0].Enabled = true;
    math[0].Feed1 = wxS("Meas 1");
    math[0].Feed2 = wxS("Meas 2");
    m_numeric->GetEntitySet()->ApplyMathEntities(math);
    const auto shown = [this](int k) {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(k)->GetLock(), "test", __LINE__);
        return Panel(k)->GetWidget(CUIContinuousNumericDisplayDCPanel::W_RESULT_VALUE).GetPart(0).Text;
    };
    const double notNumbers[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
    for (const double notNumber : notNumbers)
    {
        SCOPED_TRACE(notNumber);
        m_display->UpdateContNumData(0.001, 0);
        m_display->UpdateContNumData(0.0005, 1);
        m_display->UpdateContNumData(2.0, 4);
        ASSERT_NE(shown(0).Strip(wxString::both), wxS("---"));
        const int count = m_display->GetCount(0);

        EXPECT_FALSE(m_display->UpdateContNumData(notNumber, 0));
        EXPECT_EQ(shown(0), wxS("---"));
        EXPECT_FALSE(m_display->HasValue(0));
        EXPECT_EQ(m_display->GetCount(0), count);
        double minimum = 0.0;
        double maximum = 0.0;
        double mean = 0.0;
        double deviation = 0.0;
        m_display->GetStatistics(0, minimum, maximum, mean, deviation);
        EXPECT_TRUE(std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(mean));
        // A math result built on it has no number either.
        const int k = m_display->PanelIndexOfDisplay(4);
        m_display->UpdateContNumData(notNumber, 4);
        EXPECT_EQ(shown(k), wxS("---"));
    }
}

TEST_F(NumericDisplayTest, ARelativeReadingThatRoundsToZeroShowsWithoutSign)
{
    ShowMeasurements({L"A", L"B"}, [](CUIContinuousNumericalMeasDlgEntity& entity) {
        entity.RelativeChecked = true;
        entity.AbsUnit = wxS("W");
        entity.AbsUnitIndex = 0;
        entity.AbsChRef = 0.001;
        if (entity.SelectedChannel == wxS("A"))
        {
            entity.RelUnit = UNIT_DELTA_PERCENT;
            entity.RelUnitIndex = 5;
        }
        else
        {
            entity.RelUnit = wxS("dB");
            entity.RelUnitIndex = 1;
        }
    });
    // 0.9999999 mW against 1 mW: -0.00001 % and -0.0000004 dB.
    m_display->UpdateContNumData(0.0009999999, 0);
    m_display->UpdateContNumData(0.0009999999, 1);
    for (int k = 0; k < 2; ++k)
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(k)->GetLock(), "test", __LINE__);
        const wxString text = Panel(k)->GetValueText();
        EXPECT_EQ(text.Find(wxS('-')), wxNOT_FOUND) << text;
        double value = 1.0;
        EXPECT_TRUE(text.Strip(wxString::both).ToCDouble(&value)) << text;
        EXPECT_EQ(value, 0.0);
    }
    CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, Panel(0)->GetLock(), "test", __LINE__);
    EXPECT_EQ(Panel(0)->GetUnitText(), UNIT_DELTA_PERCENT);
}
