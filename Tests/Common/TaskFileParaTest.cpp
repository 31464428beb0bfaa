/*
 * Checks that floating cells survive the trip between a linked list of records and a SheetFloat
 * XML element, and how reading treats incomplete or excessive input. Each record owns the next, so
 * the helpers translate between such lists and plain vectors of SCell: MakeList builds the input,
 * ReadText parses literal XML and ToCells flattens a result. The tests then compare single cells
 * by value with CellIs.
 */
#include "TaskFilePara.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// One record as plain values, with UTF-8 text, so that expected cells can be written as literals
// and outlive the list they came from.
struct SCell
{
    std::string Row;
    std::string Col;
    int Top, Left, Height, Width;
};

// Keeps the order of the vector. An empty vector gives a null head, which is how an empty list is
// represented.
std::unique_ptr<CFloatingCellPara> MakeList(const std::vector<SCell>& cells)
{
    std::unique_ptr<CFloatingCellPara> head;
    CFloatingCellPara* tail = nullptr;
    for (const SCell& cell : cells)
    {
        auto record = std::make_unique<CFloatingCellPara>();
        record->m_row = wxString::FromUTF8(cell.Row.c_str());
        record->m_col = wxString::FromUTF8(cell.Col.c_str());
        record->m_top = cell.Top;
        record->m_left = cell.Left;
        record->m_height = cell.Height;
        record->m_width = cell.Width;
        // The first record becomes the head, later ones hang on the tail. Ownership moves into the
        // list each time, so tail is a plain pointer to the record just added.
        tail = tail ? tail->SetNext(std::move(record)) : (head = std::move(record)).get();
    }
    return head;
}

std::vector<SCell> ToCells(const CFloatingCellPara* list)
{
    std::vector<SCell> cells;
    // The UTF-8 buffers are temporaries that die at the end of the statement. The strings in SCell
    // copy them before that.
    for (; list; list = list->GetNext())
        cells.push_back({list->GetRow().utf8_str().data(), list->GetCol().utf8_str().data(), list->m_top,
                         list->m_left, list->m_height, list->m_width});
    return cells;
}

// The document is destroyed on return while the list lives on, so the records must not refer to
// its text.
std::unique_ptr<CFloatingCellPara> ReadText(const char* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    return CTaskFilePara::ReadFloatingCells(document.FirstChildElement());
}

// Compares the six fields one by one, since SCell has no equality operator.
MATCHER_P(CellIs, expected, "")
{
    return arg.Row == expected.Row && arg.Col == expected.Col && arg.Top == expected.Top &&
           arg.Left == expected.Left && arg.Height == expected.Height && arg.Width == expected.Width;
}
} // namespace

TEST(TaskFileParaTest, FloatingCellsComeBackAsWrittenInOrder)
{
    // The second cell carries a non-ASCII letter and a negative top, to cover the text conversion
    // and the sign.
    const std::vector<SCell> cells = {{"Marker 1", "Avg", 10, 20, 30, 140}, {"Marker 2", "Peak µW", -5, 700, 28, 90}};
    const std::unique_ptr<TiXmlElement> element = CTaskFilePara::WriteFloatingCells(wxS("Timeslots"), MakeList(cells));

    ASSERT_TRUE(element);
    EXPECT_STREQ("SheetFloat", element->Value());
    EXPECT_STREQ("sheet", element->FirstAttribute()->Name());
    EXPECT_STREQ("Timeslots", element->Attribute("sheet"));
    const TiXmlElement* first = element->FirstChildElement("SheetFloatDlg");
    ASSERT_TRUE(first);
    std::vector<std::string> names;
    // Walks the attributes in document order, so a change in their order fails here even when
    // reading still works.
    for (const TiXmlAttribute* a = first->FirstAttribute(); a; a = a->Next())
        names.push_back(a->Name());
    EXPECT_EQ((std::vector<std::string>{"row", "col", "top", "left", "height", "width"}), names);

    // The temporary list lives until the end of this full expression, long enough for ToCells to
    // copy it.
    const std::vector<SCell> read = ToCells(CTaskFilePara::ReadFloatingCells(element.get()).get());
    ASSERT_EQ(2u, read.size());
    EXPECT_THAT(read[0], CellIs(cells[0]));
    EXPECT_THAT(read[1], CellIs(cells[1]));
}

TEST(TaskFileParaTest, AnEmptyListWritesTheSheetAloneAndReadsBackNone)
{
    const std::unique_ptr<TiXmlElement> element = CTaskFilePara::WriteFloatingCells(wxS("Timeslots"), nullptr);
    ASSERT_TRUE(element);
    EXPECT_FALSE(element->FirstChildElement());
    // No cells and no element both read as a null list, so a caller needs one check for either.
    EXPECT_FALSE(CTaskFilePara::ReadFloatingCells(element.get()));
    EXPECT_FALSE(CTaskFilePara::ReadFloatingCells(nullptr));
}

TEST(TaskFileParaTest, AMissingNumberTakesThePreviousRecordsValue)
{
    const std::vector<SCell> read = ToCells(ReadText(
        "<SheetFloat sheet=\"Timeslots\">"
        "<SheetFloatDlg row=\"r1\" col=\"c1\" top=\"1\" left=\"2\" height=\"33\" width=\"4\"/>"
        "<SheetFloatDlg row=\"r2\" col=\"c2\" top=\"5\" left=\"6\" width=\"8\"/>"
        "</SheetFloat>")
                                                .get());
    ASSERT_EQ(2u, read.size());
    // Height is absent from the second record, so it takes 33 from the first. The other numbers
    // are its own.
    EXPECT_THAT(read[1], CellIs(SCell{"r2", "c2", 5, 6, 33, 8}));
    // The first record starts from 0.
    const std::vector<SCell> first =
        ToCells(ReadText("<SheetFloat><SheetFloatDlg row=\"r\" col=\"c\" top=\"9\"/></SheetFloat>").get());
    ASSERT_EQ(1u, first.size());
    EXPECT_THAT(first[0], CellIs(SCell{"r", "c", 9, 0, 0, 0}));
}

TEST(TaskFileParaTest, RecordsThatNameNoCellOrACellTwiceAreDropped)
{
    const std::vector<SCell> read = ToCells(ReadText(
        "<SheetFloat sheet=\"Timeslots\">"
        "<SheetFloatDlg col=\"c1\" top=\"1\" left=\"1\" height=\"1\" width=\"1\"/>"
        "<SheetFloatDlg row=\"r1\" col=\"\" top=\"2\" left=\"2\" height=\"2\" width=\"2\"/>"
        "<SheetFloatDlg row=\"r1\" col=\"c1\" top=\"3\" left=\"3\" height=\"3\" width=\"3\"/>"
        "<SheetFloatDlg row=\"r1\" col=\"c1\" top=\"4\" left=\"4\" height=\"4\" width=\"4\"/>"
        "<Other row=\"r9\" col=\"c9\"/>"
        "<SheetFloatDlg row=\"r2\" col=\"c1\"/>"
        "</SheetFloat>")
                                                .get());
    // Two of the five SheetFloatDlg records lack a row or have an empty col, and one repeats
    // r1/c1. That leaves the first r1/c1, with its 3s, and r2/c1.
    ASSERT_EQ(2u, read.size());
    EXPECT_THAT(read[0], CellIs(SCell{"r1", "c1", 3, 3, 3, 3}));
    // The dropped record's numbers still carry over.
    EXPECT_THAT(read[1], CellIs(SCell{"r2", "c1", 4, 4, 4, 4}));
}

TEST(TaskFileParaTest, AHandEditedFileGivesAtMostTheCapOfCellsWithShortTexts)
{
    std::string xml = "<SheetFloat sheet=\"Timeslots\">";
    // The row text is the loop index, so no record is dropped as a duplicate and the cap alone
    // limits the count.
    for (int i = 0; i < 10000; ++i)
        xml += "<SheetFloatDlg row=\"" + std::to_string(i) + "\" col=\"" + std::string(1000, 'x') +
               "\" top=\"99999999999\" left=\"-1\" height=\"abc\" width=\"5\"/>";
    xml += "</SheetFloat>";
    const std::vector<SCell> read = ToCells(ReadText(xml.c_str()).get());
    ASSERT_EQ(static_cast<size_t>(CTaskFilePara::MaxFloatingCells), read.size());
    EXPECT_EQ(CTaskFilePara::MaxCellTextLength, read[0].Col.size());
    // 99999999999 does not fit an int and is clamped to INT_MAX instead of wrapping.
    EXPECT_EQ(INT_MAX, read[0].Top);
    EXPECT_EQ(5, read.back().Width);
}
