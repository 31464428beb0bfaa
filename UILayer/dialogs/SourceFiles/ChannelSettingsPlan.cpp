/*
 * Turns the values of a channel's page into an ordered series of settings sent through
 * IChannelPageSender, and checks the correction files that such a page names. SendChannelPage sets
 * the order and calls a helper each for offset, S-parameters and gamma. The offset and gamma
 * helpers also work on the node's own correction records, since the current values depend on the
 * file and the channel's frequency. The result tells whether the sensor attenuation moved or the
 * S-parameter settings differed.
 */
#include "ChannelSettingsPlan.h"

#include "ChannelNode.h"
#include "ChannelSettingIds.h"
#include "CorrectionFiles.h"
#include "SxPFile.h"
#include "ValueEntry.h"

#include <wx/filename.h>

#include <cmath>

double PhaseModulo360(double degrees)
{
    // fmod keeps the sign of the angle: 370 gives 10 and -370 gives -10, so results lie strictly
    // between -360 and 360.
    return std::fmod(degrees, 360.0);
}

void GammaFieldsToPolar(double first, double second, bool realImaginary, double magnitudeMinimum,
                        double magnitudeMaximum, double& magnitude, double& phase)
{
    magnitude = first;
    phase = second;
    if (realImaginary)
        CartesianToPolar(first, second, &magnitude, &phase);
    phase = PhaseModulo360(phase);
    // The limits apply to the polar magnitude, not to the entered parts: with a maximum of 1, the
    // parts 0.8 and 0.8 each fit, but their magnitude is about 1.13.
    magnitude = LimitEntryToRange(magnitude, magnitudeMinimum, magnitudeMaximum);
}

SGammaFieldRanges GammaFieldRanges(bool realImaginary, double magnitudeMinimum, double magnitudeMaximum)
{
    // Either part can be as large as the magnitude, with either sign, so the minimum plays no role
    // here: a maximum of 1 allows -1 to 1 for both fields.
    if (realImaginary)
        return {-magnitudeMaximum, magnitudeMaximum, -magnitudeMaximum, magnitudeMaximum};
    return {magnitudeMinimum, magnitudeMaximum, -360.0, 360.0};
}

void PolarToGammaFields(double magnitude, double phase, bool realImaginary, double& first, double& second)
{
    first = magnitude;
    second = phase;
    if (realImaginary)
        PolarToCartesian(magnitude, phase, &first, &second);
}

wxString CorrectionFileCheckMessage(ECorrectionFileCheck check, const wxString& path)
{
    switch (check)
    {
    case CORRECTION_FILE_EMPTY_PATH:
        return wxS("No file given\n");
    case CORRECTION_FILE_MISSING:
        return wxS("File does not exist:\n") + path + wxS("\n");
    case CORRECTION_FILE_INVALID:
        return wxS("Invalid file:\n") + path + wxS("\n");
    case CORRECTION_FILE_FOLDER:
        return wxS("Folder, not a file:\n") + path + wxS("\n");
    case CORRECTION_FILE_NOT_REGULAR:
        return wxS("Not a regular file:\n") + path + wxS("\n");
    default:
        return wxString();
    }
}

wxString CorrectionFileStateText(CRfPathSettings::EFileState state)
{
    switch (state)
    {
    case CRfPathSettings::FILE_MISSING:
        return wxS("Correction off: file not found");
    case CRfPathSettings::FILE_NOT_LOADED:
        return wxS("Correction off: file cannot be used");
    case CRfPathSettings::FILE_FREQUENCY_OUTSIDE:
        return wxS("Frequency outside the file's range");
    default:
        return wxString();
    }
}

ECorrectionFileCheck CheckCorrectionFile(const wxString& path, int kind)
{
    if (path.empty())
        return CORRECTION_FILE_EMPTY_PATH;
    if (wxFileName::DirExists(path))
        return CORRECTION_FILE_FOLDER;
    // FileExists is false for devices, pipes and sockets too, so a second test tells these from a
    // path where nothing exists.
    if (!wxFileName::FileExists(path))
        return wxFileName::Exists(path, wxFILE_EXISTS_DEVICE | wxFILE_EXISTS_FIFO | wxFILE_EXISTS_SOCKET)
                   ? CORRECTION_FILE_NOT_REGULAR
                   : CORRECTION_FILE_MISSING;
    // A temporary record tries the load, so the check needs no channel. A kind other than
    // CORRECTION_FILE_GAMMA is loaded as an attenuation file.
    bool loaded = false;
    if (kind == CORRECTION_FILE_GAMMA)
    {
        CGammaCorrection record;
        record.GammaCorrFilePath = path;
        loaded = record.LoadFile();
    }
    else
    {
        CAttenuationCorrection record;
        record.LocalAttFilePath = path;
        loaded = record.LoadFile();
    }
    if (loaded)
        return CORRECTION_FILE_OK;
    // A failed load counts as refused when there is a file manager, and CorrectionFileCheckMessage
    // returns an empty text for that result.
    return GetCorrectionFileManager() ? CORRECTION_FILE_REFUSED : CORRECTION_FILE_INVALID;
}

namespace
{
double Single(double value)
{
    // The value sent is one that single precision can hold: 0.1 goes out as about 0.1000000015.
    return static_cast<double>(static_cast<float>(value));
}

void SendOffset(const SChannelPageValues& page, CChannelNode* node, IChannelPageSender& sender,
                bool& followed)
{
    const CAttenuationCorrection& offset = page.Offset;
    const bool useFixed = offset.AttenuationAllFreqs;
    sender.Apply(CSID_AttenuationAllFreqs, useFixed ? 1.0 : 0.0);
    if (useFixed && node)
    {
        CAttenuationCorrection& channel = node->Settings.RfPath.Attenuation;
        // Kept because SetValue can change SensorAtt, and only a change sends CSID_SensorAtt. That
        // setting goes out with 0.0, while the new attenuation is in the channel record.
        const double before = channel.SensorAtt;
        channel.SetValue(offset.GlobalAtt);
        sender.Apply(CSID_GlobalAtt, offset.GlobalAtt);
        if (channel.SensorAtt.Get() != before)
        {
            sender.Apply(CSID_SensorAtt, 0.0);
            followed = true;
        }
    }
    // The path goes out in both modes; only file mode goes on to apply the file or to report that
    // none is given.
    sender.ApplyText(CSID_LocalAttFilePath, offset.LocalAttFilePath);
    if (useFixed)
        return;
    if (offset.LocalAttFilePath.empty())
        sender.ShowNoFileMessage();
    else if (node && wxFileName::FileExists(offset.LocalAttFilePath) &&
             ApplyOffsetFileToChannel(offset.LocalAttFilePath, *node, sender))
        followed = true;
}

void SendSParameter(const SChannelPageValues& page, CChannelNode* node, IChannelPageSender& sender,
                    bool& followed)
{
    if (!node)
        return;
    const CSParameterSettings& channel = node->Settings.RfPath.SParameter;
    // Both settings go out as soon as one of them differs from the channel, and neither when both
    // match.
    if (page.SParameter.ApplySparam.Get() == channel.ApplySparam.Get() &&
        page.SParameter.SParamCorr.Get() == channel.SParamCorr.Get())
        return;
    sender.Apply(CSID_ApplySparam, page.SParameter.ApplySparam ? 1.0 : 0.0);
    sender.Apply(CSID_SParamCorr, page.SParameter.SParamCorr);
    followed = true;
}

void SendGamma(const SChannelPageValues& page, CChannelNode* node, IChannelPageSender& sender)
{
    const CGammaCorrection& gamma = page.Gamma;
    // Chooses the source of magnitude and phase: the page's local values when set, otherwise the
    // file.
    const bool local = gamma.GammaCorrAllFreqs;
    sender.Apply(CSID_GammaCorrAllFreqs, local ? 1.0 : 0.0);
    sender.ApplyText(CSID_GammaCorrFilePath, gamma.GammaCorrFilePath);
    if (local)
    {
        sender.Apply(CSID_GammaCorrMagnitudeLocal, gamma.GammaCorrMagnitudeLocal);
        sender.Apply(CSID_GammaCorrPhaseLocal, gamma.GammaCorrPhaseLocal);
    }
    else if (gamma.GammaCorrFilePath.empty())
        sender.ShowNoFileMessage();
    else if (node && wxFileName::FileExists(gamma.GammaCorrFilePath))
        ApplyGammaFileToChannel(gamma.GammaCorrFilePath, *node, sender);
    // The switch for the correction follows the mode and the values, so these have been sent by
    // the time it goes out.
    sender.Apply(CSID_GammaCorrectionEnabled, gamma.GammaCorrectionEnabled ? 1.0 : 0.0);
    sender.Apply(CSID_GammaCorrectionDisplayRI, gamma.GammaCorrectionDisplayRI ? 1.0 : 0.0);
}
} // namespace

bool SendChannelPage(const SChannelPageValues& page, CChannelNode* node, IChannelPageSender& sender)
{
    bool followed = false;
    SendOffset(page, node, sender, followed);
    // The choice counts from 0 and the setting from 1: choice 2 is sent as 3.
    sender.Apply(CSID_VideoBandwidth, Single(static_cast<float>(page.VideoBandwidthChoice) + 1.0f));
    sender.NotifyVideoBandwidth();
    SendSParameter(page, node, sender, followed);
    SendGamma(page, node, sender);
    sender.Apply(CSID_RangingAutoManual, page.Range.RangingAutoManual ? 1.0 : 0.0);
    sender.Apply(CSID_RangeAutocross, page.Range.RangeAutocross);
    sender.Apply(CSID_RangeManual, Single(page.Range.RangeManual));
    sender.Apply(CSID_NormalOrFixed, page.AveragingFilter.NormalOrFixed ? 1.0 : 0.0);
    sender.Apply(CSID_FixedNoiseContent, Single(page.AveragingFilter.FixedNoiseContent));
    sender.Apply(CSID_MaxTime, Single(page.AveragingFilter.MaxTime));
    sender.Apply(CSID_EquivalentSamplingMode, page.HighResolutionTrace ? 1.0 : 0.0);
    // Comes after the offset and gamma steps, which may have put new file paths into the node.
    if (node)
        node->Settings.RfPath.ReportFrequencyOutsideFiles(node->GetName());
    return followed;
}

bool ApplyOffsetFileToChannel(const wxString& path, CChannelNode& node, IChannelPageSender& sender)
{
    CAttenuationCorrection& offset = node.Settings.RfPath.Attenuation;
    const double before = offset.SensorAtt;
    offset.LocalAttFilePath = path;
    // With a fixed attenuation the path is only stored; the file is not read.
    if (!offset.AttenuationAllFreqs)
        offset.LoadFile();
    double minimum = 0.0;
    double maximum = 0.0;
    node.ParamTable.GetRangeG3P6(minimum, maximum);
    const double value = offset.GetValueAt(node.Settings.GetFrequency());
    // The value for the channel's frequency is brought into the range of the parameter table
    // before it is stored. If SensorAtt ends up as it was, nothing is sent and the caller gets
    // false.
    offset.SetValue(LimitEntryToRange(value, minimum, maximum));
    if (offset.SensorAtt.Get() == before)
        return false;
    sender.Apply(CSID_SensorAtt, 0.0);
    return true;
}

void ApplyGammaFileToChannel(const wxString& path, CChannelNode& node, IChannelPageSender& sender)
{
    CGammaCorrection& gamma = node.Settings.RfPath.GammaCorrection;
    gamma.GammaCorrFilePath = path;
    if (!gamma.GammaCorrAllFreqs)
        gamma.LoadFile();
    // Magnitude 1 and phase 0 go out if GetValueAt writes nothing. Unlike the offset, both values
    // are sent whether or not they changed.
    double magnitude = 1.0;
    double phase = 0.0;
    gamma.GetValueAt(node.Settings.GetFrequency(), &magnitude, &phase);
    sender.Apply(CSID_GammaCorrMagnitudeCurrent, Single(magnitude));
    sender.Apply(CSID_GammaCorrPhaseCurrent, Single(phase));
}

wxString TriggerLevelMessage(const std::vector<wxString>& names)
{
    // An empty list takes the singular as well. The names A and B give "Trigger level for channels
    // A,B are automatically updated."
    const bool one = names.size() < 2;
    wxString text = wxS("Trigger level for ");
    text += one ? wxS("channel ") : wxS("channels ");
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? wxS(",") : wxS("")) + names[i];
    text += one ? wxS(" is") : wxS(" are");
    text += wxS(" automatically updated.");
    return text;
}
