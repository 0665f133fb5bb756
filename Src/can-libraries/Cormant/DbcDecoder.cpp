// The DBC decoder: tables, extraction, reloads, and the link to the settings controller.

#include "can-libraries/Cormant/DbcDecoder.h"

#include "can-libraries/components/DbcAnalysis.h"
#include "can-libraries/components/DecoderSettings.h"

#include "platform/can/CanLib.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace Cormant {

namespace {

using ZorCanDriverKvaser::CanMessage;
namespace Settings = Brenlo::ZorCanLib::DecoderSettings;
using Brenlo::ZorCanLib::DbcXml::kExtendedIdentifierFlag;
using Brenlo::ZorCanLib::DbcXml::kExtendedIdentifierMask;
using Brenlo::ZorCanLib::DbcXml::kStandardIdentifierMask;

constexpr uint32_t kMaxIntegerBytes = 5;  // a 32-bit field from bit 4 of a byte spans 5 bytes
constexpr int kMaxIntegerBits = 32;
constexpr int kSingleBits = 32;
constexpr int kDoubleBits = 64;

// Intel fields are read downward from their highest byte, Motorola fields upward from the byte
// of their most significant bit: the first byte read is always the most significant one.
int StepOf(bool isLittleEndian) { return isLittleEndian ? -1 : +1; }

// The lowest and highest byte the extraction reads; false when it leaves the 8 data bytes.
bool Span(uint32_t first, uint32_t count, bool isLittleEndian, uint32_t& low, uint32_t& high) {
    // Bounding both numbers first keeps the sums below from wrapping around.
    if (count < 1 || count > CDbcMessage::canStdMessageLen || first >= CDbcMessage::canStdMessageLen)
        return false;
    if (isLittleEndian) {
        // An Intel field runs down from `first`, so it needs first + 1 bytes at least. First 1
        // with count 2 covers bytes 0 to 1; first 1 with count 3 would go below byte 0, and the
        // unsigned subtraction would wrap.
        if (first + 1 < count)
            return false;
        low = first + 1 - count;
        high = first;
    } else {
        // A Motorola field runs up from `first`: first 6 with count 2 covers bytes 6 to 7, while
        // count 3 would need a ninth byte.
        if (first + count > CDbcMessage::canStdMessageLen)
            return false;
        low = first;
        high = first + count - 1;
    }
    return true;
}

// Checks what ExtractDataFromMessage relies on. The shift must be smaller than the number of bits
// read, or nothing of the field would be left.
bool ValidExtraction(uint32_t first, uint32_t count, bool isLittleEndian, uint32_t shift) {
    uint32_t low = 0;
    uint32_t high = 0;
    return Span(first, count, isLittleEndian, low, high) && shift < 8 * count && shift <= 31;
}

// The bytes an extraction may read for a signal of this type and size: a double fills all 8.
bool FitsValueType(int valueType, int size, uint32_t count, uint32_t mask, uint32_t shift) {
    switch (valueType) {
    // A size of at least 1 is needed because NumberOf shifts by size - 1 to find the sign bit.
    case CDbcSignal::kInteger: return size >= 1 && size <= kMaxIntegerBits && count <= kMaxIntegerBytes;
    case CDbcSignal::kSingle: return size == kSingleBits && count >= 4 && count <= kMaxIntegerBytes;
    // A double is taken as its whole 64-bit pattern, so a narrower mask or any shift would destroy
    // part of it.
    case CDbcSignal::kDouble:
        return size == kDoubleBits && count == CDbcMessage::canStdMessageLen && (mask & 0xFFu) == 0xFFu && shift == 0;
    default: return false;
    }
}

// The table's key of a frame; false for an identifier beyond 29 bits. Bit 31 of the frame's
// identifier, as the description writes it, marks an extended frame too.
bool KeyOf(CanMessage const& frame, uint32_t& key) {
    // The key has the form of the description's identifier: a standard frame 0x100 gives 0x100, an
    // extended frame with the same number gives 0x80000100, so the two never share a table entry.
    uint32_t const raw = static_cast<uint32_t>(frame.id);
    uint32_t const id = raw & ~kExtendedIdentifierFlag;
    if (id > kExtendedIdentifierMask)
        return false;
    // Any one of three signs makes a frame extended: the driver's flag, bit 31 in the identifier,
    // or a number too large for 11 bits.
    bool const extended = (frame.flags & canMSG_EXT) != 0 || raw != id || id > kStandardIdentifierMask;
    key = extended ? id | kExtendedIdentifierFlag : id;
    return true;
}

// A value beyond the float range becomes an infinity of its sign, NaN stays NaN.
float ToFloat(double value) {
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    // Converting a double beyond the float range is undefined in C++, so such values are replaced
    // before the cast.
    if (std::fabs(value) > static_cast<double>(FLT_MAX))
        return std::signbit(value) ? -infinity : infinity;
    return static_cast<float>(value);
}

// The bytes of the frame that were sent: at most 8.
uint32_t SentBytes(CanMessage const& frame) { return std::min<uint32_t>(frame.dlc, CanMessage::message_len); }

// Up to 8 bytes, so the value fits 64 bits.
uint64_t ExtractDataFromMessage(uint8_t const* data, uint32_t first, uint32_t count, int step, uint32_t mask,
                                uint32_t shift) {
    // The mask applies to the first byte only, as the most significant one may carry foreign bits
    // above the field; the final shift drops those below it. A 12-bit Intel field from bit 4 over
    // bytes 0xA0, 0xBC starts at byte 1: 0xBCA0 >> 4 = 0xBCA. The caller must have checked the
    // range with Span.
    uint64_t value = data[first] & mask;
    int index = static_cast<int>(first);
    for (uint32_t k = 1; k < count; ++k) {
        index += step;
        value = (value << 8) | data[index];
    }
    return value >> shift;
}

// The number the raw bits of `size` bits stand for.
double NumberOf(uint64_t raw, int size, bool isSigned, int valueType) {
    // For floating-point types the raw bits are the number's own bit pattern and are copied, not
    // converted: 0x3F800000 becomes 1.0.
    if (valueType == CDbcSignal::kSingle) {
        uint32_t const bits = static_cast<uint32_t>(raw);
        float single = 0;
        std::memcpy(&single, &bits, sizeof single);
        return static_cast<double>(single);
    }
    if (valueType == CDbcSignal::kDouble) {
        double number = 0;
        std::memcpy(&number, &raw, sizeof number);
        return number;
    }
    // Two's complement: with the top bit of the field set, 2^size is subtracted, so 8 bits of 0xFE
    // give 254 - 256 = -2. This needs a raw value already cut to `size` bits and a size that Valid
    // has limited to 32.
    if (isSigned && ((raw >> (size - 1)) & 1u) != 0)
        return static_cast<double>(static_cast<int64_t>(raw) - (int64_t{1} << size));
    return static_cast<double>(raw);
}

}  // namespace

// ---- settings ----

class CDbcDecoderSettings {
public:
    // Ties the settings controller to its decoder. The host's confirmation callback comes as a
    // pointer to the decoder's member and is read only when needed, so one registered after
    // construction is still found.
    CDbcDecoderSettings(CDbcDecoder* decoder, CString const& instance, CDbcDecoder::ReportFn const& report,
                        std::function<void()> const* confirmed)
        : m_controller(
              instance.GetString(),
              [decoder, confirmed](int action) {
                  if (action != 1)
                      return;
                  // Reloaded before the host is told, so that its callback already finds the new
                  // tables.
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
                       uint32_t finalShiftRight, bool active, int dataId, int appSignalId, DecodedFn const& onDecoded,
                       int valueType)
    : canId(canId), muxNr(muxNr), name(std::move(name)), isMultiplexed(isMultiplexed), startBit(startBit),
      signalSize(signalSize), isLittleEndian(isLittleEndian), isSigned(isSigned), factor(factor), offset(offset),
      minimum(minimum), maximum(maximum), unit(std::move(unit)), startByte(startByte), nrBytes(nrBytes),
      maskFirstByte(maskFirstByte), finalShiftRight(finalShiftRight), active(active), dataId(dataId),
      appSignalId(appSignalId), onDecoded(onDecoded), valueType(valueType) {}

// The gate for Decode: AddDbcSignal stores a signal only if this holds, and the shifts and byte
// accesses of the extraction rely on it. An infinite or NaN factor or offset is refused too, as it
// would spoil every value.
bool CDbcSignal::Valid() const {
    return FitsValueType(valueType, signalSize, nrBytes, maskFirstByte, finalShiftRight) && std::isfinite(factor) &&
           std::isfinite(offset) && ValidExtraction(startByte, nrBytes, isLittleEndian, finalShiftRight);
}

void CDbcSignal::Decode(CanMessage const& frame) const {
    uint32_t low = 0;
    uint32_t high = 0;
    // A frame shorter than the signal's bytes does not carry it.
    if (!Span(startByte, nrBytes, isLittleEndian, low, high) || high >= SentBytes(frame))
        return;
    uint64_t raw =
        ExtractDataFromMessage(frame.data, startByte, nrBytes, StepOf(isLittleEndian), maskFirstByte, finalShiftRight);
    // Cuts away bits above the field, which the first-byte mask may have let through. A 64-bit
    // field is left as it is, because shifting by the full width of the type is undefined.
    if (signalSize < kDoubleBits)
        raw &= (uint64_t{1} << signalSize) - 1u;
    // Scaling is done in double and narrowed only on delivery: raw 10000 with factor 0.25 and
    // offset 0 gives 2500.
    double const value = NumberOf(raw, signalSize, isSigned, valueType) * factor + offset;
    if (onDecoded)
        onDecoded(dataId, appSignalId, ToFloat(value), static_cast<int>(frame.time));
}

// ---- message ----

CDbcMessage::CDbcMessage(int canId, CString name, int length, bool isMultiplexed, int startBitForMuxSwitch,
                         int nrBitsOfMuxSwitch, bool isLittleEndian, uint32_t muxStartByte, uint32_t muxNrBytes,
                         uint32_t maskFirstByte, uint32_t finalShiftRight)
    : canId(canId), name(std::move(name)), length(length), isMultiplexed(isMultiplexed),
      startBitForMuxSwitch(startBitForMuxSwitch), nrBitsOfMuxSwitch(nrBitsOfMuxSwitch), isLittleEndian(isLittleEndian),
      muxStartByte(muxStartByte), muxNrBytes(muxNrBytes), maskFirstByte(maskFirstByte),
      finalShiftRight(finalShiftRight) {}

// The switch fields matter only in a multiplexed message; otherwise they are not looked at and may
// hold anything.
bool CDbcMessage::Valid() const {
    return !isMultiplexed || (muxNrBytes <= kMaxIntegerBytes &&
                              ValidExtraction(muxStartByte, muxNrBytes, isLittleEndian, finalShiftRight));
}

// Signals are stored under their multiplexer number, and several may share one, so an insertion is
// never turned down.
bool CDbcMessage::Insert(CDbcSignal const& signal) {
    signals.emplace(signal.muxNr, signal);
    return true;
}

// Without multiplexing each signal of the message is decoded. Otherwise the switch value is read
// from the frame first, and only the signals stored under that number follow; a value without
// signals delivers nothing.
void CDbcMessage::Decode(CanMessage const& frame) const {
    if (!isMultiplexed) {
        for (auto const& entry : signals)
            entry.second.Decode(frame);
        return;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    // Without the bytes of the switch it is unknown which signals the frame carries, so none is
    // decoded.
    if (!Span(muxStartByte, muxNrBytes, isLittleEndian, low, high) || high >= SentBytes(frame))
        return;
    uint64_t const value = ExtractDataFromMessage(frame.data, muxStartByte, muxNrBytes, StepOf(isLittleEndian),
                                                  maskFirstByte, finalShiftRight);
    // Multiplexer numbers are ints; a larger value could turn negative in the cast below and
    // select the wrong signals.
    if (value > static_cast<uint64_t>(INT32_MAX))
        return;
    auto const [begin, end] = signals.equal_range(static_cast<int>(value));
    for (auto it = begin; it != end; ++it)
        it->second.Decode(frame);
}

// The callback gets the stored signals themselves, not copies, so its changes affect later
// decoding.
void CDbcMessage::EnumSignals(std::function<void(CDbcSignal&)> const& fn) {
    for (auto& entry : signals)
        fn(entry.second);
}

// ---- decoder ----

CDbcDecoder::CDbcDecoder(CString const& InstanceName, DecodedFn onDecoded, Reports reports)
    : m_settings(std::make_unique<CDbcDecoderSettings>(this, InstanceName, reports.controller, &m_onConfirmed)),
      m_messages(std::make_unique<std::map<uint32_t, CDbcMessage>>()), m_onDecoded(std::move(onDecoded)),
      m_analysisReport(std::move(reports.analysis)) {}

// The controller goes first because its callback points back to this decoder and refills the
// tables.
CDbcDecoder::~CDbcDecoder() {
    m_settings.reset();
    m_messages.reset();
}

// The result is true even when the description cannot be read; such faults reach the host through
// the analysis report only.
bool CDbcDecoder::Create() {
    UpdateFromDbcFile();
    return true;
}

// Rebuilds the tables from the controller's description while other threads may be decoding. It
// must not be called from the decoded-value callback: that Decode is still counted, and the wait
// below would not end.
void CDbcDecoder::UpdateFromDbcFile() {
    // The flag falls before the count is awaited. Decode raises the count before it reads the
    // flag, so each Decode either sees the flag down and leaves the tables alone, or is counted
    // here and waited for.
    m_ready.store(false);
    while (m_decoding.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A description that cannot be read leaves the tables as they were.
    std::map<uint32_t, CDbcMessage> previous = std::move(*m_messages);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    m_messages->clear();
    namespace DbcXml = Brenlo::ZorCanLib::DbcXml;
    // The analysis reports each message and signal through these two callbacks. A message has to
    // come before its signals, since AddDbcSignal looks it up.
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
               unsigned finalShiftRight, bool active, int dataId, int appSignalId, int valueType) {
            return AddDbcSignal(canId, muxNr, CString(name.c_str()), isMultiplexed, startBit, signalSize,
                                isLittleEndian, isSigned, factor, offset, minimum, maximum, CString(unit.c_str()),
                                startByte, nrBytes, maskFirstByte, finalShiftRight, active, dataId, appSignalId,
                                valueType);
        });
    // Attached before Analyze runs, or the faults it finds would have no receiver.
    if (m_analysisReport)
        analyse.AttachErrorMessageHandler(m_analysisReport);
    // Whatever a failed analysis had already added is thrown away along with the new table.
    if (!analyse.Analyze())
        *m_messages = std::move(previous);
    // Runs after a failed analysis as well, and while decoding is still off, so the handler can go
    // through the tables without a Decode using them.
    if (m_onModified)
        m_onModified();
    m_ready.store(true);
}

void CDbcDecoder::Decode(CanMessage const& frame) const {
    // Must come before the flag is read; the other way round, a reload could see a count of zero
    // and change the tables under this call.
    m_decoding.fetch_add(1);
    uint32_t key = 0;
    // Frames that arrive during a reload are dropped, not kept for later, and so are frames whose
    // identifier is out of range or not described.
    if (m_ready.load() && KeyOf(frame, key)) {
        auto const found = m_messages->find(key);
        if (found != m_messages->end())
            found->second.Decode(frame);
    }
    m_decoding.fetch_sub(1);
}

// Takes no part in the count of running decodes, so a reload does not wait for it to finish.
void CDbcDecoder::EnumSignals(std::function<void(CDbcSignal&)> const& fn) {
    for (auto& entry : *m_messages)
        entry.second.EnumSignals(fn);
}

// Empties the tables only; the description stays with the controller, and the next
// UpdateFromDbcFile fills them again.
void CDbcDecoder::Clear() { m_messages->clear(); }

bool CDbcDecoder::AddDbcMessage(int canId, CString const& name, int length, bool isMultiplexed,
                                int startBitForMuxSwitch, int nrBitsOfMuxSwitch, bool isLittleEndian,
                                uint32_t muxStartByte, uint32_t muxNrBytes, uint32_t maskFirstByte,
                                uint32_t finalShiftRight) {
    // The identifier keeps bit 31 as its mark for extended frames, which makes the int negative;
    // as unsigned it equals the key KeyOf computes.
    uint32_t const key = static_cast<uint32_t>(canId);
    // With a duplicate identifier the first message stays, and the later one is refused.
    if (m_messages->count(key) != 0)
        return false;
    CDbcMessage message(canId, name, length, isMultiplexed, startBitForMuxSwitch, nrBitsOfMuxSwitch, isLittleEndian,
                        muxStartByte, muxNrBytes, maskFirstByte, finalShiftRight);
    // A refused message gets no entry, so signals that arrive for its identifier are refused in
    // turn.
    if (!message.Valid())
        return false;
    m_messages->emplace(key, std::move(message));
    return true;
}

bool CDbcDecoder::AddDbcSignal(int canId, int muxNr, CString const& name, bool isMultiplexed, int startBit,
                               int signalSize, bool isLittleEndian, bool isSigned, double factor, double offset,
                               double minimum, double maximum, CString const& unit, uint32_t startByte,
                               uint32_t nrBytes, uint32_t maskFirstByte, uint32_t finalShiftRight, bool active,
                               int dataId, int appSignalId, int valueType) {
    auto const found = m_messages->find(static_cast<uint32_t>(canId));
    if (found == m_messages->end())
        return false;
    CDbcSignal const signal(canId, muxNr, name, isMultiplexed, startBit, signalSize, isLittleEndian, isSigned, factor,
                            offset, minimum, maximum, unit, startByte, nrBytes, maskFirstByte, finalShiftRight, active,
                            dataId, appSignalId, m_onDecoded, valueType);
    // Values that would read outside the 8 data bytes are refused.
    if (!signal.Valid())
        return false;
    return found->second.Insert(signal);
}

// Passes the name on and returns the controller's answer. The tables are not touched here; they
// follow when the controller reports action 1 or UpdateFromDbcFile is called.
bool CDbcDecoder::SetFileName(CString const& file) { return m_settings->Controller().SetFileName(file.GetString()); }

bool CDbcDecoder::SetDbcXmlContent(CString const& text) {
    return m_settings->Controller().SetDbcXmlContent(text.GetString());
}

// `file` is overwritten in either case; false means that it is now empty.
bool CDbcDecoder::GetFileName(CString& file) const {
    file = m_settings->Controller().GetFileName().c_str();
    return !file.IsEmpty();
}

bool CDbcDecoder::GetDbcXmlContent(CString& text) const {
    text = m_settings->Controller().GetDbcXmlContent().c_str();
    return !text.IsEmpty();
}

// Copies the caller's list in its order into the controller's own record type; the list itself is
// left unchanged.
void CDbcDecoder::SetApplicationSignals(AppSignalList& signals) {
    std::vector<Settings::AppSignal> list;
    // GetNext returns the current element and moves `pos` on, so the loop has no step of its own.
    for (POSITION pos = signals.GetHeadPosition(); pos != nullptr;) {
        CAppSignal const& signal = signals.GetNext(pos);
        list.emplace_back(signal.appId, signal.type, signal.name.GetString(), signal.unit.GetString());
    }
    m_settings->Controller().SetApplicationSignals(std::move(list));
}

// The outcome does not come back from here: a confirmed dialog reaches the callback set up in
// CDbcDecoderSettings, which reloads and then informs the host.
void CDbcDecoder::CallSettingsDialog() { m_settings->Controller().ChangeSettings(); }

// There is one handler, and a new one replaces it. It is called on every reload, including the
// first from Create.
void CDbcDecoder::RegisterOnDecoderModification(std::function<void()> fn) { m_onModified = std::move(fn); }

// Unlike the modification handler, this one runs only when the controller reports action 1, and
// after the reload is complete.
void CDbcDecoder::RegisterOnSettingsConfirmed(std::function<void()> fn) { m_onConfirmed = std::move(fn); }

void CDbcDecoder::SetAutoSaveFile(bool on) { m_settings->Controller().AutoSaveFile(on); }

}  // namespace Cormant
