// The crash log: after a fatal exception (a fatal signal caught by the
// toolkit once wxHandleFatalExceptions(true) is on), the application's
// fatal-exception hook writes the call stack of the faulting thread into a
// text file, one line per frame, each ending in CR LF:
//
//   module function(type name=value,...) file(line)
//
// or the frame's code address in lower-case hex where the source location is
// unknown. Runs on the faulting thread; touches no shared data of the program.
#pragma once

#include <wx/datetime.h>
#include <wx/stackwalk.h>
#include <wx/string.h>
#include <wx/textfile.h>

#include <vector>

class CZORStackWalker : public wxStackWalker
{
public:
    static constexpr size_t FRAME_LIMIT = 50; // highest frame level written
    static constexpr size_t VALUE_CHARS = 48; // a parameter value is cut to this
    static constexpr size_t WALK_DEPTH = 200;

    // The walker's lines go to the text file bound to the path (see
    // GetFile); nothing is opened here.
    explicit CZORStackWalker(const wxString& path);

    wxTextFile& GetFile() { return m_file; }

    // The line of one frame as the toolkit describes it, without its ending.
    static wxString FormatFrame(const wxStackFrame& frame);

    // Takes the frame when its level is at most 50.
    void OnStackFrame(const wxStackFrame& frame) override;

    // Appends the lines (CR LF) of the frames taken so far to the file's
    // lines. Frames the toolkit could not place in the source (it cannot for
    // position-independent programs) are looked up in the debugging
    // information of their module first.
    void AddFrameLines();

    // What one line shows of a frame.
    struct SFrameText
    {
        size_t m_level = 0;
        wxString m_module;
        wxString m_function;
        wxString m_params;
        wxString m_file; // empty when unknown
        size_t m_line = 0;
        void* m_address = nullptr;
    };

private:
    static SFrameText Describe(const wxStackFrame& frame);
    static wxString FormatLine(const SFrameText& frame);

    wxTextFile m_file;
    size_t m_frameLimit = FRAME_LIMIT;
    std::vector<SFrameText> m_frames;
};

// Writes the stack of the current fatal exception into the file at the path,
// replacing what the file held. Call it from the fatal-exception hook. Reports
// nothing: a file that cannot be created leaves no crash log.
void WriteCrashLog(const wxString& path);

// The folder of crash logs: the data folder's "CrashLog" subfolder. Missing
// parents are created; the folder itself is created for the user only (0700),
// since a stack may show data of the user's work.
wxString GetCrashLogFolder();

// The path of a new crash log: "CrashLog_" and the moment as the C library's
// "%c" of the current locale gives it, with every "/", ":" and " " replaced
// by "_", then ".log"; in the crash-log folder, which is created when missing.
wxString MakeCrashLogPath(const wxDateTime& moment = wxDateTime::Now());
