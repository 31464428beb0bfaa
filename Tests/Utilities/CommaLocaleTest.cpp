// The number helpers under a real runtime that writes "," (German number
// format). The locale is compiled into a temporary folder when the machine
// has the locale sources; elsewhere the test is skipped (the ","
// paths are also walked through a replaced probe in the other suites).
#include "DecimalCharacterProbe.h"
#include "FormatString.h"
#include "LocaleNumberText.h"
#include "NumberText.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace
{
class CommaLocaleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/hvmeva-locale-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            GTEST_SKIP() << "no temporary folder";
        m_folder = folder;
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + m_folder + "/de_DE.UTF-8 >/dev/null 2>&1";
        (void)std::system(command.c_str());
        if (!wxDirExists(m_folder + "/de_DE.UTF-8"))
            GTEST_SKIP() << "the German locale cannot be built on this machine";
        setenv("LOCPATH", m_folder.c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "the German locale cannot be loaded";
    }

    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        if (!m_folder.empty())
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    std::string m_folder;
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
