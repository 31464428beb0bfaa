// The two base records of the measurement windows' configuration entities:
// one for a measured feed (a channel with a measurand) and one for a math
// channel. Dialogs edit copies of them, task files write and read them, and
// the channel nodes keep copies per window position. Every entity record is
// a plain value with member-wise copy; field names are the task-file keys.
#pragma once

#include "AbsentSensorKeys.h"

#include <wx/string.h>

// Texts shared by the entity records.
extern const wxChar* const NoneText;    // "None": a free feed
extern const wxChar* const AverageText; // "Average"
extern const wxChar* const PeakText;    // "Peak"
extern const wxChar* const RandomText;  // "Random"
// "Meas ": the text that begins every measurement name ("Meas 1" to "Meas 4").
const wxChar* MeasPrefixText();

// A feed is free when its channel name is empty or "None".
bool IsFreeFeed(const wxString& channelName);
// The index (0 to count - 1) of a math feed that names a feed of its window
// by prefix and number from 1 ("Meas 2", "Trace 3"); -1 for any other text.
int NumberedFeedIndex(const wxString& feed, const wxString& prefix, int count);

class CUIBaseConfigDlgEntity
{
public:
    // Both texts empty; the derived constructors call Reset.
    CUIBaseConfigDlgEntity() = default;
    CUIBaseConfigDlgEntity(const CUIBaseConfigDlgEntity&) = default;
    CUIBaseConfigDlgEntity& operator=(const CUIBaseConfigDlgEntity&) = default;
    virtual ~CUIBaseConfigDlgEntity() = default;

    // View and selected off, channel "None", measurand "Average", no kept
    // keys of an absent sensor.
    void Reset();
    // Takes "Peak", "Random" or "Average" (exact spelling) and answers true;
    // any other text leaves "Average" and answers false.
    bool SetMeasurand(const wxString& measurand);
    // "Average" 0, "Random" 1, "Peak" 2; any other measurand 0.
    int GetMeasurandIndex() const;
    // "av", "rd" or "pk"; any other measurand "av".
    wxString GetMeasurandAbbreviation() const;
    // Binds the feed to the channel ("None" frees it). A binding other than
    // the one it has makes the feed the user's own: the kept keys of an
    // absent sensor go, and a save writes the feed as it stands.
    void Rebind(const wxString& channel);

    bool View = false;
    // Channel that feeds this entity; empty or "None" when free.
    wxString SelectedChannel;
    bool IsSelected = false;
    wxString Measurand;
    // For a free feed that a task file bound to a sensor not connected at
    // the load: the file's keys of the feed, which a save writes back while
    // the feed stays free and nobody bound it since (Rebind).
    CAbsentSensorKeys AbsentSensorKeys;
};

// A dialog's copy of a feed replaced the feed's record, whose channel was
// the one given: the kept keys of an absent sensor stay only with a feed
// still bound as before (see CUIBaseConfigDlgEntity::Rebind).
void DropKeptKeysIfRebound(const wxString& channelBefore, CUIBaseConfigDlgEntity& feed);

class CUIBaseMathDlgEntity
{
public:
    enum EOperation
    {
        OPERATION_RATIO = 0,
        OPERATION_DIFF = 1,
        OPERATION_SWR = 2,
        OPERATION_NONE = 3
    };

    CUIBaseMathDlgEntity();
    CUIBaseMathDlgEntity(const CUIBaseMathDlgEntity&) = default;
    CUIBaseMathDlgEntity& operator=(const CUIBaseMathDlgEntity&) = default;
    virtual ~CUIBaseMathDlgEntity() = default;

    // 0 "Ratio", 1 "Diff", 2 "SWR", 3 "None"; any other index an empty text.
    static wxString OperationName(int index);
    // "Ratio" 0, "Diff" 1, "SWR" 2; any other text 3.
    static int OperationIndex(const wxString& name);

    bool View = false;
    wxString Feed1;
    wxString Feed2;
    // EOperation; written to task files by name.
    int Operation = OPERATION_RATIO;
    bool Enabled = false;
    // For a math channel fed by a feed that keeps an absent sensor's keys
    // (CUIBaseConfigDlgEntity::AbsentSensorKeys): the file's keys of the
    // channel, which a save writes back while the channel is not enabled
    // (the window switches off a math channel that lacks a feed).
    CAbsentSensorKeys AbsentSensorKeys;
};
