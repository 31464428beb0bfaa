// The settings file as outside input: a file of garbage, one too large, a
// FIFO or a folder in its place is set aside under another name and the
// store starts from the defaults, without stalling; a good file is read.
#include "SettingsStore.h"
#include "../TempUserFolders.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace HvTest;

namespace
{
void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.ToStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Garbage(size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}
} // namespace

TEST(SettingsStoreTest, UnreadableFileIsSetAsideAndTheDefaultsUsed)
{
    struct SCase
    {
        const char* name;
        std::function<void(const wxString& path)> make;
        bool regular; // the set-aside object is a regular file
    };
    const SCase cases[] = {
        {"megabytes of garbage", [](const wxString& path) { WriteFile(path, Garbage(4 * 1024 * 1024)); }, true},
        {"a little garbage", [](const wxString& path) { WriteFile(path, Garbage(3000)); }, true},
        {"text that is no settings", [](const wxString& path) { WriteFile(path, "[MEVA]\nno entry here\n"); }, true},
        {"too many entries",
         [](const wxString& path) {
             std::string lines = "[MEVA]\n";
             for (size_t i = 0; i <= SettingsMaxLines; ++i)
                 lines += "Key" + std::to_string(i) + "=1\n";
             WriteFile(path, lines);
         },
         true},
        {"a FIFO", [](const wxString& path) { ASSERT_EQ(mkfifo(path.fn_str(), 0600), 0); }, false},
        {"a folder", [](const wxString& path) { ASSERT_TRUE(wxFileName::Mkdir(path)); }, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTempUserFolders folders;
        const wxString path = GetSettingsFilePath();
        ASSERT_TRUE(wxFileName::Mkdir(wxPathOnly(path), 0700, wxPATH_MKDIR_FULL));
        c.make(path);
        {
            std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
            EXPECT_EQ(store->ReadLong(wxS("/MEVA/StartupMode"), -7), -7);
            store->Write(wxS("/MEVA/StartupMode"), 2L);
        }
        struct stat aside = {};
        ASSERT_EQ(::lstat((path + SettingsSetAsideSuffix).fn_str(), &aside), 0);
        EXPECT_EQ(S_ISREG(aside.st_mode), c.regular);
        // The defaults (and what changed since) are written to a fresh file.
        EXPECT_TRUE(wxFileName::FileExists(path));
        wxFileConfig again(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(again.ReadLong(wxS("/MEVA/StartupMode"), -7), 2);
    }
}

TEST(SettingsStoreTest, GoodFileIsReadAndKept)
{
    CTempUserFolders folders;
    {
        std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
        store->Write(wxS("/MEVA/LastTaskFile"), wxS("/tmp/a b=c.tsk"));
        store->Write(wxS("/MEVA/VisaSensors/Sens-00"), wxS("TCPIP::10.0.0.1::INSTR"));
    }
    const wxString path = GetSettingsFilePath();
    // A comment and blank lines, as a user may add them.
    std::ofstream(path.ToStdString(), std::ios::app) << "\n# kept\n\n";
    std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
    EXPECT_EQ(store->Read(wxS("/MEVA/LastTaskFile"), wxString()), wxS("/tmp/a b=c.tsk"));
    EXPECT_EQ(store->Read(wxS("/MEVA/VisaSensors/Sens-00"), wxString()), wxS("TCPIP::10.0.0.1::INSTR"));
    EXPECT_FALSE(wxFileName::Exists(path + SettingsSetAsideSuffix));
}
