// The messages file shipped with the program: found next to the executable
// and holding a real text for every message code the program shows.
#include "FatalError.h"
#include "MessageCatalogue.h"
#include "RecordingMessageBoxes.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

TEST(MessagesFileTest, IsTakenFromTheExecutablesFolderNotTheWorkingDirectory)
{
    const wxString workingDirectory = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(wxFileName::GetTempDir()));
    const wxString path = GetMessagesFilePath();
    wxSetWorkingDirectory(workingDirectory);

    const wxFileName executable(wxStandardPaths::Get().GetExecutablePath());
    EXPECT_EQ(path, executable.GetPath() + wxT("/HV MEVA Messages.xml"));
    EXPECT_TRUE(wxFileExists(path)) << path;
}

TEST(MessagesFileTest, HoldsANameAndExplanationForEveryCodeTheProgramShows)
{
    HvTest::CRecordingMessageBoxes boxes;
    ASSERT_TRUE(LoadMessagesFile(GetMessagesFilePath()));
    EXPECT_TRUE(boxes.Boxes().empty());

    struct SUsedMessage
    {
        int kind;
        int code;
    };
    std::vector<SUsedMessage> used = {
        {MESSAGE_KIND_ERROR, 79},        // empty correction file path
        {MESSAGE_KIND_ERROR, 84},        // signal templates cannot be loaded
        {MESSAGE_KIND_ERROR, 85},        // task file cannot be loaded
        {MESSAGE_KIND_ERROR, 91},        // one channel twice for one measurement
        {MESSAGE_KIND_ERROR, 96},        // nominal slot width out of the sensor's range
        {MESSAGE_KIND_ERROR, 97},        // a folder for the program's files cannot be created
        {MESSAGE_KIND_INFORMATION, 420}, // SWR together with other traces
    };
    for (int fatalCode = 12000; fatalCode <= 12008; ++fatalCode)
        used.push_back({MESSAGE_KIND_ERROR, FatalErrorMessageCode(fatalCode)});

    for (const SUsedMessage& message : used)
    {
        wxString name;
        wxString explanation;
        LookupMessageText(message.kind, message.code, name, explanation);
        const wxString prefix = message.kind == MESSAGE_KIND_ERROR
                                    ? wxString::Format(wxT("Error   %d: "), message.code)
                                    : wxString();
        EXPECT_TRUE(name.StartsWith(prefix)) << message.code << ": " << name;
        EXPECT_GT(name.length(), prefix.length() + 5) << message.code << ": " << name;
        EXPECT_NE(explanation, wxT("Unknown")) << message.code;
        EXPECT_GT(explanation.length(), 40u) << message.code << ": " << explanation;
    }
}
