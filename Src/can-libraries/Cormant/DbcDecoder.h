#pragma once
// The DBC decoder: CAN frames decoded into physical signal values by the tables of messages and
// signals that the analysis component announces. Each decoded value goes to the host's callback
// with the signal's data id and application-signal id. Reloads and decoding on other threads
// are kept apart by a ready flag and a count of decodes in progress.
//
// Identifiers are announced as the description writes them: bit 31 set for an extended one. A
// frame is extended when it carries canMSG_EXT, bit 31 in its identifier, or an identifier above
// 0x7FF (a frame read from an acquisition stream record carries canMSG_EXT when bit 31 of the
// record's identifier is set); it meets only messages of its own kind.
// A float signal's value is its IEEE bits (NaN and infinities included) times factor plus
// offset; a value beyond the float range is delivered as an infinity of its sign.

#include "can-libraries/Corvane/CanMessage.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include "can-libraries/Cormant/CormantExport.h"

namespace Cormant {

class CORMANT_EXPORT CAppSignal {
public:
    CAppSignal(int appId = -1, CString name = CString(), CString unit = CString(), int type = 8)
        : appId(appId), name(std::move(name)), unit(std::move(unit)), type(type) {}
    int appId;
    CString name;
    CString unit;
    int type;
};

using AppSignalList = CList<CAppSignal, const CAppSignal&>;

class CORMANT_EXPORT CDbcSignal {
public:
    using DecodedFn = std::function<void(int, int, float, int)>;
    // How the raw bits are read (`valueType`): the numbers of the description's SIG_VALTYPE_.
    static constexpr int kInteger = 0;
    static constexpr int kSingle = 1;  // IEEE single, 32 bits
    static constexpr int kDouble = 2;  // IEEE double, 64 bits

    CDbcSignal(int canId, int muxNr, CString name, bool isMultiplexed, int startBit, int signalSize,
               bool isLittleEndian, bool isSigned, double factor, double offset, double minimum, double maximum,
               CString unit, uint32_t startByte, uint32_t nrBytes, uint32_t maskFirstByte, uint32_t finalShiftRight,
               bool active, int dataId, int appSignalId, DecodedFn const& onDecoded, int valueType = kInteger);

    // True when the extraction stays within 8 data bytes, the size fits the value type (1 to 32
    // bits for an integer, 32 for a single, 64 for a double) and the numbers are usable.
    bool Valid() const;
    void Decode(ZorCanDriverKvaser::CanMessage const& frame) const;

    int canId;
    int muxNr;
    CString name;
    bool isMultiplexed;
    int startBit;
    int signalSize;
    bool isLittleEndian;
    bool isSigned;
    double factor;
    double offset;
    double minimum;
    double maximum;
    CString unit;
    uint32_t startByte;
    uint32_t nrBytes;
    uint32_t maskFirstByte;
    uint32_t finalShiftRight;
    bool active;
    int dataId;
    int appSignalId;
    DecodedFn onDecoded;
    int valueType;
};

class CORMANT_EXPORT CDbcMessage {
public:
    static constexpr unsigned canStdMessageLen = 8;

    CDbcMessage(int canId, CString name, int length, bool isMultiplexed, int startBitForMuxSwitch,
                int nrBitsOfMuxSwitch, bool isLittleEndian, uint32_t muxStartByte, uint32_t muxNrBytes,
                uint32_t maskFirstByte, uint32_t finalShiftRight);

    // True when the switch of a multiplexed message stays within 8 data bytes.
    bool Valid() const;
    bool Insert(CDbcSignal const& signal);
    void Decode(ZorCanDriverKvaser::CanMessage const& frame) const;
    void EnumSignals(std::function<void(CDbcSignal&)> const& fn);

    int canId;
    CString name;
    int length;
    bool isMultiplexed;
    int startBitForMuxSwitch;
    int nrBitsOfMuxSwitch;
    bool isLittleEndian;
    uint32_t muxStartByte;
    uint32_t muxNrBytes;
    uint32_t maskFirstByte;
    uint32_t finalShiftRight;
    std::multimap<int, CDbcSignal> signals;
};

class CDbcDecoderSettings;

class CORMANT_EXPORT CDbcDecoder {
public:
    using DecodedFn = std::function<void(int dataId, int appSignalId, float value, int time)>;

    // Where faults of the description go (a text and a type number): the settings controller's
    // and the analysis's; without them, out as user-interface messages.
    using ReportFn = std::function<void(std::wstring const& text, int type)>;
    struct Reports {
        ReportFn controller;
        ReportFn analysis;
    };

    // Throws when the settings controller cannot be made.
    CDbcDecoder(CString const& InstanceName, DecodedFn onDecoded, Reports reports = {});
    ~CDbcDecoder();
    CDbcDecoder(CDbcDecoder const&) = delete;
    CDbcDecoder& operator=(CDbcDecoder const&) = delete;

    bool Create();
    void UpdateFromDbcFile();
    void Decode(ZorCanDriverKvaser::CanMessage const& frame) const;
    void EnumSignals(std::function<void(CDbcSignal&)> const& fn);
    void Clear();
    bool AddDbcMessage(int canId, CString const& name, int length, bool isMultiplexed, int startBitForMuxSwitch,
                       int nrBitsOfMuxSwitch, bool isLittleEndian, uint32_t muxStartByte, uint32_t muxNrBytes,
                       uint32_t maskFirstByte, uint32_t finalShiftRight);
    bool AddDbcSignal(int canId, int muxNr, CString const& name, bool isMultiplexed, int startBit, int signalSize,
                      bool isLittleEndian, bool isSigned, double factor, double offset, double minimum, double maximum,
                      CString const& unit, uint32_t startByte, uint32_t nrBytes, uint32_t maskFirstByte,
                      uint32_t finalShiftRight, bool active, int dataId, int appSignalId,
                      int valueType = CDbcSignal::kInteger);
    bool SetFileName(CString const& file);
    bool SetDbcXmlContent(CString const& text);
    bool GetFileName(CString& file) const;
    bool GetDbcXmlContent(CString& text) const;
    void SetApplicationSignals(AppSignalList& signals);
    void CallSettingsDialog();
    void RegisterOnDecoderModification(std::function<void()> fn);
    // Called after the reload that the user's confirmation of the settings caused.
    void RegisterOnSettingsConfirmed(std::function<void()> fn);
    void SetAutoSaveFile(bool on);
    bool Ready() const { return m_ready.load(); }

private:
    std::unique_ptr<CDbcDecoderSettings> m_settings;
    // By identifier as announced, read unsigned: standard ones first, then the extended.
    std::unique_ptr<std::map<uint32_t, CDbcMessage>> m_messages;
    std::atomic<bool> m_ready{false};
    mutable std::atomic<int> m_decoding{0};
    std::function<void()> m_onModified;
    std::function<void()> m_onConfirmed;
    DecodedFn m_onDecoded;
    ReportFn m_analysisReport;
};

}  // namespace Cormant
