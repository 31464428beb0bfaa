/*
 * Turns status and sensor error codes into fixed English texts, and any code without an entry into
 * a text that shows its number.
 */
#include "ErrorTexts.h"

#include <cstdio>

namespace KylSim
{
std::string ErrorText(KylStatus code)
{
    switch (code)
    {
    case KYL_SUCCESS:
        return "No error";
    case KYL_STATUS_FAILED:
        return "The operation failed";
    case KYL_STATUS_DRIVER_NOT_OPEN:
        return "The driver is not open";
    case KYL_STATUS_INVALID_HANDLE:
        return "Invalid sensor handle";
    case KYL_STATUS_NO_RESULT:
        return "No result available";
    case KYL_STATUS_INVALID_PARAMETER:
        return "Invalid parameter";
    case KYL_STATUS_NO_SUCH_DEVICE:
        return "No such sensor";
    case KYL_STATUS_DEVICE_REMOVED:
        return "The sensor has been removed";
    case KYL_STATUS_IN_USE:
        return "The sensor is in use by another program";
    case KYL_STATUS_WRONG_RESULT_TYPE:
        return "The current result is of another type";
    case KYL_ERROR_UNDEFINED_HEADER:
        return "Undefined header: the sensor does not know the command";
    case KYL_ERROR_DATA_OUT_OF_RANGE:
        return "Data out of range";
    case KYL_ERROR_ILLEGAL_PARAMETER:
        return "Illegal parameter value";
    case KYL_ERROR_ZEROING_FAILED:
        return "Zeroing failed: switch off the signal at the sensor input";
    case KYL_ERROR_QUEUE_OVERFLOW:
        return "Error queue overflow";
    default:
        // Leaves the switch for the generic text below, so a caller never gets an empty string.
        break;
    }
    char text[64];
    // Eight hexadecimal digits with leading zeros: an unlisted code 0xAB gives "Sensor error
    // 0x000000AB". That is 23 characters and the terminating zero, well within the 64.
    std::snprintf(text, sizeof text, "Sensor error 0x%08X", static_cast<unsigned>(code));
    return text;
}
} // namespace KylSim
