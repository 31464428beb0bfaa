// The main window's commands that open the time-slot, pulse measurement,
// statistics and signal-template dialogs. Each dialog is kept as the open
// dialog of its kind while it runs.
#include "UIMainFrame.h"

#include "MainFrameIds.h"
#include "MessageBoxes.h"
#include "SignalTemplates.h"
#include "UILoadSingalTemplateDlg.h"
#include "UIPulseMeasDlg.h"
#include "UIStatisticsDlg.h"
#include "UITimeslotDlg.h"

void CUIMainFrame::BindSignalSettingsCommands()
{
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        { RunSettingsDialog(DIALOG_TIMESLOTS, new CUITimeslotDlg(this, 1, wxS("Timeslots"))); },
        ID_MENU_TIMESLOT_DIALOG);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            RunSettingsDialog(DIALOG_PULSE_MEASUREMENT,
                              new CUIPulseMeasDlg(this, 1, wxS("Pulse Measurement")));
        },
        ID_MENU_PULSE_DIALOG);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        { RunSettingsDialog(DIALOG_STATISTICS, new CUIStatisticsDlg(this, 1, wxS("Statistics"))); },
        ID_MENU_STATISTICS_DIALOG);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            CSignalTemplateFile file;
            if (!file.LoadFile(CUILoadSingalTemplateDlg::GetTemplateFilePath()))
            {
                ShowErrorMessage(SIGNAL_TEMPLATE_FILE_MESSAGE, this, PRODUCT_TITLE);
                return;
            }
            RunSettingsDialog(DIALOG_SIGNAL_TEMPLATE,
                              new CUILoadSingalTemplateDlg(this, 1, wxS("Load Signal Templates")));
            // A running measurement takes the new settings by a restart,
            // whether a template was activated or not.
            if (IsMeasuring())
            {
                wxCommandEvent stop;
                StopActiveWindow(stop);
                wxCommandEvent start;
                StartActiveWindow(start);
            }
        },
        ID_MENU_LOAD_TEMPLATE);
}
