/*
 * Words the messages that tell the user why measuring stopped, after sensors were disconnected or
 * after a change among the connected sensors while VISA sensors measured. Both functions only
 * build text, and recordingStopped decides whether the recording is mentioned too.
 */
#include "SensorsGoneMessage.h"

wxString DescribeSensorsGone(const std::vector<SGoneSensor>& sensors, bool recordingStopped)
{
    // No sensors give an empty text, not a closing sentence without a subject.
    if (sensors.empty())
        return wxString();
    wxString text;
    for (const SGoneSensor& sensor : sensors)
        text << wxString::Format(wxS("Sensor '%s' of channel %s was disconnected.\n"), sensor.Description,
                                 sensor.ChannelName);
    // The number of entries picks singular or plural for both closing sentences, which follow the
    // one line per sensor.
    const bool one = sensors.size() == 1;
    if (recordingStopped)
        text << (one ? wxS("Its measurement and the recording have stopped.")
                     : wxS("Their measurements and the recording have stopped."));
    else
        text << (one ? wxS("Its measurement has stopped.") : wxS("Their measurements have stopped."));
    text << (one ? wxS(" The windows keep its measurements for when it is connected again.")
                 : wxS(" The windows keep their measurements for when they are connected again."));
    return text;
}

wxString DescribeVisaMeasurementStopped(bool recordingStopped)
{
    return wxString(wxS("A sensor was connected or disconnected while sensors reached through VISA measured. "
                        "They are read again at such a change, so ")) +
           (recordingStopped ? wxS("the measurement and the recording have stopped.")
                             : wxS("the measurement has stopped.")) +
           wxS(" Start (F10) measures again.");
}
