#include "UILoadSingalTemplateDlg.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "GlobalConfig.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "MessageBoxes.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <new>

const wxChar* const SignalTemplateDefaultEntry = wxS("--Default--");

namespace
{
wxString& ProgramFolderOverride()
{
    static wxString folder;
    return folder;
}
} // namespace

CUILoadSingalTemplateDlg::CUILoadSingalTemplateDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                                   const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_SIGNAL_TEMPLATES)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    FillTemplateList();
    FinishFrame();
}

wxString CUILoadSingalTemplateDlg::GetTemplateFilePath()
{
    const wxString& folder = ProgramFolderOverride();
    return (folder.empty() ? CUIMainFrameApp::GetExecutableDirectory() : folder) + SignalTemplateRelativePath;
}

void CUILoadSingalTemplateDlg::UseProgramFolder(const wxString& folder)
{
    ProgramFolderOverride() = folder;
}

void CUILoadSingalTemplateDlg::CreateControls()
{
    SetTitle(wxS("Load Template"));
    new wxStaticBox(this, TEMPLATEDLG_GROUP, wxEmptyString, wxPoint(4, 0), wxSize(396, 69), 0,
                    wxS("groupBox"));
    new wxStaticText(this, TEMPLATEDLG_LABEL, wxS("Communication Standard"), wxPoint(24, 14), wxDefaultSize,
                     0, wxS("WxStaticText1"));
    m_list = new wxComboBox(this, TEMPLATEDLG_LIST, wxEmptyString, wxPoint(22, 32), wxSize(144, 21), 0,
                            nullptr, wxCB_READONLY, wxDefaultValidator, wxS("WxComboBox1"));
    m_preserveWindows =
        new wxCheckBox(this, TEMPLATEDLG_PRESERVE_WINDOWS, wxS("Preserve Window Settings"), wxPoint(230, 18),
                       wxDefaultSize, 0, wxDefaultValidator, wxS("WxCheckBox1"));
    m_preserveTrigger =
        new wxCheckBox(this, TEMPLATEDLG_PRESERVE_TRIGGER, wxS("Preserve Trigger Settings"), wxPoint(230, 45),
                       wxDefaultSize, 0, wxDefaultValidator, wxS("WxCheckBox2"));
    new wxButton(this, wxID_OK, wxS("Activate Selected Communication Standard"), wxPoint(21, 75),
                 wxSize(260, 25));
    new wxButton(this, wxID_CANCEL, wxS("Cancel"), wxPoint(338, 75), wxSize(60, 25));
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        for (wxWindow* child : GetChildren())
            child->SetFont(scheme->GetFont(1));
}

void CUILoadSingalTemplateDlg::FillTemplateList()
{
    m_list->Append(SignalTemplateDefaultEntry);
    CSignalTemplateFile file;
    if (!file.LoadFile(GetTemplateFilePath()))
    {
        ShowErrorMessage(SIGNAL_TEMPLATE_FILE_MESSAGE, this, PRODUCT_TITLE);
        // The file went between the main window's check and this one.
        CallAfter(
            [this]
            {
                if (IsModal())
                    EndModal(wxID_CANCEL);
            });
        m_list->SetSelection(0);
        return;
    }
    for (const wxString& name : file.GetNames())
        m_list->Append(name);
    CUIMainFrame* frame = GetMainFrame();
    const wxString remembered = frame ? frame->GetSignalTemplateName() : wxString();
    int selection = 0;
    for (unsigned int entry = 0; entry < m_list->GetCount(); ++entry)
        if (!remembered.empty() && m_list->GetString(entry).IsSameAs(remembered, false))
        {
            selection = static_cast<int>(entry);
            break;
        }
    m_list->SetSelection(selection);
}

void CUILoadSingalTemplateDlg::ApplySettings()
{
    ActivateTemplate();
    if (CUIMainFrame* frame = GetMainFrame())
    {
        frame->NotifyOnGatesChange();
        frame->NotifyOnTimeslotChange();
    }
}

void CUILoadSingalTemplateDlg::ActivateTemplate()
{
    const bool preserveWindows = m_preserveWindows->GetValue();
    const bool preserveTrigger = m_preserveTrigger->GetValue();
    const wxString name = m_list->GetStringSelection();
    CSignalTemplateFile file;
    if (!file.LoadFile(GetTemplateFilePath()))
    {
        ShowErrorMessage(SIGNAL_TEMPLATE_FILE_MESSAGE, this, PRODUCT_TITLE);
        return;
    }
    CUIMainFrame* frame = GetMainFrame();
    SSignalTemplate values;
    if (frame && file.GetTemplate(name, values))
    {
        CGlobalConfig& config = *frame->GetGlobalConfig();
        CTimeslotParams& slots = config.m_timeslotParams;
        slots.NumOfTimeslots = values.NumOfTimeslots;
        slots.NominalWidth = values.NominalWidth;
        slots.ExcludeFromStart = values.ExcludeFromStart;
        slots.ExcludeFromEnd = values.ExcludeFromEnd;
        slots.FenceActive = values.FenceActive;
        slots.FenceStart = values.FenceStart;
        slots.FenceLength = values.FenceLength;
        for (int gate = 0; gate < SSignalTemplate::GateCount && gate < CGlobalConfig::GATE_COUNT; ++gate)
        {
            CGateParams& target = config.m_gateParams[gate];
            target.GateStart = values.Gates[gate].GateStart;
            target.GateLength = values.Gates[gate].GateLength;
            target.FenceStart = values.Gates[gate].FenceStart;
            target.FenceLength = values.Gates[gate].FenceLength;
        }
        ApplyToChannels(values, preserveTrigger);
        for (size_t position = 0; position < frame->GetMeasWindowCount(); ++position)
        {
            CMeasWindowData* record = frame->GetMeasWindowRecord(position);
            IMeasWindow* window = record ? record->GetWindow() : nullptr;
            if (window && !preserveWindows)
                window->ApplySignalTemplate(values);
        }
    }
    if (frame)
        frame->SetSignalTemplateName(name);
}

void CUILoadSingalTemplateDlg::ApplyToChannels(const SSignalTemplate& values, bool preserveTrigger)
{
    CUIMainFrame* frame = GetMainFrame();
    CLLChannelManager* manager = GetChannelManager();
    if (!frame || !manager)
        return;
    for (CChannelNode* node = frame->GetFirstListNode(manager); node; node = node->GetNext())
    {
        CChannelSettings& settings = node->Settings;
        settings.ContinuousAverage.SamplingWindowLen =
            values.HasAperture ? values.Aperture : node->ParamTable.GetEntry(4, 1).m_default;
        settings.ContinuousAverage.SamplingFreq = values.SecondSamplingFrequency;
        settings.ContinuousAverage.Smoothing = values.Smoothing;
        settings.BurstAverage.ExcludeFromStart = values.BurstExcludeStart;
        settings.BurstAverage.ExcludeFromEnd = values.BurstExcludeEnd;
        settings.BurstAverage.TriggerDropout = values.BurstDropout;
        double aperture = 0.001;
        if (values.HasStatisticsAperture)
            aperture = values.StatisticsAperture;
        else if (CChannelNode* connected = manager->GetConnectedChannelNode(node->GetName()))
            aperture = connected->ParamTable.GetEntry(14, 2).m_default;
        settings.Statistics.SampWinLen = aperture;
        if (preserveTrigger)
            continue;
        CTriggerParams& trigger = settings.Trigger;
        trigger.TriggerSource = values.TriggerSource;
        trigger.TriggerSlope = values.TriggerSlopePositive;
        trigger.TriggerDelay = values.TriggerDelay;
        trigger.TriggerHoldoff = values.TriggerHoldoff;
        trigger.TriggerHysteresis = values.TriggerHysteresis;
        trigger.TriggerDropout = values.TriggerDropout;
        trigger.TriggerLevel = values.TriggerLevel;
        trigger.TriggerMode = values.TriggerMode;
        trigger.TriggerLock = values.TriggerLocked;
    }
}
