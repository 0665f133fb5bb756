// The derived lookups as the parameter instance hands them out.

#include "Dunmere/QtParamInstance.h"

namespace {

int Base(int mode) { return CQtParamInstance::VirtMode2BaseMode(mode); }

}  // namespace

int CQtParamInstance::BaseChannel(int mode, int channel) const {
    return d().Lookups().m_baseChannels.BaseChannel(Base(mode), channel);
}

int CQtParamInstance::TriggerId(int instrumentParameter) const { return d().Lookups().TriggerId(instrumentParameter); }

const wchar_t* CQtParamInstance::SpecIntervalDefinition(unsigned id) const {
    return d().Lookups().m_specIntervals.DefinitionText(static_cast<int>(id));
}

std::pair<CQtSpecIntervalStore::const_iterator, CQtSpecIntervalStore::const_iterator>
CQtParamInstance::SpecIntervalRange(unsigned id) const {
    return d().Lookups().m_specIntervals.Entries(static_cast<int>(id));
}

const std::map<QIdx1, QVIpSvOfSpec>& CQtParamInstance::IpSvOfSpec() const {
    return d().Lookups().m_specIntervals.IpSvOfSpec();
}
