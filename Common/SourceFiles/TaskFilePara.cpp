#include "TaskFilePara.h"

#include "TaskFileValues.h"

#include <tinyxml.h>

#include <set>
#include <utility>

namespace
{
wxString ReadCellText(const TiXmlElement& element, const char* name)
{
    wxString text = DecodeTaskText(element.Attribute(name));
    if (text.length() > CTaskFilePara::MaxCellTextLength)
        text.Truncate(CTaskFilePara::MaxCellTextLength);
    return text;
}

// The attribute's integer; the value stays when the attribute is missing.
void ReadCellNumber(const TiXmlElement& element, const char* name, int& value)
{
    if (const char* text = element.Attribute(name))
        value = ParseTaskInt(text, value);
}
} // namespace

std::unique_ptr<TiXmlElement> CTaskFilePara::WriteFloatingCells(const wxString& sheetName,
                                                                std::unique_ptr<CFloatingCellPara> list)
{
    auto sheetFloat = std::make_unique<TiXmlElement>("SheetFloat");
    sheetFloat->SetAttribute("sheet", sheetName.utf8_str().data());
    for (const CFloatingCellPara* record = list.get(); record; record = record->GetNext())
    {
        TiXmlElement* cell = new TiXmlElement("SheetFloatDlg");
        sheetFloat->LinkEndChild(cell);
        cell->SetAttribute("row", record->GetRow().utf8_str().data());
        cell->SetAttribute("col", record->GetCol().utf8_str().data());
        cell->SetAttribute("top", record->m_top);
        cell->SetAttribute("left", record->m_left);
        cell->SetAttribute("height", record->m_height);
        cell->SetAttribute("width", record->m_width);
    }
    return sheetFloat;
}

std::unique_ptr<CFloatingCellPara> CTaskFilePara::ReadFloatingCells(const TiXmlElement* sheetFloat)
{
    if (!sheetFloat)
        return nullptr;
    std::unique_ptr<CFloatingCellPara> head;
    CFloatingCellPara* tail = nullptr;
    std::set<std::pair<wxString, wxString>> seen;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int count = 0;
    for (const TiXmlElement* element = sheetFloat->FirstChildElement("SheetFloatDlg");
         element && count < MaxFloatingCells; element = element->NextSiblingElement("SheetFloatDlg"))
    {
        // The numbers carry over even from a record that is dropped, as
        // they do between kept ones.
        ReadCellNumber(*element, "top", top);
        ReadCellNumber(*element, "left", left);
        ReadCellNumber(*element, "height", height);
        ReadCellNumber(*element, "width", width);
        auto record = std::make_unique<CFloatingCellPara>();
        record->m_row = ReadCellText(*element, "row");
        record->m_col = ReadCellText(*element, "col");
        if (record->m_row.empty() || record->m_col.empty() ||
            !seen.emplace(record->m_row, record->m_col).second)
            continue;
        record->m_top = top;
        record->m_left = left;
        record->m_height = height;
        record->m_width = width;
        ++count;
        if (tail)
            tail = tail->SetNext(std::move(record));
        else
        {
            head = std::move(record);
            tail = head.get();
        }
    }
    return head;
}
