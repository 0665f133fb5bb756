#pragma once
// The two faces between the stream demultiplexer and a calibration module below it:
// CCalibratorInterface, the base of the calibration module, which receives every demultiplexed
// block of raw words and is told when the channel layout may change; CCalibratorSignalSource,
// what the demultiplexer offers the calibration module: its calibratable channels and a re-read
// of the channel scaling.

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include <map>
#include <tuple>
#include "acquisition-box/FenwickExport.h"

class CSignalBase;

class FENWICK_EXPORT CCalibratorInterface : public CSpecialModeClient {
    DECLARE_DYNAMIC(CCalibratorInterface)
public:
    CCalibratorInterface() = default;
    ~CCalibratorInterface() override;

    // One block, valid during the call only (the stream thread).
    virtual void OnCalibrationBlock(CSignalBase const* block) = 0;
    // The layout of the following blocks may differ from the blocks seen.
    virtual void ResetCalibrationLayout() = 0;
};

class FENWICK_EXPORT CCalibratorSignalSource {
public:
    // Name, conversion constant (the range's full-scale factor), software high-pass.
    using Channel = std::tuple<CString, float, bool>;
    struct Channels {
        float highPassCoefficient = 0.0f;
        std::map<int, Channel> channels;
    };

    CCalibratorSignalSource() = default;
    CCalibratorSignalSource(CCalibratorSignalSource const&) = default;
    CCalibratorSignalSource& operator=(CCalibratorSignalSource const&) = default;

    virtual Channels CalibrationChannels() const = 0;
    // The channels' scaling read again from the signal properties; false when nothing was read.
    virtual bool UpdateChannelScaling() = 0;

protected:
    ~CCalibratorSignalSource() = default;
};
