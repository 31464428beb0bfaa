// One input of the task-file fuzzer: the input is checked and loaded into a
// main window without windows (HvTest::CTaskFileTestHost). Whatever the
// input, the reader must answer without a fault; a set-up it loads must hold
// only values its fields admit, and must come back unchanged when it is
// saved and loaded again. Shared by the libFuzzer target and the corpus
// replay test.
#pragma once

#include "ConfigPersistence.h"
#include "ContAvgTaskFilePara.h"
#include "DisplayConfigPersistence.h"
#include "MessageBoxes.h"
#include "TaskFile.h"
#include "TaskFileTestHost.h"

#include <wx/log.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

namespace TaskFileFuzz
{
// A file in memory, reached by a path as the reader reaches any file.
class CMemoryFile
{
public:
    CMemoryFile() : m_descriptor(memfd_create("task-file-input", MFD_CLOEXEC))
    {
        if (m_descriptor < 0)
            std::abort();
        m_path = wxString::Format(wxS("/proc/self/fd/%d"), m_descriptor);
    }
    ~CMemoryFile() { ::close(m_descriptor); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    void Write(const char* data, size_t size)
    {
        if (::ftruncate(m_descriptor, 0) != 0)
            std::abort();
        size_t done = 0;
        while (done < size)
        {
            const ssize_t written = ::pwrite(m_descriptor, data + done, size - done, static_cast<off_t>(done));
            if (written <= 0)
                std::abort();
            done += static_cast<size_t>(written);
        }
    }
    const wxString& Path() const { return m_path; }

private:
    int m_descriptor;
    wxString m_path;
};

// Answers every box at once with OK.
class CQuietBoxes : public IMessageBoxPresenter
{
public:
    CQuietBoxes() { SetMessageBoxPresenter(this); }
    ~CQuietBoxes() override { SetMessageBoxPresenter(nullptr); }
    int Present(const wxString&, const wxString&, long, wxWindow*) override { return wxOK; }
};

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

inline bool InSet(int value, std::initializer_list<int> allowed)
{
    for (const int candidate : allowed)
    {
        if (value == candidate)
            return true;
    }
    return false;
}

// The channel list and the settings hold only what their fields admit.
inline void CheckLoadedSetUp(HvTest::CTaskFileTestHost& host, int maxChannels)
{
    Require(!host.loading);
    Require(host.GetMeasWindowCount() <= HvTest::CTestWindowBlockHandler::MaxWindows);
    Require(host.channels.GetNodeCount() <= maxChannels + 1);
    for (CChannelNode* node = host.channels.GetFirstNode(); node; node = node->GetNext())
    {
        const wxString name = node->GetName();
        Require(!name.empty() && name.length() <= 3);
        for (const wxUniChar c : name)
            Require((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        const CChannelSettings& s = node->Settings;
        Require(s.RfPath.VideoBandwidth >= 0 && s.RfPath.VideoBandwidth <= 4);
        Require(s.RfPath.Range.RangeManual >= 0 && s.RfPath.Range.RangeManual <= 2);
        Require(s.RfPath.SParameter.SParamCorr >= 0 && s.RfPath.SParameter.SParamCorr <= CChannelNode::MaxSParameterSets);
        Require(s.ContinuousAverage.AverageRes >= 1 && s.ContinuousAverage.AverageRes <= 4);
        Require(s.ContinuousAverage.MeasType >= 0 && s.ContinuousAverage.MeasType <= 2);
        Require(InSet(s.Trigger.TriggerSource, {0, 1, 2, 5}));
        Require(InSet(s.Trigger.TriggerMasterPort, {1, 5}));
        Require(s.Trigger.TriggerSync >= 0 && s.Trigger.TriggerSync <= 2);
        Require(std::isfinite(s.RfPath.FrequencyLocal.Get()) && std::isfinite(s.Trigger.TriggerLevel.Get()) &&
                std::isfinite(s.ContinuousAverage.SamplingWindowLen.Get()) &&
                std::isfinite(s.RfPath.GammaCorrection.GammaCorrMagnitudeCurrent.Get()));
    }
    const int slots = host.config.m_timeslotParams.NumOfTimeslots;
    Require(slots >= 1 && slots <= 16);
    Require(std::isfinite(CFrequencySettings::FrequencyGlobal.Get()));
}

inline void AddKnownSensor(HvTest::CTaskFileTestHost& host)
{
    host.AddConnectedSensor("KYL-18P", "100001", "A");
}

// The numerical windows' readers over every window block of a file the
// task file accepted, into records of their own: whatever the block holds,
// the records keep only values their fields admit.
inline void ReadNumericBlocks(const uint8_t* data, size_t size, HvTest::CTaskFileTestHost& host)
{
    TiXmlDocument document;
    document.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str());
    for (const TiXmlElement* node = document.FirstChildElement(); node; node = node->NextSiblingElement())
    {
        if (strcasecmp(node->Value(), "MeasurementWindowNode") != 0)
            continue;
        for (const TiXmlElement* block = node->FirstChildElement(); block; block = block->NextSiblingElement())
        {
            const TiXmlElement* measurementPara = block->FirstChildElement("MeasurementPara");
            if (const TiXmlElement* windowPara = block->FirstChildElement("WindowPara"))
                CContAvgTaskFilePara::ReadSlotTableCells(*windowPara);
            if (!measurementPara)
                continue;
            CUIContinuousNumericalEntitySet entities;
            CConfigPersistence(*measurementPara, block->FirstChildElement("MathDialogPara"), &host.channels)
                .ExchangeNumericConfig(entities, 0);
            for (int i = 0; i < NumericFeedCount; ++i)
            {
                const CUIContinuousNumericalMeasDlgEntity& meas = entities.MeasEntities[i];
                Require(meas.Resolution >= 1 && meas.Resolution <= 4 && meas.AveragingCount >= 1 &&
                        meas.AveragingCountUser >= 1 && meas.MeasurandType >= 0 && meas.MeasurandType <= 2);
                Require(entities.MathEntities[i].MathResolution >= 1 && entities.MathEntities[i].MathResolution <= 4);
            }
            CUIContinuousNumericalDisplayDlgEntity display;
            NumericWindowState state;
            if (const TiXmlElement* displayPara = block->FirstChildElement("DisplayConfigPara"))
                CDisplayConfigPersistence(*displayPara, *block).ExchangeNumericDisplayConfig(display, state);
            Require(state.GateNumber >= 1 && state.GateNumber <= 4);
            for (const NumericDisplayRange& range : state.Ranges)
                Require(std::isfinite(range.Lower) && std::isfinite(range.Upper));
        }
    }
}

inline void RunTaskFileInput(const uint8_t* data, size_t size)
{
    // A lower channel limit keeps every input quick; every node holds a
    // result buffer of its own.
    constexpr int maxChannels = 8;
    static CMemoryFile input;
    static CMemoryFile saved;
    CQuietBoxes quiet;
    wxLogNull noLog;

    input.Write(reinterpret_cast<const char*>(data), size);
    CTaskFile checked;
    const int verified = checked.VerifyCRC(input.Path());
    Require(verified == TASK_FILE_OK || verified == TASK_FILE_FAILED);
    // A refusal says why in a short text of the program's own, whatever the
    // input holds.
    Require((verified == TASK_FILE_OK) == checked.GetFailure().empty());
    Require(checked.GetFailure().length() <= 80);

    HvTest::CTaskFileTestHost host;
    AddKnownSensor(host);
    CTaskFile file;
    file.SetMaxChannels(maxChannels);
    const int loaded = file.Load(input.Path(), host);
    Require(loaded == TASK_FILE_OK || loaded == TASK_FILE_FAILED);
    Require((loaded == TASK_FILE_OK) == file.GetFailure().empty());
    if (loaded != TASK_FILE_OK)
        return;
    CheckLoadedSetUp(host, maxChannels);
    ReadNumericBlocks(data, size, host);

    // What was loaded is saved, checks and loads again to the same set-up.
    const std::string first = CTaskFile().Print(host);
    saved.Write(first.data(), first.size());
    Require(CTaskFile().VerifyCRC(saved.Path()) == TASK_FILE_OK);
    HvTest::CTaskFileTestHost again;
    AddKnownSensor(again);
    Require(CTaskFile().Load(saved.Path(), again) == TASK_FILE_OK);
    Require(CTaskFile().Print(again) == first);
}
} // namespace TaskFileFuzz
