// Showing a finished report: the modal print preview, the presenter's life
// and its file, reports that could not be written, and printing into a
// PostScript file through the toolkit's print framework.
#include "ReportCreator.h"
#include "ReportFileOwnership.h"
#include "ReportPresenter.h"
#include "ReportPrintSettings.h"
#include "ReportPrintout.h"
#include "../ReportTestSupport.h"

#include "GuiEvents.h"
#include "MachineNeeds.h"
#include "RecordingMessageBoxes.h"
#include "SmallFileSystem.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/dir.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using HvTest::CMemoryTempFolder;

namespace
{
// wxDir::GetAllFiles also goes into subfolders and gives full paths, so callers compare the ends
// of names. An empty result means that nothing at all was left behind.
wxArrayString FilesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files);
    return files;
}

// Looks through the toolkit's global list of top-level windows, so it finds a preview whoever
// created it, and gives null when there is none.
wxPreviewFrame* FindPreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* frame = dynamic_cast<wxPreviewFrame*>(window);
        // Destroy() on a top-level window only queues it for deletion, so a closed frame can still
        // be in the list; one that waits for deletion counts as gone.
        if (frame != nullptr && !wxPendingDelete.Member(frame))
            return frame;
    }
    return nullptr;
}

// Looks at direct children only and needs the whole label to match.
bool HasStaticText(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (dynamic_cast<wxStaticText*>(child) != nullptr && child->GetLabel() == label)
            return true;
    }
    return false;
}

// Gives each test its own folder and a visible main window to act as the application. The folder
// is a member, so it outlives TearDown, in which the windows that may still use its files are
// deleted.
class ReportPreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here skips the test body but not TearDown, which then finds m_main still null.
        ASSERT_TRUE(HvTest::HasDisplay());
        m_main = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        m_main->Show();
    }
    void TearDown() override
    {
        // Also null after a test that deleted the main window itself.
        if (m_main != nullptr)
            m_main->Destroy();
        // Destroy() is deferred; the pending events must run for the windows to be deleted before
        // the next test looks for top-level windows.
        HvTest::DispatchPendingEvents();
    }

    // The writing object is gone on return but its file remains, so a test can hand the name to a
    // presenter.
    wxString WriteReport(bool withPanel = true)
    {
        wxReportCreator report;
        report.SetWorkDirectory(m_folder.Path());
        HvTest::BuildNumericalStyleReport(report, withPanel);
        report.CloseFile();
        return report.GetFileName();
    }

    CMemoryTempFolder m_folder;
    wxFrame* m_main = nullptr;
};

// A presenter whose open-file dialog is cancelled.
class CCancellingPresenter : public wxReportPresenter
{
public:
    using wxReportPresenter::wxReportPresenter;
    // Lets a test tell that the user was asked, and how often.
    int asked = 0;

protected:
    // Replaces the dialog, which would otherwise wait for a user, and answers with no file name.
    wxString AskForReportFile() override
    {
        ++asked;
        return wxString();
    }
};
} // namespace

TEST_F(ReportPreviewTest, PrintOpensTheModalPreviewAndClosingItRemovesPresenterAndFile)
{
    HvTest::CRecordingMessageBoxes boxes;
    wxString fileName;
    // Becomes null by itself when the window is deleted, which is how the end of the presenter is
    // noticed without touching a dead pointer.
    wxWeakRef<wxFrame> presenter;
    {
        // The report object ends with this block, so everything after it shows that presenter and
        // preview live on without it.
        wxReportCreator report;
        report.SetWorkDirectory(m_folder.Path());
        HvTest::BuildNumericalStyleReport(report);
        report.CloseFile();
        fileName = report.GetFileName();
        presenter = PresentReport(report, m_main);
    }
    ASSERT_TRUE(presenter);
    auto* reportPresenter = dynamic_cast<wxReportPresenter*>(presenter.get());
    EXPECT_EQ(presenter->GetParent(), m_main);
    EXPECT_EQ(presenter->GetTitle(), fileName);
    // The presenter is only the hidden owner; the window the user sees is its child, the preview.
    EXPECT_FALSE(presenter->IsShown());
    EXPECT_EQ(reportPresenter->GetPageCount(), 1);

    ReportPreviewFrame* preview = reportPresenter->GetPreviewFrame();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(FindPreviewFrame(), preview);
    EXPECT_EQ(preview->GetTitle(), wxS("Print Preview"));
    EXPECT_EQ(preview->GetName(), wxS("frame"));
    EXPECT_EQ(preview->GetParent(), presenter.get());
    EXPECT_TRUE(preview->IsShown());
    // PresentReport has already returned while the preview is open, so modal here means that the
    // other windows are disabled, not that the call blocks.
    EXPECT_FALSE(m_main->IsEnabled()) << "the preview is modal over the application";

    wxPrintPreviewBase* printPreview = preview->GetPreview();
    ASSERT_NE(printPreview, nullptr);
    EXPECT_NE(printPreview->GetPrintoutForPrinting(), nullptr) << "the preview can print";
    const wxPrintData& printData = printPreview->GetPrintDialogData().GetPrintData();
    EXPECT_EQ(printData.GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(printData.GetOrientation(), wxPORTRAIT);
    // The preview counts pages from 1 and the report's geometry from 0, so rendering page 1 leaves
    // currentPage at 0.
    ASSERT_TRUE(printPreview->RenderPage(1));
    EXPECT_EQ(printPreview->GetMaxPage(), 1);
    EXPECT_EQ(reportPresenter->GetGeometry().currentPage, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    wxPreviewControlBar* controls = preview->GetControlBar();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(HasStaticText(controls, wxS("/ 1"))) << "the control bar shows one page";

    // The control bar's Close button.
    wxCommandEvent close(wxEVT_BUTTON, wxID_PREVIEW_CLOSE);
    // The event is handed straight to the control bar, so no real mouse click is needed.
    controls->GetEventHandler()->ProcessEvent(close);
    // The windows are deleted later, from the event loop, so the test has to wait instead of
    // checking at once.
    EXPECT_TRUE(HvTest::WaitUntil([&] { return !presenter; })) << "the presenter goes with its preview";
    EXPECT_EQ(FindPreviewFrame(), nullptr);
    EXPECT_TRUE(m_main->IsEnabled());
    EXPECT_FALSE(wxFileExists(fileName)) << "and so does the report file";
    EXPECT_TRUE(FilesIn(m_folder.Path()).empty());
}

// A report whose file cannot be made or written completely is not shown:
// the box says so and, in a line of its own, names the file or its folder
// and the system's reason; what was written is removed.
TEST_F(ReportPreviewTest, ReportThatCouldNotBeWrittenIsNotShown)
{
    HvTest::CRecordingMessageBoxes boxes;
    HvTest::CSmallFileSystem disk;
    // Cuts the path at its last slash, because the expected message is built below as folder plus
    // "/report".
    const wxString diskFolder = wxString::FromUTF8(disk.File("")).BeforeLast(wxS('/'));
    // 400 rows of 200 characters are at least 80,000 bytes, well past the 16,384 byte limit used
    // below. The file is closed in here so that whatever is still unwritten also meets the limit
    // or the full disk.
    const auto writeRows = [](wxReportCreator& report, int rows)
    {
        wxString text = wxString(wxS('x'), 200);
        report.BeginSection();
        auto element = std::make_unique<CReportObject>(0, 0, 50, 4);
        element->SetStringSource(&text, REPORT_KIND_STRING_TEXT);
        report.AddObject(std::move(element));
        report.WriteSectionDefinition();
        for (int row = 0; row < rows; ++row)
            report.WriteSectionData();
        report.CloseFile();
    };
    // One way to fail: what to do to the report, the folder in which nothing may remain, and the
    // end of the message expected.
    struct SCase
    {
        const char* name;
        std::function<void(wxReportCreator&)> fail;
        wxString folder;
        wxString reason;
    };
    std::vector<SCase> cases = {
        {"no folder",
         [](wxReportCreator& report)
         {
             report.SetWorkDirectory(wxString());
             HvTest::BuildNumericalStyleReport(report, false);
         },
         m_folder.Path(), wxS("There is no folder to make the report file in.")},
        // The process may write no more than 16 kB to a file.
        {"file size limit",
         [&](wxReportCreator& report)
         {
             report.SetWorkDirectory(m_folder.Path());
             rlimit previous;
             getrlimit(RLIMIT_FSIZE, &previous);
             // Going past the limit raises SIGXFSZ, which by default ends the process. With the
             // signal ignored, the write fails instead with the error "File too large".
             const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
             rlimit limited = previous;
             // Only the soft limit is lowered. The hard limit stays, so the process may raise the
             // soft one again afterwards.
             limited.rlim_cur = 16 * 1024;
             setrlimit(RLIMIT_FSIZE, &limited);
             writeRows(report, 400);
             // Limit and signal handling belong to the whole process; left in place they would
             // affect the files of every later test.
             setrlimit(RLIMIT_FSIZE, &previous);
             std::signal(SIGXFSZ, previousHandler);
         },
         m_folder.Path(), wxS("\" could not be written: File too large.")},
    };
    // Mounting may be refused, in which case the first two cases still run.
    if (disk.IsMounted())
        cases.push_back({"full disk",
                         [&](wxReportCreator& report)
                         {
                             report.SetWorkDirectory(diskFolder);
                             // Inside a lambda a failed assertion leaves only the lambda; the
                             // checks in the loop below still run.
                             ASSERT_TRUE(disk.Fill());
                             writeRows(report, 400);
                         },
                         diskFolder, wxS("\" could not be written: No space left on device.")});
    for (const SCase& failing : cases)
    {
        SCOPED_TRACE(failing.name);
        // The recorder keeps the boxes of all cases, so each case checks that exactly one was
        // added.
        const size_t shownBefore = boxes.Boxes().size();
        {
            // The report is destroyed before the folder is examined, so its own clean-up is
            // included in what is checked.
            wxReportCreator report;
            failing.fail(report);
            report.CloseFile();
            EXPECT_FALSE(report.IsReportComplete());
            EXPECT_TRUE(report.GetFileName().empty());
            EXPECT_EQ(PresentReport(report, m_main), nullptr);
        }
        EXPECT_EQ(FindPreviewFrame(), nullptr);
        // Only the file that fills the small disk may remain.
        for (const wxString& left : FilesIn(failing.folder))
            EXPECT_TRUE(left.EndsWith(wxS("/.filler"))) << "what was written is removed: " << left;
        const auto shown = boxes.Boxes();
        ASSERT_EQ(shown.size(), shownBefore + 1);
        const HvTest::SRecordedBox& box = shown.back();
        EXPECT_EQ(box.caption, wxS("Error"));
        EXPECT_EQ(box.parent, m_main);
        const wxString firstLine = box.text.BeforeFirst(wxS('\n'));
        const wxString because = box.text.AfterFirst(wxS('\n'));
        EXPECT_EQ(firstLine, wxS("The report could not be created."));
        EXPECT_TRUE(because.EndsWith(failing.reason)) << because;
        // A reason that starts with a quotation mark is the tail of a sentence that names the
        // file, so its beginning can be checked too. Without a folder there is no file to name.
        if (failing.reason.StartsWith(wxS("\"")))
        {
            EXPECT_TRUE(because.StartsWith(wxS("The report file \"") + failing.folder + wxS("/report")))
                << because;
        }
    }
    // Left to the end so that the other cases are checked first and the absent one is still
    // reported.
    if (!disk.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
}

TEST_F(ReportPreviewTest, PrintingThroughThePrintFrameworkGivesOnePostScriptPage)
{
    const wxString fileName = WriteReport();
    auto* presenter = new wxReportPresenter(m_main, fileName, wxPoint(10, 10), wxSize(100, 100));
    ASSERT_GT(presenter->LoadReport(fileName), 0);
    const wxString postScript = m_folder.File("printed.ps");
    ASSERT_TRUE(HvTest::PrintReportToPostScript(presenter, m_main, postScript));
    const std::vector<uint8_t> bytes = HvTest::ReadFileBytes(postScript);
    const std::string text(bytes.begin(), bytes.end());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // file begins with the PostScript signature.
    EXPECT_EQ(text.rfind("%!PS", 0), 0u);
    size_t pages = 0;
    // The colon and space keep the "%%Pages:" comment, which gives the total, from being counted
    // as a page.
    for (size_t at = text.find("\n%%Page: "); at != std::string::npos; at = text.find("\n%%Page: ", at + 1))
        ++pages;
    EXPECT_EQ(pages, 1u);
    // PostScript writes strings in parentheses, so this finds the title as text and not as a drawn
    // image.
    EXPECT_NE(text.find("(Numerical Printout)"), std::string::npos);
    presenter->Destroy();
}

// The second file is a byte-for-byte copy of the first, so content cannot tell them apart. Both
// presenters are told to delete their file, and only the one made by a report may go.
TEST_F(ReportPreviewTest, PresenterDeletesOnlyReportFilesThisProgramMade)
{
    const wxString made = WriteReport(false);
    const wxString chosen = m_folder.File("chosen.ulp");
    HvTest::WriteFileBytes(chosen, HvTest::ReadFileBytes(made));
    EXPECT_TRUE(IsMadeReportFile(made));
    EXPECT_FALSE(IsMadeReportFile(chosen));

    for (const wxString& name : {chosen, made})
    {
        auto* presenter = new wxReportPresenter(m_main, name, wxPoint(10, 10), wxSize(100, 100));
        presenter->LoadReport(name);
        presenter->SetDeleteFileOnDestruction(true);
        presenter->Destroy();
        // Runs the deferred deletion, since the file is removed only when the presenter is really
        // destroyed.
        HvTest::DispatchPendingEvents();
    }
    EXPECT_TRUE(wxFileExists(chosen)) << "a file the user chose stays";
    EXPECT_FALSE(wxFileExists(made));
}

TEST_F(ReportPreviewTest, PresenterWithoutAReportWritesNothing)
{
    // The presenter's work folder is the working directory: nothing may
    // appear there.
    const wxString previous = wxGetCwd();
    // The working directory belongs to the whole process, so it is put back at the end of the
    // test.
    ASSERT_TRUE(wxSetWorkingDirectory(m_folder.Path()));
    {
        auto* presenter = new CCancellingPresenter(m_main, wxS("report"), wxPoint(10, 10), wxSize(100, 100));
        // Called without a name, the presenter asks for a file; the cancelled dialog makes loading
        // fail.
        EXPECT_EQ(presenter->LoadReport(wxString()), REPORT_OPEN_FAILED);
        EXPECT_EQ(presenter->asked, 1);
        EXPECT_EQ(presenter->GetPageCount(), 0);
        EXPECT_FALSE(presenter->IsReadMode() && presenter->IsReportCorrupt());
        presenter->Destroy();
        // The presenter is gone before the folder is examined, so a file written during its
        // destruction would be noticed as well.
        HvTest::DispatchPendingEvents();
    }
    EXPECT_TRUE(FilesIn(m_folder.Path()).empty());
    wxSetWorkingDirectory(previous);
}

// Closing the preview normally enables the other windows again. Here the preview disappears with
// its owner instead, and the windows, the report file and the print settings must still be
// released.
TEST_F(ReportPreviewTest, PreviewOfAPresenterWhoseParentGoesEnablesTheOtherWindowsAgain)
{
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, wxS("other"));
    other->Show();
    const wxString fileName = WriteReport(false);
    auto* presenter = new wxReportPresenter(m_main, fileName, wxPoint(10, 10), wxSize(100, 100));
    presenter->LoadReport(fileName);
    presenter->SetDeleteFileOnDestruction(true);
    ASSERT_TRUE(presenter->ShowPreview(wxPAPER_A4));
    EXPECT_FALSE(other->IsEnabled());
    EXPECT_TRUE(HasReportPrintSettings());
    EXPECT_EQ(GetReportPrintData().GetPaperId(), wxPAPER_A4);

    // Deleted directly, not through Destroy(), so its child windows go at once: the presenter and,
    // below it, the preview.
    delete m_main;
    // Keeps TearDown from using the deleted window.
    m_main = nullptr;
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(FindPreviewFrame(), nullptr);
    EXPECT_TRUE(other->IsEnabled());
    EXPECT_FALSE(wxFileExists(fileName));
    EXPECT_FALSE(HasReportPrintSettings()) << "a report that goes releases the print settings";
    other->Destroy();
}
