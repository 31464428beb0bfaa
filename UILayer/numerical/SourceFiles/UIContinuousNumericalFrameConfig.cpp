// The numerical window's display exchange with a set-up: the read-out's
// look (background, fonts, name), the control panel, the gate of a gated
// window and the scale range of each measurement's result panel.
#include "UIContinuousNumericalFrame.h"

#include "CSRepository.h"
#include "ContinuousNumericalDisplay.h"
#include "DisplayConfigProvider.h"
#include "UISplitterWindows.h"

#include <algorithm>

bool CUIContinuousNumericalFrame::ApplyConfig(IDisplayConfigProvider& provider)
{
    if (!m_entities)
        return false;
    NumericWindowState state;
    state.ControlsHidden = m_splitter && !m_splitter->IsPanelShown();
    state.GateNumber = m_gateNumber;
    // The set-up's panels are counted as a task file counts them, also those
    // of results that wait for their sensor: each result keeps its own
    // range, whichever panel the window shows it on now. Places past them
    // keep what their panels hold.
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        NumericDisplayRange& range = state.Ranges[i];
        range = m_rangesRead[i];
        if (!m_display)
            continue;
        const int shown = DisplayOfPanel(i, true);
        if (shown < 0 || !m_display->GetDisplayRange(shown, range.Lower, range.Upper, range.Unit))
            m_display->GetPanelRange(i, range.Lower, range.Upper, range.Unit);
    }
    CUIContinuousNumericalDisplayDlgEntity display = m_entities->DisplayEntity;
    if (!provider.ExchangeNumericDisplayConfig(display, state))
        return false;
    std::copy(std::begin(state.Ranges), std::end(state.Ranges), std::begin(m_rangesRead));

    // The custom colours travel with the set-up only; the display dialog's
    // apply takes the rest and retitles the window.
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::ApplyConfig",
                      __LINE__);
        std::copy(std::begin(display.CustomColours), std::end(display.CustomColours),
                  std::begin(m_entities->DisplayEntity.CustomColours));
    }
    m_entities->ApplyDisplayEntity(display);
    for (int i = 0; i < NumericFeedCount && m_display; ++i)
    {
        const NumericDisplayRange& range = state.Ranges[i];
        const int shown = DisplayOfPanel(i, true);
        if (shown >= 0)
            m_display->SetDisplayRange(shown, range.Lower, range.Upper, range.Unit);
        else
            m_display->SetPanelRange(i, range.Lower, range.Upper, range.Unit);
    }
    if (GetWindowType() == MEAS_WINDOW_GATED)
        ChangeGateNumber(wxString::Format(wxS("%d"), std::clamp(state.GateNumber, 1, 4)));
    if (m_splitter)
        m_splitter->SetPanelShown(!state.ControlsHidden);
    return true;
}
