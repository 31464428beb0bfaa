/*
 * Moves the configuration of the numerical, time-slot and statistics windows between their
 * entities and XML elements, in the direction the constructor chose. The Exchange methods send an
 * absent-sensor object to KeepOrRebind; otherwise they append elements or fill the entities.
 * Elements match entities by position, not by name, so writer and reader must keep the same order.
 * A channel is stored as serial number and sensor type and looked up among the connected nodes.
 * Where the sensor is absent the feed stays free but keeps the element's keys, which a later write
 * puts over the feed's own values.
 */
#include "ConfigPersistence.h"

#include "AbsentSensorKeys.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "MeasWindowKinds.h"
#include "NumericAuxValues.h"
#include "SensorText.h"
#include "TaskFileValues.h"
#include "TimeSlotList.h"
#include "ValueEntry.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace
{
// Longest unit, measurand or aux name and feed name a file hands over.
constexpr size_t MaxShortTextLength = 64;
// Bounds the Feed1 and Feed2 texts of a math result, which can be a constant as well as a feed's
// name. Longer text is cut, not refused.
constexpr size_t MaxChannelNameLength = 127;

// The position in this table is the file's "MeasurandType", so a new order would change the
// meaning of saved files.
const wxChar* const MeasurandNames[] = {wxS("Average"), wxS("Random"), wxS("Peak")};

wxString ReadShortText(const TiXmlElement* parent, const char* name, const wxString& defaultValue,
                       size_t maxLength = MaxShortTextLength)
{
    // The cut also applies to the default value, and a text that is too long is shortened rather
    // than replaced by the default.
    wxString text = ReadStringElement(parent, name, defaultValue);
    if (text.length() > maxLength)
        text.Truncate(maxLength);
    return text;
}

// A count of the file: at least 1.
int ReadCount(const TiXmlElement* parent, const char* name, int defaultValue)
{
    return std::max(1, ReadIntElement(parent, name, defaultValue));
}

int ReadResolution(const TiXmlElement* parent, const char* name)
{
    // A value outside 1 to 4 becomes 3 instead of the nearest bound: 9 gives 3, not 4, and 0 gives
    // 3, not 1.
    const int resolution = ReadIntElement(parent, name, 3);
    return resolution >= 1 && resolution <= 4 ? resolution : 3;
}

void WriteColourPlus16(TiXmlElement* parent, const char* name, const wxColour& colour, const wxColour (&custom)[16])
{
    CColourScheme::CustomColours table;
    std::copy(std::begin(custom), std::end(custom), table.begin());
    WriteColourElement(parent, name, colour, &table);
}

// The colour of the first child of the name and those custom colours whose
// attributes it carries; a text that is no colour keeps the colour.
void ReadNamedColourPlus16(const TiXmlElement* parent, const char* name, const wxString& defaultText,
                           wxColour& colour, wxColour (&custom)[16])
{
    // The table starts with the entity's own custom colours, so those the element does not carry
    // come back unchanged from the copy at the end.
    CColourScheme::CustomColours table;
    std::copy(std::begin(custom), std::end(custom), table.begin());
    const wxColour read = ReadColourElement(parent, name, defaultText, &table);
    if (read.IsOk())
        colour = read;
    // Runs even when the main colour could not be read: the custom colours are taken over
    // independently of it.
    std::copy(table.begin(), table.end(), std::begin(custom));
}

void ReadPlainColour(const TiXmlElement* parent, const char* name, const wxString& defaultText, wxColour& colour)
{
    const wxColour read = ReadColourElement(parent, name, defaultText);
    if (read.IsOk())
        colour = read;
}

// The way through the index and back turns the spellings the lookup accepts into one name, so that
// aux names can be compared as text.
wxString NormalizeAuxName(const wxString& name)
{
    return SNumericAuxValues::AuxValueNameFromIndex(SNumericAuxValues::AuxValueIndexFromName(name));
}

// Math results show the frequency of feed 1 and the count of the math's
// own averaging.
wxString NormalizeMathAuxName(const wxString& name)
{
    int index = SNumericAuxValues::AuxValueIndexFromName(name);
    if (index == SNumericAuxValues::AUX_AVG_COUNT)
        index = SNumericAuxValues::AUX_COUNT;
    else if (index == SNumericAuxValues::AUX_FREQ)
        index = SNumericAuxValues::AUX_FREQ_FEED1;
    return SNumericAuxValues::AuxValueNameFromIndex(index);
}

using AuxNameNormalizer = wxString (*)(const wxString&);

// In slot order: the arrays of names, defaults and read texts passed to ReadAuxNames and
// WriteAuxNames must follow it.
const char* const AuxElementNames[3] = {"FirstAux", "SecondAux", "ThirdAux"};

// The three aux names of an entity: each normalised into names, and as the
// file spelled it into read ("" for a missing element).
void ReadAuxNames(const TiXmlElement* element, const wxString (&defaults)[3], AuxNameNormalizer normalize,
                  wxString* const (&names)[3], wxString (&read)[3])
{
    for (int slot = 0; slot < 3; ++slot)
    {
        // The default is left empty here so that a missing element stays visible in read. Were the
        // slot's default stored there, the writer would take it for the file's own spelling.
        read[slot] = ReadShortText(element, AuxElementNames[slot], wxString());
        *names[slot] = normalize(read[slot].empty() ? defaults[slot] : read[slot]);
    }
}

// The file's spelling of an aux name while it still means the entity's aux.
void WriteAuxNames(TiXmlElement* element, const wxString* const (&names)[3], const wxString (&read)[3],
                   AuxNameNormalizer normalize)
{
    for (int slot = 0; slot < 3; ++slot)
    {
        // The normalizer must be the one the names were read with. A math result turns AUX_FREQ
        // into AUX_FREQ_FEED1; compared through NormalizeAuxName, its spelling would no longer
        // match and would be replaced. When the entity has been given another aux, the comparison
        // fails and the entity's name is written.
        const bool unchanged = !read[slot].empty() && normalize(read[slot]) == *names[slot];
        WriteTextElement(element, AuxElementNames[slot], unchanged ? read[slot] : *names[slot]);
    }
}

// Each getter answers whether its limit is on and hands out the absolute and the relative value
// through the pointers. Both values are written beside the switch even while the limit is off.
void WriteLimits(TiXmlElement* element, const CUILimitEntity& limits)
{
    double upperAbs = 0.0;
    double upperRel = 0.0;
    double lowerAbs = 0.0;
    double lowerRel = 0.0;
    const bool upperOn = limits.GetUpperLimits(&upperAbs, &upperRel);
    const bool lowerOn = limits.GetLowerLimits(&lowerAbs, &lowerRel);
    WriteDoubleElement(element, "LimitUpperAbs", upperAbs);
    WriteDoubleElement(element, "LimitUpperRel", upperRel);
    WriteBoolElement(element, "LimitUpperCheck", upperOn);
    WriteDoubleElement(element, "LimitLowerAbs", lowerAbs);
    WriteDoubleElement(element, "LimitLowerRel", lowerRel);
    WriteBoolElement(element, "LimitLowerCheck", lowerOn);
    WriteBoolElement(element, "LimitAudible", limits.GetWarningBeep());
}

// The unit passed along tells the setter which of the limit's two values is meant: "W" for the
// absolute one, "1" for the relative one. An element without these keys gives an upper limit of
// 0.01 W and 1.2 and a lower one of 0.0001 W and 0.8, both switched off and without a beep.
void ReadLimits(const TiXmlElement* element, CUILimitEntity& limits)
{
    limits.SetUpperLimit(ReadDoubleElement(element, "LimitUpperAbs", 0.01), wxS("W"));
    limits.SetUpperLimit(ReadDoubleElement(element, "LimitUpperRel", 1.2), wxS("1"));
    limits.SetUpperLimitOn(ReadBoolElement(element, "LimitUpperCheck", false));
    limits.SetLowerLimit(ReadDoubleElement(element, "LimitLowerAbs", 0.0001), wxS("W"));
    limits.SetLowerLimit(ReadDoubleElement(element, "LimitLowerRel", 0.8), wxS("1"));
    limits.SetLowerLimitOn(ReadBoolElement(element, "LimitLowerCheck", false));
    limits.SetWarningBeep(ReadBoolElement(element, "LimitAudible", false));
}

// Frees the feed but leaves its other settings and its AbsentSensorKeys alone; the callers decide
// whether those keys are cleared, kept or put back.
void Unbind(CUIBaseConfigDlgEntity& entity)
{
    entity.SelectedChannel = wxS("None");
    entity.View = false;
    entity.IsSelected = false;
}

// Besides freeing the feed, sets Measurand and MeasurandType together so that they agree, and
// silences the limits' beep. The limit values and their switches stay as they are.
void UnbindMeasurement(CUIContinuousNumericalMeasDlgEntity& entity)
{
    Unbind(entity);
    entity.SetMeasurand(wxS("Average"));
    entity.MeasurandType = 0;
    entity.Limits.SetWarningBeep(false);
}

// A later entity on the channel and measurand of an earlier one is unbound.
template <typename Entity> bool RepeatsEarlier(const Entity* entities, int index)
{
    // Looks only at lower indexes, so the first of two equal entities keeps its channel. With one
    // channel on "Average" in feeds 0 and 2, feed 2 is the repeat; with "Peak" in feed 2 both
    // stay. Ask this for bound entities only: free ones share the channel "None" and would count
    // as repeats of each other.
    for (int earlier = 0; earlier < index; ++earlier)
    {
        if (entities[earlier].SelectedChannel == entities[index].SelectedChannel &&
            entities[earlier].Measurand == entities[index].Measurand)
            return true;
    }
    return false;
}

// The first `count` child elements in document order, whatever their names;
// fewer when the parent has fewer.
std::vector<const TiXmlElement*> FirstChildren(const TiXmlElement* parent, int count)
{
    // The pointers lead into the parent's own tree, so they hold only while the parent lives and
    // its children are not removed. A null parent gives an empty list.
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = parent ? parent->FirstChildElement() : nullptr;
         child && static_cast<int>(children.size()) < count; child = child->NextSiblingElement())
        children.push_back(child);
    return children;
}

// Binding and SelectedChannelText both take a node's name from here. If they took it from
// different places, a bound channel would not be found again when it is written.
wxString ChannelNameOf(const CChannelNode& node)
{
    return SettingsChannelName(node);
}

// Keys of the time-slot element that belong to the window, not to its
// measurement: the reader takes them whatever the measurement's sensor.
// (The bars' "Color" is the element's second: only the first is kept.)
const std::initializer_list<const char*> TimeslotWindowKeys = {"PkColor", "AvgRefTS", "RelRefTS", "ActiveTS"};

// A free feed whose element names a sensor that is not connected keeps the
// element's keys (but the live ones); any other feed keeps none.
void KeepAbsentSensorKeys(const TiXmlElement* element, CUIBaseConfigDlgEntity& entity,
                          const CChannelList* channels, std::initializer_list<const char*> live = {})
{
    // Cleared before the test, so a feed that is bound, or whose element names a connected sensor,
    // drops keys from an earlier read.
    entity.AbsentSensorKeys.Clear();
    // A feed that was freed as a repeat of another names a connected sensor, so it keeps nothing
    // here. The keys in live are handed to Keep as the ones to leave out: the window goes on
    // changing them, and an old value must not return over them.
    if (element && IsFreeFeed(entity.SelectedChannel) &&
        CConfigPersistence::NamesAbsentSensor(channels, ReadStringElement(element, "SelectedChannel", wxString())))
        entity.AbsentSensorKeys.Keep(*element, live);
}

// A math result fed by a measurement that keeps an absent sensor's keys
// keeps its element's keys too (the window switches it off).
void KeepAbsentSensorKeys(const TiXmlElement& element, CUIContinuousNumericalMathDlgEntity& math,
                          const CUIContinuousNumericalMeasDlgEntity (&measurements)[NumericFeedCount])
{
    math.AbsentSensorKeys.Clear();
    for (const wxString* feed : {&math.Feed1, &math.Feed2})
    {
        // A feed text that is not one of the measurements, such as a constant, gives a negative
        // index and is passed over. One feed with kept keys is enough. The measurements' own keys
        // must be settled before this runs, or the result would be judged by old ones.
        const int measurement = NumberedFeedIndex(*feed, MeasPrefixText(), NumericFeedCount);
        if (measurement >= 0 && !measurements[measurement].AbsentSensorKeys.IsEmpty())
        {
            math.AbsentSensorKeys.Keep(element, {});
            return;
        }
    }
}

// The kept keys of a feed that is still free go over what it wrote.
void WriteAbsentSensorKeys(TiXmlElement* element, const CUIBaseConfigDlgEntity& entity)
{
    // Must follow the entity's own writing: the kept keys replace what is there, so
    // "SelectedChannel" changes from "None" back to the absent sensor's text. For a bound feed
    // nothing is replaced, as old keys would undo its present binding.
    if (element && IsFreeFeed(entity.SelectedChannel))
        entity.AbsentSensorKeys.WriteInto(*element);
}

// A free feed that keeps the keys of a sensor which is connected now.
bool KeepsReturnedSensor(const TiXmlElement* element, const CUIBaseConfigDlgEntity& entity,
                         const CChannelList* channels)
{
    // Works on an element that already holds the kept keys, as WriteAbsentSensorKeys leaves it.
    // The entity itself says "None", so the sensor's serial number and type can be had from the
    // element alone.
    return element && IsFreeFeed(entity.SelectedChannel) && !entity.AbsentSensorKeys.IsEmpty() &&
           CConfigPersistence::FindSelectedChannel(channels,
                                                   ReadStringElement(element, "SelectedChannel", wxString()));
}

// Another feed measures the entity's channel and measurand already.
template <typename Entity> bool RepeatsAnother(const Entity* entities, int count, int index)
{
    // Looks at higher indexes too, unlike RepeatsEarlier. While a returned sensor is rebound the
    // other feeds are in use, and one behind this index may have taken the channel and measurand
    // in the meantime; the returning feed then gives way.
    for (int other = 0; other < count; ++other)
    {
        if (other != index && entities[other].SelectedChannel == entities[index].SelectedChannel &&
            entities[other].Measurand == entities[index].Measurand)
            return true;
    }
    return false;
}

// Every measurement a math result is fed by is bound and selected.
bool HasBoundFeeds(const CUIContinuousNumericalMathDlgEntity& math,
                   const CUIContinuousNumericalMeasDlgEntity (&measurements)[NumericFeedCount])
{
    for (const wxString* feed : {&math.Feed1, &math.Feed2})
    {
        // A feed that is no measurement gives a negative index and does not hold the result back.
        // A measurement that is bound but not selected does.
        const int measurement = NumberedFeedIndex(*feed, MeasPrefixText(), NumericFeedCount);
        if (measurement >= 0 &&
            (IsFreeFeed(measurements[measurement].SelectedChannel) || !measurements[measurement].IsSelected))
            return false;
    }
    return true;
}

// --- Measurement element (numerical and time-slot windows) ---

void WriteMeasEntity(TiXmlElement* element, const CUIContinuousNumericalMeasDlgEntity& entity,
                     const CChannelList* channels)
{
    WriteBoolElement(element, "View", entity.View);
    // The entity holds the channel's name, the file the sensor's serial number and type: a node
    // with serial number 1234 and type X is written as "1234,X". A free feed is written as "None".
    WriteTextElement(element, "SelectedChannel", CConfigPersistence::SelectedChannelText(channels, entity.SelectedChannel));
    WriteIntElement(element, "AveragingCount", entity.AveragingCount);
    WriteIntElement(element, "AveragingCountUser", entity.AveragingCountUser);
    WriteBoolElement(element, "AveragingEnabled", entity.AveragingEnabled);
    WriteTextElement(element, "Measurand", entity.Measurand);
    // The file's two keys of the measurand never disagree.
    WriteIntElement(element, "MeasurandType", entity.GetMeasurandIndex());
    WriteBoolElement(element, "RelativeChecked", entity.RelativeChecked);
    WriteBoolElement(element, "IsSelected", entity.IsSelected);
    WriteTextElement(element, "AbsUnit", entity.AbsUnit);
    WriteIntElement(element, "AbsUnitIndex", entity.AbsUnitIndex);
    WriteTextElement(element, "RelUnit", entity.RelUnit);
    WriteIntElement(element, "RelUnitIndex", entity.RelUnitIndex);
    WriteIntElement(element, "Resolution", entity.Resolution);
    WriteDoubleElement(element, "AbsDBMChRef", entity.AbsDBMChRef);
    WriteDoubleElement(element, "AbsDBUVChRef", entity.AbsDBUVChRef);
    WriteDoubleElement(element, "AbsChRef", entity.AbsChRef);
    WriteAuxNames(element, {&entity.FirstAux, &entity.SecondAux, &entity.ThirdAux}, entity.AuxNamesRead,
                  NormalizeAuxName);
    WriteBoolElement(element, "DutyCycleEnabled", entity.DutyCycleEnabled);
    WriteDoubleElement(element, "DutyCycle", entity.DutyCycle);
    WriteColourPlus16(element, "Color", entity.Color, entity.CustomColours);
    WriteBoolElement(element, "IsAnalogMeter", entity.IsAnalogMeter);
    WriteLimits(element, entity.Limits);
}

// The measurand's index (0 to 2) of the element: its "Measurand" text, the
// one the windows show (earlier saves of the time-slot window wrote
// "MeasurandType" 0 beside "Peak"); "MeasurandType" where the text names
// none of the three; -1 where neither does.
int ReadMeasurandIndex(const TiXmlElement* element)
{
    // The empty default lets a missing "Measurand" fall through to the number. "Peak" beside type
    // 0 gives 2, an unknown text beside type 1 gives 1, and an unknown text beside type 7 gives
    // -1. With both keys missing the type's default 0 gives "Average".
    const wxString text = ReadShortText(element, "Measurand", wxString());
    for (int index = 0; index < 3; ++index)
        if (text == MeasurandNames[index])
            return index;
    const int type = ReadIntElement(element, "MeasurandType", 0);
    return type >= 0 && type <= 2 ? type : -1;
}

// The measurement's values of its element, all but its binding. Without a
// sensor that delivers average, random and peak values together (a free
// feed has none) the measurand is "Average"; a free feed takes the file's.
void ReadMeasValues(const TiXmlElement* element, CUIContinuousNumericalMeasDlgEntity& entity,
                    bool measurandChoice)
{
    entity.AveragingCount = ReadCount(element, "AveragingCount", 1024);
    entity.AveragingCountUser = ReadCount(element, "AveragingCountUser", 1024);
    entity.AveragingEnabled = ReadBoolElement(element, "AveragingEnabled", true);
    const int measurand = ReadMeasurandIndex(element);
    // The entity gets its text from the table and not from the file, so an unknown text never
    // reaches it and Measurand and MeasurandType agree in both branches.
    if (measurandChoice && measurand >= 0 && measurand <= 2)
    {
        entity.SetMeasurand(MeasurandNames[measurand]);
        entity.MeasurandType = measurand;
    }
    else
    {
        entity.SetMeasurand(wxS("Average"));
        entity.MeasurandType = 0;
    }
    entity.RelativeChecked = ReadBoolElement(element, "RelativeChecked", false);
    entity.AbsUnit = ReadShortText(element, "AbsUnit", wxS("dBm"));
    entity.AbsUnitIndex = ReadIntElement(element, "AbsUnitIndex", 2);
    entity.RelUnit = ReadShortText(element, "RelUnit", wxS("dB"));
    entity.RelUnitIndex = ReadIntElement(element, "RelUnitIndex", 1);
    entity.Resolution = ReadResolution(element, "Resolution");
    entity.AbsDBMChRef = ReadDoubleElement(element, "AbsDBMChRef", 0.0);
    entity.AbsDBUVChRef = ReadDoubleElement(element, "AbsDBUVChRef", 0.0);
    entity.AbsChRef = ReadDoubleElement(element, "AbsChRef", 0.0);
    ReadAuxNames(element, {wxS("Freq"), wxS("Standard Deviation"), wxS("Avg Count")}, NormalizeAuxName,
                 {&entity.FirstAux, &entity.SecondAux, &entity.ThirdAux}, entity.AuxNamesRead);
    entity.DutyCycleEnabled = ReadBoolElement(element, "DutyCycleEnabled", false);
    entity.DutyCycle = ReadDoubleElement(element, "DutyCycle", 1.0);
    ReadNamedColourPlus16(element, "Color", wxS("black"), entity.Color, entity.CustomColours);
    entity.IsAnalogMeter = ReadBoolElement(element, "IsAnalogMeter", false);
    ReadLimits(element, entity.Limits);
}

// Binds the entity to the channel its element names and reads the rest;
// answers whether it is bound. A feed the file leaves free takes the file's
// values too, not the window's defaults (which follow the sensors connected):
// it is saved as it was read, and a later binding starts from them.
bool ReadMeasEntity(const TiXmlElement* element, CUIContinuousNumericalMeasDlgEntity& entity,
                    const CChannelList* channels)
{
    const bool view = ReadBoolElement(element, "View", false);
    const wxString selection =
        element ? ReadShortText(element, "SelectedChannel", wxString(), 300) : wxString();
    CChannelNode* node = element ? CConfigPersistence::FindSelectedChannel(channels, selection) : nullptr;
    const wxString channelName = node ? ChannelNameOf(*node) : wxString();
    if (!node || channelName.empty() || channelName == wxS("None"))
    {
        UnbindMeasurement(entity);
        // An element that names an absent sensor is not read here. The feed is only unbound, and
        // the element's keys are left to the caller, which stores them or still has them.
        if (element && IsFreeFeed(selection))
        {
            // Keys the element lacks keep the measurement's own values.
            CAbsentSensorKeys fileKeys;
            // Lays the file's keys over a complete element written from the entity and reads that.
            // If the file gives nothing but an "AveragingCount" of 64, the count becomes 64 while
            // "Resolution" keeps the entity's value; read directly from the file's element it
            // would fall back to 3. UnbindMeasurement has to come first, since its values are the
            // base for the missing keys.
            fileKeys.Keep(*element, {});
            TiXmlElement merged(element->Value());
            WriteMeasEntity(&merged, entity, channels);
            fileKeys.WriteInto(merged);
            // ReadMeasValues does not touch the channel, View or IsSelected, so the feed stays
            // free whatever the merged element says about them. The true lets the file's measurand
            // replace the "Average" that UnbindMeasurement has set.
            ReadMeasValues(&merged, entity, true);
        }
        return false;
    }
    entity.SelectedChannel = channelName;
    entity.View = view;
    entity.IsSelected = ReadBoolElement(element, "IsSelected", false);
    // The sensor decides whether the file's measurand is taken. Without that support the feed is
    // still bound, but measures "Average".
    ReadMeasValues(element, entity, node->IsParamSupported(3, 30));
    return true;
}

// --- Math element (numerical windows) ---

void WriteMathEntity(TiXmlElement* element, const CUIContinuousNumericalMathDlgEntity& entity)
{
    WriteBoolElement(element, "View", entity.View);
    WriteBoolElement(element, "Enabled", entity.Enabled);
    WriteBoolElement(element, "RelativeChecked", entity.RelativeChecked);
    WriteTextElement(element, "Feed1", entity.Feed1);
    WriteTextElement(element, "Feed2", entity.Feed2);
    // The operation is stored by its name; ReadMathEntity turns the name back into the index with
    // OperationIndex.
    WriteTextElement(element, "Operation", CUIBaseMathDlgEntity::OperationName(entity.Operation));
    WriteTextElement(element, "AbsMathUnit", entity.AbsMathUnit);
    WriteIntElement(element, "AbsUnitIndex", entity.AbsUnitIndex);
    WriteTextElement(element, "RelMathUnit", entity.RelMathUnit);
    WriteIntElement(element, "RelUnitIndex", entity.RelUnitIndex);
    WriteDoubleElement(element, "AbsMathDBMChRef", entity.AbsMathDBMChRef);
    WriteDoubleElement(element, "AbsMathDBUVChRef", entity.AbsMathDBUVChRef);
    WriteDoubleElement(element, "AbsMathChRef", entity.AbsMathChRef);
    WriteDoubleElement(element, "dBMathChRef", entity.dBMathChRef);
    WriteDoubleElement(element, "DELPERMathChRef", entity.DELPERMathChRef);
    WriteDoubleElement(element, "NOUNITMathChRef", entity.NOUNITMathChRef);
    WriteIntElement(element, "MathResolution", entity.MathResolution);
    WriteAuxNames(element, {&entity.FirstAux, &entity.SecondAux, &entity.ThirdAux}, entity.AuxNamesRead,
                  NormalizeMathAuxName);
    WriteColourPlus16(element, "Color", entity.Color, entity.CustomColours);
    WriteBoolElement(element, "IsAnalogMeter", entity.IsAnalogMeter);
    WriteLimits(element, entity.Limits);
}

// A missing key gives the default named here, not the entity's former value, unlike a free
// measurement in ReadMeasEntity. Whether the feeds are bound is not looked at, and
// AbsentSensorKeys is left to the caller. The caller must therefore test the feeds first where an
// enabled result needs them.
void ReadMathEntity(const TiXmlElement* element, CUIContinuousNumericalMathDlgEntity& entity)
{
    entity.View = ReadBoolElement(element, "View", false);
    entity.Enabled = ReadBoolElement(element, "Enabled", false);
    entity.RelativeChecked = ReadBoolElement(element, "RelativeChecked", false);
    // A constant is read once, here, into its stored form.
    entity.Feed1 = NormalizedFeedText(ReadShortText(element, "Feed1", wxS("None"), MaxChannelNameLength));
    entity.Feed2 = NormalizedFeedText(ReadShortText(element, "Feed2", wxS("None"), MaxChannelNameLength));
    entity.Operation = CUIBaseMathDlgEntity::OperationIndex(ReadShortText(element, "Operation", wxS("Ratio")));
    entity.AbsMathUnit = ReadShortText(element, "AbsMathUnit", wxS("dB"));
    entity.AbsUnitIndex = ReadIntElement(element, "AbsUnitIndex", 1);
    entity.RelMathUnit = ReadShortText(element, "RelMathUnit", wxS("dB"));
    entity.RelUnitIndex = ReadIntElement(element, "RelUnitIndex", 1);
    entity.AbsMathDBMChRef = ReadDoubleElement(element, "AbsMathDBMChRef", 0.0);
    entity.AbsMathDBUVChRef = ReadDoubleElement(element, "AbsMathDBUVChRef", 106.99);
    entity.AbsMathChRef = ReadDoubleElement(element, "AbsMathChRef", 0.001);
    entity.dBMathChRef = ReadDoubleElement(element, "dBMathChRef", 0.0);
    entity.DELPERMathChRef = ReadDoubleElement(element, "DELPERMathChRef", 1.0);
    entity.NOUNITMathChRef = ReadDoubleElement(element, "NOUNITMathChRef", 1.0);
    entity.MathResolution = ReadResolution(element, "MathResolution");
    ReadAuxNames(element, {wxS("Freq"), wxS("Standard Deviation"), wxS("Count")}, NormalizeMathAuxName,
                 {&entity.FirstAux, &entity.SecondAux, &entity.ThirdAux}, entity.AuxNamesRead);
    ReadNamedColourPlus16(element, "Color", wxS("black"), entity.Color, entity.CustomColours);
    entity.IsAnalogMeter = ReadBoolElement(element, "IsAnalogMeter", false);
    ReadLimits(element, entity.Limits);
}

// --- Statistics channel element ---

void WriteStatisticChannel(TiXmlElement* element, const CUIStatisticChannelEntity& entity,
                           const CChannelList* channels)
{
    WriteBoolElement(element, "View", entity.View);
    WriteTextElement(element, "SelectedChannel", CConfigPersistence::SelectedChannelText(channels, entity.SelectedChannel));
    WriteColourPlus16(element, "Color", entity.Colour, entity.CustomColours);
    WriteBoolElement(element, "XMarkerEnabled", entity.XMarkerEnabled);
    WriteBoolElement(element, "YMarkerEnabled", entity.YMarkerEnabled);
}

void ReadStatisticChannel(const TiXmlElement* element, CUIStatisticChannelEntity& entity,
                          const CChannelList* channels)
{
    const bool view = ReadBoolElement(element, "View", false);
    CChannelNode* node = element ? CConfigPersistence::FindSelectedChannel(
                                       channels, ReadShortText(element, "SelectedChannel", wxString(), 300))
                                 : nullptr;
    const wxString channelName = node ? ChannelNameOf(*node) : wxString();
    // A connected sensor without the statistics function leaves the channel free as well.
    // KeepAbsentSensorKeys then stores nothing for it, because the sensor is not absent. The
    // markers are switched off separately, as Unbind knows only the fields shared by the entities.
    if (!node || channelName.empty() || channelName == wxS("None") ||
        !node->HasMeasFunction(MeasKindToFunctionIndex(MEAS_WINDOW_STATISTICS)))
    {
        Unbind(entity);
        entity.XMarkerEnabled = false;
        entity.YMarkerEnabled = false;
        return;
    }
    entity.SelectedChannel = channelName;
    entity.View = view;
    // The statistics element has no "IsSelected" key, so being bound is what selects the channel.
    entity.IsSelected = true;
    ReadNamedColourPlus16(element, "Color", wxS("black"), entity.Colour, entity.CustomColours);
    entity.XMarkerEnabled = ReadBoolElement(element, "XMarkerEnabled", false);
    entity.YMarkerEnabled = ReadBoolElement(element, "YMarkerEnabled", false);
}
// --- Time-slot extras, after the measurement elements of the same element ---

void WriteTimeslotExtra(TiXmlElement* element, const CUITimeslotMeasConfigEntity& entity)
{
    // Must run after WriteMeasEntity on the same element. Both write a "Color", and the reader
    // tells the measurement's from the bars' by their order alone.
    WriteColourPlus16(element, "Color", entity.AvColor, entity.AvCustomColours);
    WriteColourPlus16(element, "PkColor", entity.PkColor, entity.PkCustomColours);
    WriteIntElement(element, "AvgRefTS", entity.AvgRefTS);
    WriteIntElement(element, "RelRefTS", entity.RelRefTS);
    WriteTextElement(element, "ActiveTS", entity.ActiveTS);
}

// The element holds two "Color" children: the measurement's, then the
// average bars'.
void ReadTimeslotExtra(const TiXmlElement* element, CUITimeslotMeasConfigEntity& entity)
{
    if (!element)
        return;
    const TiXmlElement* measurementColour = element->FirstChildElement("Color");
    // With a single "Color" in the element there is no bar colour to read, and the record keeps
    // the one it has.
    const TiXmlElement* barColour = measurementColour ? measurementColour->NextSiblingElement("Color") : nullptr;
    if (barColour)
    {
        // Read as the only "Color" of a scratch parent.
        TiXmlElement scratch("Extra");
        // InsertEndChild adds a copy, so the element being read stays unchanged. Read from the
        // element itself, "Color" would give its first child of that name, the measurement's
        // colour.
        scratch.InsertEndChild(*barColour);
        ReadNamedColourPlus16(&scratch, "Color", wxS("black"), entity.AvColor, entity.AvCustomColours);
    }
    ReadNamedColourPlus16(element, "PkColor", wxS("black"), entity.PkColor, entity.PkCustomColours);
    entity.AvgRefTS = ReadIntElement(element, "AvgRefTS", 1);
    entity.RelRefTS = ReadIntElement(element, "RelRefTS", 1);
    // Lists of other programs separate their slots with ",". A list the
    // time-slot dialog would refuse (too long, a slot outside 1..count, a
    // range that is none) leaves the record's list as it is.
    wxString slots = ReadStringElement(element, "ActiveTS", wxS("1-8"));
    // "1,3-5" becomes "1;3-5" before the check; a list that already uses ";" passes through
    // unchanged.
    slots.Replace(wxS(","), wxS(";"));
    wxString normal;
    // The list is judged by the slot count in force at this moment, so a new count has to be set
    // before the window is read. With a count of 4 even the default "1-8" is refused and the
    // record's list stays.
    if (NormalizeTimeSlotList(slots, GetGlobalTimeSlotCount(), normal))
        entity.ActiveTS = normal;
}
} // namespace

// Reads the entities from the elements. A null mathDialogPara leaves the window's math results
// untouched. The object holds pointers to the elements and the channel list, so they must outlive
// it.
CConfigPersistence::CConfigPersistence(const TiXmlElement& measurementPara, const TiXmlElement* mathDialogPara,
                                       const CChannelList* channels)
    : m_load(true), m_measNode(&measurementPara), m_mathNode(mathDialogPara), m_channels(channels)
{
}

// Writes the entities: the second argument picks the direction, a pointer for reading and a
// reference for writing. The new elements go behind children the parents already have, while the
// readers count from the first child, so the parents should start out empty.
CConfigPersistence::CConfigPersistence(TiXmlElement& measurementPara, TiXmlElement& mathDialogPara,
                                       const CChannelList* channels)
    : m_load(false), m_measNode(&measurementPara), m_mathNode(&mathDialogPara), m_measOut(&measurementPara),
      m_mathOut(&mathDialogPara), m_channels(channels)
{
}

// Works on absent sensors only. The Exchange methods test m_absentOnly before m_load, so neither a
// full read nor a write takes place, and feeds without kept keys are not rebound.
CConfigPersistence::CConfigPersistence(EAbsentSensors work, const TiXmlElement& measurementPara,
                                       const TiXmlElement& mathDialogPara, const CChannelList* channels)
    : m_load(true), m_absentOnly(true), m_absentWork(work), m_measNode(&measurementPara),
      m_mathNode(&mathDialogPara), m_channels(channels)
{
}

wxString CConfigPersistence::SelectedChannelText(const CChannelList* channels, const wxString& channelName)
{
    if (channels && !channelName.empty() && channelName != wxS("None"))
    {
        // Connected nodes come first: if a sensor that has left and a connected one carry the same
        // name, the connected one is written.
        for (CChannelNode* node = channels->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
        {
            if (ChannelNameOf(*node) == channelName)
                return SensorTextToString(node->SerialNumber) + wxS(",") + SensorTextToString(node->SensorType);
        }
        // A measurement still bound to a sensor that has just left: its node
        // keeps the name (its settings' name goes).
        for (CChannelNode* node = channels->GetFirstNode(); node; node = node->GetNext())
        {
            if (!node->IsConnected() && node->GetName() == channelName)
                return SensorTextToString(node->SerialNumber) + wxS(",") +
                       SensorTextToString(node->SensorType);
        }
    }
    // A name that no node carries is written like a free feed. Whoever needs the text of a leaving
    // sensor must ask while its node is still in the list.
    return wxS("None");
}

bool CConfigPersistence::NamesAbsentSensor(const CChannelList* channels, const wxString& text)
{
    // Without a channel list no sensor can be found, so each text that names one counts as absent
    // and its keys are kept rather than lost.
    return !IsFreeFeed(text) && !FindSelectedChannel(channels, text);
}

CChannelNode* CConfigPersistence::FindSelectedChannel(const CChannelList* channels, const wxString& text)
{
    if (!channels)
        return nullptr;
    // Splits at the first comma: "1234,X,Y" gives the serial number "1234" and the type "X,Y". A
    // text without a comma has an empty type and matches only a sensor whose type text is empty.
    // Serial number and type must both be equal.
    const int comma = text.Find(wxS(','));
    const wxString serial = comma == wxNOT_FOUND ? text : text.Left(static_cast<size_t>(comma));
    const wxString type = comma == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(comma) + 1);
    for (CChannelNode* node = channels->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        if (SensorTextToString(node->SerialNumber) == serial && SensorTextToString(node->SensorType) == type)
            return node;
    }
    return nullptr;
}

// Treats the measurements first and the math results second, because a result is judged by the
// state its measurements have reached. Only a rebind that bound or restored something answers
// true; keeping answers false. Entities beyond the elements at hand are left alone.
bool CConfigPersistence::KeepOrRebind(CUIContinuousNumericalEntitySet& entities) const
{
    const std::vector<const TiXmlElement*> measurements = FirstChildren(m_measNode, NumericFeedCount);
    const std::vector<const TiXmlElement*> maths = FirstChildren(m_mathNode, NumericFeedCount);
    const bool keep = m_absentWork == EAbsentSensors::Keep;
    bool bound = false;
    for (int i = 0; i < static_cast<int>(measurements.size()); ++i)
    {
        CUIContinuousNumericalMeasDlgEntity& entity = entities.MeasEntities[i];
        if (keep && IsFreeFeed(entity.SelectedChannel))
            KeepAbsentSensorKeys(measurements[i], entity, m_channels);
        if (keep || !KeepsReturnedSensor(measurements[i], entity, m_channels))
            continue;
        const CAbsentSensorKeys kept = entity.AbsentSensorKeys;
        // The repeat test comes after the read, since it compares the channel and measurand the
        // read has just put into the entity.
        if (ReadMeasEntity(measurements[i], entity, m_channels) &&
            !RepeatsAnother(entities.MeasEntities, NumericFeedCount, i))
        {
            entity.AbsentSensorKeys.Clear();
            bound = true;
            continue;
        }
        // The sensor could not be bound, or another feed has taken its place: if feed 5 already
        // measures this channel's "Average", feed 2 cannot return to it. The feed is freed again
        // and holds on to its keys, so a later rebind can try once more.
        UnbindMeasurement(entity);
        entity.AbsentSensorKeys = kept;
    }
    for (int i = 0; i < static_cast<int>(maths.size()); ++i)
    {
        // A result fed by two returning sensors waits for both. While one is still missing
        // HasBoundFeeds answers false, and the result stays off with its keys for the next rebind.
        CUIContinuousNumericalMathDlgEntity& math = entities.MathEntities[i];
        if (keep)
        {
            // Runs for each result that has an element, not just for those switched off: a result
            // whose measurements keep nothing loses its old keys here.
            KeepAbsentSensorKeys(*maths[i], math, entities.MeasEntities);
        }
        else if (!math.Enabled && !math.AbsentSensorKeys.IsEmpty() &&
                 HasBoundFeeds(math, entities.MeasEntities))
        {
            // Its element holds the kept keys: it was written switched off.
            ReadMathEntity(maths[i], math);
            math.AbsentSensorKeys.Clear();
            bound = true;
        }
    }
    return bound;
}

bool CConfigPersistence::KeepOrRebind(CUITimeslotMeasConfigEntity& entity) const
{
    const std::vector<const TiXmlElement*> children = FirstChildren(m_measNode, 1);
    const TiXmlElement* element = children.empty() ? nullptr : children.front();
    if (m_absentWork == EAbsentSensors::Keep)
    {
        // A bound measurement is left alone, including any keys it has. TimeslotWindowKeys are
        // left out because the window still uses and changes them while its sensor is away.
        if (IsFreeFeed(entity.SelectedChannel))
            KeepAbsentSensorKeys(element, entity, m_channels, TimeslotWindowKeys);
        return false;
    }
    if (!KeepsReturnedSensor(element, entity, m_channels))
        return false;
    // The window's own keys are live: only the measurement is read.
    const CAbsentSensorKeys kept = entity.AbsentSensorKeys;
    // No test for repeats is needed, as the window has a single measurement. On failure the kept
    // keys are put back, so that the next rebind finds the sensor's name again.
    if (!ReadMeasEntity(element, entity, m_channels))
    {
        entity.AbsentSensorKeys = kept;
        return false;
    }
    entity.AbsentSensorKeys.Clear();
    return true;
}

bool CConfigPersistence::KeepOrRebind(CUIStatisticMeasEntityContainer& container) const
{
    const std::vector<const TiXmlElement*> elements = FirstChildren(m_measNode, StatisticChannelCount);
    const bool keep = m_absentWork == EAbsentSensors::Keep;
    bool bound = false;
    for (int i = 0; i < static_cast<int>(elements.size()); ++i)
    {
        CUIStatisticChannelEntity& entity = container.ChannelEntities[i];
        if (keep && IsFreeFeed(entity.SelectedChannel))
            KeepAbsentSensorKeys(elements[i], entity, m_channels);
        if (keep || !KeepsReturnedSensor(elements[i], entity, m_channels))
            continue;
        const CAbsentSensorKeys kept = entity.AbsentSensorKeys;
        ReadStatisticChannel(elements[i], entity, m_channels);
        // ReadStatisticChannel returns nothing, so success shows in the channel it set. A sensor
        // that is connected but lacks the statistics function ends up below, free and with its
        // keys, just like a repeat.
        if (!IsFreeFeed(entity.SelectedChannel) &&
            !RepeatsAnother(container.ChannelEntities, StatisticChannelCount, i))
        {
            entity.AbsentSensorKeys.Clear();
            bound = true;
            continue;
        }
        Unbind(entity);
        entity.XMarkerEnabled = false;
        entity.YMarkerEnabled = false;
        entity.AbsentSensorKeys = kept;
    }
    return bound;
}

// Answers true when the entities were read or rebound and false after writing or keeping. A flag
// other than 0 reads the measurements but leaves the window's math results as they are.
bool CConfigPersistence::ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag)
{
    if (m_absentOnly)
        return KeepOrRebind(entities);
    if (!m_load)
    {
        // The entities are copied first: the window's own stay untouched
        // whatever the writing does.
        const CUIContinuousNumericalEntitySet copy = entities;
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            TiXmlElement* element = AppendElement(*m_measOut, NumberedName("MeasContAvg", i).c_str());
            WriteMeasEntity(element, copy.MeasEntities[i], m_channels);
            WriteAbsentSensorKeys(element, copy.MeasEntities[i]);
        }
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            TiXmlElement* element = AppendElement(*m_mathOut, NumberedName("MeasContAvgMath", i).c_str());
            WriteMathEntity(element, copy.MathEntities[i]);
            // The kept keys go only over a result that is switched off. One that has been enabled
            // since is written with its own values.
            if (!copy.MathEntities[i].Enabled)
                copy.MathEntities[i].AbsentSensorKeys.WriteInto(*element);
        }
        return false;
    }
    const std::vector<const TiXmlElement*> measurements = FirstChildren(m_measNode, NumericFeedCount);
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        CUIContinuousNumericalMeasDlgEntity& entity = entities.MeasEntities[i];
        const TiXmlElement* element = i < static_cast<int>(measurements.size()) ? measurements[i] : nullptr;
        // RepeatsEarlier is asked only if the entity was bound, which keeps free feeds from
        // counting as repeats. The entities before this one have been read by now, so it is
        // compared with the file's bindings and not with the window's old ones. A missing element
        // is passed as null and unbinds its feed.
        if (ReadMeasEntity(element, entity, m_channels) && RepeatsEarlier(entities.MeasEntities, i))
            UnbindMeasurement(entity);
        // Has to come after the binding is settled, because the test depends on whether the feed
        // ended up free.
        KeepAbsentSensorKeys(element, entity, m_channels);
    }
    if (m_mathNode)
    {
        const std::vector<const TiXmlElement*> maths = FirstChildren(m_mathNode, NumericFeedCount);
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            CUIContinuousNumericalMathDlgEntity scratch;
            // With the flag set the file's results are read into a scratch entity and dropped, so
            // the window's own survive.
            CUIContinuousNumericalMathDlgEntity& entity = flag ? scratch : entities.MathEntities[i];
            if (i < static_cast<int>(maths.size()))
            {
                ReadMathEntity(maths[i], entity);
                // Relies on the loop above being complete: Feed1 or Feed2 can name a measurement
                // with a higher index than this result's.
                KeepAbsentSensorKeys(*maths[i], entity, entities.MeasEntities);
            }
            else
            {
                // A math result the file does not give is not shown.
                entity.View = false;
                entity.Enabled = false;
            }
        }
    }
    return true;
}

bool CConfigPersistence::ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity)
{
    if (m_absentOnly)
        return KeepOrRebind(entity);
    if (!m_load)
    {
        const CUITimeslotMeasConfigEntity copy = entity;
        TiXmlElement* element = AppendElement(*m_measOut, "MeasTimeSlot0");
        WriteMeasEntity(element, copy, m_channels);
        WriteTimeslotExtra(element, copy);
        // Comes last so that the kept keys win over the measurement's values just written. The
        // window's own keys were left out when they were kept, so the present "PkColor",
        // "AvgRefTS", "RelRefTS" and "ActiveTS" stay in the file.
        WriteAbsentSensorKeys(element, copy);
        return false;
    }
    const std::vector<const TiXmlElement*> children = FirstChildren(m_measNode, 1);
    const TiXmlElement* element = children.empty() ? nullptr : children.front();
    // The answer is not used: the reference slots, the colours and the slot list below belong to
    // the window and are read even if the measurement stays free. The keys are kept after this
    // call, since it decides whether the feed is free.
    ReadMeasEntity(element, entity, m_channels);
    KeepAbsentSensorKeys(element, entity, m_channels, TimeslotWindowKeys);
    ReadTimeslotExtra(element, entity);
    return true;
}

bool CConfigPersistence::ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container)
{
    if (m_absentOnly)
        return KeepOrRebind(container);
    if (!m_load)
    {
        const CUIStatisticMeasEntityContainer copy = container;
        for (int i = 0; i < StatisticChannelCount; ++i)
        {
            TiXmlElement* element = AppendElement(*m_measOut, NumberedName("MeasStat", i).c_str());
            WriteStatisticChannel(element, copy.GetChannelEntity(i), m_channels);
            WriteAbsentSensorKeys(element, copy.GetChannelEntity(i));
        }
        const CStatisticsSensorParams& params = copy.GetSensorParams();
        // The window's own values share the parent with the channel elements and must follow them.
        // The reader takes the first StatisticChannelCount children as channels whatever their
        // names, so a "Color" written earlier would be read as a channel.
        WriteColourElement(m_measOut, "Color", copy.GetAwgnEntity().Colour);
        WriteBoolElement(m_measOut, "RefCurveEnabled", copy.GetAwgnEntity().RefCurveEnabled);
        WriteIntElement(m_measOut, "GateNumber", params.Aquisition.GetGateNumber());
        WriteDoubleElement(m_measOut, "TotalSamples", params.Aquisition.GetTotalSamples());
        WriteIntElement(m_measOut, "DistFunc", params.DistFunc);
        return false;
    }
    const std::vector<const TiXmlElement*> channels = FirstChildren(m_measNode, StatisticChannelCount);
    for (int i = 0; i < StatisticChannelCount; ++i)
    {
        CUIStatisticChannelEntity& entity = container.ChannelEntities[i];
        const TiXmlElement* element = i < static_cast<int>(channels.size()) ? channels[i] : nullptr;
        ReadStatisticChannel(element, entity, m_channels);
        // The test for "None" does what the answer of ReadMeasEntity does for measurements:
        // without it a second free channel would count as a repeat of the first.
        if (entity.SelectedChannel != wxS("None") && RepeatsEarlier(container.ChannelEntities, i))
        {
            Unbind(entity);
            entity.XMarkerEnabled = false;
            entity.YMarkerEnabled = false;
        }
        KeepAbsentSensorKeys(element, entity, m_channels);
    }
    CUIStatisticAwgnEntity& awgn = container.GetAwgnEntity();
    // This "Color" is a direct child of the parent and belongs to the reference curve; the
    // channels' colours lie inside their own elements and are not found by this lookup.
    ReadPlainColour(m_measNode, "Color", wxS("black"), awgn.Colour);
    awgn.RefCurveEnabled = ReadBoolElement(m_measNode, "RefCurveEnabled", false);
    CStatisticsSensorParams& params = container.GetSensorParams();
    const double samples = ReadDoubleElement(m_measNode, "TotalSamples", 100000.0);
    // At least one sample is set: 0 or a negative number in the file becomes 1. There is no upper
    // bound here.
    params.Aquisition.SetTotalSamples(std::max(1.0, samples));
    // Brought to the nearest bound rather than replaced by the default: 9 gives 4 and -1 gives 0,
    // while a missing key gives 1.
    params.Aquisition.SetGateNumber(std::clamp(ReadIntElement(m_measNode, "GateNumber", 1), 0, 4));
    params.SetDistributionFunction(ReadIntElementInRange(m_measNode, "DistFunc", 0, 0, DistributionFunctionCount - 1));
    return true;
}
