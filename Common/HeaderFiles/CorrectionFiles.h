// What the channel settings need of the S-parameter and offset files: the
// loaded data of one file, and the process-wide manager that loads, watches
// and unloads them. The file layer implements both; the main frame registers
// its manager while it exists.
//
// Loaded data is shared: the manager and every correction record that uses a
// file hold a reference, so unloading a file never leaves a record pointing
// at freed data.
#pragma once

#include <wx/string.h>

#include <memory>

class ICorrectionFileData
{
public:
    virtual ~ICorrectionFileData() = default;

    // Offset in dB at the frequency (Hz).
    virtual double InterpolateAt(double frequency) const = 0;
    // Reflection magnitude and phase (degrees) at the frequency (Hz).
    virtual void InterpolatePairAt(double frequency, double& magnitude, double& phase) const = 0;
    // False when the frequency lies outside the file's rows, where the
    // nearest row's value is held.
    virtual bool CoversFrequency(double) const { return true; }
};

enum ECorrectionFileKind
{
    CORRECTION_FILE_OFFSET = 1, // offset table or S-parameter file used for the offset
    CORRECTION_FILE_GAMMA = 2   // S-parameter file used for the source gamma
};

class ICorrectionFileManager
{
public:
    virtual ~ICorrectionFileManager() = default;

    // The data of the file, loading it when it is not loaded yet; null when
    // it cannot be loaded, after telling the user the file and why.
    virtual std::shared_ptr<const ICorrectionFileData> LoadFile(const wxString& path, int kind) = 0;
    // Drops the loaded file of that path; false when none is loaded.
    virtual bool UnloadFile(const wxString& path) = 0;
    // Drops the loaded file of that path when the file changed on disk
    // since it was read, so that the next load reads it again; true when
    // it did.
    virtual bool UnloadChangedFile(const wxString& /*path*/) { return false; }

    // Tells the user that the channel's correction file of the kind is
    // missing, so that its correction is off; notes that come together are
    // shown in one message. Any thread.
    virtual void ReportMissingFile(const wxString& /*channel*/, const wxString& /*path*/, int /*kind*/) {}
    // Tells the user, once per channel and file, that the channel's
    // frequency lies outside the file's range. Any thread.
    virtual void ReportFrequencyOutsideFile(const wxString& /*channel*/, const wxString& /*path*/, int /*kind*/)
    {
    }
};

// The registered manager, or null when there is none. Registered and
// cleared on the GUI thread; the correction records use it there.
void SetCorrectionFileManager(ICorrectionFileManager* manager);
ICorrectionFileManager* GetCorrectionFileManager();
