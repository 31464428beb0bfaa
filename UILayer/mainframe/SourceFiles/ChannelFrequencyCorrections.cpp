#include "ChannelFrequencyCorrections.h"

#include "ChannelNode.h"
#include "ChannelSettingIds.h"
#include "LLChannelManager.h"

void ApplyFrequencyCorrections(CLLChannelManager& manager, CChannelNode& node)
{
    const std::string name = node.Settings.ChannelName.Get();
    CRfPathSettings& rfPath = node.Settings.RfPath;
    const double frequency = node.Settings.GetFrequency();

    CAttenuationCorrection& offset = rfPath.Attenuation;
    if (!offset.AttenuationAllFreqs)
    {
        double value = offset.GetValueAt(frequency);
        double minimum = 0.0;
        double maximum = 0.0;
        node.ParamTable.GetRangeG3P6(minimum, maximum);
        if (value < minimum)
            value = minimum;
        else if (value > maximum)
            value = maximum;
        offset.SetValue(value);
        // The value is not read: the offset in force is sent.
        manager.ApplyChannelConfiguration(name.c_str(), CSID_SensorAtt, 0.0);
    }

    CGammaCorrection& gamma = rfPath.GammaCorrection;
    if (gamma.GammaCorrectionEnabled && !gamma.GammaCorrAllFreqs)
    {
        double magnitude = 0.0;
        double phase = 0.0;
        gamma.GetValueAt(frequency, &magnitude, &phase);
        manager.ApplyChannelConfiguration(name.c_str(), CSID_GammaCorrMagnitudeCurrent,
                                          static_cast<float>(magnitude));
        manager.ApplyChannelConfiguration(name.c_str(), CSID_GammaCorrPhaseCurrent, static_cast<float>(phase));
    }
    rfPath.ReportFrequencyOutsideFiles(node.GetName());
}
