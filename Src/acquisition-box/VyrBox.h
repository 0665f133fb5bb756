#pragma once
// CVyrBox, one acquisition box: its number and name (the letter after its number), its
// identification from the firmware registers and the modules made from it, its lists of
// parameter collections by kind and of stream sources, and the driver of its register protocol:
// change consequences applied in a fixed order (reset, stop, master/slave mode, settings, CAN
// synchronisation, start), the supply, FIFO, synchronisation and stream checks with their
// escalating recovery, and the delayed data-flow check. Main thread; the data-flow timer only
// posts its check to the main thread.

#include "acquisition-box/VyrItem.h"

#include "platform/core/CString.h"

#include "Fundrel/QueuedTimer.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CGridParamCollection;
class CVyrBoxModuleInterface;
class CVyrClock;
class CVyrCommandIo;

namespace fenwick {

// The firmware of one programmable element as the box reports it.
struct FirmwareRecord {
    int elementKind = 0;  // 0: no element
    int year = 0;         // since 2000; 0: no date
    int month = 0;
    int day = 0;
    int firmwareKind = 0;
    int version = 0;
    bool flashable = false;
};

struct ModuleFirmware {
    unsigned char address = 0;
    int moduleKind = 0;
    FirmwareRecord elements[2];
};

struct BoxFirmware {
    int boxKind = 0;
    FirmwareRecord host;
    FirmwareRecord usb[2];
    FirmwareRecord power;
    std::vector<ModuleFirmware> modules;
};

// The identification of a box: its kind (1 VYR08, 2 VYR28, 3 ROVavar, 4 VYR48), the records of
// host interface (type 4), master controller (1), USB logic (3) and power controller (1), and
// one entry per address of the address list.
struct BoxInfo {
    struct Module {
        int address = 0;
        int moduleClass = 0;
        int type = 0;
        FirmwareRecord controller;
        FirmwareRecord logic;
    };
    int kind = 0;
    FirmwareRecord host;
    FirmwareRecord master;
    FirmwareRecord usbLogic;
    FirmwareRecord power;
    int moduleCount = 0;
    std::vector<Module> modules;
};

// What the power controller reported last.
struct BoxStatus {
    static constexpr int kSupplies = 11;
    uint8_t statusByte = 0;
    int moduleCount = 0;
    uint8_t powerFlags = 0;
    float supply[kSupplies] = {};
    bool delivered[kSupplies] = {};
};

// A firmware record from the first five bytes of a firmware-information reply, its mark by the
// class and type of the module it belongs to.
FENWICK_EXPORT FirmwareRecord ParseFirmwareRecord(int type, uint8_t const* bytes, int moduleClass, int moduleType);
FENWICK_EXPORT bool HasLogicFirmware(int moduleClass, int moduleType);
// Value `index` of the eleven supply values from word `word` of a reading (the factor table).
FENWICK_EXPORT float SupplyValue(int index, unsigned word);

// Collection kinds.
enum CollectionKind : int {
    AnalogKind = 0,
    DacKind = 1,
    ClockKind = 2,
    SpeedKind = 3,
    DigitalAudioKind = 4,
    Ads127Kind = 5
};

}  // namespace fenwick

class FENWICK_EXPORT CVyrBox : public CVyrItem {
public:
    using Collections = std::vector<CGridParamCollection*>;
    // Flags of CheckForErrors.
    enum ErrorFlag : int {
        PowerFault = 0x01,
        FifoOverflow = 0x02,
        StructureCorrupted = 0x04,
        NoDataFlow = 0x08,
        SyncLost = 0x10
    };

    // Named "A" for box 0, "B" for box 1, ...
    explicit CVyrBox(unsigned index);
    ~CVyrBox() override;

    CString TypeName() const override { return L"VyrBox"; }
    CVyrBox* Box() override { return this; }
    // The item base's, then the collection lists emptied.
    void Clear() override;

    // The stream sources in descending mux code; a new one goes before the first with a
    // smaller code.
    void InsertStreamSource(CVyrMuxSrc* source);
    std::vector<CVyrMuxSrc*> const& StreamSources() const { return m_sources; }
    // The first clock module among the children; null without one.
    CVyrClock* Clock() const;
    // The selected frequency of the box's clock in kHz; 0 without a clock.
    int SamplingFrequency() const;

    void SetIdentification(int modelCode, int masterVersion);
    int ModelCode() const { return m_modelCode; }
    // Model code 2 or more and master firmware version 7 or more.
    bool NumberedAcknowledgeSupported() const { return m_modelCode >= 2 && m_masterVersion >= 7; }

    fenwick::BoxFirmware& Firmware() { return m_firmware; }
    fenwick::BoxFirmware const& Firmware() const { return m_firmware; }

    // Kinds 0 and 5 share the analog list; any other unknown kind is refused.
    bool RegisterCollection(int kind, CGridParamCollection* collection);
    Collections& AnalogChannels() { return m_analog; }
    Collections& DacChannels() { return m_dac; }
    Collections& ClockSettings() { return m_clock; }
    Collections& SpeedChannels() { return m_speed; }
    Collections& DigitalAudioChannels() { return m_digitalAudio; }

    // The container whose connection carries the box's commands; null while unbound.
    void BindContainer(CVyrBoxModuleInterface* container);
    CVyrBoxModuleInterface* Container() const { return m_container; }
    bool ContainerBound() const { return m_container != nullptr; }

    // Command 0xF2, then register 0xF4 of the host interface := 1.
    bool FpgaReboot();
    // Command 0xF5.
    bool ReconnectCommand();

    // Identifies the box over the container, makes its modules; false when the box is not
    // ready, cannot be reset or cannot be identified.
    bool Configure(CVyrBoxModuleInterface* container);
    CVyrCommandIo* CommandIo() const { return m_io.get(); }
    fenwick::BoxInfo const& Info() const { return m_info; }
    fenwick::BoxStatus const& Status() const { return m_status; }

    bool CollectConsequences(CVyrChangeConsequence& consequence);
    void SetChangeConsequence(CVyrChangeConsequence const& consequence);
    CVyrChangeConsequence const& PendingConsequence() const { return m_pending; }
    void SetSyncConsequence(bool requested);
    void SetMaster(bool master);
    void ApplyConsequence();
    bool ResetBox();
    void ReadSupplyStatus();
    uint8_t ReadPowerFlags();
    // The flags of the faults found (ErrorFlag).
    int CheckForErrors();
    // The severity level of caller `index` after the flags were handled.
    int HandleFaultyState(int flags, int index);
    int SeverityLevel(int index) const { return index >= 0 && index < 3 ? m_severity[index] : 0; }
    void schedule_data_flow_check();
    void check_data_flow_delayed();
    // After the start's check the data flow is watched at the same delay while the box converts:
    // a stream without data for kStalledChecks delays in a row has stopped mid-test, and is
    // reported, latched and recovered at once.
    static constexpr int kStalledChecks = 2;
    void start_conversion();
    void stop_conversion();
    bool FifoOk();
    bool HasFifoOverflow();
    bool SyncOk();

    int ActiveInputs(bool withSync) const;
    bool SyncChannelAvailable() const;
    bool SlaveModeSupported() const;
    bool IsHardwareMaster();
    uint8_t ReadCanSync();
    void EnableCanSync();
    void DisableCanSync();
    void WriteSyncMode();
    CString SetupDescription() const;
    int MaxClockFrequency() const;
    // Each non-null source of the first 32 gets its words, from word `first` on.
    void DistributeBlockData(int stride, int first, int const* words, unsigned count, CVyrMuxSrc* const* sources);

    bool IsConverting() const { return m_converting; }
    bool IsMaster() const { return m_master; }
    bool SyncRequested() const { return m_syncRequested; }
    bool ErrorLatched() const { return m_errorLatch; }
    bool SettingsPending() const { return m_settingsPending; }
    bool SyncPending() const { return m_syncPending; }
    // The delay of the scheduled data-flow check in milliseconds; 0 when none is scheduled.
    unsigned long DataFlowDelay() const { return m_dataFlowDelay; }

private:
    bool ReadBoxInfo(uint8_t* addresses);
    void MakeModules(uint8_t const* addresses);
    void FillFirmwareTable();
    CString MessageHead(wchar_t const* operation) const;

    // Released first in the destructor.
    CQueuedTimer m_dataFlowTimer;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<CVyrCommandIo> m_io;
    fenwick::BoxInfo m_info;
    fenwick::BoxStatus m_status;
    CVyrChangeConsequence m_pending;
    bool m_converting = false;
    bool m_master = false;
    bool m_syncRequested = false;
    bool m_fifoLatch = false;
    int m_severity[3] = {0, 0, 0};
    bool m_settingsPending = true;
    bool m_syncPending = true;
    bool m_errorLatch = false;
    unsigned long m_dataFlowDelay = 0;
    // The start's check is done; each schedule counts a generation, so that a check posted for
    // an earlier start is dropped.
    bool m_dataFlowChecked = false;
    int m_emptyChecks = 0;
    unsigned m_dataFlowGeneration = 0;

    int m_modelCode = 0;
    int m_masterVersion = 0;
    fenwick::BoxFirmware m_firmware;
    Collections m_analog;
    Collections m_dac;
    Collections m_clock;
    Collections m_speed;
    Collections m_digitalAudio;
    std::vector<CVyrMuxSrc*> m_sources;
    CVyrBoxModuleInterface* m_container = nullptr;
};
