/*
 * Checks that the help book beside the program fits the program: section numbers, contents, index
 * and links must lead to files that exist, and the recorder's page must describe the number format
 * in use. The last test opens the viewer itself. Pages are located from the book's path or from
 * the data the book was parsed into. The tests work on one shared help instance, which the fixture
 * destroys after each of them.
 */
#include "MEVAHelp.h"

#include "GuiEvents.h"
#include "LocaleNumberText.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/regex.h>

namespace
{
// Every section number a window or dialog of the program opens.
const int kTopicsInUse[] = {
    HELP_TOPIC_MAIN_WINDOW,
    HELP_TOPIC_COLOUR_SETTINGS,
    HELP_TOPIC_STARTUP_CONFIGURATION,
    HELP_TOPIC_VISA_SENSORS,
    HELP_TOPIC_CHANNEL_ASSIGNMENT,
    HELP_TOPIC_CHANNEL_SETTINGS,
    HELP_TOPIC_FREQUENCY,
    HELP_TOPIC_CONTINUOUS_AVERAGE,
    HELP_TOPIC_BURST_AVERAGE,
    HELP_TOPIC_STATISTICS_SETTINGS,
    HELP_TOPIC_TIMESLOT_SETTINGS,
    HELP_TOPIC_GATES,
    HELP_TOPIC_PULSE_MEASUREMENT,
    HELP_TOPIC_SIGNAL_TEMPLATES,
    HELP_TOPIC_TRIGGER,
    HELP_TOPIC_TRIGGER_MASTER_SYNC,
    HELP_TOPIC_TRACE_WINDOW,
    HELP_TOPIC_TRACE_CONFIGURATION,
    HELP_TOPIC_TRACE_MATH,
    HELP_TOPIC_TRACE_DIAGRAM,
    HELP_TOPIC_TRACE_MARKERS,
    HELP_TOPIC_STATISTICS_WINDOW,
    HELP_TOPIC_STATISTICS_MEASUREMENT,
    HELP_TOPIC_STATISTICS_AXES,
    HELP_TOPIC_STATISTICS_PLOT,
    HELP_TOPIC_STATISTICS_MARKERS,
    HELP_TOPIC_NUMERICAL_WINDOW,
    HELP_TOPIC_TIMESLOT_WINDOW,
    HELP_TOPIC_MEASUREMENT_CONFIGURATION,
    HELP_TOPIC_TIMESLOT_MEASUREMENT,
    HELP_TOPIC_MATH_CONFIGURATION,
    HELP_TOPIC_DISPLAY_CONFIGURATION,
    HELP_TOPIC_TIMESLOT_AXES,
    HELP_TOPIC_TIMESLOT_PLOT,
    HELP_TOPIC_RECORDER,
};

// The file behind a page location of the book ("file:" URL).
wxString PageFile(const wxString& location)
{
    // An anchor after "#" names a place within the page and is no part of the file name. A
    // location without one is used whole.
    return wxFileSystem::URLToFileName(location.BeforeFirst('#')).GetFullPath();
}

class MEVAHelpTest : public testing::Test
{
protected:
    // The toolkit deletes destroyed top-level windows later, from its event loop, so pending
    // events are served before the next test starts.
    void TearDown() override
    {
        CMEVAHelp::DestroyInstance();
        HvTest::DispatchPendingEvents();
    }
};
} // namespace

TEST_F(MEVAHelpTest, BookBesideTheProgramParsesAndEveryTopicInUseHasAPage)
{
    CMEVAHelp* help = CMEVAHelp::GetInstance();
    ASSERT_NE(nullptr, help);
    EXPECT_EQ(help, CMEVAHelp::GetInstance()); // one per process
    ASSERT_TRUE(help->IsBookLoaded()) << CMEVAHelp::GetBookPath();

    wxHtmlHelpData* data = help->GetHelpData();
    for (int topic : kTopicsInUse)
    {
        const wxString page = data->FindPageById(topic);
        ASSERT_FALSE(page.empty()) << "topic " << topic;
        EXPECT_TRUE(wxFileName::FileExists(PageFile(page))) << "topic " << topic << ": " << page;
    }
    // A number the book does not have gives an empty text and no substitute page; otherwise the
    // check for an empty page above would prove nothing.
    EXPECT_TRUE(data->FindPageById(1234).empty());
}

TEST_F(MEVAHelpTest, ContentsAndIndexEntriesAllLeadToExistingPages)
{
    wxHtmlHelpData* data = CMEVAHelp::GetInstance()->GetHelpData();
    // Ends the test unless there is exactly one book, as the next line reads the first element.
    ASSERT_EQ(1u, data->GetBookRecArray().size());
    EXPECT_NE(wxNOT_FOUND, data->GetBookRecArray()[0].GetTitle().Find(wxS("MEVA Help")));

    const wxHtmlHelpDataItems& contents = data->GetContentsArray();
    const wxHtmlHelpDataItems& index = data->GetIndexArray();
    // 35 is the length of kTopicsInUse. As a lower bound it also keeps the loops below from
    // passing on an empty book.
    EXPECT_GE(contents.size(), 35u);
    EXPECT_GE(index.size(), contents.size());
    for (const wxHtmlHelpDataItems* items : {&contents, &index})
    {
        for (size_t i = 0; i < items->size(); ++i)
        {
            const wxHtmlHelpDataItem& item = (*items)[i];
            EXPECT_TRUE(wxFileName::FileExists(PageFile(item.GetFullPath())))
                << item.name << ": " << item.page;
        }
    }
}

TEST_F(MEVAHelpTest, LinksBetweenPagesLeadToExistingPages)
{
    const wxString pagesFolder = wxFileName(CMEVAHelp::GetBookPath()).GetPath() + wxS("/MEVAHelp");
    wxArrayString pages;
    // The flags name files without folders, so pages in subfolders are not collected.
    wxDir::GetAllFiles(pagesFolder, &pages, wxS("*.html"), wxDIR_FILES);
    ASSERT_GE(pages.size(), 35u);
    // Captures the target up to the closing quote or a "#", so "page.html#part" gives page.html. A
    // link within the same page begins with "#" and does not match, as at least one character must
    // come before it.
    wxRegEx link(wxS("href=\"([^\"#]+)"));
    ASSERT_TRUE(link.IsValid());
    for (const wxString& page : pages)
    {
        wxString text;
        ASSERT_TRUE(wxFFile(page).ReadAll(&text));
        EXPECT_EQ(wxNOT_FOUND, text.Find(wxS("TODO"))) << page;
        while (link.Matches(text))
        {
            const wxString target = link.GetMatch(text, 1);
            // Targets are taken relative to the pages' folder, so a link to a web address would
            // fail here too.
            EXPECT_TRUE(wxFileName::FileExists(pagesFolder + wxS("/") + target)) << page << " -> " << target;
            // Group 0 is the whole match. Cutting the text behind it makes the next search find
            // the next link, and the loop ends because every round removes at least the seven
            // characters the pattern needs.
            size_t start = 0, length = 0;
            link.GetMatch(&start, &length, 0);
            text = text.Mid(start + length);
        }
    }
}

// The recorder's page says how exported files write their numbers, as the
// program writes them (the toolkit leaves the process's number format as
// it is, whatever the user's language).
TEST_F(MEVAHelpTest, TheRecorderPageSaysHowExportedFilesWriteNumbers)
{
    const LocaleNumberText numbers;
    wxString page;
    ASSERT_TRUE(wxFFile(wxFileName(CMEVAHelp::GetBookPath()).GetPath() + wxS("/MEVAHelp/recorder.html"))
                    .ReadAll(&page));
    // The sentence may run over a line end in the page's source. With spaces in place of line ends
    // it can be found as one piece.
    page.Replace(wxS("\n"), wxS(" "));
    // The expected sentence is built from the characters the program really uses. With a point
    // runtime it asks for "." as the decimal character and "," between the columns.
    EXPECT_NE(page.Find(wxString::Format(wxS("write numbers with \"%c\" as the decimal character and separate their "
                                             "columns with \"%c\""),
                                         numbers.GetRuntimeDecimalChar(), numbers.GetListSeparator())),
              wxNOT_FOUND)
        << page;
    EXPECT_EQ(page.Find(wxS("number settings.")), wxNOT_FOUND) << page;
}

TEST_F(MEVAHelpTest, DisplayingASectionOpensTheViewerAtItsPage)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("H&V MEVA"));
    CMEVAHelp* help = CMEVAHelp::GetInstance(frame);
    ASSERT_TRUE(help->DisplaySection(HELP_TOPIC_COLOUR_SETTINGS));
    HvTest::DispatchPendingEvents();

    wxHtmlHelpWindow* window = help->GetHelpWindow();
    ASSERT_NE(nullptr, window);
    // The opened page may be given with its whole path, so just the end of it is compared.
    const wxString opened = window->GetHtmlWindow()->GetOpenedPage();
    EXPECT_TRUE(opened.EndsWith(wxS("colours.html"))) << opened;
    EXPECT_NE(wxNOT_FOUND, window->GetHtmlWindow()->ToText().Find(wxS("Colour")));

    // The viewer is closed and the help instance destroyed while the frame they were given still
    // exists. The frame goes last, and its deletion waits for the events served below. TearDown
    // then calls DestroyInstance once more, with no instance left.
    help->Quit();
    CMEVAHelp::DestroyInstance();
    frame->Destroy();
    HvTest::DispatchPendingEvents();
}
