/*
 * Loads message catalogues from XML and checks the name and explanation that a lookup by kind and
 * code returns. Most tests write XML to a temporary file, pass it to LoadMessagesFile and compare
 * the outputs of LookupMessageText through ExpectLookup. The lookup takes no catalogue argument:
 * it reads whatever the last load left behind, so each test using the fixture loads before it
 * looks up. A failed load has to raise one message box and leave nothing to find, which the tests
 * see through the recorded boxes and the fall-back texts.
 */
#include "MessageCatalogue.h"
#include "RecordingMessageBoxes.h"
#include "XmlStructureCheck.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <string>

namespace
{
// A catalogue written to a temporary file for one test.
class MessageCatalogueTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // CreateTempFileName returns an empty string when it fails, and then there is nothing to
        // delete.
        if (!m_path.empty())
            wxRemoveFile(m_path);
    }

    void LoadCatalogue(const std::string& xml)
    {
        m_path = wxFileName::CreateTempFileName(wxT("hvmeva-messages"));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded. Binary mode keeps line ends and single bytes such as 0xDC
        // exactly as the test wrote them.
        std::ofstream(m_path.fn_str().data(), std::ios::binary) << xml;
        ASSERT_TRUE(LoadMessagesFile(m_path));
    }

    wxString m_path;
    HvTest::CRecordingMessageBoxes m_boxes;
};

struct SLookupCase
{
    int kind;
    int code;
    const char* name;
    const char* explanation;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the kind and
// code in the output tell which row failed. The expected texts are UTF-8 and are converted before
// comparing.
void ExpectLookup(const SLookupCase& expected)
{
    wxString name;
    wxString explanation;
    LookupMessageText(expected.kind, expected.code, name, explanation);
    EXPECT_EQ(name, wxString::FromUTF8(expected.name))
        << "kind " << expected.kind << " code " << expected.code;
    EXPECT_EQ(explanation, wxString::FromUTF8(expected.explanation))
        << "kind " << expected.kind << " code " << expected.code;
}

// Id 61 occurs twice as an error and once as a warning, so a lookup has to respect both the kind
// and the order of the entries. The raw string passes backslashes and percent signs to the file
// unchanged.
const char* const CATALOGUE = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Error>
    <Other id="50"><ErrorName>before the first message</ErrorName></Other>
    <ErrorCode id="61">
        <ErrorName>Not enough memory</ErrorName>
        <ErrorExplanation>Close other programs.</ErrorExplanation>
    </ErrorCode>
    <ErrorCode id="61">
        <ErrorName>Second entry</ErrorName>
        <ErrorExplanation>Never shown.</ErrorExplanation>
    </ErrorCode>
    <ErrorCode id="70"><ErrorExplanation>Explanation only.</ErrorExplanation></ErrorCode>
    <ErrorCode id="71"><ErrorName>Name only</ErrorName></ErrorCode>
    <ErrorCode id="72"><ErrorName></ErrorName><ErrorExplanation/></ErrorCode>
    <ErrorCode><ErrorName>Without id</ErrorName></ErrorCode>
    <ErrorCode id="seventy-three"><ErrorName>Bad id</ErrorName></ErrorCode>
    <Stray id="74"><ErrorName>Any name after the first</ErrorName><ErrorExplanation>Found.</ErrorExplanation></Stray>
    <ErrorCode id="75">
        <ErrorName>100% %s %n</ErrorName>
        <ErrorExplanation>Path %d%% C:\%x — Überlast in µs</ErrorExplanation>
    </ErrorCode>
</Error>
<Error>
    <ErrorCode id="80"><ErrorName>In a second Error element</ErrorName></ErrorCode>
</Error>
<Warning>
    <WarningCode id="61">
        <WarningName>Warning text</WarningName>
        <WarningExplanation>Warning explanation.</WarningExplanation>
    </WarningCode>
    <WarningCode id="90"><WarningName>Only a warning</WarningName></WarningCode>
</Warning>
<Information>
    <InformationCode id="420">
        <InformationName>SWR only with SWR</InformationName>
        <InformationExplanation>Hide the others.</InformationExplanation>
    </InformationCode>
    <InformationCode id="421"><InformationExplanation>No name.</InformationExplanation></InformationCode>
</Information>
)";
} // namespace

TEST_F(MessageCatalogueTest, LooksUpNamesAndExplanationsPerKindWithFallBacks)
{
    LoadCatalogue(CATALOGUE);
    // The spacing tells a hit from a miss. An error or warning that is found gives the kind, three
    // spaces, the code and a colon, as in "Error   61: "; a miss gives "Error 61" with one space
    // and no colon, whichever kind was asked for. Information names carry no prefix, and a missing
    // one falls back to the "Error 421" form even though its explanation is found.
    const SLookupCase cases[] = {
        {MESSAGE_KIND_ERROR, 61, "Error   61: Not enough memory", "Close other programs."},
        {MESSAGE_KIND_WARNING, 61, "Warning   61: Warning text", "Warning explanation."},
        {MESSAGE_KIND_INFORMATION, 420, "SWR only with SWR", "Hide the others."},
        // Listed only under another kind, or not at all.
        {MESSAGE_KIND_ERROR, 90, "Error 90", "Unknown"},
        {MESSAGE_KIND_INFORMATION, 61, "Error 61", "Unknown"},
        {MESSAGE_KIND_ERROR, 4711, "Error 4711", "Unknown"},
        {MESSAGE_KIND_WARNING, 90, "Warning   90: Only a warning", "Unknown"},
        // A message lacking a child, or with empty children.
        {MESSAGE_KIND_ERROR, 70, "Error   70: ", "Explanation only."},
        {MESSAGE_KIND_ERROR, 71, "Error   71: Name only", "Unknown"},
        {MESSAGE_KIND_ERROR, 72, "Error   72: ", "Unknown"},
        {MESSAGE_KIND_INFORMATION, 421, "Error 421", "No name."},
        // Elements before the first message and later top-level elements of a
        // kind are not searched; elements after the first message are,
        // whatever their name.
        {MESSAGE_KIND_ERROR, 50, "Error 50", "Unknown"},
        {MESSAGE_KIND_ERROR, 80, "Error 80", "Unknown"},
        {MESSAGE_KIND_ERROR, 74, "Error   74: Any name after the first", "Found."},
        // Catalogue text is taken as it stands, never as a format.
        {MESSAGE_KIND_ERROR, 75, "Error   75: 100% %s %n", "Path %d%% C:\\%x — Überlast in µs"},
        // Unknown kinds find nothing.
        {7, 61, "Error 61", "Unknown"},
        {-1, 420, "Error 420", "Unknown"},
    };
    for (const SLookupCase& expected : cases)
        ExpectLookup(expected);
    // Falling back to the default texts is silent; a failed lookup must not raise a box.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MessageCatalogueTest, FirstOfTwoMessagesWithOneCodeWins)
{
    LoadCatalogue(CATALOGUE);
    ExpectLookup({MESSAGE_KIND_ERROR, 61, "Error   61: Not enough memory", "Close other programs."});
}

TEST_F(MessageCatalogueTest, OutputsStartEmptyWhateverTheCallerPassed)
{
    LoadCatalogue(CATALOGUE);
    // A lookup that appended to its outputs would return "staleSWR only with SWR" here.
    wxString name = wxT("stale");
    wxString explanation = wxT("stale");
    LookupMessageText(MESSAGE_KIND_INFORMATION, 420, name, explanation);
    EXPECT_EQ(name, wxT("SWR only with SWR"));
    EXPECT_EQ(explanation, wxT("Hide the others."));
}

TEST_F(MessageCatalogueTest, MissingFileShowsOneBoxAndLeavesAnEmptyCatalogue)
{
    // Loading a good file first proves that the failed load discards the old entries: code 61 was
    // known until then.
    LoadCatalogue(CATALOGUE);
    const wxString missing = wxT("/nonexistent folder/HV MEVA Messages.xml");
    EXPECT_FALSE(LoadMessagesFile(missing));

    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    // ASSERT stops the test here if no box was recorded, because boxes[0] below would then be out
    // of range.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, wxT("Failed to open file: ") + missing);
    EXPECT_EQ(boxes[0].caption, wxT("Message"));
    EXPECT_EQ(boxes[0].style, 5);
    EXPECT_EQ(boxes[0].parent, nullptr);
    ExpectLookup({MESSAGE_KIND_ERROR, 61, "Error 61", "Unknown"});
}

TEST_F(MessageCatalogueTest, MalformedFileCountsAsUnreadable)
{
    m_path = wxFileName::CreateTempFileName(wxT("hvmeva-messages"));
    // Neither element is closed. LoadCatalogue cannot be used for this text, since it asserts that
    // loading succeeds.
    std::ofstream(m_path.fn_str().data(), std::ios::binary) << "<Error><ErrorCode id=\"61\">";
    EXPECT_FALSE(LoadMessagesFile(m_path));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    ExpectLookup({MESSAGE_KIND_ERROR, 61, "Error 61", "Unknown"});
}

TEST_F(MessageCatalogueTest, AFileTooDeepOrTooLargeIsRefusedBeforeTheXmlReaderSeesIt)
{
    // Each bad text starts with this complete entry, so a reader that kept what it had parsed
    // before the bad part would find code 61.
    const std::string message = "<Error><ErrorCode id=\"61\"><ErrorName>Name</ErrorName></ErrorCode></Error>";
    std::string deep;
    for (int level = 0; level < 100000; ++level)
        deep += "<a>";
    // The comment's filling alone has the length MaxCheckedXmlSize, so the markup around it and
    // the message push the whole text over that size.
    std::string large = message + "<!--" + std::string(MaxCheckedXmlSize, '-') + "-->";
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        // TinyXML would recurse once per level and run out of stack.
        {"nested far too deep", message + deep},
        {"larger than any messages file", large},
        // TinyXML would read the unquoted attribute leniently.
        {"not plain XML", message + "<Warning><WarningCode id=61/></Warning>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Refilled for each case, so that each refusal has to empty a catalogue that holds code
        // 61.
        LoadCatalogue(CATALOGUE);
        m_path = wxFileName::CreateTempFileName(wxT("hvmeva-messages"));
        std::ofstream(m_path.fn_str().data(), std::ios::binary) << c.text;
        // Boxes add up over the cases, so only the increase by one can be checked.
        const size_t boxesBefore = m_boxes.Boxes().size();
        EXPECT_FALSE(LoadMessagesFile(m_path));
        EXPECT_EQ(m_boxes.Boxes().size(), boxesBefore + 1);
        ExpectLookup({MESSAGE_KIND_ERROR, 61, "Error 61", "Unknown"});
        wxRemoveFile(m_path);
    }
}

TEST_F(MessageCatalogueTest, WindowsLineEndsLeaveNoCarriageReturnInTheTexts)
{
    // A CR LF pair must become one blank, not two, and a lone CR in the text becomes a blank as
    // well.
    LoadCatalogue("<Error>\r\n<ErrorCode id=\"61\">\r\n<ErrorName>Name</ErrorName>\r\n"
                  "<ErrorExplanation>First line\r\nsecond line\rthird line</ErrorExplanation>\r\n"
                  "</ErrorCode>\r\n</Error>\r\n");
    ExpectLookup({MESSAGE_KIND_ERROR, 61, "Error   61: Name", "First line second line third line"});
}

TEST_F(MessageCatalogueTest, TextThatIsNotUtf8IsReadAsLatin1)
{
    // The literal is split after \xDC because a hex escape takes in all hex digits that follow,
    // and the "be" of "berlast" would count as such. In Latin-1, 0xDC is Ü and 0xB5 is µ; standing
    // alone like this, neither is valid UTF-8.
    LoadCatalogue("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                  "<Error><ErrorCode id=\"61\"><ErrorName>\xDC"
                  "berlast</ErrorName>"
                  "<ErrorExplanation>10 \xB5"
                  "s</ErrorExplanation></ErrorCode></Error>");
    ExpectLookup({MESSAGE_KIND_ERROR, 61, "Error   61: Überlast", "10 µs"});
}

TEST(MessageKindNameTest, NamesTheThreeKindsOnly)
{
    EXPECT_EQ(GetMessageKindName(0), wxT("Error"));
    EXPECT_EQ(GetMessageKindName(1), wxT("Warning"));
    EXPECT_EQ(GetMessageKindName(2), wxT("Information"));
    // The values next to both ends of the range, 3 and -1, give an empty string.
    EXPECT_EQ(GetMessageKindName(3), wxString());
    EXPECT_EQ(GetMessageKindName(-1), wxString());
}
