// Receives single results of a channel instead of its buffer (the statistics
// window's client). Called on the channel's acquisition thread: an
// implementation must not block and must not touch a window.
#pragma once

class IMeasurementResultClient
{
public:
    virtual ~IMeasurementResultClient() = default;

    // clientValue: what the window gave when it started the channel.
    // first, second, third: the result's three values, already sanitised.
    virtual void ReportResult(int clientValue, float first, float second, float third) = 0;
};
