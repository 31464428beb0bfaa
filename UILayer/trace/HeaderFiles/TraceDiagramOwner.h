// What the diagram entity of a trace window needs of its window. The trace
// window implements it; the entity reaches the window only through it.
//
// All calls come on the GUI thread.
#pragma once

class CLLChannelManager;
class CUITraceConfigDlgEntity;
class CUITraceDiagDlgEntity;
class wxCriticalSection;

class ITraceDiagramOwner
{
public:
    virtual ~ITraceDiagramOwner() = default;

    // The window's diagram entity, or null while the window builds its first
    // one. A new entity takes its six axes from it.
    virtual const CUITraceDiagDlgEntity* GetDiagramEntity() const = 0;

    // Trace point bounds over the window's active traces: the largest
    // per-sensor minimum (1 when no trace is active) and the smallest
    // per-sensor maximum (1024 when no trace is active).
    virtual int GetTracePointsLowerLimit() = 0;
    virtual int GetTracePointsUpperLimit() = 0;

    // The window's configuration lock (category 5); may be null.
    virtual wxCriticalSection* GetConfigLock() = 0;

    // Trace record 0..3 of the window.
    virtual const CUITraceConfigDlgEntity& GetTraceEntity(int trace) const = 0;

    // The main window's channel manager; null when there is none.
    virtual CLLChannelManager* GetChannelManager() = 0;
    // Records in the window's trace acquisition record whether pulse analysis
    // is to be switched on when traces start.
    virtual void SetPulseAnalysis(bool on) = 0;

    // Applies the whole diagram entity to the window and its display.
    virtual void ApplyDiagramConfig() = 0;
};
