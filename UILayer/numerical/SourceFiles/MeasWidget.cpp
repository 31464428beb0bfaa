#include "MeasWidget.h"

#include "FormatString.h"
#include "ImgScale.h"
#include "NumberText.h"
#include "TextExtentCache.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <cstring>

wxColour DarkenColour(const wxColour& colour, int percent)
{
    const double factor = (100 - percent) * 0.01;
    auto scale = [factor](unsigned char channel) {
        return static_cast<unsigned char>(static_cast<int>(channel * factor) & 0xFF);
    };
    return wxColour(scale(colour.Red()), scale(colour.Green()), scale(colour.Blue()), 255);
}

bool IsNaN(double value)
{
    return std::isnan(value);
}

bool IsNegativeInfinity(double value)
{
    const double minusInfinity = -HUGE_VAL;
    return std::memcmp(&value, &minusInfinity, sizeof value) == 0;
}

namespace HvZOR
{
namespace
{
// Draws as the device context's DrawText does. On the screen (withoutBounds)
// a context that draws through a graphics context is spared the extent it
// would measure for its bounding box, a second text layout per text that no
// paint uses.
void DrawTextAt(wxDC& dc, const wxString& text, int x, int y, bool withoutBounds)
{
    wxGraphicsContext* context = withoutBounds ? dc.GetGraphicsContext() : nullptr;
    if (context && !text.empty() && text.find('\n') == wxString::npos &&
        dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && dc.GetLogicalFunction() == wxCOPY)
        context->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
}

bool IsSmallKind(int kind)
{
    return kind == CMeasWidget::Raised || kind == CMeasWidget::Lowered || kind == CMeasWidget::PulseSymbol;
}

wxFont MakeSwissFont(int size)
{
    return wxFont(size, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}
} // namespace

CMeasWidget::CMeasWidget() : m_textColour(0, 0, 0), m_format(wxS("%5.2f"))
{
    m_parts[0].Text = wxS("88.88");
    m_parts[0].Kind = Text;
}

CMeasWidget::~CMeasWidget() = default;

void CMeasWidget::SetRelativePlacement(int ownerWidth, int ownerHeight, double xPercent, double yPercent,
                                       double widthPercent, double heightPercent)
{
    m_xPercent = xPercent;
    m_yPercent = yPercent;
    m_widthPercent = widthPercent;
    m_heightPercent = heightPercent;
    m_relative = true;
    UpdateLayout(ownerWidth, ownerHeight);
}

void CMeasWidget::UpdateLayout(int ownerWidth, int ownerHeight)
{
    if (!m_relative)
        return;
    const int width = static_cast<int>(m_widthPercent * 0.01 * ownerWidth);
    const int height = static_cast<int>(m_heightPercent * 0.01 * ownerHeight);
    const int x = static_cast<int>(m_xPercent * 0.01 * ownerWidth);
    const int y = static_cast<int>(m_yPercent * 0.01 * ownerHeight);
    // The fitted font stays valid while the rectangle keeps its size.
    if (width != m_width || height != m_height)
        ResetFont();
    m_width = width;
    m_height = height;
    m_x = x;
    m_y = y;
}

void CMeasWidget::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
    ResetFont();
}

void CMeasWidget::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

bool CMeasWidget::HitTest(const wxPoint& point) const
{
    return !m_hidden && m_x < point.x && point.x < m_x + m_width && m_y < point.y && point.y < m_y + m_height;
}

void CMeasWidget::SetPartText(const wxString& text, int index)
{
    if (index >= 0 && index < PART_COUNT)
        m_parts[index].Text = text;
}

void CMeasWidget::SetPartKind(int kind, int index)
{
    if (index >= 0 && index < PART_COUNT)
        m_parts[index].Kind = kind;
}

void CMeasWidget::SetPartStacked(bool stacked, int index)
{
    if (index >= 0 && index < PART_COUNT)
        m_parts[index].Stacked = stacked;
}

void CMeasWidget::SetPartBitmaps(int index, const unsigned char* first, size_t firstLength,
                                 const unsigned char* second, size_t secondLength, const unsigned char* third,
                                 size_t thirdLength)
{
    if (index < 0 || index >= PART_COUNT)
        return;
    TextPart& part = m_parts[index];
    part.Kind = Bitmap;
    const unsigned char* images[3] = {first, second, third};
    const size_t lengths[3] = {firstLength, secondLength, thirdLength};
    for (int rank = 0; rank < 3; ++rank)
    {
        if (!images[rank] || (rank > 0 && lengths[rank] == 0))
            continue;
        wxMemoryInputStream stream(images[rank], lengths[rank]);
        wxImage image;
        if (image.LoadFile(stream, wxBITMAP_TYPE_PNG))
            part.Bitmaps[rank] = wxBitmap(image).GetSubBitmap(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
        else
            part.Bitmaps[rank] = wxBitmap();
    }
}

void CMeasWidget::SetValue(double value)
{
    wxString text;
    if (IsNaN(value))
        text = wxS("INF");
    else
        text = FormatString(m_format, value);
    NormalizeDecimalPoint(text);
    SetValueText(text);
}

void CMeasWidget::SetValueText(const wxString& text)
{
    for (TextPart& part : m_parts)
    {
        if (part.Kind == Value)
        {
            part.Text = text;
            return;
        }
    }
}

wxString CMeasWidget::GetValueText() const
{
    for (const TextPart& part : m_parts)
        if (part.Kind == Value)
            return part.Text;
    return wxString();
}

void CMeasWidget::SetDigits(int totalDigits, int decimals)
{
    m_totalDigits = totalDigits;
    m_decimals = decimals;
    m_format = wxString::Format(wxS("%%%d.%df"), totalDigits, decimals);
}

wxString CMeasWidget::GetText() const
{
    wxString text;
    for (const TextPart& part : m_parts)
    {
        if (part.Kind == None)
            break;
        if (part.Kind == Text || part.Kind == Raised || part.Kind == Lowered)
            text += part.Text;
    }
    return text;
}

void CMeasWidget::GetUserData(void** a, void** b) const
{
    if (!a || !b)
        return;
    *a = m_userData[0];
    *b = m_userData[1];
}

void CMeasWidget::SetBackgroundColour(const wxColour& colour)
{
    if (!m_background)
        m_background = std::make_unique<wxColour>(colour);
    else
        *m_background = colour;
}

void CMeasWidget::SetAlignment(int alignment)
{
    if (alignment >= 0 && alignment <= 2)
        m_alignment = alignment;
}

void CMeasWidget::SetEdges(int mask, int lineWidth, int lengthPercent)
{
    m_edgeMask = mask & 0xF;
    m_edgeLineWidth = lineWidth;
    m_edgeLength = std::clamp(lengthPercent, 0, 100);
}

// --- Fonts ---

wxString CMeasWidget::ValueTemplate() const
{
    const wxString eights(wxS('8'), 25);
    const int n = m_totalDigits > 0 ? m_totalDigits : m_decimals + 3;
    wxString text = eights.Left(static_cast<size_t>(std::clamp(n, 0, 25)));
    const int point = n - m_decimals - 1;
    if (m_decimals > 0 && point > 0 && point < static_cast<int>(text.length()))
        text[static_cast<size_t>(point)] = wxS('.');
    return text;
}

int CMeasWidget::FontSizeForBox(int width, int height, int lineWidth, int lineHeight)
{
    if (lineHeight == 0 || lineWidth == 0)
        return 4;
    const double ratio = std::min(static_cast<double>(height) / lineHeight, static_cast<double>(width) / lineWidth);
    int size = static_cast<int>(std::floor(ratio * 0.92 * REFERENCE_FONT_SIZE));
    size = std::max(size, 3);
    // A 70-point Swiss font renders badly on some systems.
    if (size == 70)
        size = 69;
    return size;
}

void CMeasWidget::FitFont(wxDC& dc)
{
    const wxFont reference = MakeSwissFont(REFERENCE_FONT_SIZE);
    FitFontWith([this, &dc, &reference](const wxString& text) { return TextExtent(dc, text, &reference); });
}

void CMeasWidget::FitFontWith(const TextMeasure& measure)
{
    m_ownFont.reset();
    int lineWidth = m_margin;
    int lineHeight = 0;
    m_stackedWidth = 0;
    m_loweredSeen = false;
    m_raisedSeen = false;
    for (const TextPart& part : m_parts)
    {
        wxString text;
        switch (part.Kind)
        {
        case Text:
            text = part.Text.empty() ? wxString(wxS("8")) : part.Text;
            break;
        case Raised:
            text = part.Text;
            m_raisedSeen = true;
            break;
        case Lowered:
            text = part.Text;
            m_loweredSeen = true;
            break;
        case Value:
            text = ValueTemplate();
            break;
        case PulseSymbol:
            text = wxS("aa");
            m_raisedSeen = true;
            break;
        default:
            continue;
        }
        if (text.empty())
            continue;
        const wxSize extent = measure(text + m_unit);
        int w = extent.GetWidth();
        int h = extent.GetHeight();
        if (IsSmallKind(part.Kind))
        {
            h = static_cast<int>(std::floor(0.6 * h));
            w = static_cast<int>(std::floor(0.6 * w));
            m_stackedWidth = std::max(m_stackedWidth, w);
        }
        else
        {
            m_stackedWidth = 0;
        }
        if (!part.Stacked)
        {
            lineWidth += m_stackedWidth > 0 ? m_stackedWidth : w;
            m_stackedWidth = 0;
        }
        lineHeight = std::max(lineHeight, h);
    }
    double height = lineHeight;
    if (m_loweredSeen)
        height *= 1.2;
    if (m_raisedSeen)
        height *= 1.2;
    lineHeight = static_cast<int>(std::floor(height));
    m_fontSize = FontSizeForBox(m_width, m_height, lineWidth, lineHeight);
    m_ownFont = std::make_unique<wxFont>(MakeSwissFont(m_fontSize));
    m_lineWidth = static_cast<int>(m_fontSize * lineWidth / static_cast<double>(REFERENCE_FONT_SIZE));
}

void CMeasWidget::EnsureFont(wxDC& dc)
{
    if (!m_ownFont)
        FitFont(dc);
}

void CMeasWidget::ResetFont()
{
    m_ownFont.reset();
    m_fontSize = 3;
}

wxFont* CMeasWidget::DrawingFont()
{
    wxFont* font = m_fontProvider ? m_fontProvider->GetFont() : nullptr;
    return font ? font : m_ownFont.get();
}

int CMeasWidget::CountShownParts() const
{
    return static_cast<int>(
        std::count_if(std::begin(m_parts), std::end(m_parts), [](const TextPart& part) { return part.Kind != None; }));
}

bool CMeasWidget::IsTextClipped(wxDC& dc)
{
    if (!m_ownFont)
        return false;
    const TextPart* found = nullptr;
    for (const TextPart& part : m_parts)
    {
        if (part.Kind == Text || part.Kind == Value)
        {
            found = &part;
            break;
        }
    }
    if (!found)
        return false;
    wxString text = found->Kind == Text ? found->Text : ValueTemplate();
    if (!m_unit.empty())
        text += wxS(" ") + m_unit;
    if (text.empty())
        return false;
    const wxSize extent = TextExtent(dc, text, DrawingFont());
    return extent.GetWidth() >= m_width || extent.GetHeight() >= m_height;
}

wxSize CMeasWidget::TextExtent(wxDC& dc, const wxString& text, const wxFont* font)
{
    if (m_extentCache)
    {
        const wxFont current = font ? *font : dc.GetFont();
        if (current.IsOk())
            return m_extentCache->Measure(dc, text, current);
    }
    wxCoord w = 0;
    wxCoord h = 0;
    dc.GetTextExtent(text, &w, &h, nullptr, nullptr, font);
    return wxSize(w, h);
}

const wxBitmap* CMeasWidget::SelectPartBitmap(const TextPart& part, int width, int height) const
{
    const wxBitmap* chosen = &part.Bitmaps[0];
    auto smaller = [width, height](const wxBitmap* bitmap) {
        return bitmap->IsOk() && bitmap->GetWidth() < width && bitmap->GetHeight() < height;
    };
    if (smaller(chosen) && part.Bitmaps[1].IsOk())
        chosen = &part.Bitmaps[1];
    if (smaller(chosen) && part.Bitmaps[2].IsOk())
        chosen = &part.Bitmaps[2];
    return chosen;
}

void CMeasWidget::Draw(wxDC& dc)
{
    const wxSize dcSize = dc.GetSize();
    UpdateLayout(dcSize.GetWidth(), dcSize.GetHeight());
    dc.DestroyClippingRegion();

    if (m_background)
    {
        if (m_width - 4 > 0 && m_height > 0)
        {
            const wxPen oldPen = dc.GetPen();
            const wxBrush oldBrush = dc.GetBrush();
            dc.SetBrush(wxBrush(*m_background, wxBRUSHSTYLE_SOLID));
            dc.SetPen(wxPen(DarkenColour(*m_background, 10), 1, wxPENSTYLE_SOLID));
            dc.DrawRectangle(m_x, m_y, m_width - 4, m_height);
            dc.SetPen(oldPen);
            dc.SetBrush(oldBrush);
        }
    }
    else if (m_edgeMask != 0 && m_edgeLineWidth != 0 && m_edgeLength != 0)
    {
        const double a = (100 - m_edgeLength) * 0.005;
        const double b = 1.0 - a;
        const wxPen oldPen = dc.GetPen();
        dc.SetPen(wxPen(m_textColour, m_edgeLineWidth, wxPENSTYLE_SOLID));
        const int xa = m_x + static_cast<int>(m_width * a);
        const int xb = m_x + static_cast<int>(m_width * b);
        const int ya = m_y + static_cast<int>(m_height * a);
        const int yb = m_y + static_cast<int>(m_height * b);
        if (m_edgeMask & 1)
            dc.DrawLine(xa, m_y, xb, m_y);
        if (m_edgeMask & 2)
            dc.DrawLine(m_x, ya, m_x, yb);
        if (m_edgeMask & 4)
            dc.DrawLine(xa, m_y + m_height, xb, m_y + m_height);
        if (m_edgeMask & 8)
            dc.DrawLine(m_x + m_width, ya, m_x + m_width, yb);
        dc.SetPen(oldPen);
    }
    if (m_hidden)
        return;

    if (!m_ownFont)
        FitFont(dc);
    dc.SetClippingRegion(m_x, m_y, m_width, m_height);
    wxFont* font = DrawingFont();
    if (font)
        dc.SetFont(*font);
    const int fontPoints = font ? font->GetPointSize() : m_fontSize;

    const int mHeight = TextExtent(dc, wxS("M"), font).GetHeight();
    int y = m_y + (m_height - mHeight) / 2;
    const int shownParts = CountShownParts();

    auto lineText = [this, shownParts](const TextPart& part) {
        wxString text = part.Text;
        if (shownParts == 1)
        {
            if (!m_unit.empty())
                text += wxS(" ") + m_unit;
            if (m_alignment == 1 || m_alignment == 2)
                text.Trim(true).Trim(false);
        }
        return text;
    };

    int x = m_x;
    if (m_alignment == 0)
    {
        x = m_x + m_margin;
    }
    else
    {
        if (shownParts == 1)
        {
            const TextPart* only = nullptr;
            for (const TextPart& part : m_parts)
                if (part.Kind != None)
                    only = &part;
            const int w = TextExtent(dc, lineText(*only), font).GetWidth();
            x = m_alignment == 2 ? m_x + m_width - w : m_x + static_cast<int>((m_width - w) * 0.5);
        }
        else
        {
            x = m_x + m_width - m_lineWidth;
        }
    }

    dc.SetTextForeground(m_textColour);
    m_stackedWidth = 0;
    for (const TextPart& part : m_parts)
    {
        int w = 0;
        switch (part.Kind)
        {
        case None:
            continue;
        case Bitmap:
        {
            const wxBitmap* bitmap = SelectPartBitmap(part, m_width, m_height);
            if (bitmap && bitmap->IsOk())
            {
                const wxBitmap fitted = ScaleBitmapToFit(*bitmap, m_width - 2, m_height - 2);
                dc.DrawBitmap(fitted, m_x + (m_width - fitted.GetWidth() - 1) / 2,
                              m_y + (m_height - fitted.GetHeight() - 1) / 2, true);
            }
            continue;
        }
        case Text:
        case Value:
        {
            const wxString text = lineText(part);
            w = TextExtent(dc, text, font).GetWidth();
            m_stackedWidth = 0;
            DrawTextAt(dc, text, x, y, m_extentCache != nullptr);
            break;
        }
        case Raised:
        case Lowered:
        case PulseSymbol:
        {
            const wxString text = part.Kind == PulseSymbol ? wxString(wxS("aa")) : part.Text;
            const wxSize extent = TextExtent(dc, text, font);
            w = static_cast<int>(0.6 * extent.GetWidth());
            const int h = static_cast<int>(0.6 * extent.GetHeight());
            m_stackedWidth = std::max(m_stackedWidth, w);
            if (part.Kind == Raised)
                y -= h / 3;
            else if (part.Kind == Lowered)
                y += (3 * h) / 4;
            const wxFont small = MakeSwissFont(std::max(3, static_cast<int>(std::floor(0.6 * fontPoints))));
            dc.SetFont(small);
            if (part.Kind == PulseSymbol)
            {
                const wxPen oldPen = dc.GetPen();
                wxPen pen(m_textColour, h > 18 ? 2 : 1, wxPENSTYLE_SOLID);
                pen.SetCap(wxCAP_PROJECTING);
                dc.SetPen(pen);
                const int q = h / 4;
                const int low = y + 3 * q;
                const int high = y + q;
                const int x1 = x + w / 3;
                const int x2 = x + (2 * w) / 3;
                dc.DrawLine(x, low, x1, low);
                dc.DrawLine(x1, low, x1, high);
                dc.DrawLine(x1, high, x2, high);
                dc.DrawLine(x2, high, x2, low);
                dc.DrawLine(x2, low, x + w, low);
                dc.SetPen(oldPen);
            }
            else
            {
                DrawTextAt(dc, text, x, y, m_extentCache != nullptr);
            }
            if (font)
                dc.SetFont(*font);
            if (part.Kind == Raised)
                y += h / 3;
            else if (part.Kind == Lowered)
                y -= (3 * h) / 4;
            break;
        }
        default:
            continue;
        }
        if (!part.Stacked)
        {
            x += m_stackedWidth > 0 ? m_stackedWidth : w;
            m_stackedWidth = 0;
        }
    }
    dc.SetFont(wxNullFont);
}

// --- Font groups ---

void CTrippleFontProvider::SetWidgets(CMeasWidget* first, CMeasWidget* second, CMeasWidget* third)
{
    m_widgets[0] = first;
    m_widgets[1] = second;
    m_widgets[2] = third;
}

wxFont* CTrippleFontProvider::GetFont()
{
    wxFont* chosen = nullptr;
    for (CMeasWidget* widget : m_widgets)
    {
        wxFont* font = widget ? widget->GetFont() : nullptr;
        if (!font)
            continue;
        if (!chosen || font->GetPointSize() < chosen->GetPointSize())
            chosen = font;
    }
    return chosen;
}

void CTrippleFontProvider::ResetFonts()
{
    for (CMeasWidget* widget : m_widgets)
        if (widget)
            widget->ResetFont();
}
} // namespace HvZOR
