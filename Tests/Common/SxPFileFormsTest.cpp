// The forms of Touchstone file that instruments, field solvers and circuit
// simulators write: option lines that leave tokens out or order them
// freely, lines of blanks, version 2.0 files; and the forms that are
// refused, each with its line and reason. Each file is written to disk and
// read as the channel settings read it (an offset from S21, a gamma from
// S11).
#include "SxPFile.h"
#include "TwoPortOffset.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HvTest::CTempFolder;

// One accepted file: the option lines under test and the settings they must lead to. Tokens left
// out must come back as GHz, S, MA and 50 ohm.
struct SOptionCase
{
    const char* what;
    std::string optionLines;
    double multiplier;
    int format;
    double impedance;
    // The first row, "2 0.5 30", in Hz, and its pair.
    double frequency;
    // Not used for real/imaginary rows, whose expected pair is worked out in the test; those rows
    // carry 0 here.
    double magnitude;
    double angle;
};

TEST(SxPFileFormsTest, OptionLinesReadAsTheFormatAllows)
{
    // A value of 0.5 dB is stored as the linear magnitude 10^(0.5/20), about 1.059.
    const double dbHalf = std::pow(10.0, 0.5 / 20.0);
    const std::vector<SOptionCase> cases = {
        {"unit, parameter and format, as field solvers write it", "# GHZ S MA\n", 1e9, SXP_FORMAT_MA, 50, 2e9,
         0.5, 30},
        {"Hz and dB", "# HZ S DB\n", 1, SXP_FORMAT_DB, 50, 2, dbHalf, 30},
        {"any order", "# RI R 50 S GHz\n", 1e9, SXP_FORMAT_RI, 50, 2e9, 0, 0},
        {"nothing but '#': GHz, S, MA, R 50", "#\n", 1e9, SXP_FORMAT_MA, 50, 2e9, 0.5, 30},
        {"the unit alone", "# MHz\n", 1e6, SXP_FORMAT_MA, 50, 2e6, 0.5, 30},
        {"the format alone", "# db\n", 1e9, SXP_FORMAT_DB, 50, 2e9, dbHalf, 30},
        {"the reference first", "# r 75 kHz\n", 1e3, SXP_FORMAT_MA, 75, 2e3, 0.5, 30},
        {"no blank after '#', a comment after the line", "#MHz S MA R 50 ! 50 ohm\n", 1e6, SXP_FORMAT_MA, 50,
         2e6, 0.5, 30},
        {"indented", "  \t# MHZ S MA R 50\n", 1e6, SXP_FORMAT_MA, 50, 2e6, 0.5, 30},
        {"only the first option line counts", "# MHZ S MA\n# HZ S DB\n", 1e6, SXP_FORMAT_MA, 50, 2e6, 0.5,
         30},
        {"of two complete lines the first counts", "# KHZ S MA R 50\n# GHZ S DB R 50\n", 1e3, SXP_FORMAT_MA,
         50, 2e3, 0.5, 30},
        // Files have always been read so: keep them loading as they did.
        {"a line of the long-standing form counts before earlier ones", "# GHZ S\n# S DB\n# MHZ S MA R 50\n",
         1e6, SXP_FORMAT_MA, 50, 2e6, 0.5, 30},
        {"a line that cannot be read is passed over for one that can", "# THZ S MA R 50\n# MHZ S MA R 50\n",
         1e6, SXP_FORMAT_MA, 50, 2e6, 0.5, 30},
        {"tokens after a complete line in the old order", "# MHZ S MA R 50 extra\n", 1e6, SXP_FORMAT_MA, 50,
         2e6, 0.5, 30},
    };
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const SOptionCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path =
            folder.Write("options.s1p", "! written by a solver\n" + c.optionLines + "2 0.5 30\n");
        // Two values per row are read: the magnitude and angle of S11.
        CSxPFile file(2, path);
        // The second Load in the message runs only if the assertion fails, to build the error
        // text.
        ASSERT_EQ(file.Load(), 0) << SxPLoadErrorText(file, file.Load());
        EXPECT_EQ(file.GetParameterKind(), SXP_PARAMETER_S);
        EXPECT_EQ(file.GetFrequencyMultiplier(), c.multiplier);
        EXPECT_EQ(file.GetDataFormat(), c.format);
        EXPECT_EQ(file.GetReferenceImpedance(), c.impedance);
        ASSERT_EQ(file.GetRowCount(), 1);
        const CSxPFileData& row = file.GetRows()[0];
        EXPECT_DOUBLE_EQ(row.frequency, c.frequency);
        // Real and imaginary parts are converted on loading, since rows hold magnitude and angle
        // in degrees for every format. For 0.5 + j30 that is about 30.004 at 89.05 degrees;
        // acos(-1) supplies pi.
        if (c.format == SXP_FORMAT_RI)
        {
            // 0.5 + j30
            EXPECT_NEAR(row.m[0], std::hypot(0.5, 30.0), 1e-12);
            EXPECT_NEAR(row.a[0], std::atan2(30.0, 0.5) * 180.0 / std::acos(-1.0), 1e-9);
        }
        else
        {
            EXPECT_NEAR(row.m[0], c.magnitude, 1e-12);
            EXPECT_NEAR(row.a[0], c.angle, 1e-12);
        }
    }
}

// One file that must be refused. Line and reason count only for SXP_ERROR_UNREAD_FORM; cases with
// another code fill in 0 and an empty text.
struct SRefusedCase
{
    const char* what;
    const char* name;
    std::string content;
    int valuesPerRow;
    int expectedCode;
    // "Cannot read line <line> of file '<path>': <reason>"
    int line;
    const char* reason;
};

// Loads each file and expects the given code and an empty table, so a refused file never leaves
// part of its rows behind. Only the unread-form error has a stored line and a reason; for all
// other codes the refused line must stay 0.
void ExpectRefusals(const std::vector<SRefusedCase>& cases)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const SRefusedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = folder.Write(c.name, c.content);
        CSxPFile file(c.valuesPerRow, path);
        const int code = file.Load();
        EXPECT_EQ(code, c.expectedCode);
        EXPECT_EQ(file.GetRowCount(), 0);
        if (c.expectedCode == SXP_ERROR_UNREAD_FORM)
        {
            // The whole message is compared, so a changed wording in the reader has to be changed
            // in the tables too. The path is appended rather than formatted, which keeps a percent
            // sign in a folder name from being taken as a placeholder.
            EXPECT_EQ(SxPLoadErrorText(file, code),
                      wxString::Format(wxT("Cannot read line %d of file '"), c.line) + path + wxT("': ") +
                          wxString::FromUTF8(c.reason));
        }
        else
        {
            EXPECT_EQ(file.GetRefusedLine(), 0);
        }
    }
}

TEST(SxPFileFormsTest, WhatTheFormatDoesNotAllowIsRefusedWithLineAndReason)
{
    // Rows suit a one-port file, network a two-port file with nine numbers per row. The data are
    // valid in each case, so the option line is the only possible cause of a refusal.
    const std::string rows = "1 0.5 0\n2 0.5 0\n";
    const std::string network = "1 0.1 0 0.7 0 0.01 0 0.1 0\n";
    ExpectRefusals({
        {"unknown unit", "a.s1p", "! c\n# THZ S MA R 50\n" + rows, 2, SXP_ERROR_UNREAD_FORM, 2,
         "invalid option line: 'THZ' is no frequency unit, parameter, format or R"},
        {"R without impedance", "a.s1p", "# GHZ S MA R\n" + rows, 2, SXP_ERROR_UNREAD_FORM, 1,
         "invalid option line: R is not followed by a reference impedance"},
        {"impedance no number", "a.s1p", "# MHZ S MA R x\n" + rows, 2, SXP_ERROR_UNREAD_FORM, 1,
         "invalid option line: R is not followed by a reference impedance"},
        {"two units", "a.s1p", "# GHz MHz S\n" + rows, 2, SXP_ERROR_UNREAD_FORM, 1,
         "invalid option line: 'MHz' sets again what the line has set before"},
        {"no option line at all", "a.s1p", rows, 2, SXP_ERROR_OPTION_LINE, 0, ""},
        // Z21 taken for S21 gave a plainly wrong offset.
        {"Z as an offset", "z.s2p", "# GHz Z RI R 50\n" + network, CTwoPortOffset::ValuesPerRow,
         SXP_ERROR_UNREAD_FORM, 1,
         "the option line gives Z-parameters; only S-parameters give an offset or a gamma"},
        {"Y as a gamma", "y.s1p", "! y\n# MHZ Y MA R 50\n" + rows, 2, SXP_ERROR_UNREAD_FORM, 2,
         "the option line gives Y-parameters; only S-parameters give an offset or a gamma"},
        {"H", "h.s2p", network + "# H\n", CTwoPortOffset::ValuesPerRow, SXP_ERROR_UNREAD_FORM, 2,
         "the option line gives H-parameters; only S-parameters give an offset or a gamma"},
        {"G", "g.s2p", "# g db\n" + network, 2, SXP_ERROR_UNREAD_FORM, 1,
         "the option line gives G-parameters; only S-parameters give an offset or a gamma"},
    });
}

TEST(SxPFileFormsTest, ALineOfBlanksIsAnEmptyLine)
{
    // S21 is -3 dB at 1 GHz and -5 dB at 2 GHz, so the offsets are 3 and 5 dB, the sign being
    // reversed.
    const std::string network = "1 -20 10 -3 20 -40 30 -25 40\n"
                                "2 -21 11 -5 21 -41 31 -26 41\n";
    struct SCase
    {
        const char* what;
        std::string content;
    };
    // A line of blanks must neither end the table early nor count as a bad row. In the noise case
    // the data after it start again at 1 GHz, below the last frequency, and must not add a third
    // row.
    const std::vector<SCase> cases = {
        {"at the end", "# GHZ S DB R 50\n" + network + "  \t \n"},
        {"before the noise block", "# GHZ S DB R 50\n" + network + "\t\n1 2.5 0.5 45 0.2\n"},
        {"CR LF",
         "# GHZ S DB R 50\r\n \r\n1 -20 10 -3 20 -40 30 -25 40\r\n\t\r\n2 -21 11 -5 21 -41 31 -26 41\r\n"},
        {"an indented comment", "  ! simulated\n# GHZ S DB R 50\n" + network},
    };
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The offset object takes the loaded file through a shared pointer, so the file is created
        // that way here.
        auto file =
            std::make_shared<CSxPFile>(CTwoPortOffset::ValuesPerRow, folder.Write("blanks.s2p", c.content));
        ASSERT_EQ(file->Load(), 0);
        ASSERT_EQ(file->GetRowCount(), 2);
        const CTwoPortOffset offset(file);
        EXPECT_NEAR(offset.InterpolateAt(1e9), 3.0, 1e-9);
        // Interpolation is linear in dB: halfway between 3 and 5 is 4. Averaging the linear
        // magnitudes would give about 3.94. At 3 GHz, beyond the last row, the last offset is
        // held.
        EXPECT_NEAR(offset.InterpolateAt(1.5e9), 4.0, 1e-9);
        EXPECT_NEAR(offset.InterpolateAt(3e9), 5.0, 1e-9);
    }
}

// The format lets the noise block start at the last network frequency; a
// noise row read as a network row gave the minimum noise figure as S11 and
// the source reflection as S21.
TEST(SxPFileFormsTest, ANoiseBlockMayStartAtTheLastNetworkFrequency)
{
    // The fourth line repeats 2 GHz but has five numbers where a two-port row has nine, and this
    // tells it from a second network row. It matters because rows of equal frequency are averaged,
    // so a noise row taken in would shift the value at 2 GHz.
    const std::string content = "# GHZ S DB R 50\n"
                                "1 -20 10 -3 20 -40 30 -25 40\n"
                                "2 -21 11 -5 21 -41 31 -26 41\n"
                                "2 1.2 0.45 30 0.35\n"
                                "3 1.4 0.4 55 0.3\n";
    // The result must not depend on how much of a row the user reads: one pair, the pairs up to
    // S21, or all four pairs.
    for (int valuesPerRow : {2, CTwoPortOffset::ValuesPerRow, 8})
    {
        SCOPED_TRACE(valuesPerRow);
        auto file = std::make_shared<CSxPFile>(valuesPerRow, wxT("amplifier.s2p"));
        // The content is parsed from memory; the file name is still needed, because its extension
        // tells the number of ports.
        ASSERT_EQ(file->Load(content.data(), content.size()), 0);
        ASSERT_EQ(file->GetRowCount(), 2);
        EXPECT_NEAR(file->InterpolateAt(2e9), std::pow(10.0, -21.0 / 20.0), 1e-12);
        if (valuesPerRow == CTwoPortOffset::ValuesPerRow)
        {
            EXPECT_NEAR(CTwoPortOffset(file).InterpolateAt(2e9), 5.0, 1e-9);
        }
    }
}

// Rows of a two-port network at 1 and 2 GHz: S11 -20/-21 dB, S21 -3/-5 dB,
// S12 -40/-41 dB, S22 -25/-26 dB; offsets 3 and 5 dB.
struct SVersion2Case
{
    const char* what;
    std::string content;
};

// In a full matrix the order keyword decides where S21 stands: second pair for 21_12, third pair
// for 12_21. A lower or upper half has only seven numbers per row, as S12 equals S21, and loads
// without that keyword. Every case describes the same network, so one set of expected values
// covers them all.
TEST(SxPFileFormsTest, Version2TwoPortFilesGiveS21FromTheColumnTheOrderNames)
{
    const std::string head = "! made by an analyser\n"
                             "[Version] 2.0\n"
                             "# GHz S DB R 50\n"
                             "[Number of Ports] 2\n";
    const std::vector<SVersion2Case> cases = {
        {"21_12", head + "[Two-Port Data Order] 21_12\n[Number of Frequencies] 2\n[Network Data]\n"
                         "1 -20 10 -3 20 -40 30 -25 40\n2 -21 11 -5 21 -41 31 -26 41\n[End]\n"},
        {"12_21: S21 is the third pair", head + "[Two-Port Data Order] 12_21\n[Number of Frequencies] 2\n"
                                                "[Network Data]\n"
                                                "1 -20 10 -40 30 -3 20 -25 40\n2 -21 11 -41 31 -5 21 -26 41\n"
                                                "[End]\n"},
        {"keywords in any case, every keyword the format has, rows over lines",
         "[VERSION] 2.0\n# GHz S DB R 50\n[number of ports] 2\n[Two-Port Data Order] 12_21\n"
         "[Number of Frequencies] 2\n[Number of Noise Frequencies] 1\n[Reference] 50\n  50\n"
         "[Matrix Format] Full\n[Begin Information]\n[Manufacturer] any\n1 2 3\n[End Information]\n"
         "[Network Data]\n1 -20 10 ! S11\n -40 30 -3 20\n-25 40\n2 -21 11 -41 31 -5 21 -26 41\n"
         "[Noise Data]\n1 2.5 0.5 45 0.2\n[End]\nwhatever follows\n"},
        {"lower half of a symmetric network",
         head + "[Number of Frequencies] 2\n[Matrix Format] Lower\n[Network Data]\n"
                "1 -20 10 -3 20 -25 40\n2 -21 11 -5 21 -26 41\n"},
        {"upper half of a symmetric network",
         head + "[Number of Frequencies] 2\n[Matrix Format] Upper\n[Network Data]\n"
                "1 -20 10 -3 20 -25 40\n2 -21 11 -5 21 -26 41\n"},
    };
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const SVersion2Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto file =
            std::make_shared<CSxPFile>(CTwoPortOffset::ValuesPerRow, folder.Write("network.s2p", c.content));
        const int code = file->Load();
        ASSERT_EQ(code, 0) << SxPLoadErrorText(*file, code);
        ASSERT_EQ(file->GetRowCount(), 2);
        const CTwoPortOffset offset(file);
        // Frequencies outside 1 to 2 GHz take the value of the nearest end, 3 or 5 dB, and are not
        // extrapolated.
        const std::vector<std::pair<double, double>> expected = {
            {1e9, 3.0}, {1.5e9, 4.0}, {2e9, 5.0}, {0.5e9, 3.0}, {3e9, 5.0}};
        for (const auto& [frequency, dB] : expected)
            EXPECT_NEAR(offset.InterpolateAt(frequency), dB, 1e-9) << frequency;
        // S11 as the gamma of a two-port file.
        double magnitude = 0;
        double angle = 0;
        // The pair read is the first one of the row whatever the data order: -20 dB gives the
        // magnitude 0.1.
        file->InterpolatePairAt(1e9, magnitude, angle);
        EXPECT_NEAR(magnitude, 0.1, 1e-12);
        EXPECT_NEAR(angle, 10.0, 1e-9);
    }

    // All four pairs in the order of version 1 files.
    CSxPFile all(8, folder.Write("all.s2p", cases[1].content));
    ASSERT_EQ(all.Load(), 0);
    const CSxPFileData& row = all.GetRows()[0];
    const double dB[] = {-20, -3, -40, -25};
    const double degrees[] = {10, 20, 30, 40};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(row.m[k], std::pow(10.0, dB[k] / 20.0), 1e-12) << k;
        EXPECT_NEAR(row.a[k], degrees[k], 1e-12) << k;
    }
}

// The option line leaves out R, so 75 ohm can only come from [Reference]. The pairs are real and
// imaginary: 0 and 0.7 become magnitude 0.7 at 90 degrees.
TEST(SxPFileFormsTest, AVersion2OnePortFileGivesTheGamma)
{
    const std::string content = "[Version] 2.0\n"
                                "# MHz S RI\n"
                                "[Number of Ports] 1\n"
                                "[Number of Frequencies] 2\n"
                                "[Reference] 75\n"
                                "[Network Data]\n"
                                "100 0.5 0\n"
                                "300 0 0.7\n"
                                "[End]\n";
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CSxPFile file(2, folder.Write("source.s1p", content));
    ASSERT_EQ(file.Load(), 0);
    EXPECT_EQ(file.GetReferenceImpedance(), 75.0);
    struct SPoint
    {
        double frequency, magnitude, angle;
    };
    // Magnitude and angle are interpolated separately: halfway between 0.5 at 0 and 0.7 at 90
    // degrees lies 0.6 at 45. Interpolating the real and imaginary parts would give about 0.43 at
    // 54.5 degrees. The last two points lie outside the table and take its end values.
    for (const SPoint& point : {SPoint{100e6, 0.5, 0}, SPoint{200e6, 0.6, 45}, SPoint{300e6, 0.7, 90},
                                SPoint{50e6, 0.5, 0}, SPoint{1e9, 0.7, 90}})
    {
        double magnitude = 0;
        double angle = 0;
        file.InterpolatePairAt(point.frequency, magnitude, angle);
        EXPECT_NEAR(magnitude, point.magnitude, 1e-12) << point.frequency;
        EXPECT_NEAR(angle, point.angle, 1e-9) << point.frequency;
    }
}

TEST(SxPFileFormsTest, Version2FormsNotReadAreRefusedAtTheirLine)
{
    const std::string head = "[Version] 2.0\n# GHz S DB R 50\n[Number of Ports] 2\n";
    const std::string order = "[Two-Port Data Order] 21_12\n";
    const std::string count = "[Number of Frequencies] 1\n";
    const std::string data = "[Network Data]\n1 -20 10 -3 20 -40 30 -25 40\n[End]\n";
    const int offset = CTwoPortOffset::ValuesPerRow;
    ExpectRefusals({
        {"another version", "a.s2p", "! new\n[Version] 3.0\n" + head.substr(14) + order + count + data,
         offset, SXP_ERROR_UNREAD_FORM, 2,
         "Touchstone version '3.0' is not read (version 2.0 and files without [Version] are)"},
        {"a keyword in a file without [Version]", "a.s2p", "# GHz S DB R 50\n[Number of Ports] 2\n" + data,
         offset, SXP_ERROR_UNREAD_FORM, 2,
         "the keyword [Number of Ports] in a file that does not begin with [Version]"},
        {"a keyword before [Version]", "a.s2p", "[Number of Ports] 2\n[Version] 2.0\n", offset,
         SXP_ERROR_UNREAD_FORM, 1,
         "[Number of Ports] before [Version]: a Touchstone 2.0 file begins with [Version]"},
        {"mixed-mode", "a.s2p", head + order + count + "[Mixed-Mode Order] D2,1 C2,1\n" + data, offset,
         SXP_ERROR_UNREAD_FORM, 6, "mixed-mode parameters ([Mixed-Mode Order]) are not read"},
        {"ports beyond the name", "a.s2p", "[Version] 2.0\n# GHz S DB R 50\n[Number of Ports] 4\n", offset,
         SXP_ERROR_UNREAD_FORM, 3, "the file has 4 ports; an .s2p file has 2"},
        {"no data order", "a.s2p", head + count + data, offset, SXP_ERROR_UNREAD_FORM, 5,
         "[Network Data] of a two-port file before its [Two-Port Data Order]"},
        {"a data order the format has not", "a.s2p", head + "[Two-Port Data Order] 11_22\n" + count + data,
         offset, SXP_ERROR_UNREAD_FORM, 4, "[Two-Port Data Order] must be 12_21 or 21_12"},
        {"fewer rows than frequencies", "a.s2p", head + order + "[Number of Frequencies] 3\n" + data, offset,
         SXP_ERROR_UNREAD_FORM, 5, "[Number of Frequencies] is 3, but [Network Data] holds 1"},
        {"an unknown keyword", "a.s2p", head + order + "[Frequency Sweep] log\n" + count + data, offset,
         SXP_ERROR_UNREAD_FORM, 5, "the keyword [Frequency Sweep] is not read"},
        {"Z-parameters", "a.s2p", "[Version] 2.0\n# GHz Z RI\n[Number of Ports] 2\n" + order + count + data,
         offset, SXP_ERROR_UNREAD_FORM, 2,
         "the option line gives Z-parameters; only S-parameters give an offset or a gamma"},
        {"data outside [Network Data]", "a.s2p", head + order + count + "1 2 3\n" + data, offset,
         SXP_ERROR_UNREAD_FORM, 6, "data outside [Network Data]"},
        {"a row cut short", "a.s2p", head + order + count + "[Network Data]\n1 -20 10 -3 20 -40 30\n[End]\n",
         offset, SXP_ERROR_SYNTAX_BASE + 7, 0, ""},
        {"a word among the numbers", "a.s2p",
         head + order + count + "[Network Data]\n1 -20 x -3 20 -40 30 -25 40\n", offset,
         SXP_ERROR_SYNTAX_BASE + 7, 0, ""},
        {"a one-port row read for four values", "a.s1p",
         "[Version] 2.0\n#\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n1 0.5 0\n",
         offset, SXP_ERROR_SYNTAX_BASE + 6, 0, ""},
    });
}
// Rows of one frequency are one point of the table, whatever their number:
// the mean of every row, reached from below and from above.
TEST(SxPFileFormsTest, EveryRowOfAFrequencyIsAveragedOnBothSides)
{
    struct SCase
    {
        const char* what;
        std::string content;
        double frequency;
        double offset;
    };
    // The mean is 5. Three rows are the least that show the difference between averaging all of
    // them and averaging just two neighbours, which would give 4 or 6.
    const std::string three = "1e9 3\n1e9 5\n1e9 7\n";
    // Just above 1 GHz the line runs from 5 to 9 over 1 GHz, so 1 MHz adds 0.004. Just below, it
    // runs from 1 at 0.5 GHz to 5, and 0.499 / 0.5 = 0.998 of the way gives 4.992. The last case
    // shows that equal frequencies are brought together even when another row stands between them.
    const std::vector<SCase> cases = {
        {"at the frequency", three + "2e9 9\n", 1e9, 5.0},
        {"1 MHz above", three + "2e9 9\n", 1.001e9, 5.004},
        {"below the first row", three + "2e9 9\n", 0.999e9, 5.0},
        {"1 MHz below, from a row before", "0.5e9 1\n" + three + "2e9 9\n", 0.999e9, 1.0 + 4.0 * 0.998},
        {"the last frequency", "0.5e9 1\n" + three, 1e9, 5.0},
        {"next to the last frequency", "0.5e9 1\n" + three, 1.001e9, 5.0},
        {"listed apart", "1e9 3\n2e9 9\n1e9 7\n1e9 5\n", 1.001e9, 5.004},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One value per row under a .txt name is a plain table: it needs no option line, and its
        // frequencies are in Hz.
        CSxPFile file(1, wxT("offsets.txt"));
        ASSERT_EQ(file.Load(c.content.data(), c.content.size()), 0);
        EXPECT_NEAR(file.InterpolateAt(c.frequency), c.offset, 1e-9);
    }
}

// A network row of a file without keywords holds every parameter its ports
// have, as numbers, also those its user does not read.
TEST(SxPFileFormsTest, ARowShortOfItsParametersIsRefusedAtItsLine)
{
    const std::string option = "# GHZ S DB R 50\n";
    const std::string first = "1 -20 10 -3 20 -40 30 -25 40\n";
    struct SCase
    {
        const char* what;
        const char* name;
        std::string content;
        int expectedCode;
        // The values per row its users read: a one-port file gives no offset.
        int users = 3;
    };
    const std::vector<SCase> cases = {
        {"five numbers in a two-port row", "a.s2p", option + first + "2 -21 11 -5 21\n",
         SXP_ERROR_SYNTAX_BASE + 3},
        {"a two-port file of five-number rows", "a.s2p", option + "1 -20 10 -3 20\n2 -21 11 -5 21\n",
         SXP_ERROR_SYNTAX_BASE + 2},
        {"a comment in place of S22", "a.s2p", option + first + "2 -21 11 -5 21 -41 31 ! -26 41\n",
         SXP_ERROR_SYNTAX_BASE + 3},
        {"text in S12", "a.s2p", option + first + "2 -21 11 -5 21 x 31 -26 41\n", SXP_ERROR_SYNTAX_BASE + 3},
        {"text in S22", "a.s2p", option + first + "2 -21 11 -5 21 -41 31 -26 low\n",
         SXP_ERROR_SYNTAX_BASE + 3},
        {"a one-port row without its angle", "a.s1p", option + "1 -20 10\n2 -21\n", SXP_ERROR_SYNTAX_BASE + 3, 2},
        {"a whole row with a comment", "a.s2p", option + first + "2 -21 11 -5 21 -41 31 -26 41 ! 2 GHz\n", 0},
    };
    for (const SCase& c : cases)
    {
        // Even a reader of one value, which never looks at S22, must refuse a row whose S22 is
        // damaged.
        const int readers[] = {1, 2, CTwoPortOffset::ValuesPerRow};
        for (int u = 0; u < c.users; ++u)
        {
            const int valuesPerRow = readers[u];
            SCOPED_TRACE(std::string(c.what) + ", values per row " + std::to_string(valuesPerRow));
            CSxPFile file(valuesPerRow, wxString::FromUTF8(c.name));
            EXPECT_EQ(file.Load(c.content.data(), c.content.size()), c.expectedCode);
            // One bad row refuses the whole file: the good first row must not remain as a table of
            // one point.
            EXPECT_EQ(file.GetRowCount(), c.expectedCode == 0 ? 2 : 0);
        }
    }
}

// Files of old Macs end their lines with CR alone.
TEST(SxPFileFormsTest, CarriageReturnAloneEndsALine)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The file opens with a comment on purpose. If CR did not end a line, that comment would run
    // to the end of the file and nothing would be left to read.
    auto twoPort = std::make_shared<CSxPFile>(
        CTwoPortOffset::ValuesPerRow,
        folder.Write("mac.s2p", "! old Mac\r# GHZ S DB R 50\r1 -20 10 -3 20 -40 30 -25 40\r"
                                "2 -21 11 -5 21 -41 31 -26 41\r"));
    ASSERT_EQ(twoPort->Load(), 0) << SxPLoadErrorText(*twoPort, twoPort->Load());
    ASSERT_EQ(twoPort->GetRowCount(), 2);
    EXPECT_NEAR(CTwoPortOffset(twoPort).InterpolateAt(1.5e9), 4.0, 1e-9);

    // The last line has no line end at all and must still be read; without it the value at 1.5 GHz
    // would be 3 instead of 4.
    CSxPFile table(1, folder.Write("mac.txt", "1e9 3\r2e9 5"));
    ASSERT_EQ(table.Load(), 0);
    EXPECT_NEAR(table.InterpolateAt(1.5e9), 4.0, 1e-9);

    // Lines are counted as the user's editor counts them, in every mix.
    CSxPFile damaged(1, folder.Write("mixed.txt", "1e9 3\r\n2e9 5\r\r3e9 x\n"));
    EXPECT_EQ(damaged.Load(), SXP_ERROR_SYNTAX_BASE + 4);
}

} // namespace
