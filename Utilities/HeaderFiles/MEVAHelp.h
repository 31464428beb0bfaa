// The program's help: the toolkit's HTML help viewer over the help book
// "MEVA" in the program's folder (MEVA.hhp with its pages). One controller
// per process; every window and dialog shows its own numbered section
// through it:
//
//   CMEVAHelp::GetInstance()->DisplaySection(HELP_TOPIC_COLOUR_SETTINGS);
//
// GUI thread only.
#pragma once

#include <wx/html/helpctrl.h>

class wxTopLevelWindow;

// The section numbers the program opens.
enum EHelpTopic
{
    HELP_TOPIC_MAIN_WINDOW = 6000,
    HELP_TOPIC_COLOUR_SETTINGS = 6020,
    HELP_TOPIC_STARTUP_CONFIGURATION = 6030,
    HELP_TOPIC_VISA_SENSORS = 6033,
    HELP_TOPIC_CHANNEL_ASSIGNMENT = 6040,
    HELP_TOPIC_CHANNEL_SETTINGS = 6050,
    HELP_TOPIC_FREQUENCY = 6060,
    HELP_TOPIC_CONTINUOUS_AVERAGE = 6070,
    HELP_TOPIC_BURST_AVERAGE = 6080,
    HELP_TOPIC_STATISTICS_SETTINGS = 6090,
    HELP_TOPIC_TIMESLOT_SETTINGS = 6100,
    HELP_TOPIC_GATES = 6110,
    HELP_TOPIC_PULSE_MEASUREMENT = 6120,
    HELP_TOPIC_SIGNAL_TEMPLATES = 6130,
    HELP_TOPIC_TRIGGER = 6150,
    HELP_TOPIC_TRIGGER_MASTER_SYNC = 6160,
    HELP_TOPIC_TRACE_WINDOW = 6190,
    HELP_TOPIC_TRACE_CONFIGURATION = 6230,
    HELP_TOPIC_TRACE_MATH = 6240,
    HELP_TOPIC_TRACE_DIAGRAM = 6250,
    HELP_TOPIC_TRACE_MARKERS = 6310,
    HELP_TOPIC_STATISTICS_WINDOW = 6390,
    HELP_TOPIC_STATISTICS_MEASUREMENT = 6430,
    HELP_TOPIC_STATISTICS_AXES = 6440,
    HELP_TOPIC_STATISTICS_PLOT = 6450,
    HELP_TOPIC_STATISTICS_MARKERS = 6460,
    HELP_TOPIC_NUMERICAL_WINDOW = 6500, // also the time-slot window
    HELP_TOPIC_TIMESLOT_WINDOW = 6500,
    HELP_TOPIC_MEASUREMENT_CONFIGURATION = 6560,
    HELP_TOPIC_TIMESLOT_MEASUREMENT = 6570,
    HELP_TOPIC_MATH_CONFIGURATION = 6650,
    HELP_TOPIC_DISPLAY_CONFIGURATION = 6710,
    HELP_TOPIC_TIMESLOT_AXES = 6720,
    HELP_TOPIC_TIMESLOT_PLOT = 6730,
    HELP_TOPIC_RECORDER = 6770
};

class CMEVAHelp : public wxHtmlHelpController
{
public:
    // The controller, created on first use with the given parent (the main
    // window passes itself when it is built; later callers pass nothing).
    static CMEVAHelp* GetInstance(wxWindow* parent = nullptr);
    // Destroys the controller and its viewer (at program exit).
    static void DestroyInstance();
    // Closes the viewer, if open, as its close box would: it writes its
    // place into the settings store it was opened with, which must still
    // exist. The controller then forgets that store, so that its owner may
    // delete it (a viewer opened later uses the store current then).
    // True when a viewer was on screen.
    static bool CloseViewer();

    // What the viewer's frame gets before its first show, at each opening
    // (the application lays it out at its size and lets it answer beside a
    // modal dialog, through the platform room, which this layer cannot see).
    // Null: nothing. The viewer never takes the keyboard or the mouse from a
    // modal dialog it was opened from, as the toolkit's does.
    static void PrepareViewersWith(void (*prepare)(wxTopLevelWindow& viewer));

    // The book's path without extension: the program's folder and "MEVA".
    static wxString GetBookPath();

    // Whether the book was found and read.
    bool IsBookLoaded() const { return m_bookLoaded; }

protected:
    // The viewer's frame, laid out at its own size before its first show,
    // so that the toolkit never lays it out squeezed.
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;

private:
    explicit CMEVAHelp(wxWindow* parent);

    bool m_bookLoaded = false;
};
