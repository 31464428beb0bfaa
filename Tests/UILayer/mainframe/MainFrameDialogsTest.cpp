/*
 * Drives the start-up, about and colour dialogs as a user would and checks their answers, message
 * boxes, layout and stored results. RunModal queues the user's actions before it enters the modal
 * loop, and the actions send button and radio events straight to the controls. Message boxes are
 * recorded, so a refused OK can be seen by its text and by the dialog staying modal. The colour
 * tests share the global colour scheme, which their fixture fills with a marker before each test
 * and destroys afterwards.
 */
#include "ColourScheme.h"
#include "ColourSettingsDlg.h"
#include "GuiEvents.h"
#include "RecordingMessageBoxes.h"
#include "StartupConfig.h"
#include "../TempUserFolders.h"
#include "TestDisplay.h"
#include "UIAboutDlg.h"
#include "UIMainFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

using HvTest::CRecordingMessageBoxes;

namespace
{
// Shows the dialog modally and runs whileOpen from inside its modal loop;
// whileOpen must end the dialog. Returns the dialog's answer.
int RunModal(wxDialog& dialog, const std::function<void()>& whileOpen)
{
    // CallAfter only queues the call, so it must come before ShowModal, whose event loop then runs
    // it. The dialog may be captured by reference because ShowModal does not return before the
    // dialog has ended.
    wxTheApp->CallAfter(
        [&dialog, whileOpen]
        {
            whileOpen();
            // Without this a dialog that refused to close would keep ShowModal from returning and
            // the test run would hang; it ends with wxID_ABORT and a recorded failure instead.
            if (dialog.IsModal())
            {
                ADD_FAILURE() << "the dialog was left open";
                dialog.EndModal(wxID_ABORT);
            }
        });
    return dialog.ShowModal();
}

// Processes the click synchronously, so its effect, such as a dialog that has ended or a box that
// was recorded, can be checked on the next line. A missing control fails the test but only leaves
// this helper; the caller goes on.
void PressButton(wxWindow& dialog, int id)
{
    wxWindow* control = dialog.FindWindow(id);
    ASSERT_NE(nullptr, control) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

void SelectRadio(wxWindow& dialog, int id)
{
    auto* radio = wxDynamicCast(dialog.FindWindow(id), wxRadioButton);
    ASSERT_NE(nullptr, radio) << id;
    // SetValue moves the selection without sending an event, so the event a real click would cause
    // is sent by hand below. Without it the dialog's handler would not learn of the new mode.
    radio->SetValue(true);
    wxCommandEvent selected(wxEVT_RADIOBUTTON, id);
    selected.SetEventObject(radio);
    selected.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(selected);
}

wxTextCtrl* UserFileField(wxWindow& dialog)
{
    return wxDynamicCast(dialog.FindWindow(ID_STARTUP_USER_FILE), wxTextCtrl);
}

// Both the text and the caption "Error" must match; other recorded boxes are passed over.
bool HasBox(const CRecordingMessageBoxes& boxes, const wxString& text)
{
    for (const auto& box : boxes.Boxes())
    {
        if (box.text == text && box.caption == wxS("Error"))
            return true;
    }
    return false;
}
} // namespace

TEST(StartupConfigTest, UserDefinedModeWithoutFileNameKeepsTheDialogOpen)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    // Blanks alone must count as no name, just like the empty text.
    for (const wxString& typed : {wxString(), wxString(wxS("   "))})
    {
        CRecordingMessageBoxes boxes;
        // The third argument is the mode: 1 is user defined, 2 the default and 0 the last active
        // settings, as the radio button tests below show.
        CStartupConfig dialog(nullptr, wxS("Startup Configuration"), 1, typed);
        bool stayedOpen = false;
        const int answer = RunModal(dialog,
                                    [&]
                                    {
                                        PressButton(dialog, wxID_OK);
                                        stayedOpen = dialog.IsModal();
                                        // OK was refused, so Cancel has to end the dialog;
                                        // otherwise RunModal would report it as left open.
                                        PressButton(dialog, wxID_CANCEL);
                                    });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(wxID_CANCEL, answer);
        EXPECT_TRUE(HasBox(boxes, wxS("User Definied Setting: Filename is missing.")));
    }
}

TEST(StartupConfigTest, UserDefinedModeChecksThatTheFileExists)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    HvTest::CTempUserFolders folders;
    const wxString missing = folders.Root() + wxS("/missing.tsk");
    const wxString existing = folders.Root() + wxS("/start.tsk");
    // The temporary file object closes at the end of this statement, so the file is complete on
    // disk before the dialog looks for it.
    wxFFile(existing, wxS("w")).Write(wxS("<Version/>"));

    CRecordingMessageBoxes boxes;
    CStartupConfig dialog(nullptr, wxS("Startup Configuration"), 1, missing);
    bool stayedOpen = false;
    const int answer = RunModal(dialog,
                                [&]
                                {
                                    PressButton(dialog, wxID_OK);
                                    stayedOpen = dialog.IsModal();
                                    // ChangeValue sends no text event, so the second OK succeeds
                                    // only if the dialog reads the path from the field itself.
                                    UserFileField(dialog)->ChangeValue(existing);
                                    PressButton(dialog, wxID_OK);
                                });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(HasBox(boxes, wxS("Startup User Task\n'") + missing + wxS("'\nnot found")));
    EXPECT_EQ(wxID_OK, answer);
    EXPECT_EQ(1, dialog.m_mode);
    EXPECT_EQ(existing, dialog.GetUserTaskFile());
}

TEST(StartupConfigTest, ModeSelectsItsRadioButtonAndEnablesTheFileOnlyForUserDefined)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CRecordingMessageBoxes boxes;
    // Opened in mode 2, so the file field starts disabled although it is given a name; that name
    // must survive both mode changes below.
    CStartupConfig dialog(nullptr, wxS("Startup Configuration"), 2, wxS("kept.tsk"));
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(ID_STARTUP_DEFAULT), wxRadioButton)->GetValue());
    EXPECT_FALSE(UserFileField(dialog)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(ID_STARTUP_BROWSE)->IsEnabled());

    // The dialog is not shown yet; its handlers run all the same, because the event is sent
    // directly to the radio button.
    SelectRadio(dialog, ID_STARTUP_USER_DEFINED);
    EXPECT_EQ(1, dialog.m_mode);
    EXPECT_TRUE(UserFileField(dialog)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(ID_STARTUP_BROWSE)->IsEnabled());

    // Last active settings accept any text in the (disabled) field.
    const int answer = RunModal(dialog,
                                [&]
                                {
                                    SelectRadio(dialog, ID_STARTUP_LAST_ACTIVE);
                                    PressButton(dialog, wxID_OK);
                                });
    EXPECT_EQ(wxID_OK, answer);
    EXPECT_EQ(0, dialog.m_mode);
    EXPECT_FALSE(UserFileField(dialog)->IsEnabled());
    EXPECT_EQ(wxString(wxS("kept.tsk")), dialog.GetUserTaskFile());
}

TEST(StartupConfigTest, TheBrowseButtonIsWideEnoughForItsText)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CStartupConfig dialog(nullptr, wxS("Startup Configuration"), 1, wxEmptyString);
    wxWindow* browse = dialog.FindWindow(ID_STARTUP_BROWSE);
    ASSERT_NE(nullptr, browse);
    // A fixed lower bound in pixels, which holds even if the theme should report a smaller best
    // size.
    EXPECT_GE(browse->GetSize().x, 30);
    // The theme's own measure of the button with its text.
    EXPECT_GE(browse->GetSize().x, browse->GetBestSize().x);
    EXPECT_GE(browse->GetSize().y, browse->GetBestSize().y);
}

TEST(AboutDlgTest, ShowsProductAndVersionAndEndsWithOk)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    // A single ampersand in a label marks a mnemonic, so the function doubles it: "H&V MEVA"
    // becomes "H&&V MEVA Oskamer". Read back with GetLabelText further down, it is a single one
    // again.
    EXPECT_EQ(wxString(wxS("H&&V MEVA Oskamer")), MakeAboutProductText(wxS("H&V MEVA")));
    EXPECT_EQ(wxString(wxS("MEVA Oskamer")), MakeAboutProductText(wxS("MEVA")));

    CUIAboutDlg dialog(nullptr, wxID_ANY, wxS("About H&V MEVA"), wxDefaultPosition, wxSize(400, 175),
                       wxDEFAULT_DIALOG_STYLE);
    EXPECT_EQ(wxString(wxS("Version 3.2.31.0")), dialog.GetVersionText()->GetLabel());
    EXPECT_EQ(wxString(wxS("H&V MEVA Oskamer")), dialog.GetProductText()->GetLabelText());
    // With OK as the escape id, the Escape key ends the dialog as the OK button does.
    EXPECT_EQ(wxID_OK, dialog.GetEscapeId());
    EXPECT_EQ(0, dialog.GetWindowStyleFlag() & wxRESIZE_BORDER);
    EXPECT_EQ(wxID_OK, RunModal(dialog, [&] { PressButton(dialog, wxID_OK); }));
}

TEST(AboutDlgTest, TextsLinkAndButtonDoNotOverlapAndFitTheDialog)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CUIAboutDlg dialog(nullptr, wxID_ANY, wxS("About H&V MEVA"), wxDefaultPosition, wxSize(400, 175),
                       wxDEFAULT_DIALOG_STYLE);
    std::vector<wxWindow*> controls;
    for (wxWindow* child : dialog.GetChildren())
        controls.push_back(child);
    // Pins the number of direct children, so that the checks below cannot pass on a dialog with
    // controls missing. A control added to the dialog needs this number changed.
    ASSERT_EQ(9u, controls.size());
    // Starts at 0,0, the origin to which the children's rectangles refer, so the two can be
    // compared directly.
    const wxRect client(dialog.GetClientSize());
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const wxRect rect = controls[i]->GetRect();
        EXPECT_TRUE(client.Contains(rect)) << controls[i]->GetId();
        // Starting at i + 1 checks each pair once and never a control against itself: 36 pairs for
        // nine controls.
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            EXPECT_FALSE(rect.Intersects(controls[j]->GetRect()))
                << controls[i]->GetId() << " overlaps " << controls[j]->GetId();
        }
    }
    // Each line shows its text whole.
    for (wxWindow* control : controls)
    {
        if (auto* text = dynamic_cast<wxStaticText*>(control))
        {
            EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << text->GetId();
        }
    }
}

namespace
{
// Gives every colour the same marker value before each test, so that a colour the dialog did not
// write can be told from one set to its default.
class ColourSettingsTest : public testing::Test
{
protected:
    const wxColour m_marked{1, 2, 3};

    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
            CColourScheme::GetScheme()->SetColour(id, m_marked);
    }
    // The scheme is global; destroying it keeps the marker colours from reaching later tests.
    void TearDown() override { CColourScheme::DestroySchemes(); }

    // Opens the dialog, clicks the buttons in order; the dialog's answer.
    static int RunWithClicks(std::initializer_list<int> ids)
    {
        // The dialog is built after SetUp has marked the scheme and is gone on return, so the
        // tests read the scheme itself and not the dialog's state.
        CColourSettingsDlg dialog(nullptr, wxS("Colour Settings"), wxDefaultPosition);
        return RunModal(dialog,
                        [&]
                        {
                            for (int id : ids)
                                PressButton(dialog, id);
                        });
    }
    // The ids from ZORCOL_NUMPANEL to ZORCOL_NDTEXT4, both included, are those the dialog may
    // change; this relies on them being consecutive.
    static bool IsEditable(int id) { return id >= ZORCOL_NUMPANEL && id <= ZORCOL_NDTEXT4; }
    static wxColour Colour(int id) { return CColourScheme::GetScheme()->GetColour(id); }
};
} // namespace

TEST_F(ColourSettingsTest, AllDefaultsThenOkSetsTheTwentySixColours)
{
    EXPECT_EQ(wxID_OK, RunWithClicks({ID_COLOUR_ALL_DEFAULTS, wxID_OK}));
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
    {
        SCOPED_TRACE(id);
        // Colours outside the editable range must still carry the marker, even after the button
        // for all defaults.
        const wxColour expected = IsEditable(id) ? CColourScheme::GetDefaultColour(id) : m_marked;
        EXPECT_EQ(expected.GetRGB(), Colour(id).GetRGB());
    }
}

TEST_F(ColourSettingsTest, CancelChangesNoColour)
{
    // The defaults are chosen before Cancel, so this shows that a click on that button alone does
    // not reach the scheme; only OK writes it.
    EXPECT_EQ(wxID_CANCEL, RunWithClicks({ID_COLOUR_ALL_DEFAULTS, wxID_CANCEL}));
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
        EXPECT_EQ(m_marked.GetRGB(), Colour(id).GetRGB()) << id;
}

TEST_F(ColourSettingsTest, DefaultButtonOfOneRowChangesOnlyThatRow)
{
    // Row "Bar of Values "Timeslot Average"": its default-colour button.
    EXPECT_EQ(wxID_OK, RunWithClicks({10008, wxID_OK}));
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
    {
        SCOPED_TRACE(id);
        // OK must leave the marker in every other row, so the row's button may not reset its
        // neighbours.
        const wxColour expected = id == ZORCOL_TSLOTAV ? CColourScheme::GetDefaultColour(id) : m_marked;
        EXPECT_EQ(expected.GetRGB(), Colour(id).GetRGB());
    }
}
