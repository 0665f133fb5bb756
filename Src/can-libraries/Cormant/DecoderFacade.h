#pragma once
// The decoder as hosts that live among the CAN components use it: a facade that owns a DBC
// decoder and lists views of its signals, and the view of one signal, which reads and writes the
// fields of the signal stored in the decoder's tables. Views are valid from the rebuild that made
// them until the decoder next reloads or is cleared; the facade rebuilds them after Create and
// after its settings operations. A reload the settings controller raises itself, or a Clear,
// leaves old views dangling: the host must not use them. No lock; one thread per facade.

#include "can-libraries/Cormant/DbcDecoder.h"

#include "can-libraries/components/DecoderSettings.h"
#include "can-libraries/components/Tromvel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "can-libraries/Cormant/CormantExport.h"

namespace Cormant {

class CORMANT_EXPORT MDbcSignal {
public:
    explicit MDbcSignal(CDbcSignal* signal) : m_dbcSignal(signal) {}
    CDbcSignal* DbcSignal() const { return m_dbcSignal; }
    int CanId() const { return m_dbcSignal->canId; }  // bit 31 set for an extended identifier
    int MuxNr() const { return m_dbcSignal->muxNr; }
    CString Name() const { return m_dbcSignal->name; }
    bool Active() const { return m_dbcSignal->active; }
    void Active(bool active) { m_dbcSignal->active = active; }
    int DataId() const { return m_dbcSignal->dataId; }
    void DataId(int id) { m_dbcSignal->dataId = id; }
    int AppSignalId() const { return m_dbcSignal->appSignalId; }
    void AppSignalId(int id) { m_dbcSignal->appSignalId = id; }
    double Factor() const { return m_dbcSignal->factor; }
    double Offset() const { return m_dbcSignal->offset; }
    double Minimum() const { return m_dbcSignal->minimum; }
    double Maximum() const { return m_dbcSignal->maximum; }
    CString Unit() const { return m_dbcSignal->unit; }

private:
    CDbcSignal* m_dbcSignal;
};

using FacadeDecodeCallback = std::function<void(int32_t dataId, int32_t appSignalId, float value, int32_t time)>;
using FacadeChangedCallback = std::function<void()>;
using AppSignalRecords = std::vector<Brenlo::ZorCanLib::DecoderSettings::AppSignal>;

// The native frame of a component-side one; false (nothing filled) for fewer than 8 data bytes.
// The channel is not taken over; a direction other than 1 or 2 becomes 0.
CORMANT_EXPORT bool NativeFrame(uint32_t canId, uint32_t length, uint32_t flags, uint32_t time, uint32_t dir,
                                std::vector<uint8_t> const& data, ZorCanDriverKvaser::CanMessage& frame);

// What both decoder libraries' facades share, over their decoder class.
template <class Decoder>
class MDbcDecoderBase {
public:
    MDbcDecoderBase(CString const& instanceName, FacadeDecodeCallback callback)
        : m_nativeCbWrapper(std::make_unique<Adapter>(std::move(callback))),
          m_dbcDecoder(std::make_unique<Decoder>(
              instanceName, [adapter = m_nativeCbWrapper.get()](int dataId, int appSignalId, float value, int time) {
                  if (adapter->callback)
                      adapter->callback(dataId, appSignalId, value, time);
              })) {}
    ~MDbcDecoderBase() { Dispose(); }
    MDbcDecoderBase(MDbcDecoderBase const&) = delete;
    MDbcDecoderBase& operator=(MDbcDecoderBase const&) = delete;

    bool Create() {
        if (!m_dbcDecoder || !m_dbcDecoder->Create())
            return false;
        RebuildViews();
        return true;
    }
    void Clear() {
        if (m_dbcDecoder)
            m_dbcDecoder->Clear();
    }
    void RegisterOnDecoderModification(FacadeChangedCallback callback) { m_changedCb = std::move(callback); }
    std::vector<MDbcSignal> const& Signals() const { return m_signalList; }
    Decoder* DbcDecoder() const { return m_dbcDecoder.get(); }
    // The native decoder, then the adapter; once.
    void Dispose() {
        m_signalList.clear();
        m_dbcDecoder.reset();
        m_nativeCbWrapper.reset();
    }

protected:
    void DecodeNative(ZorCanDriverKvaser::CanMessage const& frame) {
        if (m_dbcDecoder)
            m_dbcDecoder->Decode(frame);
    }
    void RebuildViews() {
        m_signalList.clear();
        if (m_dbcDecoder)
            m_dbcDecoder->EnumSignals([this](CDbcSignal& signal) { m_signalList.emplace_back(&signal); });
    }
    // The records into the decoder's list (growth block 10), in order; without their own type
    // each is a number (8).
    static void FillList(AppSignalList& list, AppSignalRecords const& records, bool typeOfRecord) {
        for (auto const& record : records)
            list.AddTail(
                CAppSignal(record.Id, record.Name.c_str(), record.Unit.c_str(), typeOfRecord ? record.Type : 8));
    }
    void Changed() {
        RebuildViews();
        if (m_changedCb)
            m_changedCb();
    }

private:
    struct Adapter {
        explicit Adapter(FacadeDecodeCallback c) : callback(std::move(c)) {}
        FacadeDecodeCallback callback;
    };
    std::vector<MDbcSignal> m_signalList;
    std::unique_ptr<Adapter> m_nativeCbWrapper;
    std::unique_ptr<Decoder> m_dbcDecoder;
    FacadeChangedCallback m_changedCb;
};

class CORMANT_EXPORT MDbcDecoder : public MDbcDecoderBase<CDbcDecoder> {
public:
    using MDbcDecoderBase::MDbcDecoderBase;
    // A frame with fewer than 8 data bytes is refused with a trace line.
    void Decode(Tromvel::CanMessage const& frame);
    // The records to the decoder, the settings dialog, then the views anew and the change callback.
    void ChangeSettings(AppSignalRecords const& records);
};

}  // namespace Cormant
