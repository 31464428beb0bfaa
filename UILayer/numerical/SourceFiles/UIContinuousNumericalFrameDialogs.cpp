// The numerical window's measurement and math configuration dialogs: opening
// them from the control panel and the result panels' menu, and the channel
// settings the measurement dialog sends at once.
#include "UIContinuousNumericalFrame.h"

#include "ContinuousNumericDisplayDCPanel.h"
#include "LLChannelManager.h"
#include "UICanvas.h"
#include "UIContinuousNumericalMathDlg.h"
#include "UIContinuousNumericalMeasurementConfigDlg.h"

namespace
{
// The channel manager takes narrow names; characters without a narrow
// form become "_".
std::string NarrowChannelName(const wxString& name)
{
    std::string narrow;
    for (wxUniChar c : name)
        narrow += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    return narrow;
}
} // namespace

void CUIContinuousNumericalFrame::BindConfigDialogOpeners()
{
    m_controlCanvas->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OpenMeasConfigDialog(); }, ID_MEAS_BUTTON);
    m_controlCanvas->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OpenMathConfigDialog(); }, ID_MATH_BUTTON);
    // The result panels forward their menu items 8 and 11.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenMeasConfigDialog(); },
        CUIContinuousNumericDisplayDCPanel::ID_MENU_MEAS_CONFIG);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenMathConfigDialog(); },
        CUIContinuousNumericDisplayDCPanel::ID_MENU_MATH_CONFIG);
}

void CUIContinuousNumericalFrame::OpenMeasConfigDialog()
{
    if (IsClosing())
        return;
    if (m_measDialog)
    {
        m_measDialog->Raise();
        return;
    }
    m_measDialog = new CUIContinuousNumericalMeasurementConfigDlg(this, IsContinuousAverageWindow(),
                                                                  wxS("Measurement Configuration"));
    m_measDialog->Show();
    if (wxWindow* button = FindWindow(ID_MEAS_BUTTON))
        button->Disable();
}

void CUIContinuousNumericalFrame::OpenMathConfigDialog()
{
    if (IsClosing())
        return;
    if (m_mathDialog)
    {
        m_mathDialog->Raise();
        return;
    }
    m_mathDialog = new CUIContinuousNumericalMathDlg(this, 1, wxS("Math Configuration"));
    m_mathDialog->Show();
    if (wxWindow* button = FindWindow(ID_MATH_BUTTON))
        button->Disable();
}

void CUIContinuousNumericalFrame::MeasConfigDialogClosed()
{
    m_measDialog = nullptr;
    if (wxWindow* button = FindWindow(ID_MEAS_BUTTON))
        button->Enable();
}

void CUIContinuousNumericalFrame::MathConfigDialogClosed()
{
    m_mathDialog = nullptr;
    if (wxWindow* button = FindWindow(ID_MATH_BUTTON))
        button->Enable();
}

void CUIContinuousNumericalFrame::SendAveragingSettings(const wxString& channelName, bool autoAverage,
                                                        int count, int resolution)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    const std::string narrow = NarrowChannelName(channelName);
    manager->SetAverageCountAuto(narrow.c_str(), autoAverage);
    if (!autoAverage)
        manager->SetAverageCount(narrow.c_str(), count);
    else
        manager->SetAverageCountAutoFilter(narrow.c_str(), resolution);
}

void CUIContinuousNumericalFrame::SendDutyCycleSettings(const wxString& channelName, bool on,
                                                        double dutyCycle)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    const std::string narrow = NarrowChannelName(channelName);
    manager->SetDutyCycleState(narrow.c_str(), on);
    manager->SetDutyCycle(narrow.c_str(), dutyCycle);
}
