#pragma once
// CVyrBox, one acquisition box as the container, its command I/O and its settings see it: its
// number and name (the letter after its number), the model and master firmware version that
// decide numbered acknowledges, the firmware information of its elements, its lists of
// parameter collections by kind, and its bond to the container that carries its commands.
// Main thread.

#include "acquisition-box/VyrItem.h"

#include "platform/core/CString.h"

#include <vector>
#include "acquisition-box/FenwickExport.h"

class CGridParamCollection;
class CVyrBoxModuleInterface;
class CVyrClock;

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

private:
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
