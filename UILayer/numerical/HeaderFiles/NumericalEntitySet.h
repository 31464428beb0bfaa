// The configuration of one continuous, burst-average or gated window: four
// measurement entities, four math entities (the CUIContinuousNumericalEntitySet
// part), the display entity and the window that owns the set.
//
// The configuration dialogs edit copies and hand them back through the
// Apply operations, which copy the edited fields in under the window's
// display lock (the data thread reads the entities under that lock) and then
// notify the window at once: measurements through its ID_ENTITIES_UPDATED
// handler, math through ID_MATH_APPLIED, the display through
// ID_DISPLAY_APPLIED. GUI thread only.
#pragma once

#include "NumericalEntities.h"

class CUIContinuousNumericalFrame;

class NumericalEntitySet : public CUIContinuousNumericalEntitySet
{
public:
    // owner may be null (a stand-alone set for tests and dialogs).
    explicit NumericalEntitySet(CUIContinuousNumericalFrame* owner);
    NumericalEntitySet(const NumericalEntitySet&) = delete;
    NumericalEntitySet& operator=(const NumericalEntitySet&) = delete;

    // Measurement and math entity i take colour ZORCOL_NDTEXT1 + i, the
    // display entity's background ZORCOL_NUMDISP, from the active scheme.
    void ReloadColours();

    // Copies the fields a measurement dialog edits: view, channel, measurand
    // (anything but "Peak", "Random", "Average" becomes "Average"), units,
    // only the reference of the source's absolute unit, aux names, colour,
    // switches, averaging, resolution, limits; not the custom colours. Then
    // the owner's entities-updated handler runs.
    void ApplyMeasEntities(const CUIContinuousNumericalMeasDlgEntity* sources);
    // Copies the math fields (the applied unit takes the absolute unit; not
    // the custom colours), then the owner processes ID_MATH_APPLIED.
    void ApplyMathEntities(const CUIContinuousNumericalMathDlgEntity* sources);
    // Copies background colour, font settings and name, then the owner
    // processes ID_DISPLAY_APPLIED.
    void ApplyDisplayEntity(const CUIContinuousNumericalDisplayDlgEntity& source);

    CUIContinuousNumericalDisplayDlgEntity DisplayEntity;

private:
    CUIContinuousNumericalFrame* m_owner;
};
