/*
 * Lets the user edit the program's colours in rows that pair a button showing the current colour
 * with one showing the default. COLOUR_SETTINGS_ROWS ties the two button ids of a row to a colour
 * id and a label, and the layout, the handlers and the saving all run over it. The button
 * backgrounds are the working copy: the handlers only repaint buttons, and OnOK alone writes the
 * row colours to the scheme. Cancelling therefore leaves those colours as they were.
 */
#include "ColourSettingsDlg.h"

#include "ColourScheme.h"
#include "ControlColourChooser.h"
#include "HelpTopic.h"
#include "MEVAHelp.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Row r, counted from 0, uses the ids 10001 + 2r and 10002 + 2r, so row 3 has 10007 and 10008. Ids
// must not repeat, because the buttons are found by id alone. A new row needs
// COLOUR_SETTINGS_ROW_COUNT raised with it: too small a count does not compile, and too large a
// one leaves zero-filled rows that the loops still visit.
const SColourSettingsRow COLOUR_SETTINGS_ROWS[COLOUR_SETTINGS_ROW_COUNT] = {
    {10001, 10002, ZORCOL_NUMPANEL, wxS("Panel Background \"Numerical Measurements\"")},
    {10003, 10004, ZORCOL_NUMDISP, wxS("Panel Frame \"Numerical Measurements\"")},
    {10005, 10006, ZORCOL_TSLOTBG, wxS("Panel Background \"Timeslot\"")},
    {10007, 10008, ZORCOL_TSLOTAV, wxS("Bar of Values \"Timeslot Average\"")},
    {10009, 10010, ZORCOL_TSLOTPK, wxS("Bar of Values \"Timeslot Peak\"")},
    {10011, 10012, ZORCOL_TSLOTMRK, wxS("Marker Line \"Timeslots\"")},
    {10013, 10014, ZORCOL_TRCBG, wxS("Background \"Trace, Statistics, Timeslots\"")},
    {10015, 10016, ZORCOL_GRID, wxS("Grid Lines \"Trace, Statistics, Timeslots\"")},
    {10017, 10018, ZORCOL_AWGN, wxS("AWGN Line")},
    {10019, 10020, ZORCOL_TRC1, wxS("Trace 1")},
    {10021, 10022, ZORCOL_TRC2, wxS("Trace 2")},
    {10023, 10024, ZORCOL_TRC3, wxS("Trace 3")},
    {10025, 10026, ZORCOL_TRC4, wxS("Trace 4")},
    {10027, 10028, ZORCOL_TRC5, wxS("Math Trace 1")},
    {10029, 10030, ZORCOL_TRC6, wxS("Math Trace 2")},
    {10031, 10032, ZORCOL_TRC7, wxS("Math Trace 3")},
    {10033, 10034, ZORCOL_TRC8, wxS("Math Trace 4")},
    {10035, 10036, ZORCOL_MRK, wxS("Markers")},
    {10037, 10038, ZORCOL_MRKDELAYTRG, wxS("Delayed Trigger Marker")},
    {10039, 10040, ZORCOL_FOCUS, wxS("Focus Marker")},
    {10041, 10042, ZORCOL_GATES, wxS("Gates")},
    {10043, 10044, ZORCOL_FENCEBAR, wxS("Fences")},
    {10045, 10046, ZORCOL_NDTEXT1, wxS("Numerical Display 1")},
    {10047, 10048, ZORCOL_NDTEXT2, wxS("Numerical Display 2")},
    {10049, 10050, ZORCOL_NDTEXT3, wxS("Numerical Display 3")},
    {10051, 10052, ZORCOL_NDTEXT4, wxS("Numerical Display 4")},
};

// clang-format off
wxBEGIN_EVENT_TABLE(CColourSettingsDlg, CProgramDialog)
    EVT_BUTTON(wxID_OK, CColourSettingsDlg::OnOK)
    EVT_BUTTON(ID_COLOUR_ALL_DEFAULTS, CColourSettingsDlg::OnAllDefaults)
wxEND_EVENT_TABLE()
    // clang-format on

    CColourSettingsDlg::CColourSettingsDlg(wxWindow* parent, const wxString& title, const wxPoint& position)
    : CProgramDialog(parent, wxID_ANY, title, position, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // Must come first: the loop below finds the buttons by id, and m_transparency is created in
    // there.
    CreateControls();
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowHelpTopic(HELP_TOPIC_COLOUR_SETTINGS); });
    CColourScheme* scheme = CColourScheme::GetScheme();
    for (int row = 0; row < COLOUR_SETTINGS_ROW_COUNT; ++row)
    {
        const int colourId = COLOUR_SETTINGS_ROWS[row].colourId;
        DefaultButton(row)->SetBackgroundColour(CColourScheme::GetDefaultColour(colourId));
        CurrentButton(row)->SetBackgroundColour(scheme->GetColour(colourId));
        // Bound in the loop and not in the event table, since the ids come from the row table. The
        // destructor has to undo the same pairs.
        CurrentButton(row)->Bind(wxEVT_BUTTON, &CColourSettingsDlg::OnChooseColour, this);
        DefaultButton(row)->Bind(wxEVT_BUTTON, &CColourSettingsDlg::OnTakeDefault, this);
    }
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    // Without a main frame the box starts unchecked.
    m_transparency->SetValue(frame && frame->GetUseAlpha());
}

CColourSettingsDlg::~CColourSettingsDlg()
{
    // The child windows are destroyed later, by the base class, so the buttons can still be found
    // here.
    for (int row = 0; row < COLOUR_SETTINGS_ROW_COUNT; ++row)
    {
        CurrentButton(row)->Unbind(wxEVT_BUTTON, &CColourSettingsDlg::OnChooseColour, this);
        DefaultButton(row)->Unbind(wxEVT_BUTTON, &CColourSettingsDlg::OnTakeDefault, this);
    }
}

wxButton* CColourSettingsDlg::CurrentButton(int row) const
{
    // The unchecked cast relies on the id belonging to a wxButton of this dialog. The row must lie
    // between 0 and COLOUR_SETTINGS_ROW_COUNT - 1, as there is no range check.
    return static_cast<wxButton*>(FindWindow(COLOUR_SETTINGS_ROWS[row].currentButtonId));
}

wxButton* CColourSettingsDlg::DefaultButton(int row) const
{
    return static_cast<wxButton*>(FindWindow(COLOUR_SETTINGS_ROWS[row].defaultButtonId));
}

void CColourSettingsDlg::CreateControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    // Everything sits closely, so that all colour rows and the buttons below
    // fit a screen of 768 pixels together with the window's title bar and
    // frame: the headings and the rows share the grid's margin, the rows
    // have no space between them, and each gap between the parts below is
    // one border wide.
    auto* grid = new wxFlexGridSizer(4, 2, 0);
    const int headingBorder = wxLEFT | wxRIGHT | wxBOTTOM;
    // An empty cell stands above the labels, and the empty text further down stands above the
    // arrows. The grid fills its four columns in the order of the Add calls, so a row that adds
    // fewer items shifts all cells after it.
    grid->Add(20, 20, 0, headingBorder, 5);
    grid->Add(new wxStaticText(this, ID_COLOUR_STATIC_TEXT, wxS("Current Colour")), 0,
              wxALIGN_CENTER_VERTICAL | headingBorder, 5);
    grid->Add(new wxStaticText(this, ID_COLOUR_STATIC_TEXT, wxEmptyString), 0, headingBorder, 5);
    grid->Add(new wxStaticText(this, ID_COLOUR_STATIC_TEXT,
                               wxS("Click here to set\nCurrent Colour\nto this default")),
              0, wxALIGN_CENTER_VERTICAL | headingBorder, 5);
    const int rowBorder = wxLEFT | wxRIGHT;
    for (const SColourSettingsRow& row : COLOUR_SETTINGS_ROWS)
    {
        grid->Add(new wxStaticText(this, ID_COLOUR_STATIC_TEXT, row.label), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | rowBorder, 5);
        // Without a caption the whole face of the button is free to show the colour, which is its
        // background.
        grid->Add(new wxButton(this, row.currentButtonId, wxEmptyString, wxDefaultPosition, wxSize(60, 20)),
                  0, rowBorder, 5);
        grid->Add(new wxStaticText(this, ID_COLOUR_STATIC_TEXT, wxS("<--")), 0,
                  wxALIGN_CENTER_VERTICAL | rowBorder, 5);
        grid->Add(new wxButton(this, row.defaultButtonId, wxEmptyString, wxDefaultPosition, wxSize(60, 20)),
                  0, rowBorder, 5);
    }
    mainSizer->Add(grid, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    mainSizer->Add(new wxStaticLine(this, ID_COLOUR_STATIC_LINE, wxDefaultPosition, wxSize(400, -1)), 0,
                   wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
    // Kept as a member because the constructor sets its state from the main frame and OnOK reads
    // it back.
    m_transparency = new wxCheckBox(this, ID_COLOUR_TRANSPARENCY, wxS("Transparency"));
    m_transparency->SetToolTip(wxS("Enable transparency for trace and statistics"));
    mainSizer->Add(m_transparency, 0, wxALL, 5);
    mainSizer->Add(new wxStaticLine(this, ID_COLOUR_STATIC_LINE, wxDefaultPosition, wxSize(400, -1)), 0,
                   wxALIGN_CENTER | wxLEFT | wxRIGHT, 5);
    // OK and Cancel in the toolkit's standard order, the defaults button
    // beside them.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_COLOUR_ALL_DEFAULTS, wxS("Assign all Default Colours")), 0, wxALL, 5);
    auto* standard = new wxStdDialogButtonSizer();
    standard->AddButton(new wxButton(this, wxID_OK, wxS("OK")));
    standard->AddButton(new wxButton(this, wxID_CANCEL, wxS("Cancel")));
    // Realize puts the added buttons in the platform's order, so it has to follow the AddButton
    // calls.
    standard->Realize();
    buttons->Add(standard, 0, wxALIGN_CENTER_VERTICAL);
    mainSizer->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(mainSizer);
    // The window style has no resize border, so the size fitted here is the one the user works
    // with.
    mainSizer->Fit(this);
}

void CColourSettingsDlg::OnChooseColour(wxCommandEvent& event)
{
    // The event's source is the pressed button itself, so one handler serves all rows without
    // looking up the row.
    auto* button = wxDynamicCast(event.GetEventObject(), wxButton);
    if (!button)
        return;
    // The chooser gets the scheme's own list of custom colours, so a confirmed choice changes that
    // list at once, even if this dialog is cancelled later.
    ChooseControlColour(this, button, CColourScheme::GetScheme()->GetCustomColours());
}

void CColourSettingsDlg::OnTakeDefault(wxCommandEvent& event)
{
    // Finds the row from the id of the pressed default button. Running on after a match does no
    // harm, as ids do not repeat.
    for (int row = 0; row < COLOUR_SETTINGS_ROW_COUNT; ++row)
    {
        if (COLOUR_SETTINGS_ROWS[row].defaultButtonId == event.GetId())
            CurrentButton(row)->SetBackgroundColour(DefaultButton(row)->GetBackgroundColour());
    }
}

void CColourSettingsDlg::OnAllDefaults(wxCommandEvent&)
{
    // Only the button faces change here; the scheme is untouched until OnOK.
    for (int row = 0; row < COLOUR_SETTINGS_ROW_COUNT; ++row)
        CurrentButton(row)->SetBackgroundColour(DefaultButton(row)->GetBackgroundColour());
}

void CColourSettingsDlg::OnOK(wxCommandEvent&)
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    // All rows are written, changed or not, because no record is kept of which buttons were
    // repainted.
    for (int row = 0; row < COLOUR_SETTINGS_ROW_COUNT; ++row)
        scheme->SetColour(COLOUR_SETTINGS_ROWS[row].colourId, CurrentButton(row)->GetBackgroundColour());
    // The transparency setting belongs to the main frame, not to the scheme, so it is dropped when
    // there is no frame.
    if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
        frame->SetUseAlpha(m_transparency->GetValue());
    // EndModal requires that the dialog was opened with ShowModal.
    EndModal(wxID_OK);
}
