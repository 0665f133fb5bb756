// The derived lookups as the parameter instance hands them out.

#include "Dunmere/QtParamInstance.h"

namespace {

int Base(int mode)
{
    return CQtParamInstance::VirtMode2BaseMode(mode);
}

} // namespace

int CQtParamInstance::PhysicalGear(int mode, int gear) const
{
    return d().Lookups().m_physInfo.PhysicalGear(Base(mode), gear);
}

int CQtParamInstance::OrderSource2Rotor(int mode, int orderSource) const
{
    return d().Lookups().m_physInfo.OrderSource2Rotor(Base(mode), orderSource);
}

int CQtParamInstance::RotorSpeedSource(int mode, int rotor) const
{
    return d().Lookups().m_physInfo.RotorSpeedSource(mode, rotor);
}

int CQtParamInstance::RotorSpeedSourceAppId(int mode, int rotor) const
{
    return d().Lookups().m_physInfo.RotorSpeedSourceAppId(Base(mode), rotor);
}

float CQtParamInstance::RotorFrequencyRelativeToSpeedSourceRotor(int mode, int rotor) const
{
    return d().Lookups().m_physInfo.RotorFrequencyRelativeToSpeedSourceRotor(Base(mode), rotor);
}

float CQtParamInstance::FrequencyRatioToGeneratingRotor(int mode, int a, int b) const
{
    return d().Lookups().m_physInfo.FrequencyRatioToGeneratingRotor(Base(mode), a, b);
}

float CQtParamInstance::BaseOrder(int, int assembly) const
{
    const auto& orders = d().m_baseOrder;
    const auto it = orders.find(QIdx1(assembly));
    return it == orders.end() ? 0.0f : it->second.Order;
}

int CQtParamInstance::ChannelFlags(int mode, int channel) const
{
    return d().Lookups().m_baseChannels.ChannelFlags(Base(mode), channel);
}

int CQtParamInstance::ParentChannel(int mode, int channel) const
{
    return d().Lookups().m_baseChannels.ParentChannel(Base(mode), channel);
}

int CQtParamInstance::BaseChannel(int mode, int channel) const
{
    return d().Lookups().m_baseChannels.BaseChannel(Base(mode), channel);
}

int CQtParamInstance::TriggerId(int instrumentParameter) const
{
    return d().Lookups().TriggerId(instrumentParameter);
}

const wchar_t* CQtParamInstance::SpecIntervalDefinition(unsigned id) const
{
    return d().Lookups().m_specIntervals.DefinitionText(static_cast<int>(id));
}

std::pair<CQtSpecIntervalStore::const_iterator, CQtSpecIntervalStore::const_iterator> CQtParamInstance::SpecIntervalRange(unsigned id) const
{
    return d().Lookups().m_specIntervals.Entries(static_cast<int>(id));
}

const std::map<QIdx1, QVIpSvOfSpec>& CQtParamInstance::IpSvOfSpec() const
{
    return d().Lookups().m_specIntervals.IpSvOfSpec();
}

const CGrexInfo::TrackPolygonMap& CQtParamInstance::IpTrackPolygon() const
{
    return d().Lookups().m_grexInfo.TrackPolygons();
}

const CGrexInfo::PolygonPointMap& CQtParamInstance::IpPolygonValues() const
{
    return d().Lookups().m_grexInfo.PolygonPoints();
}
