// What the measurement and math configuration dialogs of a numerical window
// share: four columns of controls over a notebook, each column with its view
// box, units, resolution, relative display with a reference, aux values and
// limits in the same places of the pages; OK, Cancel and Apply under it; the
// title naming the window; and the handlers of those shared controls. Each
// dialog adds its own controls and says where its copies keep the shared
// fields. Modeless, GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "NumericalConfigRules.h"
#include "ProgramDialog.h"
#include "UIValueFormatter.h"

#include <initializer_list>

class CUIContinuousNumericalFrame;
class CUILimitEntity;
class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxTextCtrl;

class CNumericalConfigDialog : public CProgramDialog
{
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ID_PANEL = 11418;
    static constexpr int ID_NOTEBOOK = 11523;
    // Control ids of column 1; column i has id - i, except the limit fields
    // (id + i).
    static constexpr int ID_VIEW = 11527;
    static constexpr int ID_ABS_UNIT = 11492;
    static constexpr int ID_REL_UNIT = 11487;
    static constexpr int ID_RESOLUTION = 11482;
    static constexpr int ID_RESET = 11460;
    static constexpr int ID_REFERENCE = 11499;
    static constexpr int ID_AUX1 = 11475;
    static constexpr int ID_AUX2 = 11470;
    static constexpr int ID_AUX3 = 11465;
    static constexpr int ID_AUX_RESET = 11456;
    static constexpr int ID_UPPER = 11443;
    static constexpr int ID_UPPER_VALUE = 11435;
    static constexpr int ID_LOWER = 11433;
    static constexpr int ID_LOWER_VALUE = 11425;
    static constexpr int ID_BEEP = 11423;

    // The title: the dialog's name and "[window name]".
    void SetWindowName(const wxString& name);
    // The window is being destroyed: the dialog no longer touches it.
    void ForgetWindow() { m_window = nullptr; }
    wxNotebook* GetNotebook() const { return m_notebook; }

protected:
    // The controls sit on the scaled grid (GridPoint, GridSize), which keeps
    // them clear of one another at the toolkit's sizes: the dialog keeps the
    // size the grid gives it.
    void FitLayout() override {}

    // The controls every column has.
    struct SValueColumn
    {
        wxCheckBox* view = nullptr;
        wxChoice* absUnit = nullptr;
        wxChoice* relUnit = nullptr;
        wxChoice* resolution = nullptr;
        wxCheckBox* relative = nullptr;
        wxButton* reset = nullptr;
        wxTextCtrl* reference = nullptr;
        wxChoice* aux[3] = {};
        wxButton* auxReset = nullptr;
        wxCheckBox* upper = nullptr;
        wxTextCtrl* upperValue = nullptr;
        wxCheckBox* lower = nullptr;
        wxTextCtrl* lowerValue = nullptr;
        wxCheckBox* beep = nullptr;
    };
    // Where a column's copy keeps what the shared controls edit.
    struct SCopyFields
    {
        bool& view;
        bool& relativeChecked;
        wxString* aux[3];
        CUILimitEntity& limits;
        wxString& absUnit;
        wxString& relUnit;
        int& resolution;
    };
    // How a dialog lays out and fills the shared controls of its columns.
    struct SColumnLayout
    {
        // Grid x of the lists, fields and buttons and of the check boxes of
        // column 1; the columns `step` apart; lists, fields and buttons
        // `width` wide.
        int fieldX;
        int boxX;
        int step;
        int width;
        int relativeId;
        std::initializer_list<const wxChar*> absoluteUnits;
        std::initializer_list<const wxChar*> auxChoices;
        // What the three aux lists show first.
        const wxChar* auxInitial[3];
    };

    CNumericalConfigDialog(CUIContinuousNumericalFrame* window, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style, const wxChar* titleText,
                           int helpTopic, NumericalConfigRules::LimitRangeClamp limitClamp);

    // --- Building ---
    // The panel that fills the dialog, in the scheme's font.
    wxPanel* NewDialogPanel(int width, int height);
    // The row labels of the unit, relative and aux pages, up to `right`.
    static void NewValuePageLabels(wxWindow* unit, wxWindow* relative, wxWindow* aux, int right);
    // The row labels of the limits page.
    static void NewLimitPageLabels(wxWindow* limits, int right);
    // Column i's controls on the unit, relative and aux pages.
    static void NewValueControls(SValueColumn& column, int i, const SColumnLayout& layout, wxWindow* unit,
                                 wxWindow* relative, wxWindow* aux);
    // Column i's controls on the limits page.
    static void NewLimitControls(SValueColumn& column, int i, const SColumnLayout& layout, wxWindow* limits);
    // OK, Cancel and Apply on a row at grid y, the first at x, `step` apart.
    void NewButtonRow(wxWindow* panel, int x, int step, int y);
    // The control in the scheme's font.
    static void ApplySchemeFont(wxWindow* control);

    // --- Setting up ---
    // The title with the window's name, when there is a window.
    void ShowWindowName();
    // The page the window remembers, when the notebook has it.
    void RestorePage(int page);
    // The reference and limit fields accept only what a value may hold.
    void SetValueFilters();
    void FocusCancel();
    // OK, Cancel, Apply, the close box, help and the page changes; and for
    // every column the handlers of its shared controls.
    void BindSharedHandlers();

    // --- Working ---
    void EnableApply();
    // Writes a field without the write counting as leaving it.
    void WriteField(wxTextCtrl* field, const wxString& text);
    // Column i's copy takes the names of its aux lists and its limit boxes.
    void TakeAuxNames(int i);
    void TakeLimitSwitches(int i);
    // The limit fields of column i in the unit on display.
    void ShowLimits(int i);
    void ReadLimitEntry(int i, bool upper);

    // --- What each dialog adds ---
    virtual SValueColumn& ValueColumn(int i) = 0;
    virtual SCopyFields CopyFields(int i) = 0;
    virtual bool TooManyViewed() const = 0;
    virtual void ShowReference(int i) = 0;
    virtual void ReadReferenceEntry(int i) = 0;
    virtual void OnReset(int i) = 0;
    virtual void OnAuxReset(int i) = 0;
    // OK and Apply: true when the apply stopped (the dialog stays open).
    virtual bool ApplyChanges() = 0;
    // The window keeps the page on display for the next opening.
    virtual void RememberPage(int page) = 0;

    // OK (close) and Apply: the changes applied, the page remembered and the
    // task marked modified; an apply that stopped keeps the dialog as it is.
    void Finish(bool close);

    CUIContinuousNumericalFrame* m_window;
    int m_page = 0;
    CUIValueFormatter m_formatter;
    CFocusEventHandler m_focusHandler;
    wxNotebook* m_notebook = nullptr;

private:
    void OnView(int i);
    void OnRelative(int i);
    void OnAux(int i, int k);
    void OnLimitSwitch(int i);
    void OnPageChanged(wxBookCtrlEvent& event);

    const wxChar* const m_titleText;
    const int m_helpTopic;
    const NumericalConfigRules::LimitRangeClamp m_limitClamp;
};

// The index a relative unit is stored with; `previous` for other units.
int RelativeUnitIndex(const wxString& unit, int previous);
