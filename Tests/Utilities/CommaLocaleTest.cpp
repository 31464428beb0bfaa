// The number helpers under a real runtime that writes "," (German number
// format). Where the machine cannot build the locale the test is skipped
// (the "," paths are also walked through a replaced probe in the other
// suites).
#include "CommaLocale.h"
#include "DecimalCharacterProbe.h"
#include "FormatString.h"
#include "LocaleNumberText.h"
#include "MachineNeeds.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CommaLocaleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = std::make_unique<HvTest::CCommaLocale>();
        if (!m_locale->Use())
            HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::LocaleSources, m_locale->GetProblem());
    }

    void TearDown() override { m_locale.reset(); }

    std::unique_ptr<HvTest::CCommaLocale> m_locale;
};
} // namespace

TEST_F(CommaLocaleTest, NumberTextWritesPointAndReadsBoth)
{
    ASSERT_EQ(ProbeRuntimeFormatting(), ',');
    NumberText numberText;
    EXPECT_EQ(numberText.GetRuntimeDecimalChar(), ',');

    wxString out;
    numberText.FormatFixed(out, -1.5, -1, 2);
    EXPECT_EQ(out, "-1.50");
    numberText.FormatFixedTrimmed(out, 2.0, 8, 3);
    EXPECT_EQ(out, "   2.0");

    EXPECT_DOUBLE_EQ(numberText.ParseDouble("1.5", -1), 1.5);
    EXPECT_DOUBLE_EQ(numberText.ParseDouble("1,5", -1), 1.5);
    double value = 0.0;
    EXPECT_TRUE(TextToDouble(wxT(" 2,5"), &value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_TRUE(TextToDouble(wxT("-0.125"), &value));
    EXPECT_DOUBLE_EQ(value, -0.125);
}

TEST_F(CommaLocaleTest, LocaleNumberTextWritesCommaAndSemicolon)
{
    const LocaleNumberText localeText;
    EXPECT_EQ(localeText.GetListSeparator(), ';');

    wxString out;
    localeText.FormatLocalTrimmed(out, 3.1, -1, 3);
    EXPECT_EQ(out, "3,1");
    localeText.FormatScientific(out, 1234.5, 2);
    EXPECT_EQ(out, "1,23e+03");
    localeText.FormatGeneral(out, 0.5, -1);
    EXPECT_EQ(out, "0,5");

    // Texts shown to people follow the locale.
    EXPECT_EQ(FormatString(L"%.2f", 1.5), "1,50");
}
