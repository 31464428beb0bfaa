// The statistics window's display exchange with a set-up, through the
// window's own exchange of its diagram and marker settings.
#include "UIStatisticalFrame.h"

#include "DisplayConfigProvider.h"
#include "SignalTemplateProviders.h"

namespace HvZOR
{
namespace
{
// Hands the window's settings to a set-up's provider as its window state.
class CWindowStateExchange : public IStatisticsDisplayConfigProvider
{
public:
    explicit CWindowStateExchange(IDisplayConfigProvider& provider) : m_provider(provider) {}

    bool ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                         SStatisticsDisplaySettings& settings) override
    {
        StatisticsWindowState state;
        state.ControlsHidden = settings.ControlsHidden;
        state.XMarkerPos = settings.XMarkerPos;
        state.YMarkerPos = settings.YMarkerPos;
        state.YMarkerRtPosChecked = settings.YMarkerRtPosChecked;
        state.MarkerPosition = settings.MarkerPosition;
        state.ZoomMoveSel = settings.ZoomMoveSel;
        Filled = m_provider.ExchangeStatisticsDisplayConfig(diagram, state);
        if (!Filled)
            return false;
        settings.ControlsHidden = state.ControlsHidden;
        settings.XMarkerPos = state.XMarkerPos;
        settings.YMarkerPos = state.YMarkerPos;
        settings.YMarkerRtPosChecked = state.YMarkerRtPosChecked;
        settings.MarkerPosition = state.MarkerPosition;
        settings.ZoomMoveSel = state.ZoomMoveSel;
        return true;
    }

    bool Filled = false;

private:
    IDisplayConfigProvider& m_provider;
};
} // namespace

bool CUIStatisticalFrame::ApplyConfig(IDisplayConfigProvider& provider)
{
    CWindowStateExchange exchange(provider);
    ApplyConfig(exchange);
    return exchange.Filled;
}

void CUIStatisticalFrame::ApplySignalTemplate(const SSignalTemplate& values)
{
    CDiagramTemplateConfigProvider diagram(values);
    CDutyCycleConfigProvider measurements(values, &diagram);
    UpdateConfigEntities(measurements);
    // The window hands the template's diagram to its own display exchange.
    ApplyConfig(static_cast<IDisplayConfigProvider&>(diagram));
}
} // namespace HvZOR
