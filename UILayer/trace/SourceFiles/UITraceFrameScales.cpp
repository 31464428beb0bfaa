// The trace window's scale controls: reference power and power per
// division with their spin buttons and the automatic scale, reference time
// and time per division, the time-axis reset, the Move/Zoom modes, and the
// field texts and entry filters.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "TraceDiagramDlgRules.h"
#include "TraceMathState.h"
#include "TracePowerLimits.h"
#include "TraceScaleSteps.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <chrono>
#include <cmath>

namespace
{
// Power per division of the dB units, for the spin buttons.
const double DB_PER_DIV_STEPS[] = {0.1, 0.15, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 7, 10, 15, 20, 30, 50, 70, 80};

// The steady clock does not follow changes of the system time, so SpinAccepted can compare two
// readings safely within one run of the program. The epoch is arbitrary: only differences mean
// something.
std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The mouse-wheel-carrying entry fields and their handlers.
struct SWheelField
{
    int id;
    void (CUITraceFrame::*handler)(wxMouseEvent&);
};
// BindEntryWheels walks this table both to bind and to unbind. A field added here must have its id
// on the control panel, otherwise the lookup skips it.
const SWheelField WHEEL_FIELDS[] = {
    {CUITraceFrame::ID_TIME_PER_DIV_TEXT, &CUITraceFrame::OnTimePerDivWheel},
    {CUITraceFrame::ID_REF_TIME_TEXT, &CUITraceFrame::OnRefTimeWheel},
    {CUITraceFrame::ID_POWER_PER_DIV_TEXT, &CUITraceFrame::OnPowerPerDivWheel},
    {CUITraceFrame::ID_REF_POWER_TEXT, &CUITraceFrame::OnRefPowerWheel},
};
} // namespace

const wxString& CUITraceFrame::YUnit() const
{
    return m_pEntitySet->Diagram->YAxis.GetUnit();
}

// The leading :: is needed: inside the class the plain name finds this two-parameter member first,
// and the call with three arguments would not compile. The member adds IsRelative() to the free
// function; the next two methods work the same way.
int CUITraceFrame::CheckLowerPowerValue(double value, const wxString& unit)
{
    return ::CheckLowerPowerValue(value, unit, IsRelative());
}

int CUITraceFrame::CheckUpperPowerValue(double value, const wxString& unit)
{
    return ::CheckUpperPowerValue(value, unit, IsRelative());
}

int CUITraceFrame::CheckPowerPerDiv(double value, const wxString& unit)
{
    return ::CheckPowerPerDiv(value, unit, IsRelative());
}

// --- Field texts ---

void CUITraceFrame::WriteField(wxTextCtrl* field, const wxString& text)
{
    if (!field)
        return;
    // A write of our own is no user input: the focus-loss forwarder stays
    // quiet meanwhile.
    m_writingField = true;
    // ChangeValue sends no text event, unlike SetValue. Writing just a different text also leaves
    // the cursor and selection alone when nothing changes.
    if (field->GetValue() != text)
        field->ChangeValue(text);
    m_writingField = false;
    // The notice goes out even when the text stayed the same. A field other than the two time
    // fields counts as a power field.
    if (m_pDiagramDlg)
        NotifyConfigDialogs(field == m_pFocusTimeTextCtrl || field == m_pTimeperDivTextCtrl ? DIALOG_NOTICE_TIME_AXIS
                                                                                           : DIALOG_NOTICE_POWER_AXIS);
}

wxString CUITraceFrame::FormatReferencePower(double value)
{
    wxString text;
    const wxString& unit = YUnit();
    // With a relative value in "Watt, 1" the number is written through FormatNumber, which takes
    // no unit; other combinations go through FormatPower with the axis unit.
    if (IsRelative() && unit == DiagramUnitWatt)
        m_pPowerValidation->FormatNumber(value, text);
    else
        m_pPowerValidation->FormatPower(unit, false, value, text);
    // A text of more than 15 characters keeps its first 12 and gets ">>>", so the result is 15
    // long and stays within the 16 characters the field accepts.
    if (text.length() > 15)
        text = text.Left(12) + wxS(">>>");
    return text;
}

wxString CUITraceFrame::FormatPowerPerDiv(double value)
{
    wxString text;
    const wxString& unit = YUnit();
    // The same choice as in FormatReferencePower, except that the flag given to FormatPower is
    // true for a value per division. No shortening is done here.
    if (IsRelative() && unit == DiagramUnitWatt)
        m_pPowerValidation->FormatNumber(value, text);
    else
        m_pPowerValidation->FormatPower(unit, true, value, text);
    return text;
}

wxString CUITraceFrame::FormatTime(double seconds)
{
    wxString text;
    m_pTimeValidation->FormatTime(seconds, text);
    return text;
}

void CUITraceFrame::UpdatePowerScaleFields()
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->YAxis;
    const wxString& unit = axis.GetUnit();
    // For a unit that is neither a dB unit nor "Watt, 1" both power fields keep the text they
    // have.
    if (!IsDbDiagramUnit(unit) && unit != DiagramUnitWatt)
        return;
    WriteField(m_pFocusPowerTextCtrl, FormatReferencePower(axis.GetFocusPointValue()));
    WriteField(m_pPowerperDivTextCtrl, FormatPowerPerDiv(axis.GetValPerDiv()));
}

void CUITraceFrame::UpdateTimeScaleFields()
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    WriteField(m_pTimeperDivTextCtrl, FormatTime(axis.GetValPerDiv()));
    WriteField(m_pFocusTimeTextCtrl, FormatTime(axis.GetFocusPointValue()));
}

void CUITraceFrame::InitScaleFields()
{
    UpdateTimeScaleFields();
    UpdatePowerScaleFields();
    m_pShowLevelCheckBox->Disable();
    m_pOneTrigBtn->Disable();
    m_pHoldResetBtn->Disable();
    m_pBtnTriggerSettings->Enable();
}

void CUITraceFrame::InitScaleValidators()
{
    // Gives one field its character filter and length limit. The list is copied first, because the
    // refused characters are taken out of it and the validators' own list must stay whole for the
    // next field.
    auto filter = [](const wxArrayString& accepted, wxTextCtrl* field, int maxLength, bool refuseSign) {
        wxArrayString characters = accepted;
        if (refuseSign)
            for (const wxChar* refused : {wxS("V"), wxS("v"), wxS("-")})
                while (characters.Index(refused) != wxNOT_FOUND)
                    characters.Remove(refused);
        wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
        validator.SetIncludes(characters);
        // SetValidator stores a clone, so the local validator may go out of scope afterwards.
        field->SetValidator(validator);
        field->SetMaxLength(maxLength);
    };
    filter(m_pTimeValidation->GetAcceptedCharacters(), m_pTimeperDivTextCtrl, 16, false);
    filter(m_pTimeValidation->GetAcceptedCharacters(), m_pFocusTimeTextCtrl, 16, false);
    filter(m_pPowerValidation->GetAcceptedCharacters(), m_pFocusPowerTextCtrl, 16, false);
    // Power per division is the one field that refuses the minus sign and the letter V, and it
    // takes 15 characters instead of 16.
    filter(m_pPowerValidation->GetAcceptedCharacters(), m_pPowerperDivTextCtrl, 15, true);
}

// --- Entry fields: focus loss acts as Enter; the wheel as the spin buttons ---

void CUITraceFrame::BindEntryFocusLoss()
{
    // The four fields are used without a null check, so they must exist before this call. The
    // matching Unbind does check, and so also works when fields are missing.
    for (wxTextCtrl* field : {m_pTimeperDivTextCtrl, m_pFocusTimeTextCtrl, m_pPowerperDivTextCtrl,
                              m_pFocusPowerTextCtrl})
        field->Bind(wxEVT_KILL_FOCUS, &CUITraceFrame::OnEntryFocusLost, this);
}

void CUITraceFrame::UnbindEntryFocusLoss()
{
    for (wxTextCtrl* field : {m_pTimeperDivTextCtrl, m_pFocusTimeTextCtrl, m_pPowerperDivTextCtrl,
                              m_pFocusPowerTextCtrl})
        if (field)
            field->Unbind(wxEVT_KILL_FOCUS, &CUITraceFrame::OnEntryFocusLost, this);
}

void CUITraceFrame::BindEntryWheels(bool bind)
{
    for (const SWheelField& entry : WHEEL_FIELDS)
    {
        // The fields are looked up by id at each call. Without a control panel, or for an id it
        // does not hold, nothing is bound or unbound.
        wxWindow* field = m_pControlPanel ? m_pControlPanel->FindWindow(entry.id) : nullptr;
        if (!field)
            continue;
        // Unbind removes a binding only if event type, handler and object match those given to
        // Bind, hence the shared table entry for both directions.
        if (bind)
            field->Bind(wxEVT_MOUSEWHEEL, entry.handler, this);
        else
            field->Unbind(wxEVT_MOUSEWHEEL, entry.handler, this);
    }
}

void CUITraceFrame::OnEntryFocusLost(wxFocusEvent& event)
{
    // Focus events must be skipped, as the native control needs them for its own handling, such as
    // the cursor.
    event.Skip();
    auto* field = wxDynamicCast(event.GetEventObject(), wxWindow);
    // No Enter is made up while the window closes or while WriteField changes a text; either would
    // apply a value the user did not enter.
    if (!field || m_closing || m_writingField || !field->GetParent())
        return;
    // The event carries the field's id and object, so the parent's handler for that field's Enter
    // key cannot tell it from a real one.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    // AddPendingEvent queues a copy, so the entry is applied after the focus change has finished,
    // and the local event may go out of scope. Running it at once would rewrite fields and notify
    // dialogs in the middle of the focus change.
    field->GetParent()->GetEventHandler()->AddPendingEvent(enter);
}

void CUITraceFrame::OnTimePerDivWheel(wxMouseEvent& event)
{
    // One event makes one step, whatever the size of the rotation, and a rotation of zero makes
    // none. StepTimePerDiv marks the task as modified itself.
    if (event.GetWheelRotation() > 0)
        StepTimePerDiv(true);
    else if (event.GetWheelRotation() < 0)
        StepTimePerDiv(false);
}

void CUITraceFrame::OnPowerPerDivWheel(wxMouseEvent& event)
{
    if (event.GetWheelRotation() > 0)
        StepPowerPerDivUp();
    else if (event.GetWheelRotation() < 0)
        StepPowerPerDivDown();
    else
        return;
    // StepPowerPerDivUp and StepPowerPerDivDown do not mark the task as modified, so each user
    // action that calls them has to. The return above keeps an event without rotation from doing
    // so.
    SetTaskModified(true);
}

void CUITraceFrame::OnRefTimeWheel(wxMouseEvent& event)
{
    if (event.GetWheelRotation() != 0)
        StepReferenceTime(event.GetWheelRotation() > 0);
}

void CUITraceFrame::OnRefPowerWheel(wxMouseEvent& event)
{
    if (event.GetWheelRotation() != 0)
        StepReferencePower(event.GetWheelRotation() > 0);
}

// --- Reference power ---

void CUITraceFrame::ApplyReferencePower(double& value)
{
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    double perDivision = diagram.YAxis.GetValPerDiv();
    // The value goes in by reference, and what it holds after this call is what the callers pass
    // on to SetReferencePower. They must therefore call ApplyReferencePower first.
    LimitReferencePower(value, perDivision, diagram.VerticalDivisions, YUnit(), IsRelative());
    diagram.PowerPlotAxis.m_referenceValue = value;
    diagram.PowerPlotAxis.m_referencePosition = 0;
    diagram.PowerPlotAxis.m_valuePerDivision = perDivision;
}

void CUITraceFrame::OnRefPowerEnter(wxCommandEvent&)
{
    double lower = 0.0;
    double upper = 0.0;
    // The limits depend on the unit and on whether the scale is relative, so they are fetched for
    // each entry and not kept.
    TracePowerLimits(YUnit(), IsRelative(), lower, upper);
    double value = 0.0;
    if (!EntryValueToTake(m_pPowerValidation->ReadPower(YUnit(), m_pFocusPowerTextCtrl->GetValue()), lower,
                          upper, value))
    {
        // An entry that is not taken is replaced by the reference power still in force, so the
        // field does not keep a text that has no effect. As a focus loss acts as Enter, this also
        // happens when the user just leaves the field.
        WriteField(m_pFocusPowerTextCtrl,
                   FormatReferencePower(m_pEntitySet->Diagram->YAxis.GetFocusPointValue()));
        return;
    }
    ApplyReferencePower(value);
    SetReferencePower(value);
}

void CUITraceFrame::StepReferencePower(bool up)
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->YAxis;
    const double perDivision = axis.GetValPerDiv();
    // A value per division of practically zero gives no usable step, and the logarithm below has
    // no finite result for zero.
    if (std::fabs(perDivision) < 2.22e-16)
        return;
    double step = perDivision;
    if (YUnit() == DiagramUnitWatt)
    {
        // The step is the value per division cut to its leading digit.
        const double magnitude = std::fabs(perDivision);
        // For 0.25 W per division log10 is about -0.6, its floor is -1 and the decade is 0.1. The
        // next line cuts 2.5 to 2, so the step is 0.2 W. The magnitude is used because a logarithm
        // needs a positive number; the sign is put back afterwards.
        const double decade = std::pow(10.0, std::floor(std::log10(magnitude)));
        step = std::floor(magnitude / decade) * decade * (perDivision < 0 ? -1.0 : 1.0);
    }
    // In the dB units the step is the full value per division: with 10 dB per division a reference
    // of 20 dBm goes to 30 or 10 before the limits are applied.
    double value = axis.GetFocusPointValue() + (up ? step : -step);
    ApplyReferencePower(value);
    SetReferencePower(value);
    SetTaskModified(true);
}

void CUITraceFrame::OnRefPowerSpinUp(wxSpinEvent&)
{
    StepReferencePower(true);
}

void CUITraceFrame::OnRefPowerSpinDown(wxSpinEvent&)
{
    StepReferencePower(false);
}

void CUITraceFrame::SetReferencePower(double value)
{
    CAxisAttribute& axis = m_pEntitySet->Diagram->YAxis;
    // The axis takes the value before the field is written, because WriteField notifies the
    // configuration dialogs. ApplyPowerPerDiv writes its field first and so has to notify a second
    // time.
    axis.SetFocusPoint(axis.GetFocusPointPos(), value);
    WriteField(m_pFocusPowerTextCtrl, FormatReferencePower(value));
    SetPowerAxis(value, axis.GetFocusPointPos(), axis.GetValPerDiv(), axis.GetUnit());
    if (m_pDisplay)
        m_pDisplay->ApplyDiagramSettings();
}

void CUITraceFrame::SetPowerAxis(double referenceValue, int referencePosition, double perDivision,
                                 const wxString& unit)
{
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    // The axis must have its new scale before the display part below, which reads the resulting
    // range and value per division back from it.
    diagram.YAxis.SetScale(referencePosition, referenceValue, perDivision);
    if (m_pDisplay)
    {
        // The scale is read, changed and written back as a whole, so its time part stays as it is.
        // SetTimeAxisToDisplay does the same for the time part.
        CTraceScale scale = m_pDisplay->GetScale();
        scale.m_yStart = diagram.YAxis.GetRangeStart();
        scale.m_yStop = diagram.YAxis.GetRangeEnd();
        scale.m_yPerDiv = diagram.YAxis.GetValPerDiv();
        m_pDisplay->SetScale(scale);
    }
    // The scale is also copied to the store of its unit, from which StorePowerAxisPerUnit restores
    // it when the unit comes back. A unit without a store leaves the pointer null and changes the
    // shown axis alone.
    CAxisAttribute* stored = nullptr;
    if (unit == DiagramUnitDbm)
        stored = &diagram.YAxisDbm;
    else if (unit == DiagramUnitDbuv)
        stored = &diagram.YAxisDbuv;
    else if (unit == DiagramUnitWatt)
        stored = IsRelative() ? &diagram.YAxisRatio : &diagram.YAxisWatt;
    if (stored)
        stored->SetScale(referencePosition, referenceValue, perDivision);
}

void CUITraceFrame::SetPowerPerDivKeepRef(double perDivision, const wxString& unit)
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->YAxis;
    SetPowerAxis(axis.GetFocusPointValue(), axis.GetFocusPointPos(), perDivision, unit);
}

void CUITraceFrame::StorePowerAxisPerUnit(CUITraceDiagDlgEntity* oldEntity, CUITraceDiagDlgEntity* newEntity)
{
    // While an SWR is shown, "Watt, 1" scales are SWR scales: they have a
    // store of their own, so the power scale in W survives them.
    const bool swr = IsRelative();
    auto storedAxis = [swr](CUITraceDiagDlgEntity& entity) -> CAxisAttribute* {
        const wxString& unit = entity.YAxis.GetUnit();
        if (unit == DiagramUnitDbm)
            return &entity.YAxisDbm;
        if (unit == DiagramUnitDbuv)
            return &entity.YAxisDbuv;
        if (unit == DiagramUnitWatt)
            return swr ? &entity.YAxisRatio : &entity.YAxisWatt;
        return nullptr;
    };
    // Saving comes before loading. Either entity may be null, which leaves out its half;
    // SwitchSwrScale uses this to change state and unit between a saving and a loading call.
    if (oldEntity)
        if (CAxisAttribute* stored = storedAxis(*oldEntity))
            stored->SetScale(oldEntity->YAxis.GetFocusPointPos(), oldEntity->YAxis.GetFocusPointValue(),
                             oldEntity->YAxis.GetValPerDiv());
    // If the new unit has no store, the axis keeps the scale it already has.
    if (newEntity)
        if (CAxisAttribute* stored = storedAxis(*newEntity))
            newEntity->YAxis.SetScale(stored->GetFocusPointPos(), stored->GetFocusPointValue(),
                                      stored->GetValPerDiv());
}

// --- Power or SWR on the Y axis ---

void CUITraceFrame::SwitchSwrScale(int state)
{
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    // This must be a copy. YUnit() returns a reference to the axis unit, which SetUnit changes
    // below, while ConvertTriggerLevelMarks still needs the old one.
    const wxString unit = YUnit();
    wxString newUnit = unit;
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::SwitchSwrScale", __LINE__);
        // The scale shown so far goes to the store of what it showed (an
        // SWR scale to the SWR store), before the state changes.
        StorePowerAxisPerUnit(&diagram, nullptr);
        if (state == TRACE_MATH_SWR)
        {
            // An SWR is a plain number: the axis shows it in "Watt, 1".
            m_savedYUnit = unit;
            newUnit = DiagramUnitWatt;
        }
        else if (!m_savedYUnit.empty())
        {
            newUnit = m_savedYUnit;
        }
        // State and unit must both be set before the scale is loaded, since together they choose
        // the store. Going from dBm to SWR saves to YAxisDbm and loads YAxisRatio; going back
        // saves to YAxisRatio and loads YAxisDbm.
        m_flags.MathState = state;
        diagram.YAxis.SetUnit(newUnit);
        StorePowerAxisPerUnit(nullptr, &diagram);
        // Power and SWR scales have nothing in common: a zoom goes.
        diagram.YUnitChanged = true;
    }
    // From here on the configuration lock is released; it covers just the change of the state, the
    // unit and the scales.
    UpdateAutoScaleTooltip();
    ConvertTriggerLevelMarks(unit, newUnit);
    ApplyDiagramConfig();
}

void CUITraceFrame::ConvertTriggerLevelMarks(const wxString& from, const wxString& to)
{
    // Equal units need no conversion, for example when an SWR scale replaces a power scale that
    // was already in "Watt, 1".
    if (!m_pDisplay || from == to)
        return;
    for (int trace = 0; trace < 4; ++trace)
    {
        // A trace waiting for its sensor keeps its level for the next save.
        const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
        if (!entity.IsSelected && entity.AbsentSensorKeys.IsEmpty())
            continue;
        const CUITriggerLevelMark& mark = m_pDisplay->GetTriggerLevelMark(trace);
        // Only the level is converted; the lock state and the source of the mark are handed back
        // as they were.
        m_pDisplay->SetTriggerLevelMark(trace, ConvertTriggerLevel(mark.m_level, from, to), mark.m_locked,
                                        mark.m_internalSource);
    }
}

// --- Power per division ---

void CUITraceFrame::OnPowerPerDivEnter(wxCommandEvent&)
{
    double lower = 0.0;
    double upper = 0.0;
    TracePowerPerDivLimits(YUnit(), IsRelative(), lower, upper);
    double value = 0.0;
    // A refused entry brings back the value per division in force. An accepted one goes through
    // ApplyPowerPerDiv, which limits it again and rewrites the field in its standard form.
    if (!EntryValueToTake(m_pPowerValidation->ReadPower(YUnit(), m_pPowerperDivTextCtrl->GetValue()), lower,
                          upper, value))
        WriteField(m_pPowerperDivTextCtrl, FormatPowerPerDiv(m_pEntitySet->Diagram->YAxis.GetValPerDiv()));
    else
        ApplyPowerPerDiv(value);
    RefreshDisplay();
    SetTaskModified(true);
}

void CUITraceFrame::ApplyPowerPerDiv(double value)
{
    // The unit is copied so that it does not depend on the axis, which is changed further down.
    const wxString unit = YUnit();
    ClampPowerPerDiv(value, unit, IsRelative());
    // If the clamped value still counts as too small, a fixed smallest value takes its place:
    // 0.009 in the dB units, 2e-10 otherwise.
    if (CheckPowerPerDiv(value, unit) == TRACE_POWER_PER_DIV_TOO_SMALL)
        value = IsDbDiagramUnit(unit) ? 0.009 : 2e-10;
    WriteField(m_pPowerperDivTextCtrl, FormatPowerPerDiv(value));
    SetPowerPerDivKeepRef(value, unit);
    if (m_pDisplay)
        m_pDisplay->ApplyDiagramSettings();
    // The field was written before the axis took the value.
    if (m_pDiagramDlg)
        NotifyConfigDialogs(DIALOG_NOTICE_POWER_AXIS);
}

double CUITraceFrame::PowerPerDivToStep(const wxString& unit)
{
    double value = m_pEntitySet->Diagram->YAxis.GetValPerDiv();
    double typed = 0.0;
    // ParsePower returns zero on success. A text typed but not yet entered is then the starting
    // point, so stepping continues from what the user sees; an unreadable text falls back to the
    // axis value.
    if (!m_pPowerValidation->ParsePower(unit, m_pPowerperDivTextCtrl->GetValue(), typed))
        value = typed;
    return value;
}

void CUITraceFrame::StepPowerPerDivUp()
{
    const wxString& unit = YUnit();
    const double value = PowerPerDivToStep(unit);
    double next = value;
    if (IsDbDiagramUnit(unit))
    {
        // The first larger table step wins, so 1.2 goes to 1.5 and 1.5 to 2. From 80 upwards no
        // step is larger and 80 stays. The table must be in ascending order for this.
        next = 80.0;
        for (double step : DB_PER_DIV_STEPS)
            if (step > value)
            {
                next = step;
                break;
            }
    }
    else
    {
        // The search starts 5 % above the value, for example at 2.1 for 2. A result of zero or
        // below takes the opposite search, because a growing magnitude means a falling number
        // there.
        const double grown = 1.05 * value;
        next = grown > 0 ? NextScaleStepUp(grown) : NextScaleStepDown(grown);
    }
    ApplyPowerPerDiv(next);
    RefreshDisplay();
}

void CUITraceFrame::StepPowerPerDivDown()
{
    const wxString& unit = YUnit();
    const double value = PowerPerDivToStep(unit);
    double next = value;
    if (IsDbDiagramUnit(unit))
    {
        // The loop has no break: in the ascending table the last step below the value is the
        // nearest one, so 1.2 goes to 1. At 0.1 or less nothing matches and 0.1 is used.
        next = 0.1;
        for (double step : DB_PER_DIV_STEPS)
            if (step < value)
                next = step;
    }
    else
    {
        // The mirror image of the step up: the search starts 5 % below the value, at 1.9 for 2,
        // and negative numbers swap the search direction.
        const double shrunk = 0.95 * value;
        next = shrunk > 0 ? NextScaleStepDown(shrunk) : NextScaleStepUp(shrunk);
    }
    ApplyPowerPerDiv(next);
    RefreshDisplay();
}

void CUITraceFrame::OnPowerPerDivSpinUp(wxSpinEvent&)
{
    StepPowerPerDivUp();
    SetTaskModified(true);
}

void CUITraceFrame::OnPowerPerDivSpinDown(wxSpinEvent&)
{
    StepPowerPerDivDown();
    SetTaskModified(true);
}

// --- Automatic power scale ---

void CUITraceFrame::OnYAutoScale(wxCommandEvent&)
{
    // Two things are needed before scaling: a trace or math channel configured for view, and a
    // trace the display really shows.
    bool viewed = false;
    for (const CUITraceConfigDlgEntity& entity : m_pEntitySet->Entities.TraceEntities)
        viewed = viewed || entity.View;
    for (const CUITraceMathDlgEntity& entity : m_pEntitySet->Entities.MathEntities)
        viewed = viewed || entity.View;
    bool shown = false;
    // The display is tested in the loop condition, so without one "shown" stays false and the
    // block below may use m_pDisplay unchecked.
    for (int trace = 0; m_pDisplay && trace < TraceDisplayTraceCount; ++trace)
        shown = shown || m_pDisplay->IsTraceShown(trace);
    if (IsMeasuring() && viewed && shown)
    {
        const wxString unit = YUnit();
        double bottom = 0.0;
        double top = 0.0;
        double perDivision = 1.0;
        {
            // The display's data is locked while the range is worked out from it; the lock ends
            // before the axis and the display are changed.
            CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_pDisplay->GetDataLock(), "CUITraceFrame::OnYAutoScale",
                         __LINE__);
            if (IsRelative())
                m_pAutoScale->SwrRange(*m_pDisplay, bottom, top, perDivision);
            else if (unit == DiagramUnitWatt)
                m_pAutoScale->LinearRange(*m_pDisplay, bottom, top, perDivision);
            else
                m_pAutoScale->LogRange(*m_pDisplay, bottom, top, perDivision);
        }
        // The position counts divisions from the bottom edge, and the reference value is the one
        // at that height. In dBm a bottom of -60 with 10 per division gives 10 at position 7; in
        // "Watt, 1" a bottom of 0 with 0.002 gives 0.002 at position 1.
        const int position = unit == DiagramUnitWatt ? 1 : 7;
        SetPowerAxis(bottom + position * perDivision, position, perDivision, unit);
        m_pDisplay->ApplyDiagramSettings();
        // SetPowerAxis does not touch the entry fields, so they are rewritten from the axis here.
        UpdatePowerScaleFields();
        RefreshDisplay();
    }
    SetTaskModified(true);
}

void CUITraceFrame::UpdateAutoScaleTooltip()
{
    if (!m_pAutoBtn)
        return;
    if (IsRelative())
    {
        m_pAutoBtn->SetToolTip(wxS("SWR Auto Scale"));
        // An SWR scale has no trigger level display: the check box, the member and the display are
        // switched off together so that they agree. Going back to power does not switch them on
        // again.
        if (m_pShowLevelCheckBox)
            m_pShowLevelCheckBox->SetValue(false);
        m_showTriggerLevel = false;
        if (m_pDisplay)
            m_pDisplay->SetShowTriggerLevel(false);
    }
    else
    {
        m_pAutoBtn->SetToolTip(wxS("Power Auto Scale"));
    }
}

// --- Reference time and time per division ---

bool CUITraceFrame::SpinAccepted(std::int64_t& lastStep)
{
    // A clock set in m_spinClock takes the place of the steady clock.
    const std::int64_t now = m_spinClock ? m_spinClock() : SteadyMilliseconds();
    // A step is refused until SPIN_THROTTLE_MS have passed since the last accepted one. lastStep
    // moves only on acceptance, so a stream of refused events does not prolong the wait. Reference
    // time and time per division each have their own time stamp and do not block each other.
    if (now < lastStep || now - lastStep < SPIN_THROTTLE_MS)
        return false;
    lastStep = now;
    return true;
}

void CUITraceFrame::OnRefTimeEnter(wxCommandEvent&)
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    double minimum = 0.0;
    double maximum = 0.0;
    // The allowed reference time depends on the reference position and the time per division, so
    // the range has to be worked out anew for each entry or step.
    GetReferenceTimeRange(axis.GetFocusPointPos(), axis.GetValPerDiv(), minimum, maximum);
    double seconds = 0.0;
    if (!EntryValueToTake(m_pTimeValidation->ReadTime(m_pFocusTimeTextCtrl->GetValue()), minimum, maximum,
                          seconds))
        WriteField(m_pFocusTimeTextCtrl, FormatTime(m_pEntitySet->Diagram->XAxis.GetFocusPointValue()));
    else
        SetReferenceTime(LimitEntryToRange(seconds, minimum, maximum));
    RefreshDisplay();
}

void CUITraceFrame::StepReferenceTime(bool up)
{
    if (!SpinAccepted(m_lastRefTimeSpin))
        return;
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    double minimum = 0.0;
    double maximum = 0.0;
    GetReferenceTimeRange(axis.GetFocusPointPos(), axis.GetValPerDiv(), minimum, maximum);
    const double step = up ? axis.GetValPerDiv() : -axis.GetValPerDiv();
    // A step beyond the range ends at its limit, so repeated steps stop there.
    SetReferenceTime(LimitEntryToRange(axis.GetFocusPointValue() + step, minimum, maximum));
    SetTaskModified(true);
    RefreshDisplay();
}

void CUITraceFrame::OnRefTimeSpinUp(wxSpinEvent&)
{
    StepReferenceTime(true);
}

void CUITraceFrame::OnRefTimeSpinDown(wxSpinEvent&)
{
    StepReferenceTime(false);
}

void CUITraceFrame::SetReferenceTime(double seconds)
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    WriteField(m_pFocusTimeTextCtrl, FormatTime(seconds));
    SetTimeAxis(seconds, axis.GetFocusPointPos(), axis.GetValPerDiv());
    if (m_pDisplay)
        m_pDisplay->ApplyDiagramSettings();
    // The sensors get the new offset after the axis holds it, since the call itself carries no
    // time value.
    SendTraceOffsetTimeToSensors(true);
}

void CUITraceFrame::OnTimePerDivEnter(wxCommandEvent&)
{
    ApplyTimePerDivText();
    RefreshDisplay();
    SetTaskModified(true);
}

void CUITraceFrame::ApplyTimePerDivText()
{
    double seconds = 0.0;
    if (!EntryValueToTake(m_pTimeValidation->ReadTime(m_pTimeperDivTextCtrl->GetValue()), GetMinTimePerDiv(),
                          GetMaxTimePerDiv(), seconds))
    {
        // A refused entry restores the time per division in force and leaves the axis, the display
        // and the sensors alone.
        WriteField(m_pTimeperDivTextCtrl, FormatTime(m_pEntitySet->Diagram->XAxis.GetValPerDiv()));
        return;
    }
    ClampTimePerDiv(seconds);
    SetTimePerDiv(seconds);
}

void CUITraceFrame::StepTimePerDiv(bool up)
{
    // The throttle comes first, so a refused step does not abort a running measurement.
    if (!SpinAccepted(m_lastTimePerDivSpin))
        return;
    // The order matters: the traces are flagged as waiting for new data and aborted, then the time
    // per division changes, and then the selected channels are started again with the new setting.
    for (auto& await : m_flags.AwaitNewTrace)
        await = true;
    CLLChannelManager* manager = GetChannelManager();
    AbortSelectedTraces(manager);
    const double current = m_pEntitySet->Diagram->XAxis.GetValPerDiv();
    // Unlike the power steps, this starts from the axis value and ignores a text that was typed
    // but not entered.
    double next = up ? TimeStepUp(current) : TimeStepDown(current);
    ClampTimePerDiv(next);
    SetTimePerDiv(next);
    // Without a channel manager there is nothing to restart; the new time per division still
    // applies to the axis and the display.
    for (int trace = 0; trace < 4 && manager; ++trace)
        if (SelectedTraceNode(trace))
            manager->SetContinuousInit(ChannelText(m_traceSensorNames[trace]).c_str(), m_triggerMode);
    SetTaskModified(true);
}

void CUITraceFrame::OnTimePerDivSpinUp(wxSpinEvent&)
{
    StepTimePerDiv(true);
}

void CUITraceFrame::OnTimePerDivSpinDown(wxSpinEvent&)
{
    StepTimePerDiv(false);
}

void CUITraceFrame::SetTimePerDiv(double perDivision)
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    WriteField(m_pTimeperDivTextCtrl, FormatTime(perDivision));
    // Reference time and position are kept. The axis must be set before the sensor calls below,
    // which are given no time value of their own.
    SetTimeAxis(axis.GetFocusPointValue(), axis.GetFocusPointPos(), perDivision);
    if (m_pDisplay)
        m_pDisplay->ApplyDiagramSettings();
    SendTraceTimeToSensors();
    SendTraceOffsetTimeToSensors(true);
    UpdateTriggerMarks();
    if (m_pDisplay)
        m_pDisplay->UpdateGateTooShortFlags();
    RefreshDisplay();
}

void CUITraceFrame::SetTimeAxis(double referenceValue, int referencePosition, double perDivision)
{
    m_pEntitySet->Diagram->XAxis.SetScale(referencePosition, referenceValue, perDivision);
    SetTimeAxisToDisplay();
}

void CUITraceFrame::SetTimeAxisToDisplay()
{
    if (!m_pDisplay)
        return;
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    // The scale is fetched and written back so that its power part survives. Start and stop come
    // from the axis, which derives them from reference, position and time per division.
    CTraceScale scale = m_pDisplay->GetScale();
    scale.m_timeStart = axis.GetRangeStart();
    scale.m_timeStop = axis.GetRangeEnd();
    scale.m_timePerDiv = axis.GetValPerDiv();
    m_pDisplay->SetScale(scale);
}

void CUITraceFrame::OnResetTimeAxis(wxCommandEvent&)
{
    const CAxisAttribute& axis = m_pEntitySet->Diagram->XAxis;
    // Just the reference time goes back to zero; position and time per division stay.
    SetTimeAxis(0.0, axis.GetFocusPointPos(), axis.GetValPerDiv());
    if (m_pDisplay)
        m_pDisplay->ApplyDiagramSettings();
    SendTraceTimeToSensors();
    SendTraceOffsetTimeToSensors(true);
    UpdateTriggerMarks();
    // SetTimeAxis leaves the entry fields alone, so both are rewritten from the axis, which
    // already holds the new reference.
    UpdateTimeScaleFields();
    RefreshDisplay();
}

// --- Move/Zoom ---

void CUITraceFrame::SetMoveZoomMode(int mode)
{
    // Translates the index of the combo box entry to the mouse mode of the display: entry 0 gives
    // 3, entry 3 gives 4. The order must follow that of the entries, and the range check below
    // protects the access.
    static const int MOUSE_MODES[] = {3, 1, 2, 4, 0};
    if (mode < 0 || mode > 4)
        return;
    m_moveZoomMode = mode;
    if (m_pZoomMoveComboBox && m_pZoomMoveComboBox->GetSelection() != mode)
        m_pZoomMoveComboBox->SetSelection(mode);
    // The mode is stored and shown in the combo box even when there is no display to take it.
    if (!m_pDisplay)
        return;
    m_pDisplay->SetMouseMode(MOUSE_MODES[mode]);
    // Entry 3 is the one mode that allows a zoom. An existing zoom is kept, and the scale controls
    // are locked only if there is one.
    if (mode == 3)
    {
        m_pDisplay->SetZoomInMode(true);
        EnableScaleControls(m_pDisplay->IsZoomed());
        return;
    }
    // Leaving the zoom mode drops the zoom, brings the display back to the configured scales and
    // unlocks the controls.
    m_pDisplay->SetZoomInMode(false);
    m_pDisplay->ResetZoom();
    m_pDisplay->ApplyDiagramSettings();
    EnableScaleControls(false);
}

void CUITraceFrame::OnMoveZoomModeSelected(wxCommandEvent&)
{
    SetMoveZoomMode(m_pZoomMoveComboBox->GetSelection());
    SetTaskModified(true);
}

void CUITraceFrame::SelectMoveZoomMode(int mode)
{
    // Selecting a mode this way does not mark the task as modified, unlike a choice in the combo
    // box.
    SetMoveZoomMode(mode);
}

void CUITraceFrame::OnZoomOut(wxCommandEvent&)
{
    if (m_pDisplay)
        m_pDisplay->ZoomOut(false);
}

void CUITraceFrame::EnableScaleControls(bool zoomed)
{
    if (m_pZoomBtn)
        m_pZoomBtn->Enable(zoomed);
    // While zoomed, the display shows a section that differs from the configured scale, so the
    // controls that change this scale are locked. The zoom button behaves the other way round.
    for (int id : {ID_REF_POWER_TEXT, ID_POWER_PER_DIV_TEXT, ID_REF_TIME_TEXT, ID_TIME_PER_DIV_TEXT,
                   ID_REF_POWER_SPIN, ID_POWER_PER_DIV_SPIN, ID_REF_TIME_SPIN, ID_TIME_PER_DIV_SPIN, ID_AUTO_BUTTON,
                   ID_RESET_TIME_BUTTON})
        if (wxWindow* control = m_pControlPanel ? m_pControlPanel->FindWindow(id) : nullptr)
            control->Enable(!zoomed);
    // The zoomed fields are optional, but work only as a pair. They take the place of the entry
    // fields, which keep the configured values and show them again once the zoom ends.
    if (m_pPowerPerDivZoomed && m_pTimePerDivZoomed)
    {
        m_pPowerPerDivZoomed->Show(zoomed);
        m_pTimePerDivZoomed->Show(zoomed);
        m_pPowerperDivTextCtrl->Show(!zoomed);
        m_pTimeperDivTextCtrl->Show(!zoomed);
        if (zoomed && m_pDisplay)
        {
            m_pPowerPerDivZoomed->ChangeValue(FormatPowerPerDiv(m_pDisplay->GetYAxis().m_valuePerDivision));
            m_pTimePerDivZoomed->ChangeValue(FormatTime(m_pDisplay->GetXAxis().m_valuePerDivision));
        }
    }
}

void CUITraceFrame::FollowDisplayTimePerDiv()
{
    if (!m_pDisplay)
        return;
    // Only the direction is taken from the display, not the value: if it shows 12 ms and the axis
    // has 10 ms, the axis goes up one regular step from 10 ms. Applying the settings at the end
    // puts the display on that step.
    const double shown = m_pDisplay->GetXAxis().m_valuePerDivision;
    const double current = m_pEntitySet->Diagram->XAxis.GetValPerDiv();
    if (shown > current)
        SetTimePerDiv(TimeStepUp(current));
    else if (shown < current)
        SetTimePerDiv(TimeStepDown(current));
    m_pDisplay->ApplyDiagramSettings();
}

void CUITraceFrame::FollowDisplayPowerPerDiv()
{
    if (!m_pDisplay)
        return;
    // As for the time, the display's value only gives the direction. The step methods also update
    // the field and the store of the unit.
    const double shown = m_pDisplay->GetYAxis().m_valuePerDivision;
    const double current = m_pEntitySet->Diagram->YAxis.GetValPerDiv();
    if (shown > current)
        StepPowerPerDivUp();
    else if (shown < current)
        StepPowerPerDivDown();
    m_pDisplay->ApplyDiagramSettings();
}
