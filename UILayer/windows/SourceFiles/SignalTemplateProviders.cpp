/*
 * Write the values of a signal template into the configuration entities a window passes in. The
 * copying goes one way, from m_values to the entity, and each exchange method returns true. One
 * provider scales the statistics diagram, the other sets sampling, time-slot averaging and numeric
 * measurements.
 */
#include "SignalTemplateProviders.h"

namespace
{
enum EDistributionFunction
{
    DISTRIBUTION_CCDF_LIN = 1,
    DISTRIBUTION_CDF_LIN = 3,
    DISTRIBUTION_PDF_LIN = 4
};
} // namespace

bool CDiagramTemplateConfigProvider::ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                                                     StatisticsWindowState&)
{
    CUIAxesEntity& axes = diagram.GetAxesEntity();
    // The span is spread over ten divisions: from 0 to 20 gives 2 per division.
    axes.GetXAxes().XAxesPowPerDiv = (m_values.XValueB - m_values.XValueA) * 0.1;
    CUIStatisticYAxes* yAxis = nullptr;
    if (m_distributionFunction == DISTRIBUTION_CCDF_LIN || m_distributionFunction == DISTRIBUTION_CDF_LIN)
        yAxis = &axes.GetCDFLinYAxes();
    else if (m_distributionFunction == DISTRIBUTION_PDF_LIN)
        yAxis = &axes.GetPDFYAxes();
    // The logarithmic functions keep their Y axis.
    if (yAxis)
    {
        // Bottom and scale belong together: -10 to 40 gives a minimum of -10 and 5 per division.
        yAxis->Minimum = m_values.YValueA;
        yAxis->ValuePerDiv = (m_values.YValueB - m_values.YValueA) * 0.1;
    }
    return true;
}

bool CDutyCycleConfigProvider::ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container)
{
    CStatisticsSensorParams& params = container.GetSensorParams();
    params.Aquisition.TotalSamples = m_values.TotalSamples;
    params.SetDistributionFunction(m_values.DistributionFunction);
    // The diagram is optional; when present it must get the same function as the sensor
    // parameters, or the two would disagree.
    if (m_diagram)
        m_diagram->SetDistributionFunction(m_values.DistributionFunction);
    return true;
}

bool CDutyCycleConfigProvider::ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity)
{
    entity.AveragingEnabled = m_values.TimeslotAveraging;
    entity.AveragingCount = m_values.TimeslotAveragingCount;
    entity.AvgRefTS = m_values.AvgRefTS;
    return true;
}

bool CDutyCycleConfigProvider::ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int)
{
    for (CUIContinuousNumericalMeasDlgEntity& measurement : entities.MeasEntities)
    {
        // Unselected measurements keep their own averaging and duty cycle.
        if (!measurement.IsSelected)
            continue;
        measurement.AveragingEnabled = m_values.NumericAveraging;
        measurement.AveragingCount = m_values.NumericAveragingCount;
        measurement.DutyCycleEnabled = m_values.DutyCycleCorrection;
        measurement.DutyCycle = m_values.DutyCycle;
    }
    return true;
}
