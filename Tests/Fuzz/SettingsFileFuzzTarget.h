// One input of the settings file fuzzer: the per-user settings file may be
// left in any state (by a crash, another version, another program). The
// store is opened on it as at start-up and everything the program reads from
// it is read: the main window's place and options, the recent task files and
// the VISA sensor list. Reading must end without a fault, the window must
// come to lie on a display and the sensor list keep within its bounds.
// Shared by the libFuzzer target and the corpus replay test; no display is
// needed.
#pragma once

#include "SettingsStore.h"
#include "VisaSensorList.h"
#include "WindowGeometry.h"

#include <wx/config.h>
#include <wx/debug.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace SettingsFileFuzz
{
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A folder of this process as the configuration home while an input is
// read; the previous value comes back afterwards.
class CConfigHome
{
public:
    CConfigHome()
    {
        m_hadPrevious = wxGetEnv(wxS("XDG_CONFIG_HOME"), &m_previous);
        wxSetEnv(wxS("XDG_CONFIG_HOME"), Folder());
    }
    ~CConfigHome()
    {
        if (m_hadPrevious)
            wxSetEnv(wxS("XDG_CONFIG_HOME"), m_previous);
        else
            wxUnsetEnv(wxS("XDG_CONFIG_HOME"));
    }

    static const wxString& Folder()
    {
        static const wxString folder = [] {
            std::string pattern =
                access("/dev/shm", W_OK) == 0 ? "/dev/shm/settings-fuzz-XXXXXX" : "/tmp/settings-fuzz-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr)
                std::abort();
            return wxString::FromUTF8(pattern);
        }();
        return folder;
    }

private:
    bool m_hadPrevious = false;
    wxString m_previous;
};

inline void IgnoreParserAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&) {}

inline void ReadMainWindowSettings(const wxFileConfig& store)
{
    store.ReadBool(wxS("/MEVA/WindowMaximized"), false);
    store.ReadBool(wxS("/MEVA/WindowIconized"), false);
    store.ReadBool(wxS("/MEVA/HasLogWindow"), false);
    store.ReadBool(wxS("/MEVA/UseAlpha"), true);
    // As the main window reads them: a number outside the int range counts
    // as missing.
    const auto readInt = [&store](const wxString& key, int defaultValue) {
        const long value = store.ReadLong(key, defaultValue);
        return value < INT_MIN || value > INT_MAX ? defaultValue : static_cast<int>(value);
    };
    const wxRect stored(readInt(wxS("/MEVA/WindowPosX"), 0), readInt(wxS("/MEVA/WindowPosY"), 0),
                        readInt(wxS("/MEVA/WindowSizeX"), 1028), readInt(wxS("/MEVA/WindowSizeY"), 738));
    const std::vector<wxRect> displays = {wxRect(0, 0, 1920, 1080), wxRect(1920, -200, 1280, 1024)};
    const wxRect frame = FitFrameToDisplays(stored, wxRect(0, 0, 1028, 738), displays);
    bool onDisplay = false;
    for (const wxRect& display : displays)
        onDisplay = onDisplay || display.Intersects(frame);
    Require(onDisplay && frame.width > 0 && frame.height > 0);

    store.Read(wxS("/MEVA/DefaultTaskDir"), wxEmptyString);
    store.Read(wxS("/MEVA/LastTaskFile"), wxEmptyString);
    store.ReadLong(wxS("/MEVA/StartupMode"), 0);
    store.Read(wxS("/MEVA/StartupUserFile"), wxEmptyString);
    for (int n = 0; n < 20; ++n)
    {
        wxString recent;
        store.Read(wxString::Format(wxS("/MEVA/History/TaskFile%02d"), n), &recent);
    }
}

inline void ReadVisaSensorSettings(wxFileConfig& store)
{
    wxConfigBase* const previous = wxConfigBase::Set(&store);
    std::vector<bool> enabled;
    wxArrayString resources;
    const int count = ReadVisaResources(enabled, resources);
    Require(count >= 0 && count <= VISA_SENSOR_ENTRY_COUNT);
    Require(enabled.size() == static_cast<size_t>(count) && resources.size() == static_cast<size_t>(count));
    for (const wxString& resource : resources)
        GetVisaConnectionType(resource);
    wxArrayString inUse;
    Require(ReadEnabledVisaResources(inUse) <= count);
    wxConfigBase::Set(previous);
}

inline void RunSettingsFileInput(const uint8_t* data, size_t size)
{
    // The store logs every line it cannot read; the program runs without a
    // log window, so nothing would show them.
    wxLogNull quiet;
    CConfigHome home;
    const wxString path = GetSettingsFilePath();
    wxFileName::Mkdir(wxPathOnly(path), 0700, wxPATH_MKDIR_FULL);
    {
        std::ofstream file(path.utf8_str().data(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Require(file.good());
    }
    // The toolkit's parser asserts on some lines it then reads on (an entry
    // without a name); reading the file is what is tested here.
    const wxAssertHandler_t previous = wxSetAssertHandler(IgnoreParserAssertion);
    std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
    wxSetAssertHandler(previous);
    Require(store != nullptr);
    ReadMainWindowSettings(*store);
    ReadVisaSensorSettings(*store);
}
} // namespace SettingsFileFuzz
