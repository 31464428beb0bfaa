// The layout of a report's record stream. Pagination and page drawing walk
// the stream with the same routine, so that a page draws exactly the rows
// pagination gave it: pagination starts at the first record and notes where
// each page begins; drawing starts at a page's beginning and stops where
// pagination ended that page.
#include "ReportCreator.h"

#include "ReportCanvas.h"
#include "ReportFileReader.h"
#include "ReportUnits.h"

#include <algorithm>
#include <limits>

using ReportUnits::ToHundredths;
using ReportUnits::ToMillimetres;

struct wxReportCreator::SLayoutPass
{
    // Drawing when set; pagination otherwise.
    IReportCanvas* canvas = nullptr;
    // Section definitions met so far: the next one defines the section of
    // this index.
    long definedSections = 0;

    bool Paginating() const { return canvas == nullptr; }
};

enum class wxReportCreator::ELayoutStep
{
    NEXT,
    // Drawing: the page is full.
    PAGE_FULL,
    END,
    CORRUPT
};

namespace
{
int32_t ClampToInt32(long long value)
{
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// A rule moves the rows below it down by this much (hundredths of a mm).
constexpr int32_t RULE_SPACE = 35;
} // namespace

void wxReportCreator::Paginate()
{
    SLayoutPass pass;
    m_currentSection = -1;
    m_geometry.layoutDepth = m_geometry.topMargin;
    for (;;)
    {
        const ELayoutStep step = LayoutRecord(pass);
        if (step == ELayoutStep::END)
            break;
        if (step == ELayoutStep::CORRUPT)
        {
            m_corrupt = true;
            break;
        }
    }
    m_geometry.pageCount = GetPageCount();
}

void wxReportCreator::DrawReportPage(IReportCanvas& canvas, long pageIndex, double headerScale)
{
    m_geometry.pageCount = GetPageCount();
    if (!m_reader || !m_reader->IsOpen() || pageIndex < 0 || pageIndex >= GetPageCount())
        return;
    const SReportPage& page = m_pages[pageIndex];
    if (!m_reader->Seek(page.position))
        return;
    m_geometry.currentPage = pageIndex;

    for (const auto& element : m_header)
    {
        element->SetScale(headerScale);
        element->ResetPosition();
        element->Draw(canvas, m_formatVersion);
    }
    // A footer element's y is measured upward from the bottom margin line.
    UpdateFooterLimit();
    const double footerBase = m_geometry.pageHeight - m_geometry.bottomMargin;
    for (const auto& element : m_footer)
    {
        const double bottom = footerBase - ToMillimetres(element->GetY());
        element->SetScale(headerScale);
        element->SetCurrentPosition(element->GetX(), ToHundredths(bottom - m_geometry.topMargin));
        element->Draw(canvas, m_formatVersion);
    }

    if (page.section < 0 || page.section >= static_cast<long>(m_sections.size()))
        return;
    m_currentSection = page.section;
    SLayoutPass pass;
    pass.canvas = &canvas;
    pass.definedSections = page.sectionCounter + 1;
    BeginPageLayout();
    while (LayoutRecord(pass) == ELayoutStep::NEXT)
    {
    }
}

wxReportCreator::ELayoutStep wxReportCreator::LayoutRecord(SLayoutPass& pass)
{
    CReportFileReader& file = *m_reader;
    if (file.AtEnd())
        return ELayoutStep::END;
    const long position = static_cast<long>(file.Tell());
    CReportObject record;
    record.LinkGeometry(&m_geometry);
    // A record cut short is as corrupt as one that cannot be read.
    if (!record.ReadData(file, m_formatVersion))
        return ELayoutStep::CORRUPT;

    const int kind = record.GetKind();
    if (m_currentSection < 0 && kind != REPORT_KIND_SECTION_DEFINITION)
        return ELayoutStep::CORRUPT;
    switch (kind)
    {
    case REPORT_KIND_SECTION_DEFINITION:
        return LayoutSectionDefinition(pass, record.GetIntegerValue());
    case REPORT_KIND_SECTION_END:
        return LayoutSectionEnd();
    case REPORT_KIND_RULE:
        LayoutRule(pass, record);
        return ELayoutStep::NEXT;
    case REPORT_KIND_PAGE_NUMBER:
    case REPORT_KIND_DATE:
        // A field cannot begin a row.
        return ELayoutStep::NEXT;
    default:
        return LayoutRow(pass, position);
    }
}

wxReportCreator::ELayoutStep wxReportCreator::LayoutSectionDefinition(SLayoutPass& pass, int32_t elementCount)
{
    CReportFileReader& file = *m_reader;
    if (elementCount < 0 || static_cast<long long>(elementCount) * REPORT_LAYOUT_RECORD_MIN_SIZE > file.BytesLeft())
    {
        file.MarkCorrupt();
        return ELayoutStep::CORRUPT;
    }

    if (pass.Paginating())
    {
        // Pagination builds the sections; they all stay for drawing.
        BeginSection();
        wxReportSect& section = *CurrentSection();
        for (int32_t i = 0; i < elementCount; ++i)
        {
            auto element = std::make_unique<CReportObject>();
            if (!element->ReadObjectLayout(file))
                return ELayoutStep::CORRUPT;
            element->LinkGeometry(&m_geometry);
            section.elements.push_back(std::move(element));
        }
    }
    else
    {
        if (pass.definedSections >= static_cast<long>(m_sections.size()))
            return ELayoutStep::CORRUPT;
        m_currentSection = pass.definedSections;
        for (int32_t i = 0; i < elementCount; ++i)
        {
            CReportObject layout;
            if (!layout.ReadObjectLayout(file))
                return ELayoutStep::CORRUPT;
        }
    }
    ++pass.definedSections;
    PlaceSectionElements(*CurrentSection(), true);
    return ELayoutStep::NEXT;
}

wxReportCreator::ELayoutStep wxReportCreator::LayoutSectionEnd()
{
    // The end of the outermost section ends the report.
    const wxReportSect* section = CurrentSection();
    if (section == nullptr || section->parentIndex < 0 ||
        section->parentIndex >= static_cast<long>(m_sections.size()))
        return ELayoutStep::END;
    m_currentSection = section->parentIndex;
    PlaceSectionElements(*CurrentSection(), true);
    return ELayoutStep::NEXT;
}

void wxReportCreator::LayoutRule(SLayoutPass& pass, CReportObject& rule)
{
    // The rule lies along the bottom edge of the row just laid out and spans
    // the section's columns; the rows that follow move down.
    long long lowestRow = -1000000;
    long long leftmost = 1000000;
    long long rightmost = -1000000;
    for (const auto& element : CurrentSection()->elements)
    {
        lowestRow = std::max(lowestRow, static_cast<long long>(element->GetCurrentY()) - element->GetAdvanceY());
        leftmost = std::min(leftmost, static_cast<long long>(element->GetCurrentX()));
        rightmost = std::max(rightmost, static_cast<long long>(element->GetCurrentX()) + element->GetWidth());
        element->SetCurrentPosition(element->GetCurrentX(),
                                    ReportUnits::AddSaturated(element->GetCurrentY(), RULE_SPACE));
    }
    if (pass.Paginating() || rightmost <= leftmost)
        return;
    rule.PlaceRule(ClampToInt32(leftmost), ClampToInt32(lowestRow), ClampToInt32(rightmost - leftmost));
    rule.SetScale(REPORT_ELEMENT_SCALE);
    rule.Draw(*pass.canvas, m_formatVersion);
}

wxReportCreator::ELayoutStep wxReportCreator::LayoutRow(SLayoutPass& pass, long rowPosition)
{
    CReportFileReader& file = *m_reader;
    wxReportSect& section = *CurrentSection();
    // A row needs elements to take its records; without them it would be
    // read again and again.
    if (section.elements.empty())
    {
        file.MarkCorrupt();
        return ELayoutStep::CORRUPT;
    }
    file.Seek(rowPosition);
    if (pass.Paginating() && m_pages.empty())
    {
        m_pages.push_back({rowPosition, m_currentSection, pass.definedSections - 1});
        BeginPageLayout();
    }

    for (const auto& element : section.elements)
    {
        if (!element->ReadData(file, m_formatVersion))
            return ELayoutStep::CORRUPT;
        if (pass.canvas != nullptr)
            element->Draw(*pass.canvas, m_formatVersion);
        else
            element->Advance();
        // The depth is where the next row's bottom would be.
        m_geometry.layoutDepth =
            std::max(m_geometry.layoutDepth, m_geometry.topMargin + ToMillimetres(element->GetCurrentY()));
    }

    if (m_geometry.layoutDepth > m_geometry.lowestRowBottom)
    {
        if (!pass.Paginating())
            return ELayoutStep::PAGE_FULL;
        m_pages.push_back({static_cast<long>(file.Tell()), m_currentSection, pass.definedSections - 1});
        BeginPageLayout();
    }
    return ELayoutStep::NEXT;
}

void wxReportCreator::BeginPageLayout()
{
    m_geometry.layoutDepth = m_geometry.topMargin;
    if (wxReportSect* section = CurrentSection())
        PlaceSectionElements(*section, false);
}

void wxReportCreator::PlaceSectionElements(wxReportSect& section, bool pushedBelowRows)
{
    // A section that begins below rows already laid out starts under them.
    const double rowsBottom = m_geometry.layoutDepth - m_geometry.topMargin;
    for (const auto& element : section.elements)
    {
        element->ResetPosition();
        if (pushedBelowRows && rowsBottom > ToMillimetres(element->GetY()))
            element->SetCurrentPosition(element->GetX(), ToHundredths(rowsBottom));
    }
}
