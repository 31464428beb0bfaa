// What the channel settings dialog computes without a window: the value of a
// committed entry, the gamma forms, the check of a correction file, and the
// apply plan that sends one channel page, in the fixed order of the pass.
#pragma once

#include "ChannelSettings.h"

#include <wx/string.h>

#include <vector>

class CChannelNode;

// The phase modulo 360 with its sign kept (-370 gives -10, 725 gives 5).
double PhaseModulo360(double degrees);

// The two gamma fields as typed, to magnitude and phase (degrees): read as
// real and imaginary part when realImaginary, else as they are; the phase
// then modulo 360 and the magnitude limited to its range.
void GammaFieldsToPolar(double first, double second, bool realImaginary, double magnitudeMinimum,
                        double magnitudeMaximum, double& magnitude, double& phase);
// The smallest and largest entry of each gamma field, for the numbers beyond
// the double's range: magnitude and phase (a phase beyond a turn is brought
// back by the modulo), or real and imaginary part, each no larger than the
// largest magnitude.
struct SGammaFieldRanges
{
    double FirstMinimum;
    double FirstMaximum;
    double SecondMinimum;
    double SecondMaximum;
};
SGammaFieldRanges GammaFieldRanges(bool realImaginary, double magnitudeMinimum, double magnitudeMaximum);
// What the two gamma fields show for magnitude and phase.
void PolarToGammaFields(double magnitude, double phase, bool realImaginary, double& first, double& second);

// A correction file named on a page in "File" mode.
enum ECorrectionFileCheck
{
    CORRECTION_FILE_OK = 0,
    CORRECTION_FILE_EMPTY_PATH,
    CORRECTION_FILE_MISSING,
    // Not loaded, and nobody has said why (no correction file manager).
    CORRECTION_FILE_INVALID,
    // The path names a folder.
    CORRECTION_FILE_FOLDER,
    // The path names something that is neither a folder nor a regular file
    // (a FIFO, a device, a socket).
    CORRECTION_FILE_NOT_REGULAR,
    // The correction file manager refused the file and has told the user
    // why (a one-port file as offset file, a syntax error in a line ...).
    CORRECTION_FILE_REFUSED
};
// The message for a failed check ("No file given\n" ...); empty for OK and
// for a refusal already told.
wxString CorrectionFileCheckMessage(ECorrectionFileCheck check, const wxString& path);
// What a page shows of a correction file's state: "Correction off: file not
// found" and the like; empty for a file in use or none.
wxString CorrectionFileStateText(CRfPathSettings::EFileState state);
// Checks a trimmed path of the kind (ECorrectionFileKind) and, when it is
// usable, leaves it loaded in the correction file manager.
ECorrectionFileCheck CheckCorrectionFile(const wxString& path, int kind);

// The values of one page (the page record).
struct SChannelPageValues
{
    CAttenuationCorrection Offset; // AttenuationAllFreqs: the "Global" source
    CGammaCorrection Gamma;        // GammaCorrAllFreqs: "Single Frequency"
    CRangeSettings Range;
    CSParameterSettings SParameter;
    CAveragingFilterSettings AveragingFilter;
    // Selection of the video bandwidth box, -1 for none.
    int VideoBandwidthChoice = 0;
    bool HighResolutionTrace = false;
};

// Where the apply plan sends a page: the channel manager by the page's
// channel name, the main window's notification and the dialog's message.
class IChannelPageSender
{
public:
    virtual ~IChannelPageSender() = default;
    virtual void Apply(int id, double value) = 0;
    virtual void ApplyText(int id, const wxString& text) = 0;
    virtual void NotifyVideoBandwidth() = 0;
    // Message 79: a correction in "File" mode without a path.
    virtual void ShowNoFileMessage() = 0;
};

// Sends the page in the order of the pass (offset source, offset value,
// offset file path, offset file, video bandwidth, S-parameter, gamma source,
// gamma path, gamma values or file, gamma on, gamma form, ranging,
// averaging filter, trace sampling). node is the page's connected channel,
// or null. True when the channel's trigger level follows: its offset in
// force or its S-parameter correction changed.
bool SendChannelPage(const SChannelPageValues& page, CChannelNode* node, IChannelPageSender& sender);

// The offset file at the channel's frequency, limited to the offset range
// (3,6), becomes the channel's offset in force; when it changed, 8076 is
// sent and the result is true.
bool ApplyOffsetFileToChannel(const wxString& path, CChannelNode& node, IChannelPageSender& sender);
// The gamma of the file at the channel's frequency is sent (8083, 8084,
// each rounded to single precision).
void ApplyGammaFileToChannel(const wxString& path, CChannelNode& node, IChannelPageSender& sender);

// "Trigger level for channel A is automatically updated." / "... channels
// A,B are ...".
wxString TriggerLevelMessage(const std::vector<wxString>& names);
