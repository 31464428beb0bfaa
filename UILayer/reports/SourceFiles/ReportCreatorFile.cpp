// The report model's file: naming, the file header, finishing.
#include "ReportCreator.h"

#include "ReportFileOwnership.h"
#include "ReportFileReader.h"
#include "ReportFileWriter.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>

namespace
{
// Offset of the data-row count in the file.
constexpr wxFileOffset ROW_COUNT_OFFSET = 8;

wxString SystemErrorText(int error)
{
    // 0: a failure the system gave no number for.
    return wxSysErrorMsgStr(static_cast<unsigned long>(error != 0 ? error : EIO));
}

// Each character becomes one 16-bit unit, so a one-digit version gives 8 bytes: version 3 is
// written as 55 00 4C 00 50 00 33 00. ROW_COUNT_OFFSET counts on that length.
void WriteMagic(CReportFileWriter& file, int formatVersion)
{
    const wxString magic = wxString::Format(wxS("ULP%d"), formatVersion);
    for (const wxUniChar character : magic)
        file.WriteInt16(static_cast<int16_t>(character.GetValue()));
}
} // namespace

// Makes the temporary file, derives the report's name from it and hands the open descriptor to the
// writer, which closes it later. On failure the temporary name stays empty, so the next
// WriteFileHeader tries again.
bool wxReportCreator::NameFiles()
{
    if (m_workFolder.empty())
    {
        KeepFailure(wxS("There is no folder to make the report file in."));
        return false;
    }
    wxFileName prefix(m_workFolder, wxS("report"));
    prefix.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                     wxPATH_NORM_LONG);
    // A new, uniquely named file that only this user can read or write.
    std::string pattern = std::string(prefix.GetFullPath().utf8_str()) + "XXXXXX";
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        KeepFailure(wxString::Format(wxS("The report file could not be made in the folder \"%s\": %s."),
                                     prefix.GetPath(), SystemErrorText(errno)));
        return false;
    }
    // mkostemp has replaced the six X's in place, so pattern now holds the real name: with a1B2c3
    // chosen, the temporary file is reporta1B2c3 and the finished one reporta1B2c3.ulp.
    m_temporaryFileName = wxString::FromUTF8(pattern);
    wxFileName reportName(m_temporaryFileName);
    reportName.SetExt(wxS("ulp"));
    m_reportFileName = reportName.GetFullPath();
    if (!m_writer)
        m_writer = std::make_unique<CReportFileWriter>();
    m_writer->Attach(descriptor);
    return true;
}

// Only the first failure is kept, because later ones tend to follow from it. WriteFileHeader
// clears it for a new run.
void wxReportCreator::KeepFailure(const wxString& text)
{
    if (m_failure.empty())
        m_failure = text;
}

void wxReportCreator::KeepWriteFailure(const wxString& fileName, int error)
{
    KeepFailure(wxString::Format(wxS("The report file \"%s\" could not be written: %s."), fileName,
                                 SystemErrorText(error)));
}

bool wxReportCreator::WriteFileHeader()
{
    if (m_readOnly)
        return false;
    m_failure.clear();
    // The reader is closed before the file it may have open is written anew.
    if (m_reader)
        m_reader->Close();
    // A name left from an earlier run is used again: Open empties that file, or creates it afresh
    // when CloseFile has already renamed it away.
    if (m_temporaryFileName.empty())
    {
        if (!NameFiles())
            return false;
    }
    else
    {
        if (!m_writer)
            m_writer = std::make_unique<CReportFileWriter>();
        if (!m_writer->Open(m_temporaryFileName))
        {
            KeepWriteFailure(m_temporaryFileName, m_writer->GetError());
            return false;
        }
    }
    m_readMode = false;
    m_rowCount = 0;
    m_complete = false;

    CReportFileWriter& file = *m_writer;
    WriteMagic(file, m_formatVersion);
    // Holds the place of the row count, which is known only at the end; CloseFile writes the real
    // number over it.
    file.WriteInt32(0);
    CReportObject::WriteText(file, m_reportDate);
    CReportObject::WriteText(file, m_programName);
    CReportObject::WriteText(file, m_title);
    file.WriteDouble(m_geometry.topMargin);
    file.WriteDouble(m_geometry.leftMargin);
    file.WriteDouble(m_geometry.bottomMargin);
    file.WriteDouble(m_geometry.fourthMargin);
    file.WriteDouble(m_geometry.pageHeight);
    file.WriteDouble(m_geometry.pageWidth);
    // Both counts come before the elements, and all layouts, header then footer, come before any
    // element's data. Elements added after this point are not in the file's header.
    file.WriteInt32(static_cast<int32_t>(m_header.size()));
    file.WriteInt32(static_cast<int32_t>(m_footer.size()));
    for (const auto& element : m_header)
        element->WriteObjectLayout(file);
    for (const auto& element : m_footer)
        element->WriteObjectLayout(file);
    for (const auto& element : m_header)
        element->WriteData(file, m_formatVersion);
    for (const auto& element : m_footer)
        element->WriteData(file, m_formatVersion);
    m_headerWritten = true;
    return true;
}

// Finishes the report under its temporary name and renames it only when everything was written, so
// a file under the report's name is a whole one.
void wxReportCreator::CloseFile()
{
    if (m_readOnly || m_readMode)
    {
        CloseReadFile();
        return;
    }
    // A report closed before any row was written still gets its header.
    if (!m_headerWritten)
        WriteFileHeader();
    // Nothing is open when the header failed or the report was finished before, so a repeated call
    // changes nothing.
    if (!m_writer || !m_writer->IsOpen())
        return;
    m_writer->WriteInt32At(ROW_COUNT_OFFSET, m_rowCount);
    // Close also reports write errors from earlier in the run, so this one check covers the rows
    // and the header too.
    if (!m_writer->Close())
        KeepWriteFailure(m_temporaryFileName, m_writer->GetError());
    else if (::rename(m_temporaryFileName.utf8_str(), m_reportFileName.utf8_str()) != 0)
        KeepWriteFailure(m_reportFileName, errno);
    else
    {
        m_complete = true;
        RememberMadeReportFile(m_reportFileName);
        return;
    }
    // Reached only when closing or renaming failed; the failure text is already kept.
    DiscardUnfinishedFile();
}

void wxReportCreator::DiscardUnfinishedFile()
{
    m_complete = false;
    if (!m_temporaryFileName.empty() && wxFileExists(m_temporaryFileName))
        wxRemoveFile(m_temporaryFileName);
}

// Empty until CloseFile has succeeded, and empty for a report being read, so callers get no name
// of a half-written file.
wxString wxReportCreator::GetFileName() const
{
    return m_complete && !m_readMode ? m_reportFileName : wxString();
}

// Setting both flags makes WriteFileHeader refuse to write and CloseFile close the reader alone.
void wxReportCreator::SetReadOnly()
{
    m_readOnly = true;
    m_readMode = true;
}

void wxReportCreator::CloseReadFile()
{
    if (m_reader)
        m_reader->Close();
}
