// The providers through which a signal template reaches the numerical,
// time-slot and statistics windows: the windows call them from their own
// configuration operations (UpdateConfigEntities, ApplyConfig), the
// providers only fill what they are given and answer true, so the window
// applies it. Built on the stack for one window, on the GUI thread.
#pragma once

#include "ConfigProvider.h"
#include "DisplayConfigProvider.h"
#include "SignalTemplates.h"

// The diagram of a statistics window: the X scale from the template's X
// range and, for the linear distribution functions, the Y scale of that
// function from its Y range. Numeric and time-slot displays stay as they are.
class CDiagramTemplateConfigProvider : public IDisplayConfigProvider
{
public:
    explicit CDiagramTemplateConfigProvider(const SSignalTemplate& values) : m_values(values) {}

    // The distribution function the statistics window was given (index
    // 0..4); set by CDutyCycleConfigProvider::ExchangeStatisticsConfig.
    void SetDistributionFunction(int index) { m_distributionFunction = index; }

    bool ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                         StatisticsWindowState& state) override;
    bool ExchangeTimeslotDisplayConfig(CUITimeslotDiagConfigEntity&, TimeslotWindowState&) override
    {
        return true;
    }
    bool ExchangeNumericDisplayConfig(CUIContinuousNumericalDisplayDlgEntity&, NumericWindowState&) override
    {
        return true;
    }

private:
    const SSignalTemplate& m_values;
    int m_distributionFunction = 0;
};

// The measurements of a window: averaging and duty cycle of a numerical
// window's selected measurements, averaging and reference slot of a
// time-slot window, sample total and distribution function of a statistics
// window (which then also tells the diagram provider).
class CDutyCycleConfigProvider : public IConfigProvider
{
public:
    CDutyCycleConfigProvider(const SSignalTemplate& values, CDiagramTemplateConfigProvider* diagram = nullptr)
        : m_values(values), m_diagram(diagram)
    {
    }

    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

private:
    const SSignalTemplate& m_values;
    CDiagramTemplateConfigProvider* m_diagram;
};
