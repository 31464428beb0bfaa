// The measurement windows keep the layout they were built with once they are
// on screen: their value fields ask the same size before the toolkit first
// lays them out as after, so nothing is fitted again (and drawn again)
// after the window's first paint. A dialog is mapped at the size it keeps,
// its controls measured in the fonts they are drawn in.
#include "LayoutTestFixture.h"

#include "SteadyBestSize.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceFrame.h"

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <sstream>

#include <gtk/gtk.h>

using namespace HvTest;

namespace
{
// Where each value field and box of the part sits.
std::map<wxWindow*, wxRect> FieldPlaces(wxWindow* part)
{
    std::map<wxWindow*, wxRect> places;
    for (wxWindow* child : part->GetChildren())
        if (dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxComboBox*>(child))
            places[child] = child->GetRect();
    return places;
}

std::string PlaceText(const wxRect& rect)
{
    std::ostringstream text;
    text << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    return text.str();
}

std::string SizeText(const wxSize& size)
{
    return PlaceText(wxRect(wxPoint(0, 0), size));
}

class FirstLayoutOnScreenTest : public LayoutTest
{
};

// Captions and value fields in a font twice the theme's, laid out by a sizer
// and fitted to it before the first show, as the settings dialogs are.
class CLargeFontDialog : public CProgramDialog
{
public:
    explicit CLargeFontDialog(wxWindow* owner) : CProgramDialog(owner, wxID_ANY, wxS("Large font"))
    {
        const wxFont large = GetFont().Scaled(2.0f);
        auto* rows = new wxFlexGridSizer(2, 5, 10);
        for (const wxChar* caption : {wxS("Start"), wxS("Length")})
        {
            auto* label = new wxStaticText(this, wxID_ANY, caption);
            auto* field = new wxTextCtrl(this, wxID_ANY, wxS("1 ms"));
            label->SetFont(large);
            field->SetFont(large);
            rows->Add(label, 0, wxALIGN_CENTER_VERTICAL);
            rows->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        }
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(rows, 0, wxALL, 10);
        top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
        SetSizerAndFit(top);
    }
};

TEST_F(FirstLayoutOnScreenTest, WindowsKeepTheirFieldsWhereTheyWereBuilt)
{
    // Each window kind, and one of the controls beside the fields compared.
    const struct
    {
        const char* name;
        int kind;
        int controlId;
    } windows[] = {{"trace", MEAS_WINDOW_TRACE, CUITraceFrame::ID_TRACE_BUTTON},
                   {"statistics", MEAS_WINDOW_STATISTICS, HvZOR::ID_STAT_MEAS_BUTTON},
                   {"time slots", MEAS_WINDOW_TIMESLOT, CUITimeSlotFrame::ID_Y_MAX}};
    for (const auto& windowCase : windows)
    {
        SCOPED_TRACE(windowCase.name);
        CMeasWindowData* record = m_frame->NewMeasurementFrame(windowCase.kind);
        ASSERT_NE(record, nullptr);
        wxWindow* window = record->GetWindow() ? record->GetWindow()->GetFrame() : nullptr;
        ASSERT_NE(window, nullptr);
        wxWindow* control = window->FindWindow(windowCase.controlId);
        ASSERT_NE(control, nullptr);
        wxWindow* part = control->GetParent();
        const std::map<wxWindow*, wxRect> built = FieldPlaces(part);
        ASSERT_FALSE(built.empty());

        ASSERT_TRUE(WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)));
        // Idle time and the toolkit's layout rounds pass.
        for (int round = 0; round < 3; ++round)
        {
            SettleDisplay();
            DispatchPendingEvents();
        }
        for (const auto& [field, place] : FieldPlaces(part))
            EXPECT_EQ(PlaceText(place), PlaceText(built.at(field)))
                << field->GetName() << " moved or grew once on screen";
    }
}

// GTK takes a control's own font only for a window on screen: measured in
// the theme's font before the show, the dialog would be mapped too small for
// its captions and grown (or left with them cut) once shown. The fixture
// checks that it is first painted at the size it was mapped with.
TEST_F(FirstLayoutOnScreenTest, ADialogInFontsLargerThanTheThemesIsMappedWholeAtTheSizeItKeeps)
{
    m_opened = new CLargeFontDialog(m_frame);
    m_opened->Show();
    ASSERT_TRUE(WaitUntil([this] { return m_opened->IsShownOnScreen(); }, std::chrono::seconds(30)));
    ExpectWholeLayoutOver(m_frame);
}

// A field's steady size measured afresh, before the toolkit first lays it
// out, once laid out, and once laid out taller: the toolkit's own answer
// moves with the field's height (text fields) and its first layout (both).
TEST_F(FirstLayoutOnScreenTest, AFieldMeasuresTheSameBeforeAndAfterItsLayout)
{
    auto* frame = new wxFrame(m_frame, wxID_ANY, wxS("fields"), wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    panel->Hide();
    const wxString choices[] = {wxS("Auto"), wxS("Normal"), wxS("Single")};
    std::vector<wxWindow*> fields = {
        new wxTextCtrl(panel, wxID_ANY, wxS("-12.345 dBm"), wxPoint(10, 10), wxSize(97, 21)),
        new wxComboBox(panel, wxID_ANY, wxS("Auto"), wxPoint(10, 60), wxSize(98, 21), 3, choices,
                       wxCB_READONLY),
        new wxComboBox(panel, wxID_ANY, wxS("Normal"), wxPoint(10, 110), wxSize(98, 21), 3, choices)};

    std::vector<wxSize> before;
    for (wxWindow* field : fields)
        before.push_back(MeasureSteadyBestSize(field));
    panel->Show();
    const auto laidOut = [&]
    {
        for (wxWindow* field : fields)
            if (!gtk_widget_get_mapped(field->GetHandle()))
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil(laidOut, std::chrono::seconds(30)));
    SettleDisplay();
    DispatchPendingEvents();
    for (size_t k = 0; k < fields.size(); ++k)
    {
        EXPECT_EQ(SizeText(MeasureSteadyBestSize(fields[k])), SizeText(before[k]))
            << "field " << k << " once laid out";
        fields[k]->SetSize(fields[k]->GetSize().x, before[k].y + 20);
    }
    SettleDisplay();
    DispatchPendingEvents();
    for (size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ(SizeText(MeasureSteadyBestSize(fields[k])), SizeText(before[k]))
            << "field " << k << " laid out taller";
    frame->Destroy();
    DispatchPendingEvents();
}
} // namespace
