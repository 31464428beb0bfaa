// The task file's side of a window's display exchange: the display entity
// as elements of the block's "DisplayConfigPara", the window state as
// elements of the block element itself (after "RecorderPara").
//
// Loading checks every value before it reaches a record; an element that is
// missing gives its default, and a "LeftRightPara%d" or "Marker%d" that is
// missing leaves that range or marker as the window had it.
//
// Built on the stack for one call of a window's ApplyConfig, on the GUI
// thread.
#pragma once

#include "DisplayConfigProvider.h"

class TiXmlElement;

class CDisplayConfigPersistence : public IDisplayConfigProvider
{
public:
    // Loading from "DisplayConfigPara" and the block element.
    CDisplayConfigPersistence(const TiXmlElement& displayConfigPara, const TiXmlElement& block);
    // Saving into them.
    CDisplayConfigPersistence(TiXmlElement& displayConfigPara, TiXmlElement& block);

    // Each answers the load flag: true when the records were filled.
    bool ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram, StatisticsWindowState& state) override;
    bool ExchangeTimeslotDisplayConfig(CUITimeslotDiagConfigEntity& diagram, TimeslotWindowState& state) override;
    bool ExchangeNumericDisplayConfig(CUIContinuousNumericalDisplayDlgEntity& display,
                                      NumericWindowState& state) override;

private:
    const bool m_load;
    const TiXmlElement* m_displayNode;
    const TiXmlElement* m_windowNode;
    TiXmlElement* m_displayOut = nullptr;
    TiXmlElement* m_windowOut = nullptr;
};
