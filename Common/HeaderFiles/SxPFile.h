// One loaded S-parameter file ("s1p", "s2p") or offset table ("txt"): its
// rows by frequency, and the values between them.
//
// A file is made for a number of values per row (1 for an offset, 2 for a
// reflection coefficient as magnitude and angle), loaded once and never
// changed afterwards, so any number of channels may read it at once. Only
// its file stamp, which the change watcher keeps up to date, changes later;
// it has a lock of its own.
//
// A Touchstone file (S-parameters only) may be of version 1 or 2.0; a
// version 2.0 file's two-port rows are kept in the order of version 1 (S11,
// S21, S12, S22), whatever order the file names.
//
// A two-port file's rows go up in frequency; a row whose frequency falls
// below the one before it, or a row of five numbers at the frequency of a
// network row before it, starts the file's noise block (rows of five
// numbers: frequency, minimum noise figure, optimum source reflection as
// magnitude and angle, effective noise resistance), which is checked but
// not kept. Other files may list their rows in any order.
#pragma once

#include "CorrectionFiles.h"
#include "OutsideFile.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// One row: the frequency (Hz) and up to four magnitude/angle pairs. The n-th
// number after the frequency on a data line goes to pair n / 2, to the
// magnitude when n is even, to the angle when it is odd. Angles in degrees.
struct CSxPFileData
{
    double frequency = 0.0;
    double m[4] = {0.0, 0.0, 0.0, 0.0};
    double a[4] = {0.0, 0.0, 0.0, 0.0};
};

// Parameter kind of the option line; offset tables have their own.
enum ESxPParameterKind
{
    SXP_PARAMETER_NONE = 0,
    SXP_PARAMETER_S = 1,
    SXP_PARAMETER_Y = 2,
    SXP_PARAMETER_Z = 3,
    SXP_PARAMETER_H = 4,
    SXP_PARAMETER_G = 5,
    SXP_PARAMETER_OFFSET_TABLE = 6
};

// Number format of the option line; offset tables have their own.
enum ESxPDataFormat
{
    SXP_FORMAT_NONE = 0,
    SXP_FORMAT_DB = 1,
    SXP_FORMAT_MA = 2,
    SXP_FORMAT_RI = 3,
    SXP_FORMAT_OFFSET_TABLE = 4
};

// Results of CSxPFile::Load other than 0 (success). A syntax error in line n
// is SXP_ERROR_SYNTAX_BASE + n.
enum ESxPLoadError
{
    SXP_ERROR_EXTENSION = -1,
    SXP_ERROR_NO_ENTRIES = -2,
    SXP_ERROR_OPTION_LINE = -3,
    SXP_ERROR_MEMORY = -4,
    SXP_ERROR_NO_OBJECT = -5,
    // Larger than CSxPFile::MaxFileSize.
    SXP_ERROR_TOO_LARGE = -6,
    // More rows than CSxPFile::MaxRowCount.
    SXP_ERROR_TOO_MANY_ROWS = -7,
    // The name is a folder's.
    SXP_ERROR_FOLDER = -8,
    // The file could not be opened or read; CSxPFile::GetReadError says why.
    SXP_ERROR_UNREADABLE = -9,
    // A one-port file named as an offset file: it holds no transmission.
    SXP_ERROR_ONE_PORT_OFFSET = -10,
    // A form the reader does not read, or that the format does not allow
    // (an option line it cannot read, Y-, Z-, H- or G-parameters, a
    // keyword of Touchstone 2.0 it does not read); CSxPFile::GetRefusedLine
    // and GetRefusalReason say where and why.
    SXP_ERROR_UNREAD_FORM = -11,
    SXP_ERROR_SYNTAX_BASE = 1000
};

class CSxPFile : public ICorrectionFileData
{
public:
    static constexpr int MaxValuesPerRow = 8;
    // Larger files and longer tables are refused (SXP_ERROR_TOO_LARGE,
    // SXP_ERROR_TOO_MANY_ROWS): real correction files have a few thousand
    // rows.
    static constexpr size_t MaxFileSize = 16u * 1024u * 1024u;
    static constexpr size_t MaxRowCount = 1000000;

    // valuesPerRow is limited to 1..MaxValuesPerRow.
    CSxPFile(int valuesPerRow, const wxString& fileName);

    // Reads the file of the name given when the object was made: 0 on
    // success, else an ESxPLoadError (or the syntax-error code of the first
    // bad line). Only a regular file is read, and no larger than
    // MaxFileSize; another kind of file (a FIFO, a device) has no lines. The
    // stamp of the file as read is kept for HasChanged.
    int Load();
    // The system's error number behind the last SXP_ERROR_UNREADABLE; 0
    // otherwise.
    int GetReadError() const { return m_readError; }
    // The line and the reason behind the last SXP_ERROR_UNREAD_FORM; 0 and
    // empty otherwise.
    int GetRefusedLine() const { return m_refusedLine; }
    const std::string& GetRefusalReason() const { return m_refusalReason; }
    // The same for content already in memory; the name only gives the
    // extension. The file stamp is left alone.
    int Load(const char* content, size_t size);

    // Drops the rows and resets every field but the values per row and the
    // file stamp.
    void Clear();

    // Index of the row whose interval holds the frequency: the first row
    // for frequencies at or below it, the last for frequencies at or beyond
    // it; -1 without rows.
    int FindRow(double frequency) const;

    // m0 at the frequency: linear between the two rows around it, the
    // nearest row's outside the rows (the first's below, the last's
    // beyond); rows of one frequency give the mean of all of them, also
    // next to that frequency. 0 without rows.
    double InterpolateAt(double frequency) const override;
    // The same for a value computed from each row.
    double InterpolateValueAt(double frequency, double (*value)(const CSxPFileData&)) const;
    // m0 and a0 at the frequency, as InterpolateAt; angles are taken the
    // short way round and given in [0, 360). Without rows 1 and 0.
    void InterpolatePairAt(double frequency, double& magnitude, double& angle) const override;
    // True when the frequency lies within the rows' range.
    bool CoversFrequency(double frequency) const override;

    wxString GetFileName() const { return m_fileName; }
    int GetValuesPerRow() const { return m_valuesPerRow; }
    int GetParameterKind() const { return m_parameterKind; }
    int GetDataFormat() const { return m_dataFormat; }
    // Option lines that could be read (an offset table counts one).
    int GetOptionLineCount() const { return m_optionLineCount; }
    double GetFrequencyMultiplier() const { return m_frequencyMultiplier; }
    double GetReferenceImpedance() const { return m_referenceImpedance; }
    // Rows in ascending order of frequency.
    const std::vector<CSxPFileData>& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

    // Size and modification time of the named file; false (stamp unknown)
    // when it cannot be read.
    static bool GetFileStamp(const wxString& fileName, SFileStamp& stamp);
    SFileStamp GetKeptFileStamp() const;
    void KeepFileStamp(const SFileStamp& stamp);
    // True when the file's size or time differs from the kept ones; the new
    // ones are then kept, so one change is reported once. A file that cannot
    // be read counts as unchanged.
    bool HasChanged();
    // True when the file's size or time differs from the file as read by
    // Load, whatever HasChanged reported meanwhile; false when it cannot be
    // read.
    bool ChangedSinceRead() const;

private:
    // Drops the rows and what the option line set.
    void ResetContent();
    // One past the last row of the frequency of the row given.
    size_t EndOfRowsAt(size_t row) const;
    int LoadLines(const char* content, size_t size);

    int m_valuesPerRow;
    int m_readError = 0;
    int m_parameterKind = SXP_PARAMETER_NONE;
    int m_dataFormat = SXP_FORMAT_NONE;
    int m_optionLineCount = 0;
    int m_refusedLine = 0;
    std::string m_refusalReason;
    double m_frequencyMultiplier = 1.0;
    double m_referenceImpedance = 50.0;
    wxString m_fileName;
    std::vector<CSxPFileData> m_rows;

    mutable std::mutex m_stampLock;
    SFileStamp m_stamp;
    SFileStamp m_readStamp;
};

// The user's text for a failed load of the named file; systemError is the
// error number behind SXP_ERROR_UNREADABLE.
wxString SxPLoadErrorText(int code, const wxString& fileName, int systemError = 0);
// The same for a load of the file, with what the file says of the failure.
wxString SxPLoadErrorText(const CSxPFile& file, int code);

// Magnitude and angle (degrees) to real and imaginary part; null outputs
// are not computed.
void PolarToCartesian(double magnitude, double angle, double* real, double* imaginary);
// Real and imaginary part to magnitude and angle in degrees, 0 to below 360;
// null outputs are not computed.
void CartesianToPolar(double real, double imaginary, double* magnitude, double* angle);
