#pragma once
// The parameters of a resampling, sent along with the resampled data as its own wagon ("RsaI").

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"
#include "Sibrant/SibrantExport.h"

// kind i32 @0, ratio f32 @4, revolutions per block f32 @8, advance f32 @12, reference rotation
// location id i32 @16, ratio to it f32 @20, reference speed id i32 @24.
struct SIBRANT_EXPORT SResampInfoPOD : SRecordBytes<28> {
    enum resamp_type : int32_t {
        fixed_rate = 0,
        synchronous = 1,
        angular = 2,
    };
};

class SIBRANT_EXPORT CResampInfo : public CPODOwner<SResampInfoPOD> {
public:
    using resamp_type = SResampInfoPOD::resamp_type;

    CResampInfo() { _construct(false); }
    // Works on the caller's record unchanged.
    explicit CResampInfo(SResampInfoPOD& record) : CPODOwner<SResampInfoPOD>(record) {}
    explicit CResampInfo(SResampInfoPOD const& record) : CPODOwner<SResampInfoPOD>(record) {}
    CResampInfo(CResampInfo const& other) : CSerializable(), CPODOwner<SResampInfoPOD>(other) {}
    CResampInfo& operator=(CResampInfo const& other);

    using CPODOwner<SResampInfoPOD>::ownmem;

    resamp_type ResampType() const { return static_cast<resamp_type>(pod().i32(0)); }
    void ResampType(resamp_type v) { pod().i32(0, v); }
    bool IsFxResamp() const { return ResampType() == SResampInfoPOD::fixed_rate; }
    bool IsSyncResamp() const { return ResampType() == SResampInfoPOD::synchronous; }
    bool IsAngularResamp() const { return ResampType() == SResampInfoPOD::angular; }
    float Ratio() const { return pod().f32(4); }
    void Ratio(float v) { pod().f32(4, v); }
    float RevPerBlock() const { return pod().f32(8); }
    void RevPerBlock(float v) { pod().f32(8, v); }
    float AdvanceSamples() const { return pod().f32(12); }
    void AdvanceSamples(float v) { pod().f32(12, v); }
    int RefRotLocId() const { return pod().i32(16); }
    void RefRotLocId(int v) { pod().i32(16, v); }
    float RefRotRatio() const { return pod().f32(20); }
    void RefRotRatio(float v) { pod().f32(20, v); }
    int RefSpeedId() const { return pod().i32(24); }
    void RefSpeedId(int v) { pod().i32(24, v); }

private:
    // With keep false the default values (all 0, the two ids -1); with keep true nothing.
    void _construct(bool keep);
};

template <>
char const MarshalingYard::ID<CResampInfo>::m_id[4];
