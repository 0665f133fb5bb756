/*
 * Supplies the wagon id of the resampling record, its copy assignment, which skips
 * self-assignment, and the defaults that the default constructor writes through the field setters.
 */
#include "Sibrant/ResampInfo.h"

template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CResampInfo>::m_id[4] = {'R', 's', 'a', 'I'};

CResampInfo& CResampInfo::operator=(CResampInfo const& other) {
    if (&other != this)
        CPODOwner<SResampInfoPOD>::operator=(other);
    return *this;
}

void CResampInfo::_construct(bool keep) {
    if (keep)
        return;
    ResampType(SResampInfoPOD::fixed_rate);
    Ratio(0.0f);
    RevPerBlock(0.0f);
    AdvanceSamples(0.0f);
    RefRotLocId(-1);
    RefRotRatio(0.0f);
    RefSpeedId(-1);
}
