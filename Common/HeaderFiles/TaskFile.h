// The task file: the whole set-up of the program (channel assignment and
// every channel's settings, the global gates, time slots and pulse settings,
// the global frequency, the open measurement windows, the measuring state,
// the trigger master and the colour scheme) as an XML document without
// declaration that ends in a CRC-32. Top-level elements in writing order:
// "Version", "ChannelAssignmentNode", "Globals", "FrequencyGlobal",
// "FrequencyIsGlobal", "MeasurementWindowNode", "WindowArrangement" (only
// "Tiled" is written; without it the windows are cascaded, as in files of
// earlier programs), "GlobalStartFlag", "MasterTrigger", "Color", "CRC".
//
// Built on the stack for one Save, or for one VerifyCRC and Load, on the GUI
// thread. The main window is reached through ITaskFileHost only.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>
#include <set>
#include <string>

class CChannelNode;
class ITaskFileHost;
class TiXmlDocument;
class TiXmlElement;

enum ETaskFileResult
{
    TASK_FILE_OK = 0,
    // Save, Load and VerifyCRC: the file could not be written, read, parsed
    // or checked, or is older than the oldest version read.
    TASK_FILE_FAILED = -1,
    // Save: the user declined to overwrite the start-up user file.
    TASK_FILE_SAVE_DECLINED = 8
};

// Texts of the question before the start-up user file is overwritten, and
// of the refusal of an old file.
extern const wxChar* const TASK_FILE_STARTUP_OVERWRITE_TEXT;
extern const wxChar* const TASK_FILE_OLD_VERSION_TEXT;

// What the user is told of a save that failed: the file and the reason.
wxString TaskFileSaveErrorText(const wxString& path, const wxString& reason);

class CTaskFile
{
public:
    // Version written, and the oldest read.
    static constexpr const char* Version = "0.61";
    static constexpr double OldestVersion = 0.61;
    // Most channel nodes that one file may name (and most "Channel%d"
    // blocks read from it).
    static constexpr int MaxChannelsPerFile = 256;
    // Most connected channels whose names go to the windows after a load.
    static constexpr int MaxNotifiedChannels = 128;

    CTaskFile() = default;
    virtual ~CTaskFile() = default;

    CTaskFile(const CTaskFile&) = delete;
    CTaskFile& operator=(const CTaskFile&) = delete;

    // Writes the set-up to the path (UTF-8 file name) as a whole or not at
    // all. Over the start-up user file it asks the host first
    // (ConfirmStartupFileOverwrite); any answer but yes gives
    // TASK_FILE_SAVE_DECLINED and writes nothing. When the file cannot be
    // written the host is told the file and the reason (TellSaveFailed), the
    // old file stays as it was and the answer is TASK_FILE_FAILED.
    // TASK_FILE_OK when written.
    int Save(const wxString& path, ITaskFileHost& host);

    // TASK_FILE_OK when the file parses, is not older than OldestVersion,
    // its last top-level element is "CRC" and that holds the CRC-32 of the
    // bytes before it (CR LF read as LF). A stored 0 (written by older
    // programs when their check failed) is accepted and logged.
    // TASK_FILE_FAILED otherwise; no message. The version is looked at
    // first: an old file is refused for its age, whatever its check value.
    int VerifyCRC(const wxString& path);

    // Rebuilds the set-up from the file. TASK_FILE_FAILED, changing nothing,
    // when it cannot be read or parsed or is older than OldestVersion.
    // TASK_FILE_OK otherwise. No message: the caller tells a refusal once.
    int Load(const wxString& path, ITaskFileHost& host);

    // Why the last VerifyCRC or Load refused the file: a short text for the
    // user (a system error text, "Not well-formed XML", ...) that starts with
    // a capital and has no full stop. It never quotes the file's content.
    const wxString& GetFailure() const { return m_failure; }
    // The last VerifyCRC or Load refused the file for being older than
    // OldestVersion (TASK_FILE_OLD_VERSION_TEXT tells the user so).
    bool IsRefusedAsOld() const { return m_refusedAsOld; }

    // Set by the window-block readers from each window's "IsMaximized":
    // after a load it holds the value of the last window read.
    bool IsMaximized() const { return m_maximized; }
    void SetMaximized(bool maximized) { m_maximized = maximized; }
    // The window at the index (in the host's list) was read from a block
    // whose "IsMaximized" was set; the load maximises it, and only it.
    void MarkWindowMaximized(int index) { m_maximizedWindows.insert(index); }
    // The window at the index was the active one; without a mark the load
    // activates the last window read.
    void MarkWindowActive(int index) { m_activeWindow = index; }

    // After a load: the sensors the file names that are not connected, one
    // text each: channel name, ": ", sensor type, ", " and serial number.
    const wxArrayString& GetAbsentSensors() const { return m_absentSensors; }

    // Lowers the number of channels one file may name (every node holds a
    // sizeable result buffer, so tests show the limit with a small one).
    void SetMaxChannels(int maxChannels) { m_maxChannels = std::min(maxChannels, MaxChannelsPerFile); }

    // The bytes Save writes for the set-up: the document printed by TinyXML
    // (each element on a line of its own, indented by four blanks per level)
    // followed by "CRC" with the CRC-32 of those bytes, "%10lu".
    std::string Print(ITaskFileHost& host);

private:
    void BuildDocument(ITaskFileHost& host, TiXmlDocument& document);
    void WriteChannelAssignment(ITaskFileHost& host, TiXmlElement& assignment);
    void WriteColours(ITaskFileHost& host, TiXmlElement& colours);

    // True, with the failure, when the document is older than OldestVersion.
    bool RefuseOldVersion(const TiXmlDocument& document);
    void ReadTopLevel(ITaskFileHost& host, const TiXmlDocument& document);
    void ReadChannelAssignment(ITaskFileHost& host, const TiXmlElement& assignment);
    // Tells the user of each connected channel's correction file that is
    // missing or whose range the channel's frequency leaves.
    void ReportCorrectionFiles(ITaskFileHost& host);
    void ReadChannelConfig(const TiXmlElement& channelConfig, CChannelNode& node);
    void ReadColours(ITaskFileHost& host, const TiXmlElement& colours);
    void FinishLoad(ITaskFileHost& host);

    bool m_maximized = false;
    std::set<int> m_maximizedWindows;
    int m_activeWindow = -1;
    // The file's windows were tiled.
    bool m_tiled = false;
    int m_maxChannels = MaxChannelsPerFile;
    int m_sensorsRead = 0;
    int m_channelBlocksRead = 0;
    wxArrayString m_absentSensors;
    wxString m_failure;
    bool m_refusedAsOld = false;
};
