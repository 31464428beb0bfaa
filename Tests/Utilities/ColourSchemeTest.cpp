/*
 * Checks the colours, fonts and custom colours of CColourScheme against values written out in the
 * tests. The class keeps a screen and a print scheme behind one shared switch, and GetScheme
 * answers according to the last SetAlternativeScheme call. The fixture therefore turns the switch
 * to screen and destroys both schemes before and after each test, while its Scheme helper flips
 * the switch just long enough to fetch one of them. After DestroySchemes a scheme has to be
 * fetched again, as older pointers no longer count.
 */
#include "ColourScheme.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace
{
struct SRgb
{
    unsigned char red, green, blue;
};

// One expected row with the screen and print values of an id. Rows must stand in id order from 0,
// because the table test uses the id as the index.
struct SGoldenColour
{
    int id;
    const char* name;
    SRgb screen;
    SRgb print;
};

// The default colours, written out independently of the program's tables.
const SGoldenColour kGoldenColours[] = {
    {ZORCOL_AUXAMBER, "ZORCOL_AUXAMBER", {255, 201, 0}, {255, 201, 0}},
    {ZORCOL_AUXRED, "ZORCOL_AUXRED", {234, 64, 21}, {234, 64, 21}},
    {ZORCOL_AUXGREEN, "ZORCOL_AUXGREEN", {128, 255, 0}, {128, 255, 0}},
    {ZORCOL_NUMPANEL, "ZORCOL_NUMPANEL", {236, 245, 255}, {236, 245, 255}},
    {ZORCOL_NUMDISP, "ZORCOL_NUMDISP", {139, 145, 150}, {139, 145, 150}},
    {ZORCOL_TSLOTBG, "ZORCOL_TSLOTBG", {212, 213, 214}, {212, 213, 214}},
    {ZORCOL_TSLOTAV, "ZORCOL_TSLOTAV", {153, 205, 229}, {31, 135, 153}},
    {ZORCOL_TSLOTPK, "ZORCOL_TSLOTPK", {255, 255, 151}, {180, 27, 0}},
    {ZORCOL_TSLOTMRK, "ZORCOL_TSLOTMRK", {246, 150, 15}, {246, 150, 15}},
    {ZORCOL_TRCBG, "ZORCOL_TRCBG", {20, 22, 25}, {255, 255, 255}},
    {ZORCOL_GRID, "ZORCOL_GRID", {85, 87, 90}, {189, 190, 191}},
    {ZORCOL_AWGN, "ZORCOL_AWGN", {239, 240, 241}, {20, 22, 24}},
    {ZORCOL_TRC1, "ZORCOL_TRC1", {153, 205, 229}, {31, 135, 153}},
    {ZORCOL_TRC2, "ZORCOL_TRC2", {255, 255, 151}, {180, 27, 0}},
    {ZORCOL_TRC3, "ZORCOL_TRC3", {153, 213, 189}, {0, 32, 150}},
    {ZORCOL_TRC4, "ZORCOL_TRC4", {246, 182, 163}, {200, 80, 0}},
    {ZORCOL_TRC5, "ZORCOL_TRC5", {237, 109, 71}, {190, 136, 171}},
    {ZORCOL_TRC6, "ZORCOL_TRC6", {51, 172, 122}, {102, 190, 145}},
    {ZORCOL_TRC7, "ZORCOL_TRC7", {191, 191, 47}, {255, 200, 63}},
    {ZORCOL_TRC8, "ZORCOL_TRC8", {51, 155, 204}, {132, 142, 178}},
    {ZORCOL_MRK, "ZORCOL_MRK", {246, 150, 15}, {48, 125, 219}},
    {ZORCOL_MRKDELAYTRG, "ZORCOL_MRKDELAYTRG", {241, 244, 96}, {239, 240, 241}},
    {ZORCOL_FOCUS, "ZORCOL_FOCUS", {239, 240, 241}, {189, 190, 191}},
    {ZORCOL_GATES, "ZORCOL_GATES", {98, 186, 18}, {234, 234, 164}},
    {ZORCOL_FENCEBAR, "ZORCOL_FENCEBAR", {208, 247, 174}, {211, 211, 158}},
    {ZORCOL_NDTEXT1, "ZORCOL_NDTEXT1", {0, 0, 128}, {0, 0, 128}},
    {ZORCOL_NDTEXT2, "ZORCOL_NDTEXT2", {98, 66, 0}, {98, 66, 0}},
    {ZORCOL_NDTEXT3, "ZORCOL_NDTEXT3", {0, 51, 0}, {0, 51, 0}},
    {ZORCOL_NDTEXT4, "ZORCOL_NDTEXT4", {128, 0, 128}, {128, 0, 128}},
    {ZORCOL_ZEROFRAME, "ZORCOL_ZEROFRAME", {234, 255, 191}, {234, 255, 191}},
    {ZORCOL_DIRTY, "ZORCOL_DIRTY", {112, 181, 255}, {112, 181, 255}},
    {ZORCOL_NOTDIRTY, "ZORCOL_NOTDIRTY", {239, 240, 241}, {239, 240, 241}},
};

struct SGoldenFont
{
    int pointSize;
    wxFontWeight weight;
};

// Indexed by font number. The size comes from FONT_COUNT, so a surplus row does not compile, while
// a missing one would be filled with zeros and fail the point size comparison.
const SGoldenFont kGoldenFonts[CColourScheme::FONT_COUNT] = {
    {6, wxFONTWEIGHT_NORMAL},  {8, wxFONTWEIGHT_NORMAL},  {8, wxFONTWEIGHT_BOLD},   {10, wxFONTWEIGHT_NORMAL},
    {10, wxFONTWEIGHT_BOLD},   {14, wxFONTWEIGHT_NORMAL}, {14, wxFONTWEIGHT_BOLD},  {15, wxFONTWEIGHT_NORMAL},
    {20, wxFONTWEIGHT_NORMAL}, {8, wxFONTWEIGHT_NORMAL},  {8, wxFONTWEIGHT_BOLD},   {8, wxFONTWEIGHT_NORMAL},
    {7, wxFONTWEIGHT_NORMAL},  {7, wxFONTWEIGHT_BOLD},    {8, wxFONTWEIGHT_NORMAL}, {8, wxFONTWEIGHT_BOLD},
};

::testing::AssertionResult HasRgb(const wxColour& colour, SRgb rgb)
{
    // IsOk comes first because the components of an unset colour mean nothing. Alpha must be
    // opaque as well, so the right red, green and blue with an alpha of 40 still fail.
    if (colour.IsOk() && colour.Red() == rgb.red && colour.Green() == rgb.green &&
        colour.Blue() == rgb.blue && colour.Alpha() == wxALPHA_OPAQUE)
        return ::testing::AssertionSuccess();
    // The int casts make the stream print numbers; an unsigned char would come out as a character.
    return ::testing::AssertionFailure()
           << "colour is " << colour.GetAsString(wxC2S_CSS_SYNTAX) << ", expected " << int(rgb.red) << ", "
           << int(rgb.green) << ", " << int(rgb.blue);
}

class ColourSchemeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no body runs without
        // a display.
        ASSERT_TRUE(HvTest::HasDisplay());
        CColourScheme::SetAlternativeScheme(false);
        CColourScheme::DestroySchemes();
    }
    // Runs even when a body stopped at an ASSERT, so a switch left on print or a changed colour
    // does not reach the next test.
    void TearDown() override
    {
        CColourScheme::SetAlternativeScheme(false);
        CColourScheme::DestroySchemes();
    }

    // Leaves the switch on screen whatever it was before. The pointer still means the chosen
    // scheme afterwards, which lets a test hold both side by side.
    static CColourScheme* Scheme(bool print)
    {
        CColourScheme::SetAlternativeScheme(print);
        CColourScheme* scheme = CColourScheme::GetScheme();
        CColourScheme::SetAlternativeScheme(false);
        return scheme;
    }
};
} // namespace

TEST_F(ColourSchemeTest, BothSchemesHoldTheDefaultColourTables)
{
    CColourScheme* screen = Scheme(false);
    CColourScheme* print = Scheme(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(print, nullptr);
    ASSERT_NE(screen, print);
    // Checked before the loop, which would otherwise read past the end of kGoldenColours if the
    // program had more colours than rows.
    ASSERT_EQ(std::size(kGoldenColours), size_t(CColourScheme::COLOUR_COUNT));
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
    {
        const SGoldenColour& golden = kGoldenColours[id];
        // Fatal, because one shifted row would make the comparisons after it use the wrong
        // colours.
        ASSERT_EQ(golden.id, id);
        EXPECT_EQ(CColourScheme::GetColourName(id), golden.name) << id;
        EXPECT_TRUE(HasRgb(screen->GetColour(id), golden.screen)) << golden.name;
        EXPECT_TRUE(HasRgb(print->GetColour(id), golden.print)) << golden.name;
        // The defaults are the screen values: ZORCOL_TRCBG gives {20, 22, 25} here, not the white
        // of the print scheme.
        EXPECT_TRUE(HasRgb(CColourScheme::GetDefaultColour(id), golden.screen)) << golden.name;
    }
}

TEST_F(ColourSchemeTest, IdsOutsideTheTableGiveUnknownWhiteAndTheFirstDefault)
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    // The rows run from 0 to 31, so 32 is the first id past the end and -1 lies just below the
    // start.
    for (int id : {32, 40, 1000, -1})
    {
        EXPECT_EQ(CColourScheme::GetColourName(id), "ZORCOL_UNKNOWN") << id;
        EXPECT_TRUE(HasRgb(scheme->GetColour(id), {255, 255, 255})) << id;
        // Falls back to the colour of row 0, whereas GetColour above answers white for the same
        // id.
        EXPECT_TRUE(HasRgb(CColourScheme::GetDefaultColour(id), {255, 201, 0})) << id;
        EXPECT_FALSE(scheme->SetColour(id, *wxRED)) << id;
    }
}

TEST_F(ColourSchemeTest, FontsAreTheSixteenTahomaFontsInBothSchemes)
{
    for (bool print : {false, true})
    {
        CColourScheme* scheme = Scheme(print);
        for (int index = 0; index < CColourScheme::FONT_COUNT; ++index)
        {
            const wxFont& font = scheme->GetFont(index);
            // Fatal, because the attributes read below mean nothing for an invalid font.
            ASSERT_TRUE(font.IsOk()) << index;
            EXPECT_EQ(font.GetFaceName(), "Tahoma") << index;
            EXPECT_EQ(font.GetPointSize(), kGoldenFonts[index].pointSize) << index;
            EXPECT_EQ(font.GetWeight(), kGoldenFonts[index].weight) << index;
            EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL) << index;
            EXPECT_FALSE(font.GetUnderlined()) << index;
        }
    }
}

TEST_F(ColourSchemeTest, FontIndexOutsideTheTableGivesFontZero)
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    // Font numbers run from 0 to 15, so 16 is just past the end. The expected 6 points at normal
    // weight are row 0 of kGoldenFonts.
    for (int index : {16, 100, -1})
    {
        EXPECT_EQ(scheme->GetFont(index).GetPointSize(), 6) << index;
        EXPECT_EQ(scheme->GetFont(index).GetWeight(), wxFONTWEIGHT_NORMAL) << index;
    }
}

TEST_F(ColourSchemeTest, AlternativeSwitchSelectsThePrintSchemeForEveryCaller)
{
    // SetUp left the switch off, so this is the screen scheme.
    CColourScheme* screen = CColourScheme::GetScheme();
    EXPECT_TRUE(HasRgb(screen->GetColour(ZORCOL_TRCBG), {20, 22, 25}));

    // Switched through one scheme, it concerns both.
    screen->SetAlternativeScheme(true);
    EXPECT_NE(CColourScheme::GetScheme(), screen);
    EXPECT_TRUE(HasRgb(CColourScheme::GetScheme()->GetColour(ZORCOL_TRCBG), {255, 255, 255}));

    CColourScheme::SetAlternativeScheme(false);
    EXPECT_EQ(CColourScheme::GetScheme(), screen);
    EXPECT_TRUE(HasRgb(CColourScheme::GetScheme()->GetColour(ZORCOL_TRCBG), {20, 22, 25}));
}

TEST_F(ColourSchemeTest, SetColourChangesOnlyThatSchemeAndNotTheDefaults)
{
    CColourScheme* screen = Scheme(false);
    // HasRgb demands an opaque colour, so the check below passes only if the scheme keeps 1, 2, 3
    // and drops the alpha of 40.
    EXPECT_TRUE(screen->SetColour(ZORCOL_TRC1, wxColour(1, 2, 3, 40)));

    EXPECT_TRUE(HasRgb(screen->GetColour(ZORCOL_TRC1), {1, 2, 3}));
    EXPECT_TRUE(HasRgb(Scheme(true)->GetColour(ZORCOL_TRC1), {31, 135, 153}));
    EXPECT_TRUE(HasRgb(CColourScheme::GetDefaultColour(ZORCOL_TRC1), {153, 205, 229}));

    // A colour that is not set is refused rather than read as black.
    EXPECT_FALSE(screen->SetColour(ZORCOL_TRC1, wxColour()));
    EXPECT_TRUE(HasRgb(screen->GetColour(ZORCOL_TRC1), {1, 2, 3}));

    // Rebuilt schemes start from the defaults again.
    CColourScheme::DestroySchemes();
    EXPECT_TRUE(HasRgb(Scheme(false)->GetColour(ZORCOL_TRC1), {153, 205, 229}));
}

TEST_F(ColourSchemeTest, CustomColoursStartUnsetAndKeepChangesPerScheme)
{
    // Has to be a reference: the write to entry 15 below must reach the scheme itself, or the next
    // GetCustomColours call would not show it.
    CColourScheme::CustomColours& screenColours = Scheme(false)->GetCustomColours();
    for (const wxColour& colour : screenColours)
        EXPECT_FALSE(colour.IsOk());

    screenColours[15] = wxColour(10, 20, 30);
    EXPECT_TRUE(HasRgb(Scheme(false)->GetCustomColours()[15], {10, 20, 30}));
    EXPECT_FALSE(Scheme(true)->GetCustomColours()[15].IsOk());
}
