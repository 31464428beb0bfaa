/*
 * Adds a listener to the test runner that appends a line for each skipped test to the file named
 * by HVMEVA_SKIP_LOG. Without that variable, or with an empty one, no listener is added.
 */
#include "SkipLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace HvTest
{
namespace
{
class CSkipLogListener : public testing::EmptyTestEventListener
{
public:
    explicit CSkipLogListener(std::string path) : m_path(std::move(path)) {}

    void OnTestEnd(const testing::TestInfo& info) override
    {
        const testing::TestResult* result = info.result();
        if (result == nullptr || !result->Skipped())
            return;
        std::string reason;
        for (int i = 0; i < result->total_part_count(); ++i)
        {
            const testing::TestPartResult& part = result->GetTestPartResult(i);
            // With several skip messages in one test the last one is kept.
            if (part.skipped())
                reason = part.message();
        }
        if (reason.empty())
            reason = "no reason given";
        // Tab separates name from reason and a newline ends the record, so neither may occur
        // inside the reason.
        for (char& c : reason)
            if (c == '\n' || c == '\t')
                c = ' ';
        const std::string line =
            std::string(info.test_suite_name()) + "." + info.name() + "\t" + reason + "\n";
        // One write of a short line to a file opened for appending: the
        // lines of cases that run side by side do not mix.
        const int file = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        // A log that cannot be opened costs only the line; the test's result stays as it is.
        if (file < 0)
            return;
        (void)!::write(file, line.data(), line.size());
        ::close(file);
    }

private:
    std::string m_path;
};
} // namespace

void InstallSkipLog(testing::TestEventListeners& listeners)
{
    const char* path = std::getenv("HVMEVA_SKIP_LOG");
    if (path == nullptr || *path == '\0')
        return;
    // The listener list takes ownership and deletes the listener.
    listeners.Append(new CSkipLogListener(path));
}
} // namespace HvTest
