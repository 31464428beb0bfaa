#include "FatalError.h"
#include "GuiEvents.h"
#include "MessageBoxes.h"
#include "MessageCatalogue.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace
{
// Replaces the modal box in the dying process: writes what would be shown,
// and where, to standard error and answers at once.
class CWritingMessageBox : public IMessageBoxPresenter
{
public:
    int Present(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        std::fprintf(stderr, "box on %s thread, style %ld, caption <%s>, text <%s>\n",
                     wxThread::IsMain() ? "GUI" : "worker", style, caption.utf8_str().data(),
                     text.utf8_str().data());
        std::fflush(stderr);
        return wxOK;
    }
};

// Never called: the box must not come up after its worker gave up on it.
class CFailingMessageBox : public IMessageBoxPresenter
{
public:
    int Present(const wxString&, const wxString&, long, wxWindow*) override { std::abort(); }
};

void PrepareDyingProcess(IMessageBoxPresenter& presenter)
{
    LoadMessagesFile(GetMessagesFilePath());
    SetMessageBoxPresenter(&presenter);
}
} // namespace

TEST(FatalErrorTest, FatalCodesSelectTheirCatalogueMessages)
{
    const struct
    {
        int fatalCode;
        int messageCode;
    } table[] = {
        {12000, 59}, {12001, 60}, {12002, 61}, {12003, 62}, {12004, 63}, {12005, 64}, {12006, 65},
        {12007, 58}, {12008, 95}, {4711, 61},  {0, 61},     {11999, 61}, {12009, 61}, {-12002, 61},
    };
    for (const auto& row : table)
        EXPECT_EQ(FatalErrorMessageCode(row.fatalCode), row.messageCode) << row.fatalCode;
}

TEST(FatalErrorDeathTest, ShowsTheCatalogueMessageThenExitsNonZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CWritingMessageBox box;
            PrepareDyingProcess(box);
            FatalError(12003);
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE),
        "fatal error 12003: Error   62: Internal program error \\(12003\\).*"
        "box on GUI thread, style 516, caption <Error \\[H&V MEVA\\]>, "
        "text <Error   62: Internal program error \\(12003\\)\n[^>]+>");
}

TEST(FatalErrorDeathTest, UnknownCodeShowsTheOutOfMemoryMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CWritingMessageBox box;
            PrepareDyingProcess(box);
            FatalError(4711);
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE),
        "box on GUI thread.*text <Error   61: Not enough memory\n");
}

TEST(FatalErrorDeathTest, WorkerThreadFatalErrorIsShownOnTheGuiThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CWritingMessageBox box;
            PrepareDyingProcess(box);
            std::thread([] { FatalError(12002); }).detach();
            HvTest::WaitUntil([] { return false; }, std::chrono::seconds(20));
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE),
        "box on GUI thread, style 516, caption <Error \\[H&V MEVA\\]>, "
        "text <Error   61: Not enough memory\n");
}

TEST(FatalErrorDeathTest, WorkerThreadFatalErrorGoesToStandardErrorWhenTheGuiThreadIsBlocked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CFailingMessageBox box;
            PrepareDyingProcess(box);
            SetWorkerBoxStartLimit(std::chrono::milliseconds(200));
            // The GUI thread waits for the worker without serving its queue.
            std::thread worker([] { FatalError(12005); });
            worker.join();
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE),
        "Error \\[H&V MEVA\\]: Error   64: Sensor driver cannot be opened\n");
}

namespace
{
// Stands for an allocation that fails while the box is prepared: the new
// handler leads back into FatalError on the same thread.
class CFailingAllocationInBox : public IMessageBoxPresenter
{
public:
    int Present(const wxString&, const wxString&, long, wxWindow*) override
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
};
} // namespace

TEST(FatalErrorDeathTest, AFailureInsideTheFatalErrorPathStillEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A process that hangs instead ends by the alarm, and the test fails.
            alarm(20);
            CFailingAllocationInBox box;
            PrepareDyingProcess(box);
            FatalError(12003);
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE), "H&V MEVA: fatal error 12003\n");
}

TEST(FatalErrorDeathTest, AFailureOnTheGuiThreadWhileAWorkersBoxWaitsEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            CFailingAllocationInBox box;
            PrepareDyingProcess(box);
            // The worker's box is presented on the GUI thread, where the
            // allocation fails.
            std::thread([] { FatalError(12005); }).detach();
            HvTest::WaitUntil([] { return false; }, std::chrono::seconds(20));
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE), "fatal error 12005");
}
