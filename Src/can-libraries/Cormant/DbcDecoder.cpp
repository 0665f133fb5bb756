// The DBC decoder: tables, extraction, reloads, and the link to the settings controller.

#include "can-libraries/Cormant/DbcDecoder.h"

#include "can-libraries/components/DecoderSettings.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace Cormant {

namespace {

using ZorCanDriverKvaser::CanMessage;
namespace Settings = Brenlo::ZorCanLib::DecoderSettings;

constexpr uint32_t kMaxBytes = 5;  // a 32-bit field from bit 4 of a byte spans 5 bytes
constexpr int kMaxBits = 32;

// Intel fields are read downward from their highest byte, Motorola fields upward from the byte
// of their most significant bit: the first byte read is always the most significant one.
int StepOf(bool isLittleEndian) { return isLittleEndian ? -1 : +1; }

// The lowest and highest byte the extraction reads; false when it leaves the 8 data bytes.
bool Span(uint32_t first, uint32_t count, bool isLittleEndian, uint32_t& low, uint32_t& high) {
    if (count < 1 || count > kMaxBytes || first >= CDbcMessage::canStdMessageLen)
        return false;
    if (isLittleEndian) {
        if (first + 1 < count)
            return false;
        low = first + 1 - count;
        high = first;
    } else {
        if (first + count > CDbcMessage::canStdMessageLen)
            return false;
        low = first;
        high = first + count - 1;
    }
    return true;
}

bool ValidExtraction(uint32_t first, uint32_t count, bool isLittleEndian, uint32_t shift) {
    uint32_t low = 0;
    uint32_t high = 0;
    return Span(first, count, isLittleEndian, low, high) && shift < 8 * count && shift <= 31;
}

// The bytes of the frame that were sent: at most 8.
uint32_t SentBytes(CanMessage const& frame) { return std::min<uint32_t>(frame.dlc, CanMessage::message_len); }

uint32_t ExtractDataFromMessage(uint8_t const* data, uint32_t first, uint32_t count, int step, uint32_t mask,
                                uint32_t shift) {
    uint64_t value = data[first] & mask;
    int index = static_cast<int>(first);
    for (uint32_t k = 1; k < count; ++k) {
        index += step;
        value = (value << 8) | data[index];
    }
    return static_cast<uint32_t>(value >> shift);
}

}  // namespace

// ---- settings ----

class CDbcDecoderSettings {
public:
    CDbcDecoderSettings(CDbcDecoder* decoder, CString const& instance, CDbcDecoder::ReportFn const& report,
                        std::function<void()> const* confirmed)
        : m_controller(
              instance.GetString(),
              [decoder, confirmed](int action) {
                  if (action != 1)
                      return;
                  decoder->UpdateFromDbcFile();
                  if (*confirmed)
                      (*confirmed)();
              },
              report) {}
    Settings::DbcXmlController& Controller() { return m_controller; }
    Settings::DbcXmlController const& Controller() const { return m_controller; }

private:
    Settings::DbcXmlController m_controller;
};

// ---- signal ----

CDbcSignal::CDbcSignal(int canId, int muxNr, CString name, bool isMultiplexed, int startBit, int signalSize,
                       bool isLittleEndian, bool isSigned, double factor, double offset, double minimum, double maximum,
                       CString unit, uint32_t startByte, uint32_t nrBytes, uint32_t maskFirstByte,
                       uint32_t finalShiftRight, bool active, int dataId, int appSignalId, DecodedFn const& onDecoded)
    : canId(canId), muxNr(muxNr), name(std::move(name)), isMultiplexed(isMultiplexed), startBit(startBit),
      signalSize(signalSize), isLittleEndian(isLittleEndian), isSigned(isSigned), factor(factor), offset(offset),
      minimum(minimum), maximum(maximum), unit(std::move(unit)), startByte(startByte), nrBytes(nrBytes),
      maskFirstByte(maskFirstByte), finalShiftRight(finalShiftRight), active(active), dataId(dataId),
      appSignalId(appSignalId), onDecoded(onDecoded) {}

bool CDbcSignal::Valid() const {
    return signalSize >= 1 && signalSize <= kMaxBits && std::isfinite(factor) && std::isfinite(offset) &&
           ValidExtraction(startByte, nrBytes, isLittleEndian, finalShiftRight);
}

void CDbcSignal::Decode(CanMessage const& frame) const {
    uint32_t low = 0;
    uint32_t high = 0;
    // A frame shorter than the signal's bytes does not carry it.
    if (!Span(startByte, nrBytes, isLittleEndian, low, high) || high >= SentBytes(frame))
        return;
    uint32_t raw =
        ExtractDataFromMessage(frame.data, startByte, nrBytes, StepOf(isLittleEndian), maskFirstByte, finalShiftRight);
    if (signalSize < kMaxBits)
        raw &= (1u << signalSize) - 1u;
    double number = 0.0;
    if (isSigned && signalSize < kMaxBits && (raw & (1u << (signalSize - 1))) != 0)
        number = static_cast<double>(static_cast<int64_t>(raw) - (int64_t{1} << signalSize));
    else if (isSigned && signalSize == kMaxBits)
        number = static_cast<double>(static_cast<int32_t>(raw));
    else
        number = static_cast<double>(raw);
    double const value = number * factor + offset;
    if (onDecoded)
        onDecoded(dataId, appSignalId, static_cast<float>(value), static_cast<int>(frame.time));
}

// ---- message ----

CDbcMessage::CDbcMessage(int canId, CString name, int length, bool isMultiplexed, int startBitForMuxSwitch,
                         int nrBitsOfMuxSwitch, bool isLittleEndian, uint32_t muxStartByte, uint32_t muxNrBytes,
                         uint32_t maskFirstByte, uint32_t finalShiftRight)
    : canId(canId), name(std::move(name)), length(length), isMultiplexed(isMultiplexed),
      startBitForMuxSwitch(startBitForMuxSwitch), nrBitsOfMuxSwitch(nrBitsOfMuxSwitch), isLittleEndian(isLittleEndian),
      muxStartByte(muxStartByte), muxNrBytes(muxNrBytes), maskFirstByte(maskFirstByte),
      finalShiftRight(finalShiftRight) {}

bool CDbcMessage::Valid() const {
    return !isMultiplexed || ValidExtraction(muxStartByte, muxNrBytes, isLittleEndian, finalShiftRight);
}

bool CDbcMessage::Insert(CDbcSignal const& signal) {
    signals.emplace(signal.muxNr, signal);
    return true;
}

void CDbcMessage::Decode(CanMessage const& frame) const {
    if (!isMultiplexed) {
        for (auto const& entry : signals)
            entry.second.Decode(frame);
        return;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    if (!Span(muxStartByte, muxNrBytes, isLittleEndian, low, high) || high >= SentBytes(frame))
        return;
    uint32_t const value = ExtractDataFromMessage(frame.data, muxStartByte, muxNrBytes, StepOf(isLittleEndian),
                                                  maskFirstByte, finalShiftRight);
    if (value > static_cast<uint32_t>(INT32_MAX))
        return;
    auto const [begin, end] = signals.equal_range(static_cast<int>(value));
    for (auto it = begin; it != end; ++it)
        it->second.Decode(frame);
}

void CDbcMessage::EnumSignals(std::function<void(CDbcSignal&)> const& fn) {
    for (auto& entry : signals)
        fn(entry.second);
}

// ---- decoder ----

CDbcDecoder::CDbcDecoder(CString const& InstanceName, DecodedFn onDecoded, Reports reports)
    : m_settings(std::make_unique<CDbcDecoderSettings>(this, InstanceName, reports.controller, &m_onConfirmed)),
      m_messages(std::make_unique<std::map<int, CDbcMessage>>()), m_onDecoded(std::move(onDecoded)),
      m_analysisReport(std::move(reports.analysis)) {}

CDbcDecoder::~CDbcDecoder() {
    m_settings.reset();
    m_messages.reset();
}

bool CDbcDecoder::Create() {
    UpdateFromDbcFile();
    return true;
}

void CDbcDecoder::UpdateFromDbcFile() {
    m_ready.store(false);
    while (m_decoding.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A description that cannot be read leaves the tables as they were.
    std::map<int, CDbcMessage> previous = std::move(*m_messages);
    m_messages->clear();
    namespace DbcXml = Brenlo::ZorCanLib::DbcXml;
    DbcXml::DbcXmlAnalyse analyse(
        m_settings->Controller(),
        [this](int canId, std::wstring const& name, int length, bool isMultiplexed, int startBitForMuxSwitch,
               int nrBitsOfMuxSwitch, bool isLittleEndian, unsigned muxStartByte, unsigned muxNrBytes,
               unsigned maskFirstByte, unsigned finalShiftRight) {
            return AddDbcMessage(canId, CString(name.c_str()), length, isMultiplexed, startBitForMuxSwitch,
                                 nrBitsOfMuxSwitch, isLittleEndian, muxStartByte, muxNrBytes, maskFirstByte,
                                 finalShiftRight);
        },
        [this](int canId, int muxNr, std::wstring const& name, bool isMultiplexed, int startBit, int signalSize,
               bool isLittleEndian, bool isSigned, double factor, double offset, double minimum, double maximum,
               std::wstring const& unit, unsigned startByte, unsigned nrBytes, unsigned maskFirstByte,
               unsigned finalShiftRight, bool active, int dataId, int appSignalId) {
            return AddDbcSignal(canId, muxNr, CString(name.c_str()), isMultiplexed, startBit, signalSize,
                                isLittleEndian, isSigned, factor, offset, minimum, maximum, CString(unit.c_str()),
                                startByte, nrBytes, maskFirstByte, finalShiftRight, active, dataId, appSignalId);
        });
    if (m_analysisReport)
        analyse.AttachErrorMessageHandler(m_analysisReport);
    if (!analyse.Analyze())
        *m_messages = std::move(previous);
    if (m_onModified)
        m_onModified();
    m_ready.store(true);
}

void CDbcDecoder::Decode(CanMessage const& frame) const {
    m_decoding.fetch_add(1);
    if (m_ready.load()) {
        auto const found = m_messages->find(frame.id);
        if (found != m_messages->end())
            found->second.Decode(frame);
    }
    m_decoding.fetch_sub(1);
}

void CDbcDecoder::EnumSignals(std::function<void(CDbcSignal&)> const& fn) {
    for (auto& entry : *m_messages)
        entry.second.EnumSignals(fn);
}

void CDbcDecoder::Clear() { m_messages->clear(); }

bool CDbcDecoder::AddDbcMessage(int canId, CString const& name, int length, bool isMultiplexed,
                                int startBitForMuxSwitch, int nrBitsOfMuxSwitch, bool isLittleEndian,
                                uint32_t muxStartByte, uint32_t muxNrBytes, uint32_t maskFirstByte,
                                uint32_t finalShiftRight) {
    if (m_messages->count(canId) != 0)
        return false;
    CDbcMessage message(canId, name, length, isMultiplexed, startBitForMuxSwitch, nrBitsOfMuxSwitch, isLittleEndian,
                        muxStartByte, muxNrBytes, maskFirstByte, finalShiftRight);
    if (!message.Valid())
        return false;
    m_messages->emplace(canId, std::move(message));
    return true;
}

bool CDbcDecoder::AddDbcSignal(int canId, int muxNr, CString const& name, bool isMultiplexed, int startBit,
                               int signalSize, bool isLittleEndian, bool isSigned, double factor, double offset,
                               double minimum, double maximum, CString const& unit, uint32_t startByte,
                               uint32_t nrBytes, uint32_t maskFirstByte, uint32_t finalShiftRight, bool active,
                               int dataId, int appSignalId) {
    auto const found = m_messages->find(canId);
    if (found == m_messages->end())
        return false;
    CDbcSignal const signal(canId, muxNr, name, isMultiplexed, startBit, signalSize, isLittleEndian, isSigned, factor,
                            offset, minimum, maximum, unit, startByte, nrBytes, maskFirstByte, finalShiftRight, active,
                            dataId, appSignalId, m_onDecoded);
    // Values that would read outside the 8 data bytes are refused.
    if (!signal.Valid())
        return false;
    return found->second.Insert(signal);
}

bool CDbcDecoder::SetFileName(CString const& file) { return m_settings->Controller().SetFileName(file.GetString()); }

bool CDbcDecoder::SetDbcXmlContent(CString const& text) {
    return m_settings->Controller().SetDbcXmlContent(text.GetString());
}

bool CDbcDecoder::GetFileName(CString& file) const {
    file = m_settings->Controller().GetFileName().c_str();
    return !file.IsEmpty();
}

bool CDbcDecoder::GetDbcXmlContent(CString& text) const {
    text = m_settings->Controller().GetDbcXmlContent().c_str();
    return !text.IsEmpty();
}

void CDbcDecoder::SetApplicationSignals(AppSignalList& signals) {
    std::vector<Settings::AppSignal> list;
    for (POSITION pos = signals.GetHeadPosition(); pos != nullptr;) {
        CAppSignal const& signal = signals.GetNext(pos);
        list.emplace_back(signal.appId, signal.type, signal.name.GetString(), signal.unit.GetString());
    }
    m_settings->Controller().SetApplicationSignals(std::move(list));
}

void CDbcDecoder::CallSettingsDialog() { m_settings->Controller().ChangeSettings(); }

void CDbcDecoder::RegisterOnDecoderModification(std::function<void()> fn) { m_onModified = std::move(fn); }

void CDbcDecoder::RegisterOnSettingsConfirmed(std::function<void()> fn) { m_onConfirmed = std::move(fn); }

void CDbcDecoder::SetAutoSaveFile(bool on) { m_settings->Controller().AutoSaveFile(on); }

}  // namespace Cormant
