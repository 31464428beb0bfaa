// The report model: what a measurement window wants printed, written into a
// report file as the window describes it, and read back, paginated and drawn
// page by page for the preview and the printer.
//
// A report has a page header and a page footer (on every page) and a stream
// of data rows in nested sections. Rows go to the file the moment they are
// written, taken from the variables their elements are bound to, so a report
// of any length is never held in memory.
//
// A window prints in this order (GUI thread):
//   1. wxReportCreator report; report.SetWorkDirectory(GetReportWorkFolder());
//   2. AddHeaderObject for each header element, AddFooterObject for each
//      footer element (elements are placed in millimetres);
//   3. SetDateFormat, SetReportDate(now), SetProgramName, SetReportTitle;
//   4. BeginSection, AddObject for each of its elements (data elements bound
//      with SetCharSource / SetStringSource), WriteSectionDefinition, then
//      per row: set the variables, WriteSectionData; WriteSpacer draws a rule
//      under the rows; a further BeginSection nests a section (a table after
//      a picture); every section is closed innermost first with
//      WriteSectionEnd and EndSection;
//   5. CloseFile;
//   6. PresentReport(report, parent) (ReportPresenter.h) shows the preview.
// A report needs at least one data row to have a page.
#pragma once

#include "ReportGeometry.h"
#include "ReportObject.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class CReportFileReader;
class CReportFileWriter;
class IReportCanvas;

using wxReportObjList = std::vector<std::unique_ptr<CReportObject>>;

// One section: its elements, the section that was current when it began
// (-1 for the first) and its own index in the section list.
struct wxReportSect
{
    wxReportObjList elements;
    long parentIndex = -1;
    long ownIndex = 0;
};

using wxReportSectList = std::vector<std::unique_ptr<wxReportSect>>;

// Where a page starts: the file offset of its first record, the section
// current there, and the index of the newest section created by then.
struct SReportPage
{
    long position = 0;
    long section = -1;
    long sectionCounter = -1;
};

// Results of wxReportCreator::ReadReport besides the offset where reading
// stopped.
constexpr long REPORT_OPEN_FAILED = -1;
constexpr long REPORT_NOT_A_REPORT = -2;

class wxReportCreator
{
public:
    wxReportCreator();
    // Finishes the file as CloseFile does, ends every open section and, when
    // asked to, deletes the report file (only a file the report writer made).
    virtual ~wxReportCreator();
    wxReportCreator(const wxReportCreator&) = delete;
    wxReportCreator& operator=(const wxReportCreator&) = delete;

    // --- Definition phase (until the file header is written)
    // The folder the report file is made in: normalised (environment
    // variables, dots, home folder, made absolute) and created with its
    // parents when missing; "." when it cannot be had. An empty name leaves
    // the report without a folder: its file cannot be made, and the report
    // cannot be shown.
    void SetWorkDirectory(const wxString& folder);
    const wxString& GetWorkDirectory() const { return m_workFolder; }
    // Default "%m/%d/%Y  %H:%M:%S".
    void SetDateFormat(const wxString& format);
    void SetReportDate(const wxDateTime& dateTime);
    void SetReportTitle(const wxString& title) { m_title = title; }
    void SetProgramName(const wxString& name) { m_programName = name; }
    // Header and footer elements; the report takes them. Once the file
    // header is written they, and SetReportDate, are refused with the
    // definition-sequence message, and a refused element is discarded.
    // Returns the element now held by the report, or null.
    CReportObject* AddHeaderObject(std::unique_ptr<CReportObject> element);
    CReportObject* AddFooterObject(std::unique_ptr<CReportObject> element);

    // --- Data phase
    // A new section, child of the current one; it becomes current. Returns
    // its index.
    long BeginSection();
    // An element of the current section; without one the element is
    // discarded and null returned.
    CReportObject* AddObject(std::unique_ptr<CReportObject> element);
    void WriteSectionDefinition();
    // One row of the current section; false when there is no file or no
    // current section.
    bool WriteSectionData();
    // A rule under the rows written so far.
    void WriteSpacer();
    void WriteSectionEnd();
    // Removes the newest section; the one before it becomes current.
    void EndSection();
    // Finishes the report file (a report without rows still becomes a
    // complete file) and gives it its final name.
    void CloseFile();
    // The finished report file; empty before CloseFile, in read mode, and
    // when the file could not be written completely.
    wxString GetFileName() const;
    // Closed, and every byte reached the file.
    bool IsReportComplete() const { return m_complete; }
    // Why the file could not be made or written completely, naming the file
    // or its folder and the system's reason (one sentence); empty when
    // nothing failed.
    const wxString& GetFailureText() const { return m_failure; }
    void SetDeleteFileOnDestruction(bool deleteFile) { m_deleteFileOnDestruction = deleteFile; }

    // --- Reading (no display needed)
    // Reads a report file, rebuilds header, footer and sections and divides
    // the rows into pages. Returns REPORT_OPEN_FAILED, REPORT_NOT_A_REPORT,
    // or the offset where reading stopped.
    long ReadReport(const wxString& fileName);
    // Reading met something that cannot be in a report (records before the
    // first section, lengths beyond the file's end, unknown kinds, a record
    // cut short); the pages found before it stay.
    bool IsReportCorrupt() const { return m_corrupt; }
    long GetPageCount() const { return static_cast<long>(m_pages.size()); }
    const std::vector<SReportPage>& GetPages() const { return m_pages; }
    // Draws a page (0-based) of a read report: header and footer at the
    // given pixels per millimetre, then the page's rows.
    void DrawReportPage(IReportCanvas& canvas, long pageIndex, double headerScale);

    // --- State, for drawing and for tests
    int GetFormatVersion() const { return m_formatVersion; }
    long GetRowCount() const { return m_rowCount; }
    bool IsReadMode() const { return m_readMode; }
    bool IsHeaderWritten() const { return m_headerWritten; }
    const wxString& GetReportDateText() const { return m_reportDate; }
    const wxString& GetProgramName() const { return m_programName; }
    const wxString& GetReportTitle() const { return m_title; }
    SReportGeometry& GetGeometry() { return m_geometry; }
    const SReportGeometry& GetGeometry() const { return m_geometry; }
    const wxReportObjList& GetHeaderObjects() const { return m_header; }
    const wxReportObjList& GetFooterObjects() const { return m_footer; }
    const wxReportSectList& GetSections() const { return m_sections; }
    long GetCurrentSection() const { return m_currentSection; }

protected:
    // A model that only reads: it never writes a file, not even when it is
    // destroyed without having read one.
    void SetReadOnly();
    // Closes the file in read mode.
    void CloseReadFile();

private:
    struct SLayoutPass;
    enum class ELayoutStep;

    // A header or footer element, refused once the file header is written.
    CReportObject* AddDefinitionObject(wxReportObjList& list, std::unique_ptr<CReportObject> element);
    bool WriteFileHeader();
    bool NameFiles();
    // Keeps the first failure's text.
    void KeepFailure(const wxString& text);
    void KeepWriteFailure(const wxString& fileName, int error);
    void WriteStructuralRecord(int kind, int32_t integerValue);
    void ShowDefinitionSequenceError();
    void DiscardUnfinishedFile();

    bool ReadFileHeader(int32_t& headerCount, int32_t& footerCount);
    bool ReadElementLayouts(wxReportObjList& list, int32_t count);
    bool ReadElementData(wxReportObjList& list);
    void Paginate();
    // One record of the stream (a whole row for a data row), laid out as
    // pagination and drawing both do.
    ELayoutStep LayoutRecord(SLayoutPass& pass);
    ELayoutStep LayoutSectionDefinition(SLayoutPass& pass, int32_t elementCount);
    ELayoutStep LayoutSectionEnd();
    void LayoutRule(SLayoutPass& pass, CReportObject& rule);
    ELayoutStep LayoutRow(SLayoutPass& pass, long rowPosition);
    void BeginPageLayout();
    void PlaceSectionElements(wxReportSect& section, bool pushedBelowRows);
    wxReportSect* CurrentSection();
    void UpdateFooterLimit();

    wxString m_workFolder;
    std::unique_ptr<CReportFileWriter> m_writer;
    std::unique_ptr<CReportFileReader> m_reader;
    bool m_readMode = false;
    bool m_readOnly = false;
    bool m_headerWritten = false;
    bool m_complete = false;
    bool m_corrupt = false;
    int m_formatVersion = 6;
    int32_t m_rowCount = 0;
    std::vector<SReportPage> m_pages;
    long m_currentSection = -1;
    wxString m_reportDate;
    wxString m_programName;
    wxString m_title;
    SReportGeometry m_geometry;
    wxReportObjList m_header;
    wxReportObjList m_footer;
    wxReportSectList m_sections;
    wxString m_reportFileName;
    wxString m_temporaryFileName;
    wxString m_failure;
    wxString m_dateFormat;
    bool m_deleteFileOnDestruction = false;
};
