#pragma once
// The wave editor's build of the component-side decoder facade: frames come as the facade's own
// CAN frame, the application signals are handed over without the dialog (each a number), and
// the settings dialog is opened on its own.

#include "can-libraries/Cordex/DbcDecoder.h"

#include "can-libraries/Cormant/DecoderFacade.h"

#include <cstdint>
#include <vector>
#include "can-libraries/Cordex/CordexExport.h"

namespace Cordex {

using Cormant::AppSignalRecords;
using Cormant::MDbcSignal;

class CORDEX_EXPORT MCanMessage {
public:
    enum eDir : uint32_t {
        Unknown = 0,
        Input = 1,
        Output = 2,
    };
    // Every number 0, no direction, 8 zero data bytes.
    MCanMessage() : data(8, 0) {}
    // The array is taken as the data.
    explicit MCanMessage(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    void SetData(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7);

    int32_t canChannel = 0;
    uint32_t canId = 0;
    std::vector<uint8_t> data;
    uint32_t length = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    eDir dir = Unknown;
};

class CORDEX_EXPORT MDbcDecoder : public Cormant::MDbcDecoderBase<::CDbcDecoder> {
public:
    using MDbcDecoderBase::MDbcDecoderBase;
    // A frame with fewer than 8 data bytes is refused with a trace line.
    void Decode(MCanMessage const& frame);
    // The records to the decoder (each a number), then the views anew and the change callback.
    void SetApplicationSignals(AppSignalRecords const& records);
    // The settings dialog.
    void ChangeSettings();
};

}  // namespace Cordex
