// The time-slot window saved into a task file and opened again in the real
// main window with the simulated sensors: bar colours, reference and shown
// slots, markers, diagram and the slot table's floating cells.
#include "../TaskFileWindowsFixture.h"

#include "ConfigProvider.h"
#include "FloatingCellPara.h"
#include "SynchronizedSheet.h"
#include "TimeSlotList.h"
#include "UITimeSlotFrame.h"

#include <map>
#include <regex>

using namespace HvTest;

namespace
{
class TimeSlotWindowTaskFileTest : public CTaskFileWindowsTest
{
protected:
    CUITimeSlotFrame* OpenTimeSlot()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
        DispatchPendingEvents();
        return record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
    }
    CUITimeSlotFrame* LoadedWindow()
    {
        return m_frame->GetMeasWindowCount() == 1 ? CTaskFileWindows::WindowAt<CUITimeSlotFrame>(*m_frame, 0)
                                                  : nullptr;
    }
    // A saved file edited by hand: each pattern replaced, the check value
    // dropped.
    wxString EditFile(const wxString& path, const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& edits)
    {
        wxString text;
        wxFile file(path);
        EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8));
        std::string xml = text.utf8_str().data();
        for (const auto& edit : edits)
            xml = std::regex_replace(xml, std::regex(edit.first), edit.second);
        const size_t begin = xml.find("<MeasurementWindowNode>") + std::string("<MeasurementWindowNode>").size();
        const size_t end = xml.find("</MeasurementWindowNode>");
        return m_files.WriteFile(name, xml.substr(begin, end - begin));
    }
};

} // namespace

TEST_F(TimeSlotWindowTaskFileTest, BarsSlotsMarkersAndDiagramSurviveSaveAndLoad)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    CUITimeslotMeasConfigEntity& meas = window->GetMeasConfig();
    meas.AvColor = wxColour(10, 20, 30);
    meas.AvCustomColours[1] = wxColour(1, 1, 1);
    meas.PkColor = wxColour(200, 0, 100);
    meas.PkCustomColours[15] = wxColour(2, 2, 2);
    meas.AvgRefTS = 3;
    meas.RelRefTS = 2;
    meas.ActiveTS = wxS("1-4;7");
    CUITimeslotDiagConfigEntity& diagram = window->GetDiagramConfig();
    diagram.TSWinName = wxS("Frame slots");
    diagram.GridViewable = false;
    diagram.FocusPower = -50.0;
    diagram.MaxPower = 10.0;
    window->GetDataManager().SetMarkerSlot(0, 2);
    window->GetDataManager().SetMarkerFlags(0, STimeSlotMarker::FLAG_SHOWN);
    window->GetDataManager().SetMarkerSlot(2, 7);
    window->GetDataManager().SetMarkerFlags(2, 0);
    // Two cells of the slot table float at places of their own.
    const std::map<wxString, wxRect> floating{{wxS("Avg|TS 1"), wxRect(200, 150, 120, 70)},
                                              {wxS("Peak|TS 3"), wxRect(400, 250, 110, 60)}};
    CFloatingCellPara cells;
    CFloatingCellPara* cell = &cells;
    for (const auto& [key, rect] : floating)
    {
        if (cell != &cells || !cells.m_row.empty())
            cell = cell->SetNext(std::make_unique<CFloatingCellPara>());
        cell->m_row = key.BeforeFirst('|');
        cell->m_col = key.AfterFirst('|');
        cell->m_left = rect.x;
        cell->m_top = rect.y;
        cell->m_width = rect.width;
        cell->m_height = rect.height;
    }
    window->GetTable()->RestoreFloatingCells(&cells);
    ASSERT_EQ(2u, window->GetTable()->GetFloatingCellCount());

    const wxString path = m_files.SaveAs(*m_frame, "slots.tsk");
    // The slot table's element is written also when no cell floats.
    const std::vector<std::string> blocks = CTaskFileWindows::Blocks(path);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_NE(std::string::npos, blocks[1].find("<SheetFloat sheet=\"Timeslots\""));
    CTaskFileWindows::Load(*m_frame, path);

    CUITimeSlotFrame* back = LoadedWindow();
    ASSERT_NE(back, nullptr);
    const CUITimeslotMeasConfigEntity& measBack = back->GetMeasConfig();
    EXPECT_EQ(wxColour(10, 20, 30), measBack.AvColor);
    EXPECT_EQ(wxColour(1, 1, 1), measBack.AvCustomColours[1]);
    EXPECT_EQ(wxColour(200, 0, 100), measBack.PkColor);
    EXPECT_EQ(wxColour(2, 2, 2), measBack.PkCustomColours[15]);
    EXPECT_EQ(3, measBack.AvgRefTS);
    EXPECT_EQ(2, measBack.RelRefTS);
    EXPECT_EQ(wxS("1-4;7"), measBack.ActiveTS);
    EXPECT_EQ(wxS("Frame slots"), back->GetDiagramConfig().TSWinName);
    EXPECT_FALSE(back->GetDiagramConfig().GridViewable);
    EXPECT_DOUBLE_EQ(-50.0, back->GetDiagramConfig().FocusPower);
    EXPECT_DOUBLE_EQ(10.0, back->GetDiagramConfig().MaxPower);
    EXPECT_EQ(2, back->GetDataManager().GetMarker(0).Slot);
    EXPECT_EQ(STimeSlotMarker::FLAG_SHOWN, back->GetDataManager().GetMarker(0).Flags);
    EXPECT_EQ(7, back->GetDataManager().GetMarker(2).Slot);
    EXPECT_EQ(0, back->GetDataManager().GetMarker(2).Flags);
    std::map<wxString, wxRect> floatingBack;
    const std::unique_ptr<CFloatingCellPara> cellsBack = back->GetTable()->GetFloatingCells();
    for (const CFloatingCellPara* cell = cellsBack.get(); cell; cell = cell->GetNext())
        floatingBack[cell->GetRow() + wxS("|") + cell->GetCol()] =
            wxRect(cell->m_left, cell->m_top, cell->m_width, cell->m_height);
    EXPECT_EQ(floating, floatingBack);
}

TEST_F(TimeSlotWindowTaskFileTest, HandEditedSlotListsAndMarkers)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    window->GetDataManager().SetMarkerSlot(2, 4);
    window->GetDataManager().SetMarkerFlags(2, STimeSlotMarker::FLAG_SHOWN);
    window->GetDataManager().SetMarkerSlot(3, 5);
    const wxString path = m_files.SaveAs(*m_frame, "slots.tsk");

    // Another program's slot list, marker 3 without its slot, marker 4 on a
    // slot that does not exist.
    CTaskFileWindows::Load(*m_frame, EditFile(path, "edited.tsk",
                                              {{"<ActiveTS>[^<]*</ActiveTS>", "<ActiveTS>1-4,7</ActiveTS>"},
                                               {"<Marker3 StrUnit=\"1\">4</Marker3>", "<Marker3 StrUnit=\"1\" />"},
                                               {"<Marker4 ([^>]*)>5</Marker4>", "<Marker4 $1>99</Marker4>"}}));
    CUITimeSlotFrame* back = LoadedWindow();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(wxS("1-4;7"), back->GetMeasConfig().ActiveTS);
    EXPECT_EQ(-1, back->GetDataManager().GetMarker(2).Slot);
    EXPECT_EQ(STimeSlotMarker::FLAG_SHOWN, back->GetDataManager().GetMarker(2).Flags);
    EXPECT_EQ(-1, back->GetDataManager().GetMarker(3).Slot);
}

// A slot list from a task file or handed over by a configuration exchange
// meets the same check as one typed into the dialog.
TEST_F(TimeSlotWindowTaskFileTest, SlotListsFromFilesAndExchangesMeetTheDialogsCheck)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    const int slotCount = GetGlobalTimeSlotCount();
    ASSERT_GE(slotCount, 8);
    const wxString path = m_files.SaveAs(*m_frame, "slots.tsk");
    const wxString defaultList = window->GetMeasConfig().ActiveTS;

    CTaskFileWindows::Load(*m_frame,
                           EditFile(path, "refused.tsk",
                                    {{"<ActiveTS>[^<]*</ActiveTS>", "<ActiveTS>0;5-3;1-2000000000;300</ActiveTS>"}}));
    CUITimeSlotFrame* back = LoadedWindow();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(defaultList, back->GetMeasConfig().ActiveTS);
    for (int slot : back->GetDataManager().GetDisplayedTimeslots())
        EXPECT_TRUE(slot >= 1 && slot <= slotCount) << slot;

    // Handed over by another configuration.
    struct CSlotListProvider : IConfigProvider
    {
        wxString List;
        bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override
        {
            entity.ActiveTS = List;
            return true;
        }
    } provider;
    struct SCase
    {
        const char* handed;
        const char* kept;
        size_t bars;
    };
    const SCase cases[] = {
        {"1-8;3-5", "1-8", 8},
        {"5;1-3;2", "1-3;5", 4},
        {"0;5-3;1-2000000000;300", "1-3;5", 4},
        {"0-8", "1-3;5", 4},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.handed);
        provider.List = testCase.handed;
        back->UpdateConfigEntities(provider);
        DispatchPendingEvents();
        EXPECT_EQ(wxString(testCase.kept), back->GetMeasConfig().ActiveTS);
        EXPECT_EQ(testCase.bars, back->GetDataManager().GetDisplayedTimeslots().size());
    }
}
