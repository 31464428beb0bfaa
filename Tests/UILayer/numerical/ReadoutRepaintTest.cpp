// A result panel that repaints only what changed leaves the same picture on
// the screen as a repaint of the whole panel would, in every numeric window
// kind and through every change of the read-out's width: dashes to a value
// and back, one digit more or less, a sign, another unit.
#include "OneNumericWindowFixture.h"

#include "CSRepository.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "UnitConversion.h"
#include "UnitTexts.h"

#include <wx/dcmemory.h>
#include <wx/region.h>

#include <functional>
#include <limits>
#include <sstream>
#include <vector>

using namespace HvTest;

namespace
{
// What the toolkit does with a panel's paints: the screen keeps its pixels
// outside the region of a paint, whatever the paint draws there.
class CPanelScreen
{
public:
    explicit CPanelScreen(CUIContinuousNumericDisplayDCPanel* panel)
        : m_panel(panel), m_size(panel->GetClientSize()), m_screen(m_size)
    {
    }
    // An expose of the whole panel.
    void PaintWhole() { m_screen = WholePaint(); }
    // The paint RefreshChanged asks for. False when it asks for none.
    bool PaintChanged() { return Paint(m_panel->GetChangedRects()); }
    // An expose of part of the panel, as when a dialog over it closes.
    void Expose(const wxRect& rect) { Paint({rect}); }
    // What one paint of part of the panel asks to be drawn whole.
    std::vector<wxRect> AskedByPaintOf(const wxRect& rect)
    {
        wxBitmap buffer = m_screen.GetSubBitmap(wxRect(m_size));
        wxMemoryDC dc(buffer);
        return m_panel->PaintRegion(dc, wxRegion(rect));
    }
    // The panel painted whole in its present state, on a bitmap of its own.
    wxBitmap WholePaint()
    {
        wxBitmap bitmap(m_size);
        wxMemoryDC dc(bitmap);
        m_panel->PaintRegion(dc, wxRegion(wxRect(m_size)));
        return bitmap;
    }
    // Empty when the screen shows what a whole paint draws, else the
    // rectangle around the pixels that differ.
    std::string DifferenceTo(const wxBitmap& expected) const
    {
        const wxImage shown = m_screen.ConvertToImage();
        const wxImage wanted = expected.ConvertToImage();
        wxRect box;
        int count = 0;
        for (int y = 0; y < m_size.y; ++y)
            for (int x = 0; x < m_size.x; ++x)
                if (shown.GetRed(x, y) != wanted.GetRed(x, y) ||
                    shown.GetGreen(x, y) != wanted.GetGreen(x, y) ||
                    shown.GetBlue(x, y) != wanted.GetBlue(x, y))
                {
                    box = count++ == 0 ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
                }
        if (count == 0)
            return std::string();
        std::ostringstream text;
        text << count << " pixels differ in (" << box.x << ", " << box.y << ") " << box.width << " x "
             << box.height;
        return text.str();
    }

private:
    // A paint of the rectangles, then of those it asks to be drawn whole.
    bool Paint(std::vector<wxRect> rects)
    {
        bool painted = false;
        for (int round = 0; round < 3 && !rects.empty(); ++round)
        {
            wxRegion region;
            for (const wxRect& rect : rects)
                region.Union(rect);
            region.Intersect(wxRect(m_size));
            if (region.IsEmpty())
                break;
            wxBitmap buffer = m_screen.GetSubBitmap(wxRect(m_size));
            {
                wxMemoryDC dc(buffer);
                rects = m_panel->PaintRegion(dc, region);
            }
            wxMemoryDC dc(m_screen);
            dc.SetDeviceClippingRegion(region);
            dc.DrawBitmap(buffer, 0, 0);
            painted = true;
        }
        return painted;
    }

    CUIContinuousNumericDisplayDCPanel* m_panel;
    wxSize m_size;
    wxBitmap m_screen;
};

class ReadoutRepaintTest : public COneNumericWindowTest, public testing::WithParamInterface<int>
{
protected:
    int NumericWindowKind() const override { return GetParam(); }
    void SetUp() override
    {
        COneNumericWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ShowIn(UNIT_DBM);
        DispatchPendingEvents();
    }
    // One measurement of channel A, shown in the unit.
    void ShowIn(const wxString& unit)
    {
        CUIContinuousNumericalMeasDlgEntity entities[4];
        entities[0].SelectedChannel = wxS("A");
        entities[0].View = entities[0].IsSelected = true;
        entities[0].AbsUnit = unit;
        entities[0].AbsUnitIndex = unit == UNIT_WATT ? 0 : unit == UNIT_DBUV ? 3 : 2;
        m_numeric->GetEntitySet()->ApplyMeasEntities(entities);
    }
    void Feed(double watt) { m_display->UpdateContNumData(watt, 0); }
    wxString ValueText()
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_display->GetPanel(0)->GetLock(), "test", __LINE__);
        wxString text = m_display->GetPanel(0)
                            ->GetWidget(CUIContinuousNumericDisplayDCPanel::W_RESULT_VALUE)
                            .GetPart(0)
                            .Text;
        return text.Strip(wxString::both);
    }
};

const double NoNumber = std::numeric_limits<double>::quiet_NaN();

struct SChange
{
    const char* Name;
    std::function<void()> Before;
    std::function<void()> After;
    const wchar_t* Shown;
};
} // namespace

TEST_P(ReadoutRepaintTest, APartialRepaintShowsWhatAWholeOneDraws)
{
    CUIContinuousNumericDisplayDCPanel* panel = m_display->GetPanel(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->GetClientSize().x, 100);
    const auto dbm = [this](double level) { return [this, level] { Feed(ConvertDbmToWatt(level)); }; };
    const auto unit = [this](const wxChar* text)
    {
        return [this, text]
        {
            ShowIn(text);
            Feed(0.01);
        };
    };
    const SChange changes[] = {
        {"dashes to a wider value", dbm(NoNumber), dbm(10.0), L"10.00"},
        {"one digit more", dbm(9.99), dbm(10.0), L"10.00"},
        {"one digit less", dbm(10.0), dbm(9.99), L"9.99"},
        {"a negative value one digit wider", dbm(-9.99), dbm(-10.0), L"-10.00"},
        {"a value back to dashes", dbm(-10.0), dbm(NoNumber), L"---"},
        {"dashes to a narrower value", dbm(NoNumber), dbm(0.0), L"0.00"},
        {"dBm to W", unit(UNIT_DBM), unit(UNIT_WATT), L"10.00"},
        {"W to dBuV", unit(UNIT_WATT), unit(UNIT_DBUV), L"116.99"},
        {"dBuV to dBm", unit(UNIT_DBUV), unit(UNIT_DBM), L"10.00"},
    };
    // Where a dialog stood over the panel: the right part of the read-out.
    const wxSize size = panel->GetClientSize();
    const wxRect dialog(size.x * 2 / 5, size.y / 5, size.x / 2, size.y * 3 / 5);
    for (const SChange& change : changes)
    {
        SCOPED_TRACE(change.Name);
        {
            SCOPED_TRACE("refreshed");
            CPanelScreen screen(panel);
            change.Before();
            screen.PaintWhole();
            change.After();
            ASSERT_EQ(ValueText(), change.Shown);
            EXPECT_TRUE(screen.PaintChanged());
            EXPECT_EQ(screen.DifferenceTo(screen.WholePaint()), "");
        }
        {
            // The new value is there before the refresh it asks for: the
            // expose paints it where the dialog stood, and the rest of the
            // read-out must follow.
            SCOPED_TRACE("exposed first");
            CPanelScreen screen(panel);
            change.Before();
            screen.PaintWhole();
            change.After();
            screen.Expose(dialog);
            screen.PaintChanged();
            EXPECT_EQ(screen.DifferenceTo(screen.WholePaint()), "");
        }
    }
}

// A panel too small for its text fits its fonts on every paint. Where the
// toolkit only ever paints part of it (a panel partly outside its scrolled
// parent), a paint that asked for the whole panel again would repeat
// forever.
TEST_P(ReadoutRepaintTest, APanelTooSmallForItsTextStopsAskingForRepaints)
{
    CUIContinuousNumericDisplayDCPanel* panel = m_display->GetPanel(0);
    ASSERT_NE(panel, nullptr);
    for (const wxSize size : {wxSize(30, 10), wxSize(200, 12), wxSize(20, 6), wxSize(12, 40)})
    {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        panel->SetClientSize(size);
        CPanelScreen screen(panel);
        Feed(ConvertDbmToWatt(-12.34));
        screen.PaintWhole();
        const wxRect part(0, 0, std::max(1, size.x / 2), size.y);
        screen.Expose(part);
        EXPECT_TRUE(screen.AskedByPaintOf(part).empty());
        Feed(ConvertDbmToWatt(5.0));
        screen.PaintChanged();
        EXPECT_TRUE(screen.AskedByPaintOf(part).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(NumericWindowKinds, ReadoutRepaintTest,
                         testing::Values(MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_BURST, MEAS_WINDOW_GATED),
                         [](const testing::TestParamInfo<int>& info)
                         {
                             return info.param == MEAS_WINDOW_CONTINUOUS ? "Continuous"
                                    : info.param == MEAS_WINDOW_BURST    ? "Burst"
                                                                         : "Gated";
                         });
