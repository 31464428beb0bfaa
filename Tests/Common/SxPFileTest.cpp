/*
 * Exercises correction files from their raw text to interpolated values. A CSxPFile gets the
 * number of values per row and a file name; Load then parses, and the getters and interpolators
 * answer from the sorted rows it leaves. Load without arguments reads the named file, so such
 * tests write into a CTempFolder first, while Load with a pointer and a size parses memory and
 * needs no file on disk. A result of 0 means success; other codes go to SxPLoadErrorText, for
 * unreadable files together with the kept system error. The last test covers the free functions
 * between polar and Cartesian values.
 */
#include "SxPFile.h"
#include "TwoPortOffset.h"

#include "TempFolder.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using HvTest::CTempFolder;

// One file to be written and loaded. The content goes to disk under the given name, because the
// extension takes part in the result.
struct SLoadCase
{
    const char* what;
    const char* name;
    std::string content;
    int valuesPerRow;
    int expectedCode;
};

// Each case is written, loaded by a new object and compared by code and row count. A failed load
// must leave no rows, even when good ones came before the bad line.
TEST(SxPFileTest, LoadResultsAndTheirTexts)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string option = "# MHZ S MA R 50\n";
    const std::vector<SLoadCase> cases = {
        {"upper-case extension", "a.S1P", option + "100 0.5 30\n", 2, 0},
        {"s2p", "a.s2p", option + "100 0.5 30 0.1 0 0.1 0 0.5 30\n", 2, 0},
        {"offset table", "a.txt", "100 1.5\n", 1, 0},
        {"unknown extension", "a.s3p", option + "100 0.5 30\n", 2, SXP_ERROR_EXTENSION},
        {"no extension", "s1p", option + "100 0.5 30\n", 2, SXP_ERROR_EXTENSION},
        {"lower-case option line", "a.s1p", "# mhz s ma r 50\n100 0.5 30\n", 2, 0},
        {"option line after the data", "a.s1p", "100 0.5 30\n" + option, 2, 0},
        {"option line without R and impedance", "a.s1p", "# MHZ S MA\n100 0.5 30\n", 2, 0},
        {"unknown unit", "a.s1p", "# THZ S MA R 50\n100 0.5 30\n", 2, SXP_ERROR_UNREAD_FORM},
        {"impedance no number", "a.s1p", "# MHZ S MA R x\n100 0.5 30\n", 2, SXP_ERROR_UNREAD_FORM},
        {"two option lines: the first counts", "a.s1p", option + option + "100 0.5 30\n", 2, 0},
        {"no option line", "a.s1p", "100 0.5 30\n", 2, SXP_ERROR_OPTION_LINE},
        {"an invalid second option line is no option line", "a.s1p", option + "# GHZ S\n100 0.5 30\n", 2, 0},
        {"indented comment in an S-parameter file", "a.s1p", option + "  ! note\n100 0.5 30\n", 2, 0},
        {"indented comment in an offset table", "a.txt", "  ! note\n  # note\n100 1.5\n", 1, 0},
        {"comments and option line only", "a.s1p", "! one\n" + option + "!two\n", 2, SXP_ERROR_NO_ENTRIES},
        {"empty file", "a.txt", "", 1, SXP_ERROR_NO_ENTRIES},
        {"value missing", "a.s1p", option + "100 0.5 30\n200 0.5\n", 2, SXP_ERROR_SYNTAX_BASE + 3},
        {"value no number", "a.s1p", option + "100 x 30\n", 2, SXP_ERROR_SYNTAX_BASE + 2},
        {"a line of blanks is an empty line", "a.s1p", option + " \n100 0.5 30\n", 2, 0},
        {"the first bad line counts", "a.s1p", "x\n" + option + "y\n", 2, SXP_ERROR_SYNTAX_BASE + 1},
        {"infinite value", "a.s1p", option + "100 1e999 30\n", 2, SXP_ERROR_SYNTAX_BASE + 2},
        {"nan value", "a.s1p", option + "100 0.5 +nan\n", 2, SXP_ERROR_SYNTAX_BASE + 2},
        {"value beyond what dB can hold", "a.s1p", "# HZ S DB R 50\n1 0 0\n2 99999 0\n", 1,
         SXP_ERROR_SYNTAX_BASE + 3},
        {"frequency beyond what the unit can hold", "a.s1p", "1e300 0.5 0\n# GHZ S MA R 50\n", 2,
         SXP_ERROR_SYNTAX_BASE + 1},
        {"offset table read for two values needs two", "a.txt", "100 1.5\n200 1.5 3\n", 2,
         SXP_ERROR_SYNTAX_BASE + 1},
        {"offset table read for two values", "a.txt", "100 1.5 3\n", 2, 0},
        {"tokens beyond the values are ignored", "a.s1p", option + "100 0.5 30 x y ! c\n", 2, 0},
    };
    for (const SLoadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Many cases share the name a.s1p, so a write replaces the file of an earlier case. That
        // works because each case loads its file before the next one is written.
        const wxString path = folder.Write(c.name, c.content);
        CSxPFile file(c.valuesPerRow, path);
        const int code = file.Load();
        EXPECT_EQ(code, c.expectedCode);
        // Ties rows and code together in both directions: neither a success without rows nor an
        // error with rows left over passes.
        EXPECT_EQ(file.GetRowCount() > 0, code == 0);
    }

    // A missing file cannot be read, and says why.
    CSxPFile missing(1, folder.FileName("missing.txt"));
    EXPECT_EQ(missing.Load(), SXP_ERROR_UNREADABLE);
    // The read error is an errno value kept in the object beside the load code, since the code
    // alone only says that the file was unreadable.
    EXPECT_EQ(missing.GetReadError(), ENOENT);
}

// The name contains "100% cal" on purpose. If it ever became part of a format string, the percent
// sign would be taken for a conversion; here it must come out unchanged in each text.
TEST(SxPFileTest, ErrorTextsNameTheFile)
{
    const wxString name = wxT("/data/100% cal.s1p");
    struct STextCase
    {
        int code;
        // An errno value, used by the two SXP_ERROR_UNREADABLE cases, whose texts end with the
        // system's reason in parentheses. The other cases pass 0 and show no reason.
        int systemError;
        const wxChar* text;
    };
    const STextCase texts[] = {
        {SXP_ERROR_SYNTAX_BASE + 7, 0, wxT("Syntax error in line 7 of file '/data/100% cal.s1p'")},
        {SXP_ERROR_EXTENSION, 0, wxT("Invalid file extension on file '/data/100% cal.s1p'")},
        {SXP_ERROR_NO_ENTRIES, 0, wxT("No valid entries in file '/data/100% cal.s1p'")},
        {SXP_ERROR_OPTION_LINE, 0, wxT("Invalid option line(s) in file '/data/100% cal.s1p'")},
        {SXP_ERROR_MEMORY, 0, wxT("Cannot allocate memory for contents of file '/data/100% cal.s1p'")},
        {SXP_ERROR_NO_OBJECT, 0, wxT("Cannot process file '/data/100% cal.s1p'")},
        {SXP_ERROR_TOO_LARGE, 0,
         wxT("File '/data/100% cal.s1p' is larger than a correction file may be (at most 16 MB)")},
        {SXP_ERROR_TOO_MANY_ROWS, 0,
         wxT("File '/data/100% cal.s1p' has more rows than a correction file may have (at most 1000000)")},
        {SXP_ERROR_FOLDER, 0, wxT("'/data/100% cal.s1p' is a folder, not a file")},
        {SXP_ERROR_UNREADABLE, EACCES, wxT("Cannot read file '/data/100% cal.s1p' (Permission denied)")},
        {SXP_ERROR_UNREADABLE, ENOENT, wxT("Cannot read file '/data/100% cal.s1p' (No such file or directory)")},
    };
    for (const STextCase& c : texts)
        EXPECT_EQ(SxPLoadErrorText(c.code, name, c.systemError), c.text) << c.code;
}

// The row stands before the option line, so its unit is known only after the row was read.
// Lower-case letters and the decimal comma in "75,5" must be understood as well.
TEST(SxPFileTest, OptionLineSetsUnitKindFormatAndImpedance)
{
    CSxPFile file(2, wxT("x.s1p"));
    const std::string content = "100 0.5 30\n# khz s ri r 75,5\n";
    // No file x.s1p exists. The name only supplies the extension, which decides how the text is
    // read.
    ASSERT_EQ(file.Load(content.data(), content.size()), 0);
    EXPECT_EQ(file.GetFrequencyMultiplier(), 1e3);
    EXPECT_EQ(file.GetParameterKind(), SXP_PARAMETER_S);
    EXPECT_EQ(file.GetDataFormat(), SXP_FORMAT_RI);
    EXPECT_EQ(file.GetReferenceImpedance(), 75.5);
    EXPECT_EQ(file.GetOptionLineCount(), 1);
    // 100 in kHz is 100 * 1e3 = 1e5 Hz: rows hold hertz, whatever unit the text uses.
    EXPECT_EQ(file.GetRows()[0].frequency, 1e5);

    // In an offset table a line with "#" is a comment, so the getters must give their values for a
    // table: multiplier 1 and 50 ohms. The upper-case extension is recognised too.
    CSxPFile table(1, wxT("x.TXT"));
    const std::string rows = "# not an option line\n5 1\n";
    ASSERT_EQ(table.Load(rows.data(), rows.size()), 0);
    EXPECT_EQ(table.GetFrequencyMultiplier(), 1.0);
    EXPECT_EQ(table.GetParameterKind(), SXP_PARAMETER_OFFSET_TABLE);
    EXPECT_EQ(table.GetDataFormat(), SXP_FORMAT_OFFSET_TABLE);
    EXPECT_EQ(table.GetReferenceImpedance(), 50.0);
}

// A text with a single row and what that row must hold after loading. For S-parameters m0 is the
// linear magnitude and a0 the angle in degrees; for an offset table m0 is the offset as written
// and a0 stays 0.
struct SRowCase
{
    const char* what;
    const char* name;
    std::string content;
    int valuesPerRow;
    // In hertz, after the unit of the option line was applied.
    double frequency;
    double m0;
    double a0;
};

// Whatever the format of the text, the rows are kept as linear magnitude and angle, so the
// interpolation need not know the format.
TEST(SxPFileTest, RowsInEachFormat)
{
    // -20 dB becomes 10^(-20/20) = 0.1. The pair 0,-1 has length 1 and points to 270 degrees, not
    // -90, and 0,0 gets angle 0. With one value per row the 30 behind 0.5 is not taken over and
    // the angle stays 0. "1,5e3" is 1500.
    const std::vector<SRowCase> cases = {
        {"DB", "x.s1p", "# HZ S DB R 50\n10 -20 45\n", 2, 10, 0.1, 45},
        {"RI 0,-1", "x.s1p", "# HZ S RI R 50\n10 0 -1\n", 2, 10, 1, 270},
        {"RI -1,0", "x.s1p", "# HZ S RI R 50\n10 -1 0\n", 2, 10, 1, 180},
        {"RI 0,0", "x.s1p", "# HZ S RI R 50\n10 0 0\n", 2, 10, 0, 0},
        {"MA in MHz", "x.s1p", "# MHZ S MA R 50\n100 0.5 30\n", 2, 1e8, 0.5, 30},
        {"GHz", "x.s1p", "# GHZ S MA R 50\n1.5 0.5 30\n", 2, 1.5e9, 0.5, 30},
        {"one value leaves the angle", "x.s1p", "# KHZ S MA R 50\n2 0.5 30\n", 1, 2e3, 0.5, 0},
        {"offset table as written", "x.txt", "  3e9\t-1.25  \n", 1, 3e9, -1.25, 0},
        {"decimal comma", "x.txt", "1,5e3 0,25\n", 1, 1500, 0.25, 0},
    };
    for (const SRowCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSxPFile file(c.valuesPerRow, wxString::FromUTF8(c.name));
        ASSERT_EQ(file.Load(c.content.data(), c.content.size()), 0);
        // Must stop the test on a mismatch, because the next line indexes the first row.
        ASSERT_EQ(file.GetRowCount(), 1);
        const CSxPFileData& row = file.GetRows()[0];
        EXPECT_DOUBLE_EQ(row.frequency, c.frequency);
        EXPECT_NEAR(row.m[0], c.m0, 1e-12);
        EXPECT_NEAR(row.a[0], c.a0, 1e-12);
    }

    // Eight values: the pairs in the order of the line.
    CSxPFile twoPort(8, wxT("x.s2p"));
    // The numbers encode their place: the tens digit is the pair, the ones digit is 1 for
    // magnitude and 2 for angle. For k = 2 the loop expects 31 and 32, so swapped pairs or swapped
    // halves are seen at once.
    const std::string line = "# HZ S MA R 50\n1 11 12 21 22 31 32 41 42\n";
    ASSERT_EQ(twoPort.Load(line.data(), line.size()), 0);
    const CSxPFileData& row = twoPort.GetRows()[0];
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(row.m[k], 10.0 * (k + 1) + 1);
        EXPECT_EQ(row.a[k], 10.0 * (k + 1) + 2);
    }
}

// Between two rows the value runs linearly: 1.5e9 lies halfway from 1 to 3 and gives 2. A table
// with a single row and one without rows are the edge cases.
TEST(SxPFileTest, OffsetsBetweenBelowAndBeyondTheRows)
{
    CSxPFile file(1, wxT("x.txt"));
    const std::string content = "1e9 1\n2e9 3\n";
    ASSERT_EQ(file.Load(content.data(), content.size()), 0);
    // Outside the rows the nearest row's value holds at both ends: nothing
    // is extrapolated.
    const std::vector<std::pair<double, double>> expected = {{1.5e9, 2.0}, {5e8, 1.0}, {5e9, 3.0},
                                                             {1e9, 1.0},   {2e9, 3.0}, {0.0, 1.0}};
    for (const auto& [frequency, offset] : expected)
    {
        EXPECT_DOUBLE_EQ(file.InterpolateAt(frequency), offset) << frequency;
        // The interpolated value does not tell whether the frequency was inside the table: 5e8
        // gives 1.0 just as 1e9 does. CoversFrequency makes that difference, and both end rows
        // count as covered.
        EXPECT_EQ(file.CoversFrequency(frequency), frequency >= 1e9 && frequency <= 2e9) << frequency;
    }

    // With one row there is no neighbour to interpolate to, so its value holds below, on and far
    // above its frequency. The angle -90 comes back as 270, in the range from 0 up to 360.
    CSxPFile one(2, wxT("x.s1p"));
    const std::string single = "# HZ S MA R 50\n100 0.25 -90\n";
    ASSERT_EQ(one.Load(single.data(), single.size()), 0);
    for (double frequency : {0.0, 100.0, 1e12})
    {
        double magnitude = 0;
        double angle = 0;
        one.InterpolatePairAt(frequency, magnitude, angle);
        EXPECT_EQ(one.InterpolateAt(frequency), 0.25);
        EXPECT_EQ(magnitude, 0.25);
        EXPECT_EQ(angle, 270.0);
    }

    // Nothing loaded.
    CSxPFile empty(2, wxT("x.s1p"));
    // Both start values differ from the results expected below, so a call that leaves its outputs
    // untouched would fail.
    double magnitude = 0;
    double angle = 5;
    empty.InterpolatePairAt(1e9, magnitude, angle);
    // -1 stands for "no row", so a caller has to check the result before using it as an index.
    EXPECT_EQ(empty.FindRow(1e9), -1);
    // Without rows the answers are neutral ones: 0 for an offset, magnitude 1 and angle 0 for a
    // pair.
    EXPECT_EQ(empty.InterpolateAt(1e9), 0.0);
    EXPECT_EQ(magnitude, 1.0);
    EXPECT_EQ(angle, 0.0);
}

// Rows 100 MHz (0.5, 30), 200 MHz (0.7, 350), 400 MHz (0.9, 10) in the given
// line order.
std::string GoldenFile(std::vector<int> order)
{
    const char* const lines[] = {"100 0.5 30\n", "200 0.7 350\n", "400 0.9 10\n"};
    std::string content = "# MHZ S MA R 50\n";
    // The entries index the three lines above, so they must lie between 0 and 2.
    for (int i : order)
        content += lines[i];
    return content;
}

// Magnitude and angle are interpolated separately, the angle along the shorter way round. Load
// sorts the rows by frequency, so the line order of the text must not change any result.
TEST(SxPFileTest, GoldenPairInterpolationWhateverTheRowOrder)
{
    struct SPoint
    {
        double megahertz;
        double magnitude;
        double angle;
    };
    // From 30 to 350 degrees the short way is -40, so 150 MHz gives 30 - 20 = 10. From 350 to 10
    // it is +20: 300 MHz gives 360, written as 0, and 350 MHz, three quarters of the way, gives
    // 365, written as 5. 50 and 500 MHz take the nearest end row.
    const std::vector<SPoint> golden = {
        {50, 0.5, 30}, {100, 0.5, 30}, {150, 0.6, 10}, {200, 0.7, 350},
        {300, 0.8, 0}, {350, 0.85, 5}, {400, 0.9, 10}, {500, 0.9, 10},
    };
    // The rows ascending, descending and mixed.
    for (const std::vector<int>& order : std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}})
    {
        SCOPED_TRACE(testing::Message() << "rows " << order[0] << order[1] << order[2]);
        CSxPFile file(2, wxT("golden.s1p"));
        const std::string content = GoldenFile(order);
        ASSERT_EQ(file.Load(content.data(), content.size()), 0);
        EXPECT_EQ(file.GetRows()[0].frequency, 1e8);
        EXPECT_EQ(file.GetRows()[2].frequency, 4e8);
        for (const SPoint& point : golden)
        {
            double magnitude = 0;
            double angle = 0;
            file.InterpolatePairAt(point.megahertz * 1e6, magnitude, angle);
            EXPECT_NEAR(magnitude, point.magnitude, 1e-12) << point.megahertz;
            // At 300 MHz the expected angle is 0, so a rounding error that ended just below 360
            // would fail here: the distance is taken on plain numbers, not round the circle.
            EXPECT_NEAR(angle, point.angle, 1e-9) << point.megahertz;
            EXPECT_GE(angle, 0.0);
            // The range is half open: a full turn has to be given as 0.
            EXPECT_LT(angle, 360.0);
        }
    }

    // 359 to 1 degree passes 0, not 180.
    CSxPFile wrap(2, wxT("wrap.s1p"));
    // The way from 359 to 1 is +2 degrees over 10 Hz. At 5 Hz that is 359 + 1 = 360, thus 0; at
    // 7.5 Hz it is 359 + 1.5 = 360.5, thus 0.5. Plain averaging would give 180 at 5 Hz.
    const std::string content = "# HZ S MA R 50\n0 1 359\n10 1 1\n";
    ASSERT_EQ(wrap.Load(content.data(), content.size()), 0);
    double magnitude = 0;
    double angle = 0;
    wrap.InterpolatePairAt(5, magnitude, angle);
    EXPECT_NEAR(angle, 0.0, 1e-9);
    wrap.InterpolatePairAt(7.5, magnitude, angle);
    EXPECT_NEAR(angle, 0.5, 1e-9);
}

// Sorting must be stable: the two rows at 100 stay in the order of the text, 1 before 3, although
// other rows stand between them.
TEST(SxPFileTest, RowsOfOneFrequencyKeepTheirOrder)
{
    CSxPFile file(1, wxT("x.txt"));
    const std::string content = "300 9\n100 1\n200 2\n100 3\n";
    ASSERT_EQ(file.Load(content.data(), content.size()), 0);
    std::vector<std::pair<double, double>> rows;
    for (const CSxPFileData& row : file.GetRows())
        rows.emplace_back(row.frequency, row.m[0]);
    EXPECT_EQ(rows, (std::vector<std::pair<double, double>>{{100, 1}, {100, 3}, {200, 2}, {300, 9}}));
    // Two rows of one frequency give their mean there and next to it.
    EXPECT_EQ(file.InterpolateAt(100), 2.0);
    // The mean (1 + 3) / 2 = 2 is also the end point for the stretch up to 200, so halfway to 2 it
    // is still 2. Starting from only one of the two rows would give 1.5 or 2.5. At 250 it is (2 +
    // 9) / 2 = 5.5.
    EXPECT_EQ(file.InterpolateAt(150), 2.0);
    EXPECT_EQ(file.InterpolateAt(250), 5.5);
    // A frequency that compares with nothing still ends the search.
    EXPECT_GE(file.FindRow(std::nan("")), 0);
}

// A two-port file may end with a noise block: it starts where the frequency
// falls below the row before it, and its rows (frequency, minimum noise
// figure, optimum source reflection, noise resistance) are no S-parameters.
TEST(SxPFileTest, ATwoPortFilesNoiseBlockIsNoSParameterRow)
{
    const std::string option = "# GHZ S DB R 50\n";
    // Nine numbers per row: the frequency and four pairs. The dB value of the second pair, -3 and
    // then -5, is the one the offset check below relies on.
    const std::string network = "1 -20 10 -3 20 -40 30 -25 40\n"
                                "2 -21 11 -5 21 -41 31 -26 41\n";
    // The frequency drops from 2 to 1 GHz, which starts the block. The following rise to 1.5 does
    // not end it, so neither row may show up among the network rows.
    const std::string noise = "! noise parameters\n"
                              "1 2.5 0.5 45 0.2\n"
                              "1.5 2.7 0.6 50 0.25 ! 1.5 GHz\n";
    // Every use of the file: gamma, offset and all four pairs.
    for (int valuesPerRow : {2, CTwoPortOffset::ValuesPerRow, 8})
    {
        SCOPED_TRACE(valuesPerRow);
        auto file = std::make_shared<CSxPFile>(valuesPerRow, wxT("amplifier.s2p"));
        const std::string content = option + network + noise;
        ASSERT_EQ(file->Load(content.data(), content.size()), 0);
        ASSERT_EQ(file->GetRowCount(), 2);
        EXPECT_EQ(file->GetRows()[0].frequency, 1e9);
        EXPECT_EQ(file->GetRows()[1].frequency, 2e9);
        if (valuesPerRow == CTwoPortOffset::ValuesPerRow)
        {
            const CTwoPortOffset offset(file);
            // The offset is the second pair's dB value with its sign turned: -3 gives 3. Halfway
            // to the -5 at 2 GHz it is 4, so the interpolation runs on dB values; the mean of the
            // linear magnitudes would give about 3.94.
            EXPECT_NEAR(offset.InterpolateAt(1e9), 3.0, 1e-9);
            EXPECT_NEAR(offset.InterpolateAt(1.5e9), 4.0, 1e-9);
        }
    }

    struct SNoiseCase
    {
        const char* what;
        const char* name;
        std::string content;
        int expectedCode;
        int rows;
    };
    const std::vector<SNoiseCase> cases = {
        {"noise row of four numbers", "a.s2p", option + network + "1 2.5 0.5 45\n", SXP_ERROR_SYNTAX_BASE + 4, 0},
        {"noise row of six numbers", "a.s2p", option + network + "1 2.5 0.5 45 0.2 7\n", SXP_ERROR_SYNTAX_BASE + 4,
         0},
        {"noise row with a word", "a.s2p", option + network + "1 2.5 low 45 0.2\n", SXP_ERROR_SYNTAX_BASE + 4, 0},
        {"network row after the noise block started", "a.s2p",
         option + network + "1 2.5 0.5 45 0.2\n3 -20 0 -3 0 -40 0 -25 0\n", SXP_ERROR_SYNTAX_BASE + 5, 0},
        {"option line after the noise block", "a.s2p", network + noise + option, 0, 2},
        {"rows of one frequency start no noise block", "a.s2p", option + network + "2 -22 0 -7 0 -40 0 -25 0\n", 0,
         3},
        {"a one-port file has no noise block", "a.s1p", "# GHZ S DB R 50\n2 -20 10 -3 0\n1 -21 11 -3 0\n", 0, 2},
    };
    for (const SNoiseCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSxPFile file(CTwoPortOffset::ValuesPerRow, wxString::FromUTF8(c.name));
        EXPECT_EQ(file.Load(c.content.data(), c.content.size()), c.expectedCode);
        EXPECT_EQ(file.GetRowCount(), c.rows);
    }
}

// Both files hold the same two rows in different encodings, so one set of expected values serves
// both: halfway between them the magnitude is 0.6 and the angle 10, reached over 0 degrees.
TEST(SxPFileTest, CrLfWithByteOrderMarkAndDecimalCommas)
{
    CTempFolder folder;
    // Besides the mark, the text mixes a comment, an empty line, a tab and decimal commas, each
    // before or within the rows that must load.
    const wxString utf8 = folder.Write(
        "bom.s1p", "\xEF\xBB\xBF! made on a PC\r\n# MHZ S MA R 50\r\n\r\n100\t0,5\t30\r\n200 0,7 350\r\n");
    // The same as UTF-16 with its mark.
    std::string wide = "\xFF\xFE";
    // A zero byte after each character makes a little-endian UTF-16 unit. This holds because the
    // text is plain ASCII.
    for (char c : std::string("# MHZ S MA R 50\r\n100 0,5 30\r\n200 0,7 350\r\n"))
        wide += std::string{c, '\0'};
    const wxString utf16 = folder.Write("wide.s1p", wide);

    for (const wxString& path : {utf8, utf16})
    {
        SCOPED_TRACE(path.ToStdString());
        CSxPFile file(2, path);
        ASSERT_EQ(file.Load(), 0);
        ASSERT_EQ(file.GetRowCount(), 2);
        double magnitude = 0;
        double angle = 0;
        file.InterpolatePairAt(150e6, magnitude, angle);
        EXPECT_NEAR(magnitude, 0.6, 1e-12);
        EXPECT_NEAR(angle, 10.0, 1e-9);
    }
}

TEST(SxPFileTest, OnlyBoundedRegularFilesAreRead)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());

    // A FIFO must not block: it is no regular file, so it has no lines.
    const std::string fifo = folder.File("x.txt");
    // Nobody opens the other end, so an ordinary blocking open for reading would wait forever, and
    // the test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CSxPFile fromFifo(1, wxString::FromUTF8(fifo));
    EXPECT_EQ(fromFifo.Load(), SXP_ERROR_NO_ENTRIES);

    // A folder, named like a table or not: a folder, whatever its name.
    for (const char* name : {"d.txt", "d"})
    {
        // "d" has no extension and still must not give the extension error, so the check for a
        // folder decides first.
        ASSERT_EQ(mkdir(folder.File(name).c_str(), 0700), 0);
        EXPECT_EQ(CSxPFile(1, folder.FileName(name)).Load(), SXP_ERROR_FOLDER) << name;
    }

    // Beyond 16 MiB, by a byte or by far (sparse files, nothing is read).
    for (const off_t size : {static_cast<off_t>(CSxPFile::MaxFileSize) + 1, static_cast<off_t>(100) << 20})
    {
        const std::string large = folder.File("large.txt");
        const int fd = open(large.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Sets the length without writing data. In the second pass the file already exists, and
        // this call only moves its end from 16 MiB plus one byte to 100 MiB.
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
        EXPECT_EQ(CSxPFile(1, wxString::FromUTF8(large)).Load(), SXP_ERROR_TOO_LARGE) << size;
    }
    // The pointer leads to an empty string while the size claims more than 16 MiB, so the size has
    // to be refused before the buffer is touched.
    EXPECT_EQ(CSxPFile(1, wxT("big.txt")).Load("", CSxPFile::MaxFileSize + 1), SXP_ERROR_TOO_LARGE);

    // More rows than a table may have.
    std::string rows;
    // The "<=" is intended: it gives one row more than the limit.
    for (size_t i = 0; i <= CSxPFile::MaxRowCount; ++i)
        rows += "1 1\n";
    CSxPFile tooLong(1, wxT("rows.txt"));
    EXPECT_EQ(tooLong.Load(rows.data(), rows.size()), SXP_ERROR_TOO_MANY_ROWS);
    // Cuts off the last "1 1" with its line break, four bytes, which leaves exactly the permitted
    // number. The same object then loads it, so a failed load does not spoil the next one.
    rows.resize(rows.size() - 4);
    EXPECT_EQ(tooLong.Load(rows.data(), rows.size()), 0);
    EXPECT_EQ(tooLong.GetRowCount(), static_cast<int>(CSxPFile::MaxRowCount));
}

// A file the user may not read says so, also when the tests run as root:
// the load runs on a thread without root's power over permissions.
TEST(SxPFileTest, AFileThatMayNotBeReadSaysWhy)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const wxString path = folder.Write("locked.s1p", "# MHZ S MA R 50\n100 0.5 30\n");
    // Mode 0 takes the read permission from the owner too.
    ASSERT_EQ(chmod(folder.File("locked.s1p").c_str(), 0), 0);
    CSxPFile file(2, path);
    int code = 0;
    // The code is read only after the call returned, so the lambda may store it in a local
    // variable. The assertion ends the test if the helper reports failure.
    ASSERT_TRUE(HvTest::RunWithoutPermissionOverride([&] { code = file.Load(); }));
    EXPECT_EQ(code, SXP_ERROR_UNREADABLE);
    EXPECT_EQ(file.GetReadError(), EACCES);
    EXPECT_EQ(file.GetRowCount(), 0);
    EXPECT_EQ(SxPLoadErrorText(code, path, file.GetReadError()),
              wxT("Cannot read file '") + path + wxT("' (Permission denied)"));

    // Readable again: it loads, and the reason is gone.
    ASSERT_EQ(chmod(folder.File("locked.s1p").c_str(), 0600), 0);
    EXPECT_EQ(file.Load(), 0);
    EXPECT_EQ(file.GetReadError(), 0);
}

// Load keeps the file's stamp. HasChanged compares it with the file on disk and, on a difference,
// takes over the new stamp; that is why a second call returns false without a reload.
TEST(SxPFileTest, FileStampReportsEachChangeOnce)
{
    CTempFolder folder;
    const wxString path = folder.Write("a.txt", "1 1\n");
    CSxPFile file(1, path);
    ASSERT_EQ(file.Load(), 0);
    SFileStamp stamp;
    ASSERT_TRUE(CSxPFile::GetFileStamp(path, stamp));
    EXPECT_EQ(file.GetKeptFileStamp(), stamp);
    // "1 1" and its line break are four bytes.
    EXPECT_EQ(stamp.size, 4);
    EXPECT_FALSE(file.HasChanged());

    folder.Write("a.txt", "1 1\n2 2\n");
    EXPECT_TRUE(file.HasChanged());
    EXPECT_FALSE(file.HasChanged());
    // The rows stay as loaded.
    EXPECT_EQ(file.GetRowCount(), 1);

    // Replaced by another file of the same size and time, as an editor that
    // saves twice within a tick of the file system's clock does: changed.
    struct stat before = {};
    ASSERT_EQ(stat(folder.File("a.txt").c_str(), &before), 0);
    // The new text has eight bytes like the old one, so the size cannot give the change away.
    folder.Replace("a.txt", "1 1\n3 3\n");
    // Puts back the access and modification times of the earlier file, in full resolution, after
    // the replacement had set new ones.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.File("a.txt").c_str(), times, 0), 0);
    SFileStamp replaced;
    ASSERT_TRUE(CSxPFile::GetFileStamp(path, replaced));
    // These two assertions secure the premise: if time or size differed, the check below would
    // pass without showing that a stamp also tells two such files apart.
    ASSERT_EQ(replaced.time, file.GetKeptFileStamp().time);
    ASSERT_EQ(replaced.size, file.GetKeptFileStamp().size);
    EXPECT_TRUE(file.HasChanged());
    EXPECT_FALSE(file.HasChanged());

    // A file that cannot be read counts as unchanged.
    ASSERT_EQ(unlink(folder.File("a.txt").c_str()), 0);
    EXPECT_FALSE(file.HasChanged());
    EXPECT_FALSE(CSxPFile::GetFileStamp(path, stamp));
}

// Angles run from 0 up to, but not including, 360 degrees. Each pair is converted to polar form
// and, if it is long enough, back again.
TEST(SxPFileTest, PolarAndCartesian)
{
    struct SCase
    {
        double real, imaginary, magnitude, angle;
    };
    // The last two cases sit at the edge of the range. A pair as tiny as 1e-16 counts as zero and
    // gets angle 0 instead of 315. For 1 and -1e-300 the angle is a hair below 0; adding 360
    // rounds to exactly 360, which must become 0.
    const std::vector<SCase> cases = {
        {1, 0, 1, 0},
        {1, 1, std::sqrt(2.0), 45},
        {-1, 1, std::sqrt(2.0), 135},
        {-1, -1, std::sqrt(2.0), 225},
        {1, -1, std::sqrt(2.0), 315},
        {0, 2, 2, 90},
        {0, -1, 1, 270},
        {-1, 0, 1, 180},
        {0, 0, 0, 0},
        {1e-16, -1e-16, std::hypot(1e-16, 1e-16), 0},
        {1, -1e-300, 1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.real << ", " << c.imaginary);
        double magnitude = -1;
        double angle = -1;
        CartesianToPolar(c.real, c.imaginary, &magnitude, &angle);
        EXPECT_NEAR(magnitude, c.magnitude, 1e-15);
        EXPECT_NEAR(angle, c.angle, 1e-12);
        EXPECT_LT(angle, 360.0);
        // The tiny pair lost its direction on the way to polar form, so it cannot be expected
        // back.
        if (c.magnitude > 1e-15)
        {
            double real = 0;
            double imaginary = 0;
            PolarToCartesian(magnitude, angle, &real, &imaginary);
            EXPECT_NEAR(real, c.real, 1e-12);
            EXPECT_NEAR(imaginary, c.imaginary, 1e-12);
        }
    }
    // Each output is optional.
    double only = 0;
    // The same variable takes the magnitude in one call and the angle in the next; a null pointer
    // means that this output is not wanted.
    CartesianToPolar(0, -3, &only, nullptr);
    EXPECT_EQ(only, 3.0);
    CartesianToPolar(0, -3, nullptr, &only);
    EXPECT_EQ(only, 270.0);
    PolarToCartesian(2, 90, nullptr, &only);
    EXPECT_NEAR(only, 2.0, 1e-15);
    PolarToCartesian(2, 180, &only, nullptr);
    EXPECT_NEAR(only, -2.0, 1e-15);
}
} // namespace
