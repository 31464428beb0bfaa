// Reading a report file back: the file header, the page header and footer,
// and the pagination of the record stream.
#include "ReportCreator.h"

#include "ReportFileReader.h"
#include "ReportFileWriter.h"
#include "ReportUnits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The magic as four UTF-16LE code units, "ULP" and the version digit.
bool ReadMagic(CReportFileReader& file, int& formatVersion)
{
    uint8_t magic[8];
    if (!file.ReadBytes(magic, sizeof magic))
        return false;
    static const uint8_t start[] = {'U', 0, 'L', 0, 'P', 0};
    // Byte 6 holds the version digit and byte 7 its zero high byte, so 'U' 0 'L' 0 'P' 0 '6' 0
    // gives version 6; the first six bytes must match exactly.
    if (std::memcmp(magic, start, sizeof start) != 0 || magic[7] != 0 || (magic[6] != '5' && magic[6] != '6'))
        return false;
    formatVersion = magic[6] == '6' ? 6 : 5;
    return true;
}
} // namespace

// Drops the state of the report held so far, then reads in file order: magic, file header, element
// layouts, element data, and last the pagination. A failed open or a wrong magic returns its own
// code; after that the result is the reader's position.
long wxReportCreator::ReadReport(const wxString& fileName)
{
    // A report still being written is finished first.
    if (m_writer && m_writer->IsOpen() && !m_readMode)
        CloseFile();
    if (!m_reader)
        m_reader = std::make_unique<CReportFileReader>();
    m_reader->Close();
    m_readMode = true;
    m_headerWritten = false;
    m_corrupt = false;
    // Emptied before the open, so a file that can't be opened leaves no pages or elements of the
    // previous report behind.
    m_pages.clear();
    m_header.clear();
    m_footer.clear();
    m_sections.clear();
    m_currentSection = -1;
    if (!m_reader->Open(fileName))
        return REPORT_OPEN_FAILED;
    m_reportFileName = fileName;

    if (!ReadMagic(*m_reader, m_formatVersion))
        return REPORT_NOT_A_REPORT;

    int32_t headerCount = 0;
    int32_t footerCount = 0;
    // The || chain fixes the file order: both lists' layouts come before either list's data. The
    // first failure stops the chain, as later records could not be located.
    if (!ReadFileHeader(headerCount, footerCount) || !ReadElementLayouts(m_header, headerCount) ||
        !ReadElementLayouts(m_footer, footerCount) || !ReadElementData(m_header) || !ReadElementData(m_footer))
    {
        // Success returns Tell() as well, so only this flag tells a caller that the reading broke
        // off here.
        m_corrupt = true;
        return m_reader->Tell();
    }
    UpdateFooterLimit();
    Paginate();
    m_headerWritten = false;
    return m_reader->Tell();
}

bool wxReportCreator::ReadFileHeader(int32_t& headerCount, int32_t& footerCount)
{
    CReportFileReader& file = *m_reader;
    if (!file.ReadInt32(m_rowCount) || !CReportObject::ReadText(file, m_reportDate) ||
        !CReportObject::ReadText(file, m_programName) || !CReportObject::ReadText(file, m_title))
        return false;
    // The array order is the order of the six values in the file; swapping entries would load
    // margins into the wrong fields.
    double* const values[] = {&m_geometry.topMargin,    &m_geometry.leftMargin, &m_geometry.bottomMargin,
                              &m_geometry.fourthMargin, &m_geometry.pageHeight, &m_geometry.pageWidth};
    for (double* value : values)
    {
        if (!file.ReadDouble(*value))
            return false;
        // A NaN or infinity would otherwise carry on into the limit that UpdateFooterLimit
        // computes.
        if (!std::isfinite(*value))
        {
            file.MarkCorrupt();
            return false;
        }
    }
    if (!file.ReadInt32(headerCount) || !file.ReadInt32(footerCount))
        return false;
    // Every element has a layout and a data record in the file.
    const long smallestElement = REPORT_LAYOUT_RECORD_MIN_SIZE + ReportDataRecordMinSize(m_formatVersion);
    // Checked before any element is allocated. The sum is widened first, since two int32_t counts
    // can overflow together. If an element took at least 50 bytes, 3 header and 2 footer elements
    // would need 250 bytes left.
    if (headerCount < 0 || footerCount < 0 ||
        (static_cast<long long>(headerCount) + footerCount) * smallestElement > file.BytesLeft())
    {
        file.MarkCorrupt();
        return false;
    }
    return true;
}

bool wxReportCreator::ReadElementLayouts(wxReportObjList& list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        auto element = std::make_unique<CReportObject>();
        if (!element->ReadObjectLayout(*m_reader))
            return false;
        element->ResetPosition();
        element->LinkGeometry(&m_geometry);
        list.push_back(std::move(element));
    }
    return true;
}

// The data records bring no count of their own: the list filled by ReadElementLayouts decides how
// many are read and in which order.
bool wxReportCreator::ReadElementData(wxReportObjList& list)
{
    for (const auto& element : list)
    {
        if (!element->ReadData(*m_reader, m_formatVersion))
            return false;
    }
    return true;
}

// Finds the highest line that a footer element reaches. With a page height of 297 and a bottom
// margin of 20 the limit is 277; an element 10 mm up lowers it to 267, and one with a negative Y
// leaves it at 277.
void wxReportCreator::UpdateFooterLimit()
{
    const double limit = m_geometry.pageHeight - m_geometry.bottomMargin;
    m_geometry.lowestRowBottom = limit;
    for (const auto& element : m_footer)
        m_geometry.lowestRowBottom =
            std::min(m_geometry.lowestRowBottom, limit - ReportUnits::ToMillimetres(element->GetY()));
}
