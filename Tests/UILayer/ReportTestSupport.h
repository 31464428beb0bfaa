// Helpers of the report tests: a scratch folder, report files written byte
// by byte (independently of the writer, so that the reader meets exactly
// the bytes a test means), and a canvas that records what a page draws with
// fixed text metrics.
#pragma once

#include "DialogRuleCheck.h"
#include "ReportCanvas.h"
#include "ReportCreator.h"
#include "ReportFooter.h"
#include "ReportObject.h"
#include "ReportPageRow.h"
#include "ReportPresenter.h"
#include "ReportPrintout.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace HvTest
{
// Prints every page of the presenter's report on A4 into the PostScript
// file through the print framework's own PostScript printer, without its
// dialog, over the parent; whether the printer reports success.
inline bool PrintReportToPostScript(wxReportPresenter* presenter, wxWindow* parent, const wxString& path)
{
    ReportPrintout printout(presenter, wxS("Printing..."));
    wxPrintData printData;
    printData.SetPaperId(wxPAPER_A4);
    printData.SetPrintMode(wxPRINT_MODE_FILE);
    printData.SetFilename(path);
    wxPrintDialogData dialogData(printData);
    dialogData.SetFromPage(1);
    dialogData.SetToPage(presenter->GetPageCount());
    wxPostScriptPrinter printer(&dialogData);
    const CPostScriptPrintProgressAllowed progress;
    return printer.Print(parent, &printout, false);
}

// A fresh folder, removed with everything in it; in memory where the
// system offers a memory file system (tests write many small files).
class CMemoryTempFolder
{
public:
    CMemoryTempFolder()
    {
        const bool inMemory = wxDirExists(wxS("/dev/shm")) && access("/dev/shm", W_OK) == 0;
        std::string pattern = inMemory ? "/dev/shm/hvmeva-report-test-XXXXXX" : "/tmp/hvmeva-report-test-XXXXXX";
        m_path = mkdtemp(pattern.data());
    }
    ~CMemoryTempFolder() { wxFileName::Rmdir(Path(), wxPATH_RMDIR_RECURSIVE); }
    CMemoryTempFolder(const CMemoryTempFolder&) = delete;
    CMemoryTempFolder& operator=(const CMemoryTempFolder&) = delete;

    wxString Path() const { return wxString::FromUTF8(m_path); }
    wxString File(const char* name) const { return Path() + wxS("/") + wxString::FromUTF8(name); }

private:
    std::string m_path;
};

inline std::vector<uint8_t> ReadFileBytes(const wxString& name)
{
    std::ifstream stream(std::string(name.utf8_str()), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const wxString& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream stream(std::string(name.utf8_str()), std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + i);
    return static_cast<int32_t>(value);
}

// A report file put together field by field.
class CReportBytes
{
public:
    std::vector<uint8_t> bytes;

    CReportBytes& Raw(std::initializer_list<uint8_t> values)
    {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    CReportBytes& Int16(int16_t value) { return Little(static_cast<uint16_t>(value), 2); }
    CReportBytes& Int32(int32_t value) { return Little(static_cast<uint32_t>(value), 4); }
    CReportBytes& UInt32(uint32_t value) { return Little(value, 4); }
    CReportBytes& Double(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Little(bits, 8);
    }
    // A text of code units below U+10000, with its byte count.
    CReportBytes& Text(const std::u16string& text)
    {
        Int32(static_cast<int32_t>(2 * text.size() + 2));
        for (char16_t unit : text)
            Little(unit, 2);
        return Little(0, 2);
    }
    CReportBytes& Magic(int version) { return Raw({'U', 0, 'L', 0, 'P', 0, uint8_t('0' + version), 0}); }

    // The file header up to H and F, with the default geometry.
    CReportBytes& Header(int version, int32_t headerCount = 0, int32_t footerCount = 0, double pageHeight = 297.0)
    {
        Magic(version).Int32(0).Text(u"01/02/2024  10:11:12").Text(u"MEVA").Text(u"Title");
        Double(10.0).Double(10.0).Double(15.0).Double(0.0).Double(pageHeight).Double(210.0);
        return Int32(headerCount).Int32(footerCount);
    }

    // A layout record in hundredths of a millimetre.
    CReportBytes& Layout(int16_t kind, int32_t x, int32_t y, int32_t width, int32_t height, int32_t advanceX,
                         int32_t advanceY, uint32_t flags = 0, int32_t weight = 400)
    {
        Int32(x).Int32(y).Int32(width).Int32(height).Int32(advanceX).Int32(advanceY).Int32(0).Int32(0);
        Int16(kind).UInt32(flags);
        Int32(8).Int32(wxFONTFAMILY_SWISS).Int32(wxFONTSTYLE_NORMAL).Int32(weight).Int32(0).Int32(-1);
        return Text(u"Sans");
    }

    // A data record with a text; version 6 adds flags, reserved words and
    // the default colours.
    CReportBytes& Data(int version, int16_t kind, const std::u16string& text, int32_t integerValue = 0,
                       uint32_t flags = 0)
    {
        Int16(kind).Double(0.0).Int32(integerValue).Text(text);
        return Tail(version, flags);
    }
    CReportBytes& PictureData(int version, int16_t kind, const std::vector<uint8_t>& picture)
    {
        Int16(kind).Double(0.0).Int32(0).Int32(static_cast<int32_t>(picture.size()));
        bytes.insert(bytes.end(), picture.begin(), picture.end());
        return Tail(version, 0);
    }
    CReportBytes& Tail(int version, uint32_t flags)
    {
        if (version >= 6)
            UInt32(flags).Int32(0).Int32(0).UInt32(0x000000FF).UInt32(0xFFFFFFFF);
        return *this;
    }
    CReportBytes& SectionDefinition(int version, int32_t elementCount)
    {
        return Data(version, REPORT_KIND_SECTION_DEFINITION, u"", elementCount);
    }

private:
    CReportBytes& Little(uint64_t value, int byteCount)
    {
        for (int i = 0; i < byteCount; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
};

// Records what a page draws. Every character is 10 pixels wide and 12 high.
class CRecordingReportCanvas : public IReportCanvas
{
public:
    static constexpr int CHARACTER_WIDTH = 10;
    static constexpr int TEXT_HEIGHT = 12;

    struct SText
    {
        wxString text;
        int x;
        int y;
        wxRect clip;
    };
    struct SLine
    {
        int x1, y1, x2, y2;
    };
    struct SPicture
    {
        int x, y;
        wxSize size;
    };

    std::vector<SText> texts;
    std::vector<SLine> rules;
    std::vector<SPicture> pictures;
    std::vector<wxRect> fills;

    void FillBox(const wxRect& box, const wxColour&, const wxColour&) override { fills.push_back(box); }
    void DrawRule(int x1, int y1, int x2, int y2) override { rules.push_back({x1, y1, x2, y2}); }
    void DrawPicture(CReportObject& element, int x, int y) override
    {
        pictures.push_back({x, y, element.GetPictureDimensions()});
    }
    wxSize MeasureText(CReportObject&, const wxString& text) override
    {
        return wxSize(CHARACTER_WIDTH * static_cast<int>(text.length()), TEXT_HEIGHT);
    }
    void DrawText(CReportObject&, const wxString& text, int x, int y, const wxRect& clip) override
    {
        texts.push_back({text, x, y, clip});
    }

    const SText* FindText(const wxString& text) const
    {
        for (const SText& drawn : texts)
        {
            if (drawn.text == text)
                return &drawn;
        }
        return nullptr;
    }
};

// The bytes of a PNG picture of the given size.
inline std::vector<uint8_t> MakePng(int width, int height)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 90, 160);
    wxMemoryOutputStream stream;
    image.SaveFile(stream, wxBITMAP_TYPE_PNG);
    std::vector<uint8_t> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A report of the numerical window's form: logo, title, one panel picture
// (unless left out), a label and a value in the header, a rule, program
// name, page number and date in the footer, and one section of one empty
// row.
inline void BuildNumericalStyleReport(wxReportCreator& report, bool withPanel = true)
{
    const wxFont title = wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Italic().Bold().Underlined();
    const wxFont label = wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold();
    const wxFont value = wxFontInfo(8).Family(wxFONTFAMILY_SWISS);
    const wxFont footer = wxFontInfo(6).Family(wxFONTFAMILY_SWISS);

    auto logo = std::make_unique<CReportObject>(5, -7, 10, 10);
    const std::vector<uint8_t> png = MakePng(32, 32);
    logo->SetImageData(png.data(), png.size());
    report.AddHeaderObject(std::move(logo));
    auto heading = std::make_unique<CReportObject>(16, 0, 70, 12);
    heading->SetText(L"Numerical Printout");
    heading->SetFont(title);
    report.AddHeaderObject(std::move(heading));
    auto panel = std::make_unique<CReportObject>(10, 8, 120, 45);
    wxBitmap panelPicture(static_cast<int>(120 * panel->GetScale()), static_cast<int>(45 * panel->GetScale()));
    {
        wxMemoryDC dc(panelPicture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.DrawRectangle(10, 10, 200, 100);
    }
    panel->SetBitmap(panelPicture);
    if (withPanel)
        report.AddHeaderObject(std::move(panel));
    auto sensors = std::make_unique<CReportObject>(0, 58.5, 25, 4.2333333);
    sensors->SetText(L"Sensor(s):");
    sensors->SetFont(label);
    sensors->SetRightAligned(true);
    report.AddHeaderObject(std::move(sensors));
    auto sensor = std::make_unique<CReportObject>(26, 58.5, 45, 4.2333333);
    sensor->SetTextString(wxS("A = KYL-18P,100001 (Legacy)"));
    sensor->SetFont(value);
    report.AddHeaderObject(std::move(sensor));

    auto rule = std::make_unique<CReportObject>(0, 12, 190, 0);
    rule->SetSpacer(-1, -1);
    report.AddFooterObject(std::move(rule));
    AddProgramFooter(report, footer);
    // A fixed date, for pages that can be compared.
    report.SetReportDate(wxDateTime(24, wxDateTime::Dec, 2024, 18, 30, 5));
    report.SetReportTitle(wxS("Numerical Report"));
    WriteEmptyPageRow(report);
}
} // namespace HvTest
