// The report model's building interface: header, footer, sections and rows.
#include "ReportCreator.h"

#include "MessageBoxes.h"
#include "ReportFileOwnership.h"
#include "ReportFileReader.h"
#include "ReportFileWriter.h"
#include "ReportPrintSettings.h"

#include <wx/filename.h>

#include <limits>

wxReportCreator::wxReportCreator() : m_workFolder(wxS(".")), m_dateFormat(wxS("%m/%d/%Y  %H:%M:%S"))
{
    // The geometry block keeps the address of the member, not a copy, so a date set later by
    // SetReportDate reaches every element linked to the block.
    m_geometry.reportDate = &m_reportDate;
}

wxReportCreator::~wxReportCreator()
{
    ReleaseReportPrintSettings();
    // Closing comes before the removal below, so the file is deleted only after CloseFile has run.
    CloseFile();
    while (!m_sections.empty())
        EndSection();
    if (m_deleteFileOnDestruction && !m_reportFileName.empty())
        RemoveMadeReportFile(m_reportFileName);
}

void wxReportCreator::SetWorkDirectory(const wxString& folder)
{
    if (folder.empty())
    {
        m_workFolder.clear();
        return;
    }
    wxFileName name = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG);
    // Missing parent folders are made as well. When the folder neither exists nor can be made, the
    // current directory is used instead.
    if (name.DirExists() || name.Mkdir(0777, wxPATH_MKDIR_FULL))
        m_workFolder = name.GetPath();
    else
        m_workFolder = wxS(".");
}

void wxReportCreator::SetDateFormat(const wxString& format) { m_dateFormat = format; }

void wxReportCreator::ShowDefinitionSequenceError()
{
    ShowMessageBoxStyled(wxS("Wrong definition sequence.\n\nHeader, Footer and Misc Information not allowed\n"
                             "during or after report data!"),
                         wxS("Error"), wxOK | wxCENTRE | wxICON_ERROR);
}

void wxReportCreator::SetReportDate(const wxDateTime& dateTime)
{
    if (m_headerWritten)
    {
        ShowDefinitionSequenceError();
        return;
    }
    // The date becomes text here, so SetDateFormat has to be called first; a later format leaves
    // this text as it is. An invalid date gives an empty one.
    m_reportDate = dateTime.IsValid() ? dateTime.Format(m_dateFormat, wxDateTime::Local) : wxString();
}

// Shared by header and footer. A refused element is destroyed with its unique_ptr and the caller
// gets null; an accepted one belongs to the list, and the returned pointer is only borrowed.
CReportObject* wxReportCreator::AddDefinitionObject(wxReportObjList& list, std::unique_ptr<CReportObject> element)
{
    if (!element)
        return nullptr;
    if (m_headerWritten)
    {
        ShowDefinitionSequenceError();
        return nullptr;
    }
    element->LinkGeometry(&m_geometry);
    list.push_back(std::move(element));
    return list.back().get();
}

CReportObject* wxReportCreator::AddHeaderObject(std::unique_ptr<CReportObject> element)
{
    return AddDefinitionObject(m_header, std::move(element));
}

CReportObject* wxReportCreator::AddFooterObject(std::unique_ptr<CReportObject> element)
{
    return AddDefinitionObject(m_footer, std::move(element));
}

// Sections form a stack, and the index is the depth: with one section open at index 0, the next
// gets index 1 and parent 0, and becomes the one AddObject fills.
long wxReportCreator::BeginSection()
{
    auto section = std::make_unique<wxReportSect>();
    section->parentIndex = m_currentSection;
    section->ownIndex = static_cast<long>(m_sections.size());
    m_sections.push_back(std::move(section));
    m_currentSection = m_sections.back()->ownIndex;
    return m_currentSection;
}

wxReportSect* wxReportCreator::CurrentSection()
{
    if (m_currentSection < 0 || m_currentSection >= static_cast<long>(m_sections.size()))
        return nullptr;
    return m_sections[m_currentSection].get();
}

CReportObject* wxReportCreator::AddObject(std::unique_ptr<CReportObject> element)
{
    wxReportSect* section = CurrentSection();
    if (section == nullptr || !element)
        return nullptr;
    element->LinkGeometry(&m_geometry);
    section->elements.push_back(std::move(element));
    return section->elements.back().get();
}

void wxReportCreator::WriteSectionDefinition()
{
    wxReportSect* section = CurrentSection();
    // The file header is tried before the writer is tested, and only if it has not been written
    // yet. Once it is, header and footer elements are refused.
    if (section == nullptr || (!m_headerWritten && !WriteFileHeader()) || !m_writer || !m_writer->IsOpen())
        return;
    // The record carries the element count, so it must precede the layouts: three elements give a
    // record with 3, then three layouts.
    CReportObject::WriteStructuralRecord(*m_writer, REPORT_KIND_SECTION_DEFINITION,
                                         static_cast<int32_t>(section->elements.size()), m_formatVersion);
    for (const auto& element : section->elements)
        element->WriteObjectLayout(*m_writer);
}

bool wxReportCreator::WriteSectionData()
{
    if (!m_headerWritten && !WriteFileHeader())
        return false;
    wxReportSect* section = CurrentSection();
    if (!m_writer || !m_writer->IsOpen() || section == nullptr)
        return false;
    // Data records follow the order of the layouts. Bound variables are read during this call, so
    // the caller sets them beforehand.
    for (const auto& element : section->elements)
        element->WriteData(*m_writer, m_formatVersion);
    // The count stops at 2147483647 instead of overflowing; rows beyond that are still written.
    if (m_rowCount < std::numeric_limits<int32_t>::max())
        ++m_rowCount;
    return true;
}

void wxReportCreator::WriteStructuralRecord(int kind, int32_t integerValue)
{
    // Unlike a section definition or a data row, this never starts the file: without an open
    // writer nothing is written.
    if (m_writer && m_writer->IsOpen())
        CReportObject::WriteStructuralRecord(*m_writer, kind, integerValue, m_formatVersion);
}

void wxReportCreator::WriteSpacer() { WriteStructuralRecord(REPORT_KIND_RULE, 0); }

void wxReportCreator::WriteSectionEnd() { WriteStructuralRecord(REPORT_KIND_SECTION_END, 0); }

void wxReportCreator::EndSection()
{
    if (m_sections.empty())
        return;
    // Destroys the innermost section with its elements, so pointers from AddObject become invalid.
    // With three open, index 2 goes and 1 becomes current; after the last, -1 means none. No end
    // record is written here; that is WriteSectionEnd's part.
    m_sections.pop_back();
    m_currentSection = static_cast<long>(m_sections.size()) - 1;
}
