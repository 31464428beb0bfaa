// The marker configuration panel of a trace window: a property grid with
// one category per marker (name, view, channel, reference, function, value
// and result reference), Add and Remove, the configuration's name and the
// marker templates. It edits a private copy of the window's marker list and
// writes it back only on Apply or OK, telling the window with a queued
// EVT_MARKER_PANEL_CHANGED. Modeless, at most one per window.
#pragma once

#include "ProgramDialog.h"
#include "TraceWindowDialog.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"

#include <memory>

class CUITraceMarker;
class CUITraceMarkerList;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxPGProperty;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxTextCtrl;
struct SMarkerChoiceRow;

wxDECLARE_EVENT(EVT_MARKER_PANEL_CHANGED, wxCommandEvent);

class CUIMarkerPanel : public CProgramDialog, public ITraceWindowDialog
{
public:
    enum EControlId
    {
        ID_OK = wxID_OK,
        ID_CANCEL = wxID_CANCEL,
        ID_APPLY = wxID_APPLY,
        ID_ADD = 1004,
        ID_REMOVE = 1005,
        ID_SAVE = 1006,
        ID_LOAD = 1007,
        ID_GRID = 1008,
        ID_NAME = 1009,
        ID_SHOW_NAMES = 1010
    };
    static constexpr int HELP_TOPIC = 6310;
    // Row names within a marker's category.
    static const wxChar* const RowName;
    static const wxChar* const RowView;
    static const wxChar* const RowChannel;
    static const wxChar* const RowReference;
    static const wxChar* const RowFunction;
    static const wxChar* const RowValue;
    static const wxChar* const RowResult;

    CUIMarkerPanel(CUITraceMarkerList* windowMarkers, wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    ~CUIMarkerPanel() override;

    void SetWindowName(const wxString& name);
    void SetPowerUnit(const wxString& unit);
    void SetActiveTraces(const bool (&active)[8]);
    // A marker moved in the display: the local marker of that name takes its
    // entered value.
    void UpdateMarker(const CUITraceMarker* marker);
    // The window's list := the working copy; the window is told (queued).
    void ApplyToWindow();

    const CUITraceMarkerList& GetWorkingList() const { return *m_pMarkers; }
    wxPropertyGrid* GetGrid() const { return m_pGrid; }
    // The row of a marker's category (null when there is none).
    wxPGProperty* FindRow(const wxString& marker, const wxString& row) const;

    void DetachWindow() override;

private:
    void CreateControls();
    void LoadFromList();
    void AppendMarkerRows(const CUITraceMarker& marker);
    void AppendAllRows();
    wxPGProperty* MakeChoiceRow(const wxString& label, const wxString& name, const SMarkerChoiceRow& row);
    wxPGProperty* MakeValueRow(const CUITraceMarker& marker);
    wxString ValueLabel(int valueClass) const;
    wxString ValueText(const CUITraceMarker& marker) const;
    wxString RelPowerText(const CUITraceMarker& marker) const;
    void RefreshChoiceRow(const wxString& marker, const wxString& row, const SMarkerChoiceRow& choices);
    void RefreshTraceRow(const CUITraceMarker& marker);
    void RefreshReferenceRow(const CUITraceMarker& marker);
    void RefreshResultRow(const CUITraceMarker& marker);
    void RefreshFunctionRow(const CUITraceMarker& marker);
    void RefreshValueRow(const CUITraceMarker& marker);
    void RefreshAllReferenceAndResultRows();
    void RenameCategory(const wxString& oldName, const wxString& newName);
    void EnableApply(bool enable);

    void OnClose(wxCloseEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnAddMarker(wxCommandEvent& event);
    void OnRemoveMarker(wxCommandEvent& event);
    void OnShowNames(wxCommandEvent& event);
    void OnSaveTemplate(wxCommandEvent& event);
    void OnLoadTemplate(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnPropertyChanged(wxPropertyGridEvent& event);
    void OnNameText(wxCommandEvent& event);

    wxPropertyGrid* m_pGrid = nullptr;
    wxBitmapButton* m_pAddButton = nullptr;
    wxBitmapButton* m_pRemoveButton = nullptr;
    wxCheckBox* m_pShowNamesCheck = nullptr;
    wxTextCtrl* m_pNameText = nullptr;
    wxButton* m_pSaveButton = nullptr;
    wxButton* m_pLoadButton = nullptr;
    wxButton* m_pOkButton = nullptr;
    wxButton* m_pCancelButton = nullptr;
    wxButton* m_pApplyButton = nullptr;
    std::unique_ptr<CUITraceMarkerList> m_pMarkers;
    CUITraceMarkerList* m_pWindowMarkers;
    CUITimeValidation m_timeEntry;
    CUIPowerValidation m_powerEntry;
    wxString m_powerUnit;
    bool m_activeTraces[8] = {};
    int m_nextMarkerNumber = 1;

    wxDECLARE_EVENT_TABLE();
};
