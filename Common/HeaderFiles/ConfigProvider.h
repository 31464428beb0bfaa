// How a numerical, time-slot or statistics window exchanges its
// configuration entities: the window calls the operation of its kind with
// its own entities; a provider fills them, an updater takes them. The answer
// tells the window whether its entities changed and must be applied.
//
// The channel-side implementations below are built on the stack for one
// call of a window's UpdateConfigEntities, on the GUI thread.
#pragma once

#include "MeasConfigChannel.h"
#include "NumericalEntities.h"
#include "StatisticEntities.h"

class IConfigProvider
{
public:
    virtual ~IConfigProvider() = default;

    virtual bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) { return false; }
    virtual bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) { return false; }
    // A zero flag lets the updaters take the math entities too; the
    // numerical windows pass zero.
    virtual bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) { return false; }
};

// Fills a window from the channels' stored configurations, and where a
// channel has nothing to give, from the channel's defaults.
class CChannelConfigProvider : public IConfigProvider
{
public:
    CChannelConfigProvider(int windowKind, IMeasConfigChannelList& channelList)
        : m_windowKind(windowKind), m_channelList(&channelList)
    {
    }

    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

protected:
    explicit CChannelConfigProvider(int windowKind) : m_windowKind(windowKind) {}

    int m_windowKind;
    // Null for the single-channel updater.
    IMeasConfigChannelList* m_channelList = nullptr;
};

// The defaults of one channel, for the first free entity of a window.
class CChannelDefaultConfigProvider : public IConfigProvider
{
public:
    // measurandChoice: the sensor offers the measurand choice (entry (3,30)).
    CChannelDefaultConfigProvider(IMeasConfigChannel& node, bool measurandChoice)
        : m_node(node), m_measurandChoice(measurandChoice)
    {
    }
    // The measurand-choice flag taken from the node.
    explicit CChannelDefaultConfigProvider(IMeasConfigChannel& node);

    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

    // Fills a numerical (or time-slot) entity whose feed is free with the
    // channel's settings; false when the feed is not free.
    bool FillEntity(CUIContinuousNumericalMeasDlgEntity& entity) const;

private:
    IMeasConfigChannel& m_node;
    bool m_measurandChoice;
};

// Stores a closed window's configuration into every connected channel at
// the window's position. Always answers false.
class CChannelConfigUpdater : public CChannelConfigProvider
{
public:
    CChannelConfigUpdater(int windowKind, IMeasConfigChannelList& channelList, int position)
        : CChannelConfigProvider(windowKind, channelList), m_position(position)
    {
    }

    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

protected:
    int m_position;
};

// Stores a window's configuration into one channel at the window's
// position, whatever the channel's connection and the window's kind test.
class CSingleChannelConfigUpdater : public CChannelConfigProvider
{
public:
    CSingleChannelConfigUpdater(int windowKind, int position, IMeasConfigChannel& node)
        : CChannelConfigProvider(windowKind), m_position(position), m_node(node)
    {
    }

    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

private:
    int m_position;
    IMeasConfigChannel& m_node;
};
