#include "ConfigEntities.h"

const wxChar* const NoneText = wxS("None");
const wxChar* const AverageText = wxS("Average");
const wxChar* const PeakText = wxS("Peak");
const wxChar* const RandomText = wxS("Random");

const wxChar* MeasPrefixText()
{
    return wxS("Meas ");
}

bool IsFreeFeed(const wxString& channelName)
{
    return channelName.empty() || channelName == NoneText;
}

int NumberedFeedIndex(const wxString& feed, const wxString& prefix, int count)
{
    wxString rest;
    long number = 0;
    if (!feed.StartsWith(prefix, &rest) || !rest.ToLong(&number) || number < 1 || number > count)
        return -1;
    return static_cast<int>(number) - 1;
}

void CUIBaseConfigDlgEntity::Reset()
{
    View = false;
    SelectedChannel = NoneText;
    IsSelected = false;
    Measurand = AverageText;
    AbsentSensorKeys.Clear();
}

void CUIBaseConfigDlgEntity::Rebind(const wxString& channel)
{
    if (channel != SelectedChannel)
        AbsentSensorKeys.Clear();
    SelectedChannel = channel;
}

void DropKeptKeysIfRebound(const wxString& channelBefore, CUIBaseConfigDlgEntity& feed)
{
    if (feed.SelectedChannel != channelBefore)
        feed.AbsentSensorKeys.Clear();
}

bool CUIBaseConfigDlgEntity::SetMeasurand(const wxString& measurand)
{
    if (measurand == PeakText || measurand == RandomText || measurand == AverageText)
    {
        Measurand = measurand;
        return true;
    }
    Measurand = AverageText;
    return false;
}

int CUIBaseConfigDlgEntity::GetMeasurandIndex() const
{
    if (Measurand == RandomText)
        return 1;
    if (Measurand == PeakText)
        return 2;
    return 0;
}

wxString CUIBaseConfigDlgEntity::GetMeasurandAbbreviation() const
{
    if (Measurand == RandomText)
        return wxS("rd");
    if (Measurand == PeakText)
        return wxS("pk");
    return wxS("av");
}

CUIBaseMathDlgEntity::CUIBaseMathDlgEntity() : Feed1(NoneText), Feed2(NoneText)
{
}

wxString CUIBaseMathDlgEntity::OperationName(int index)
{
    switch (index)
    {
    case OPERATION_RATIO:
        return wxS("Ratio");
    case OPERATION_DIFF:
        return wxS("Diff");
    case OPERATION_SWR:
        return wxS("SWR");
    case OPERATION_NONE:
        return NoneText;
    default:
        return wxString();
    }
}

int CUIBaseMathDlgEntity::OperationIndex(const wxString& name)
{
    for (int index = OPERATION_RATIO; index < OPERATION_NONE; ++index)
        if (name == OperationName(index))
            return index;
    return OPERATION_NONE;
}
