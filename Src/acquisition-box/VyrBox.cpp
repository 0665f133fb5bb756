// A box: its identity and modules, its collections and stream sources, the order in which it
// applies change consequences, its checks and its recovery.

#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBoxModuleInterface.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrMessage.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"
#include "acquisition-box/VyrSystem.h"

#include "Bellcove/PrWin.h"
#include "Runcible/CentralMessageService.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace {

// Index 0 gives "A", 25 gives "Z" and 26 gives "[". The cap keeps the sum at 0xFFFF, so a huge
// index ends at the last 16-bit code instead of wrapping round to a control character or an empty
// name.
CString BoxLetterName(unsigned index) {
    // Beyond Z the names go on through the character codes.
    wchar_t const name[2] = {static_cast<wchar_t>(L'A' + std::min(index, 0xFFFFu - L'A')), 0};
    return CString(name);
}

}  // namespace

namespace {

// The three addresses go as first argument to ReadRegister and WriteRegister. Modules have
// addresses of their own, which ReadBoxInfo reads from the master controller.
constexpr int kHost = 0x00;
constexpr int kMasterController = 0x01;
constexpr int kPowerController = 0x10;
// Both the size of the read buffers and the longest read asked for. A buffer handed to a read of
// kReadLength bytes must not be smaller than this.
constexpr unsigned kReadLength = 64;

// Adds no line end: the callers put "\n" into the text. The style comes as an int because
// CheckForErrors works it out with std::max.
void Say(CString const& text, int style) {
    PrWin::Output(text.GetString(), PrWin::CatInternal, static_cast<PrWin::Style>(style));
}

}  // namespace

namespace fenwick {

// Decides whether ReadBoxInfo asks a module for a second firmware record. Class 6 has none, class
// 3 lacks it for type 2, and class 4 has it for type 1 alone: (3,2) and (4,2) give false, (4,1)
// and (3,1) give true. Class 0 would give true, so the caller sorts it out beforehand.
bool HasLogicFirmware(int moduleClass, int moduleType) {
    return (moduleClass != 6 && !(moduleClass == 3 && moduleType == 2) && moduleClass != 4) ||
           (moduleClass == 4 && moduleType == 1);
}

// `type` picks the byte layout, `k` and `t` are the class and type bytes of the element's identity
// and decide whether it can be flashed. Type 3 has the version first and uses four bytes; the
// other types have the date first and the version in the fifth byte. The caller must supply that
// many bytes, zero-filled where the read came up short.
FirmwareRecord ParseFirmwareRecord(int type, uint8_t const* b, int k, int t) {
    FirmwareRecord record;
    if (type < 1 || type > 4) {
        assert(!"firmware record type");
        return record;
    }
    record.elementKind = type;
    if (type == 3) {
        record.version = b[0];
        record.year = b[1];
        record.month = b[2];
        record.day = b[3];
        record.firmwareKind = 0;
    } else {
        record.year = b[0];
        record.month = b[1];
        record.day = b[2];
        record.firmwareKind = b[3];
        record.version = b[4];
    }
    // For these class and type pairs neither version nor firmware kind matters: type 4 is
    // flashable, type 3 just for class 0, types 1 and 2 are not. Class 1 with type 1 ends here,
    // class 1 with type 3 goes on to the switch.
    bool const plain = (k == 0 && t <= 1) || (k == 1 && t <= 1) || k == 2 || k == 3 || (k == 4 && t <= 1) ||
                       (k == 5 && t <= 1) || k == 6;
    if (plain) {
        record.flashable = type == 4 || (type == 3 && k == 0);
        return record;
    }
    switch (type) {
    case 1:
        // A controller needs version 5 or later and a firmware kind other than 1, and class 5 with
        // type 2 is ruled out. Class 0 with type 4 passes whatever its version.
        record.flashable =
            (record.version >= 5 && record.firmwareKind != 1 && !(k == 5 && t == 2)) || (k == 0 && t == 4);
        break;
    case 3: record.flashable = k == 0 && (t == 2 || t == 3 || t == 4); break;
    case 4: record.flashable = true; break;
    default: record.flashable = false; break;
    }
    return record;
}

// Scales a raw register word by the factor of its supply. For index 0 the word 1024 gives 1024 *
// 44 / 22 * 5 / 2048 = 5.0; for index 5 the same word gives about -5.32. An index outside the
// table gives 0.
float SupplyValue(int index, unsigned word) {
    struct Factor {
        float numerator;
        float denominator;
    };
    // The position in this table is the supply index that kTable in ReadSupplyStatus uses and
    // under which BoxStatus stores the value, so the order of both must agree. Entries 5 and 7
    // have a negative factor because their supplies are reported as negative values.
    static Factor const kFactors[BoxStatus::kSupplies] = {{44, 22},  {1, 1},     {69, 22},  {242, 22},
                                                          {32, 22},  {-100, 47}, {122, 22}, {-100, 16},
                                                          {116, 16}, {116, 16},  {400, 1}};
    if (index < 0 || index >= BoxStatus::kSupplies)
        return 0.0f;
    float const k = 5.0f / 2048.0f;
    return static_cast<float>(word) * kFactors[index].numerator / kFactors[index].denominator * k;
}

}  // namespace fenwick

CVyrBox::CVyrBox(unsigned index) : CVyrItem(index) {
    SetName(BoxLetterName(index));
    m_info.modules.reserve(8);
}

CVyrBox::~CVyrBox() {
    // The timer goes first so that it starts no new check. A check already posted to the main
    // thread holds a weak reference to m_alive and finds it expired, so it does not touch the dead
    // box.
    m_dataFlowTimer.Release();
    m_alive.reset();
    // The modules refer to the command I/O: they go first.
    CVyrItem::Clear();
}

// Empties the box but keeps its identity: name and index are saved before the base class clears
// and are put back afterwards. The lists hold plain pointers that do not own their targets, so
// they must be emptied together with the children.
void CVyrBox::Clear() {
    CString const name = Name();
    unsigned const index = Index();
    CVyrItem::Clear();
    SetName(name);
    SetIndex(index);
    m_analog.clear();
    m_dac.clear();
    m_clock.clear();
    m_speed.clear();
    m_digitalAudio.clear();
    m_sources.clear();
}

// Keeps the sources in descending order of their stored mux code. With codes 9, 5, 5 a new 7 goes
// between 9 and the first 5, and a new 5 goes behind both. Null and a source already in the list
// are ignored. The list is not sorted again if a code changes later.
void CVyrBox::InsertStreamSource(CVyrMuxSrc* source) {
    if (source == nullptr || std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end())
        return;
    auto at = std::find_if(m_sources.begin(), m_sources.end(),
                           [&](CVyrMuxSrc* entry) { return entry->StoredMuxCode() < source->StoredMuxCode(); });
    m_sources.insert(at, source);
}

// Null until Configure has added the clock; callers have to check, as SamplingFrequency does by
// returning 0.
CVyrClock* CVyrBox::Clock() const {
    for (auto const& child : Children())
        if (auto* clock = dynamic_cast<CVyrClock*>(child.get()))
            return clock;
    return nullptr;
}

int CVyrBox::SamplingFrequency() const {
    CVyrClock const* clock = Clock();
    return clock != nullptr ? clock->SelectedFrequency() : 0;
}

void CVyrBox::SetIdentification(int modelCode, int masterVersion) {
    m_modelCode = modelCode;
    m_masterVersion = masterVersion;
}

// Analog and ADS127 collections share one list. The result tells whether the kind is known and the
// pointer set: a collection registered twice is listed once and still gives true.
bool CVyrBox::RegisterCollection(int kind, CGridParamCollection* collection) {
    Collections* list = nullptr;
    switch (kind) {
    case fenwick::AnalogKind:
    case fenwick::Ads127Kind: list = &m_analog; break;
    case fenwick::DacKind: list = &m_dac; break;
    case fenwick::ClockKind: list = &m_clock; break;
    case fenwick::SpeedKind: list = &m_speed; break;
    case fenwick::DigitalAudioKind: list = &m_digitalAudio; break;
    default: return false;
    }
    if (collection == nullptr)
        return false;
    if (std::find(list->begin(), list->end(), collection) == list->end())
        list->push_back(collection);
    return true;
}

void CVyrBox::BindContainer(CVyrBoxModuleInterface* container) { m_container = container; }

// Builds its own command I/O from the bound container, as ReconnectCommand does, so it needs
// BindContainer but no successful Configure.
bool CVyrBox::FpgaReboot() {
    CVyrCommandIo io(m_container);
    bool const stopped = io.Command(CVyrCommandIo::kStopConversion);
    // The write stands before `stopped` in the condition, so the reboot is attempted even when the
    // stop command failed. The result is true if both succeeded.
    return io.WriteRegister(0x00, 0xF4, 1) && stopped;
}

bool CVyrBox::ReconnectCommand() { return CVyrCommandIo(m_container).Command(CVyrCommandIo::kReset); }

// ---- identification ----

CString CVyrBox::MessageHead(wchar_t const* operation) const {
    CString head;
    head.Format(L"CVyrBox::%s box '%s'", operation, Name().GetString());
    return head;
}

// Rebuilds the box from what the hardware reports: check that the host is ready, reset, add the
// clock, read the identity, make the modules, fill the firmware table. Each step uses results of
// earlier ones. On false the box stays without modules, and a failure in ReadBoxInfo leaves it
// with the clock alone.
bool CVyrBox::Configure(CVyrBoxModuleInterface* container) {
    m_dataFlowTimer.Release();
    CString const name = Name();
    unsigned const index = Index();
    Clear();
    SetName(name);
    SetIndex(index);
    m_info = fenwick::BoxInfo();
    m_info.modules.reserve(8);
    m_container = container;
    // Replaces the command I/O of an earlier Configure. This has to follow Clear(), since the old
    // modules hold a pointer to the previous object.
    m_io = std::make_unique<CVyrCommandIo>(container);
    uint8_t ready[kReadLength] = {};
    // The tests run from left to right: the reset is sent just when the host has answered with a
    // nonzero ready byte.
    if (m_io->ReadRegister(kHost, 0xF3, ready, 1) < 1 || ready[0] == 0 || !ResetBox())
        return false;
    auto clock = std::make_unique<CVyrClock>(m_io.get(), 0, kPowerController);
    // The reference outlives the move into AddChild, which leaves `clock` null.
    CVyrClock& made = *clock;
    AddChild(std::move(clock));
    made.Attach(this);
    uint8_t addresses[kReadLength] = {};
    if (!ReadBoxInfo(addresses))
        return false;
    SetIdentification(m_info.kind, m_info.master.version);
    int const usbLogic = m_info.usbLogic.version;
    // Version 15 is the minimum for kind 1 and 7 for kind 2; the condition below leaves other
    // kinds unchecked. An outdated version produces a message and the configuration goes on.
    int const minimum = m_info.kind == 1 ? 15 : 7;
    if ((m_info.kind == 1 && usbLogic < 15) || (m_info.kind == 2 && usbLogic < 7))
        Say(MessageHead(L"Configure()") + L": USB-FPGA version '" + fenwick::HexByte(usbLogic).c_str() + L"' < '" +
                fenwick::HexByte(minimum).c_str() + L"' is outdated.\n",
            PrWin::StyleLine);
    MakeModules(addresses);
    FillFirmwareTable();
    return true;
}

// Fills m_info and the caller's address table, which needs room for kReadLength bytes. Missing
// identity data of the box, or of a module with an address, ends it with false. A module's missing
// firmware record gives a warning, and its entry keeps the default record.
bool CVyrBox::ReadBoxInfo(uint8_t* addresses) {
    uint8_t buffer[kReadLength] = {};
    uint8_t identity[kReadLength] = {};
    // The number of bytes returned is the number of module slots, one address for each. A negative
    // result counts as no slots, which also skips the power controller below.
    m_info.moduleCount = std::max(0, m_io->ReadRegister(kMasterController, 0xD0, addresses, kReadLength));
    if (m_io->ReadRegister(kMasterController, 0xB0, buffer, kReadLength) < 5 ||
        m_io->ReadRegister(kMasterController, 0x00, identity, kReadLength) < 5)
        return false;
    int const c0 = identity[0];
    int const c1 = identity[1];
    m_info.master = fenwick::ParseFirmwareRecord(1, buffer, c0, c1);
    if (m_io->ReadRegister(kHost, 0xB0, buffer, kReadLength) < 5)
        return false;
    // The codes 0xF2 to 0xF5 become the kinds 1 to 4 that the rest of the class compares with;
    // 0xF3 gives kind 2. Another code ends the identification.
    if (buffer[3] < 0xF2 || buffer[3] > 0xF5)
        return false;
    m_info.kind = buffer[3] - 0xF1;
    m_info.host = fenwick::ParseFirmwareRecord(4, buffer, c0, c1);
    if (m_info.moduleCount != 0) {
        uint8_t power[kReadLength] = {};
        if (m_io->ReadRegister(kPowerController, 0xB0, buffer, kReadLength) < 5 ||
            m_io->ReadRegister(kPowerController, 0x00, power, kReadLength) < 5)
            return false;
        m_info.power = fenwick::ParseFirmwareRecord(1, buffer, power[0], power[1]);
    }
    for (int p = 0; p < m_info.moduleCount; ++p) {
        fenwick::BoxInfo::Module module;
        module.address = addresses[p];
        if (module.address != 0) {
            uint8_t kind[kReadLength] = {};
            if (m_io->ReadRegister(module.address, 0x00, kind, kReadLength) < 5)
                return false;
            module.moduleClass = kind[0];
            module.type = kind[1];
        }
        if (module.moduleClass != 0) {
            uint8_t record[kReadLength] = {};
            if (m_io->ReadRegister(module.address, 0xB0, record, kReadLength) < 5) {
                Say(L"CVyrBox::CModuleInfo::CModuleInfo(): Couldn't read PIC firmware info\n", PrWin::StyleWarning);
            } else {
                module.controller = fenwick::ParseFirmwareRecord(1, record, module.moduleClass, module.type);
                if (fenwick::HasLogicFirmware(module.moduleClass, module.type)) {
                    // A class 5 record is parsed as type 3, whose version comes first, so one byte
                    // will do. The other layout has the version in the fifth byte.
                    int const needed = module.moduleClass == 5 ? 1 : 5;
                    // The buffer still holds the controller record. Without clearing it, a short
                    // answer would mix old date bytes into the logic record.
                    std::fill(std::begin(record), std::end(record), uint8_t{0});
                    if (m_io->ReadRegister(module.address, 0xB1, record, kReadLength) < needed)
                        Say(L"CVyrBox::CModuleInfo::CModuleInfo(): Couldn't read ACR/FPGA firmware info\n",
                            PrWin::StyleWarning);
                    else
                        module.logic = fenwick::ParseFirmwareRecord(module.moduleClass == 5 ? 3 : 2, record,
                                                                    module.moduleClass, module.type);
                }
            }
        }
        // An entry is added for an empty slot too, so that position p means the same slot here and
        // in `addresses`. MakeModules relies on that.
        m_info.modules.push_back(module);
    }
    // The last answer in this buffer came from the host or the power controller. One byte is
    // enough below, so the rest has to be zero.
    std::fill(std::begin(buffer), std::end(buffer), uint8_t{0});
    if (m_io->ReadRegister(kMasterController, 0xF1, buffer, kReadLength) < 1)
        return false;
    m_info.usbLogic = fenwick::ParseFirmwareRecord(3, buffer, c0, c1);
    // The host firmware has a say as well: below version 2 the USB logic is not offered for
    // flashing, whatever its own record allows.
    m_info.usbLogic.flashable = m_info.usbLogic.flashable && m_info.host.version >= 2;
    return true;
}

// The address range selects the family: 64 to 127 goes by the module's type, 128 to 207 by the
// firmware kind of its controller. Other addresses, among them the 0 of an empty slot, are skipped
// without a message. `counter` is passed by reference through the modules of the first range, so
// their channel numbers run on across the box.
void CVyrBox::MakeModules(uint8_t const* addresses) {
    unsigned counter = 0;
    // Slots count from 0 in kinds 2 and 4 and from 1 in the others: the third address belongs to
    // slot 2 or slot 3.
    unsigned const offset = m_info.kind == 2 || m_info.kind == 4 ? 0 : 1;
    int const power = m_info.power.version;
    for (int p = 0; p < m_info.moduleCount; ++p) {
        int const a = addresses[p];
        fenwick::BoxInfo::Module const& m = m_info.modules[static_cast<size_t>(p)];
        unsigned const slot = static_cast<unsigned>(p) + offset;
        int const controller = m.controller.version;
        std::unique_ptr<CVyrModule> module;
        if (a >= 64 && a <= 127) {
            switch (m.type) {
            case 1:
            case 2: {
                // ICP needs matching versions along the whole path. Type 1 asks for power
                // controller 6, logic 3 and module controller 3; type 2 asks for module controller
                // 2 and, except in kind 4, power controller 4. Type 1 with versions 6, 2 and 3
                // therefore gets channels without ICP.
                bool const icp = m.type == 1 ? power >= 6 && m.logic.version >= 3 && controller >= 3
                                             : (m_info.kind == 4 || power >= 4) && controller >= 2;
                module = std::make_unique<CVyrAdc96>(m_io.get(), slot, a, counter, icp);
                break;
            }
            case 3: module = std::make_unique<CVyrSpdif>(m_io.get(), slot, a, counter, controller >= 7); break;
            case 4: module = std::make_unique<CVyrSporx>(m_io.get(), slot, a, counter); break;
            case 5:
            case 6: module = std::make_unique<CVyrADS127>(m_io.get(), slot, a, counter, m.type == 6); break;
            default: {
                CString text;
                text.Format(L": Unknown ADC module of type '%d' ignored\n", m.type);
                Say(MessageHead(L"Configure()") + text, PrWin::StyleWarning);
                break;
            }
            }
        } else if (a >= 128 && a <= 207) {
            switch (m.controller.firmwareKind) {
            case 2: module = std::make_unique<CVyrRpmQrt24>(m_io.get(), slot, a, controller >= 5); break;
            case 10: module = std::make_unique<CVyrRpmQrt25>(m_io.get(), slot, a, controller >= 16); break;
            case 11: module = std::make_unique<CVyrRpmQrt26>(m_io.get(), slot, a); break;
            default: {
                CString text;
                text.Format(L": Unknown RPM module of type '%d' ignored\n", m.controller.firmwareKind);
                Say(MessageHead(L"Configure()") + text, PrWin::StyleWarning);
                break;
            }
            }
        }
        if (module) {
            // Taken before the move, because `module` is null afterwards. Attach comes second,
            // when the module is already a child of the box.
            CVyrModule& added = *module;
            AddChild(std::move(module));
            added.Attach(this);
        }
    }
}

// Copies the identification into the table for firmware handling, one entry per slot including
// empty ones. Element 0 is the module's controller, element 1 its logic. It starts from a fresh
// table, so a repeated Configure does not append to old entries.
void CVyrBox::FillFirmwareTable() {
    m_firmware = fenwick::BoxFirmware();
    m_firmware.boxKind = m_info.kind;
    m_firmware.host = m_info.host;
    m_firmware.usb[0] = m_info.master;
    m_firmware.usb[1] = m_info.usbLogic;
    m_firmware.power = m_info.power;
    for (fenwick::BoxInfo::Module const& module : m_info.modules) {
        fenwick::ModuleFirmware entry;
        entry.address = static_cast<unsigned char>(module.address);
        entry.moduleKind = module.moduleClass;
        entry.elements[0] = module.controller;
        entry.elements[1] = module.logic;
        m_firmware.modules.push_back(entry);
    }
}

// ---- capabilities ----

int CVyrBox::ActiveInputs(bool withSync) const {
    // Counts the applied states of the sources, not settings still waiting to be sent. CAN sync
    // takes one more input when it is requested and the box supports it: four active sources with
    // sync make 5. The data-flow delay is computed from this number.
    int count = static_cast<int>(std::count_if(m_sources.begin(), m_sources.end(),
                                               [](CVyrMuxSrc const* source) { return source->AppliedState(); }));
    if (withSync && m_syncRequested && SyncChannelAvailable())
        ++count;
    return count;
}

// Kinds above 1 have it whatever their firmware; kind 1 needs host version 9 and USB logic version
// 13 or later.
bool CVyrBox::SyncChannelAvailable() const {
    return m_info.kind > 1 || (m_info.host.version > 8 && m_info.usbLogic.version > 12);
}

bool CVyrBox::SlaveModeSupported() const { return m_info.kind == 2 && m_info.usbLogic.version > 2; }

// A box without slave mode is a master without being asked. If the register cannot be read, the
// answer is also true.
bool CVyrBox::IsHardwareMaster() {
    if (!SlaveModeSupported())
        return true;
    uint8_t byte[kReadLength] = {};
    return m_io->ReadRegister(kMasterController, 0xD1, byte, 1) < 1 || byte[0] == 0;
}

// 0 can mean switched off, not supported or not readable; the caller cannot tell these apart.
uint8_t CVyrBox::ReadCanSync() {
    if (!SyncChannelAvailable() || !m_io)
        return 0;
    uint8_t byte[kReadLength] = {};
    return m_io->ReadRegister(kHost, 0xA1, byte, 1) >= 1 ? byte[0] : 0;
}

void CVyrBox::EnableCanSync() {
    if (SyncChannelAvailable() && m_io)
        m_io->WriteRegister(kHost, 0xA1, 1);
}

void CVyrBox::DisableCanSync() {
    if (SyncChannelAvailable() && m_io)
        m_io->WriteRegister(kHost, 0xA1, 0);
}

// Register 0xD1 takes 0 for a master and 1 for a slave, the same coding that IsHardwareMaster
// reads back.
void CVyrBox::WriteSyncMode() {
    if (SlaveModeSupported() && m_io)
        m_io->WriteRegister(kMasterController, 0xD1, m_master ? 0 : 1);
}

CString CVyrBox::SetupDescription() const {
    CString text;
    for (auto const& child : Children())
        if (auto const* module = dynamic_cast<CVyrModule const*>(child.get()))
            text += module->Description() + L"\n";
    return text;
}

// One class 4 module of type 1 or 2 lowers the limit for the whole box to 100.
int CVyrBox::MaxClockFrequency() const {
    for (fenwick::BoxInfo::Module const& module : m_info.modules)
        if (module.moduleClass == 4 && (module.type == 1 || module.type == 2))
            return 100;
    return 200;
}

// `sources` must have 32 entries, and null ones are allowed. A null entry uses up no word: with
// `first` 2 and sources at positions 0 and 5, these start at words 2 and 3. `count` and `stride`
// are handed on unchanged.
void CVyrBox::DistributeBlockData(int stride, int first, int const* words, unsigned count, CVyrMuxSrc* const* sources) {
    int index = first;
    for (int i = 0; i < 32; ++i)
        if (sources[i] != nullptr)
            sources[i]->AnalyseData(words + index++, count, stride);
}

// ---- consequences ----

void CVyrBox::SetMaster(bool master) {
    // Just notes the change; the register is written by WriteSyncMode when ApplyConsequence runs.
    // Setting the same role again leaves nothing pending.
    if (SlaveModeSupported() && master != m_master)
        m_settingsPending = true;
    m_master = master;
}

// Marks the sync state as pending when the request differs from the stored one. Without hardware
// support the request is stored but nothing becomes pending, so readers of m_syncRequested check
// SyncChannelAvailable as well.
void CVyrBox::SetSyncConsequence(bool requested) {
    if (SyncChannelAvailable()) {
        if (requested != m_syncRequested)
            m_syncPending = true;
        m_syncRequested = requested;
        return;
    }
    if (requested)
        Say(MessageHead(L"SetSyncConsequence()") + L": Unsupported CAN syncing requested\n", PrWin::StyleWarning);
    m_syncRequested = requested;
}

// Adds to `c` what this box's pending changes entail and returns whether anything was added, so a
// caller can repeat over several boxes until nothing changes. It sends nothing to the hardware.
bool CVyrBox::CollectConsequences(CVyrChangeConsequence& c) {
    using C = CVyrChangeConsequence;
    // Here and below the call stands to the left of `||`. The other way round, a true `added`
    // would skip the call and its flag would be lost.
    bool added = c.Merge(m_pending);
    if (m_settingsPending) {
        added = c.SetBoxFlag(C::BoxSettingsPending) || added;
        // A master whose clock differs from the system's master frequency affects the other boxes
        // too, hence a system flag.
        if (m_master && SamplingFrequency() != fenwick::SystemMasterFrequency())
            added = c.SetSystemFlag(C::SystemLayoutChanged) || added;
    }
    if (m_syncPending)
        added = c.SetSystemFlag(m_syncRequested ? C::SystemSyncOn : C::SystemSyncOff) || added;
    // Repeats until a pass adds nothing, since a flag set by one module or by the rules below can
    // call for more from a module already asked. With a running conversion and pending settings,
    // the first pass adds stop and start, and the second finds nothing new and ends the loop. This
    // relies on the setters returning true just for a flag that was not yet set.
    for (bool pass = true; pass;) {
        pass = false;
        for (auto const& child : Children())
            if (auto* module = dynamic_cast<CVyrModule*>(child.get()))
                pass = module->ChangeConsequences(c) || pass;
        // A reset loses the sync mode and the CAN sync state, so both have to be sent again.
        if (c.BoxFlag(C::BoxReset)) {
            pass = c.SetBoxFlag(C::BoxSettingsPending) || pass;
            pass = c.SetSystemFlag(m_syncRequested ? C::SystemSyncOn : C::SystemSyncOff) || pass;
            pass = c.SetSystemFlag(C::SystemLayoutChanged) || pass;
        }
        // These changes cannot be made during a conversion, so a running box is stopped and a
        // system start requested. The test for BoxStop keeps this from being repeated in later
        // passes.
        if (m_converting && !c.BoxFlag(C::BoxStop) &&
            (c.BoxFlag(C::BoxReset) || c.BoxFlag(C::BoxSettingsPending) || c.SystemFlag(C::SystemLayoutChanged))) {
            pass = c.SetBoxFlag(C::BoxStop) || pass;
            pass = c.SetSystemFlag(C::SystemStart) || pass;
        }
        added = pass || added;
    }
    return added;
}

void CVyrBox::SetChangeConsequence(CVyrChangeConsequence const& c) {
    using C = CVyrChangeConsequence;
    // Merged, not assigned: consequences set earlier and not yet applied are kept. Without a sync
    // flag nothing else is to be settled here.
    m_pending.Merge(c);
    bool on = m_pending.SystemFlag(C::SystemSyncOn);
    bool const off = m_pending.SystemFlag(C::SystemSyncOff);
    if (!on && !off)
        return;
    // A slave does not switch sync on. If SystemSyncOn was the only sync flag, neither flag is
    // left below; if SystemSyncOff was set as well, that one remains.
    if (!m_master)
        on = false;
    if (SyncChannelAvailable() || !on) {
        m_syncRequested = on;
    } else {
        Say(MessageHead(L"SetChangeConsequence()") + L": Unsupported CAN syncing requested\n", PrWin::StyleWarning);
        m_syncRequested = false;
    }
    // Both flags are cleared and at most one is set again, so ApplyConsequence meets no
    // contradiction. If both were requested, on wins for a master.
    m_pending.ClearSystemFlag(C::SystemSyncOn);
    m_pending.ClearSystemFlag(C::SystemSyncOff);
    if (on)
        m_pending.SetSystemFlag(C::SystemSyncOn);
    else if (off)
        m_pending.SetSystemFlag(C::SystemSyncOff);
}

// Carries out the pending consequences in a fixed order: stop, reset, sync mode, module settings,
// CAN sync, start. The settings have to follow the reset, which makes them invalid, and the start
// has to come last so that the new data flow begins with the complete setup.
void CVyrBox::ApplyConsequence() {
    using C = CVyrChangeConsequence;
    // Remembered here because stop_conversion clears m_converting, and the start condition below
    // needs the earlier state.
    bool const wasConverting = m_converting;
    bool const stop = m_pending.BoxFlag(C::BoxStop);
    if (wasConverting && stop)
        stop_conversion();
    // ResetBox marks the settings and the sync state as pending and invalidates the modules'
    // settings, so the steps below send everything again even if no flag asked for it.
    if (m_pending.BoxFlag(C::BoxReset))
        ResetBox();
    if (m_pending.BoxFlag(C::BoxSettingsPending) || m_settingsPending)
        WriteSyncMode();
    for (auto const& child : Children())
        if (auto* module = dynamic_cast<CVyrModule*>(child.get()))
            module->SendSettings();
    bool on = m_pending.SystemFlag(C::SystemSyncOn);
    bool off = m_pending.SystemFlag(C::SystemSyncOff);
    // The box's own pending sync state takes precedence over the merged flags.
    if (m_syncPending) {
        on = m_syncRequested;
        off = !m_syncRequested;
    }
    if (on) {
        if (m_syncRequested)
            EnableCanSync();
        else
            DisableCanSync();
    } else if (off) {
        DisableCanSync();
    }
    // Equal values mean that the box was running and has been stopped, or was idle with no stop
    // requested; in both cases a start is due. A box that ran on without a stop is not started a
    // second time, and an idle box with a stop request stays idle.
    if (wasConverting == stop && m_pending.SystemFlag(C::SystemStart))
        start_conversion();
    // Cleared at the end, because ResetBox may have set both marks during this call.
    m_settingsPending = false;
    m_syncPending = false;
    m_pending.Clear();
}

// ---- conversion ----

void CVyrBox::start_conversion() {
    // Kind 2 with USB logic 6 or later starts without the FIFO reset. The others get a second
    // attempt if the first fails, and the start command follows whatever the outcome.
    if (!(m_info.kind == 2 && m_info.usbLogic.version >= 6))
        if (!m_io->CommandFifoReset())
            m_io->CommandFifoReset();
    m_io->Command(CVyrCommandIo::kStartConversion);
    // A new start is a new data flow: what the last one latched is not this one's fault.
    m_fifoLatch = false;
    m_errorLatch = false;
    m_converting = true;
}

void CVyrBox::stop_conversion() {
    m_io->Command(CVyrCommandIo::kStopConversion);
    m_converting = false;
    // Nothing to watch until the next start.
    ++m_dataFlowGeneration;
    // Releasing the timer stops further ticks; raising the generation above also voids a check
    // that has already been posted to the main thread.
    m_dataFlowTimer.Release();
    uint8_t status[kReadLength] = {};
    // Bit 0x10 of the status stands for an empty FIFO. Leftover data is reported for debugging and
    // changes nothing else.
    if (m_io->ReadRegister(kHost, 0xF5, status, 1) >= 1 && (status[0] & 0x10) == 0)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                      L"VyrBox::stop_conversion() box %u: Fifo not empty after V28GLB_STOP\n", Index());
}

// Resets the communication and then treats everything as unsent, so that the next ApplyConsequence
// transmits it all. It sends no settings itself. If the reset fails, the marks stay as they were.
bool CVyrBox::ResetBox() {
    if (!m_io || !m_io->ResetCommunication(false))
        return false;
    for (auto const& child : Children())
        if (auto* module = dynamic_cast<CVyrModule*>(child.get()))
            module->InvalidateSettings();
    m_settingsPending = true;
    m_syncPending = true;
    for (auto const& child : Children())
        if (auto* qrt = dynamic_cast<CVyrRpmQrt26*>(child.get()))
            qrt->ResetModule();
    // ReadSupplyStatus overwrites the flags with nonzero values alone, so old faults have to be
    // removed here.
    m_status.powerFlags = 0;
    ReadSupplyStatus();
    return true;
}

// ---- status ----

uint8_t CVyrBox::ReadPowerFlags() {
    // Returns 0 without modules, since the power controller is not asked then. An unanswered read
    // also leaves 0, which callers take as no fault.
    if (m_info.moduleCount == 0 || !m_io)
        return 0;
    uint8_t flags[kReadLength] = {};
    m_io->ReadRegister(kPowerController, 0xE0, flags, 1);
    // Kind 1 with power firmware below 5 gets the register set to zero by hand after the read;
    // otherwise a fault would be read again the next time.
    if (m_info.kind == 1 && m_info.power.version < 5)
        m_io->WriteRegister(kPowerController, 0xE0, 0);
    return flags[0];
}

void CVyrBox::ReadSupplyStatus() {
    m_status.moduleCount = m_info.moduleCount;
    // A zero does not erase a fault noted earlier: the flags stay until the next reset.
    if (uint8_t const flags = ReadPowerFlags())
        m_status.powerFlags = flags;
    uint8_t status[kReadLength] = {};
    if (m_info.moduleCount != 0)
        m_io->ReadRegister(kPowerController, 0xC2, status, 1);
    m_status.statusByte = status[0];
    int const kind = m_info.kind;
    bool const reads = kind == 4 || ((kind == 2 || kind == 3) && m_info.power.version >= 10);
    // Without module slots there is no power controller to read from: the values stay.
    if (!reads || m_info.moduleCount == 0)
        return;
    // One row per supply: the register, the word within it, the index in BoxStatus and a test for
    // the box kinds that have the supply.
    struct Entry {
        int reg;
        int word;
        int index;
        bool (*applies)(int);
    };
    static auto const always = [](int) { return true; };
    static auto const notKind3 = [](int k) { return k != 3; };
    static auto const kind4 = [](int k) { return k == 4; };
    // Kind 2 gets the supplies 0 to 7, kind 3 the supplies 0 to 4, and kind 4 all eleven.
    static Entry const kTable[] = {{0xCA, 0, 0, always},   {0xCA, 1, 1, always},   {0xCB, 0, 2, always},
                                   {0xCB, 1, 4, always},   {0xCB, 2, 5, notKind3}, {0xCC, 0, 3, always},
                                   {0xCC, 1, 6, notKind3}, {0xCC, 2, 7, notKind3}, {0xCD, 0, 8, kind4},
                                   {0xCD, 1, 9, kind4},    {0xCD, 2, 10, kind4}};
    unsigned words[4][3] = {};
    for (int r = 0; r < 4; ++r) {
        uint8_t bytes[kReadLength] = {};
        // Six bytes hold three words, high byte first: 0x02 0x10 becomes 528. The four registers
        // are read for every kind that gets this far, and the table then picks the words that
        // apply.
        m_io->ReadRegister(kPowerController, 0xCA + r, bytes, 6);
        for (int w = 0; w < 3; ++w)
            words[r][w] = static_cast<unsigned>(bytes[2 * w]) << 8 | bytes[2 * w + 1];
    }
    for (Entry const& entry : kTable) {
        if (!entry.applies(kind))
            continue;
        // The register number selects the row: 0xCC is row 2. `delivered` separates a value that
        // was read from one this box kind does not supply.
        m_status.supply[entry.index] = fenwick::SupplyValue(entry.index, words[entry.reg - 0xCA][entry.word]);
        m_status.delivered[entry.index] = true;
    }
}

// Reports an overflow once per conversion: after the latch is set it returns true again, and
// start_conversion clears the latch. Use HasFifoOverflow for the lasting state. Kind 1 with USB
// logic below 11 is not asked, and a failed read counts as no overflow.
bool CVyrBox::FifoOk() {
    if (m_fifoLatch || (m_info.kind == 1 && m_info.usbLogic.version < 11))
        return true;
    uint8_t status[kReadLength] = {};
    if (m_io->ReadRegister(kHost, 0xF5, status, 1) < 1)
        return true;
    m_fifoLatch = (status[0] & 0x80) != 0;
    return !m_fifoLatch;
}

// May read the register and set the latch itself. After that FifoOk returns true until the next
// start, so a CheckForErrors that follows does not report this overflow.
bool CVyrBox::HasFifoOverflow() { return m_fifoLatch || !FifoOk(); }

// Compares the count a slave reports with the one expected for its rate. A master has nothing to
// compare, and an answer below five bytes or with a zero in the fourth byte counts as in sync.
bool CVyrBox::SyncOk() {
    if (m_master)
        return true;
    uint8_t block[kReadLength] = {};
    if (m_io->ReadRegister(kMasterController, 0xD1, block, kReadLength) < 5 || block[3] == 0)
        return true;
    // The count depends only on the clock family. A slave reports no other rate.
    int expected = 0;
    switch (block[4]) {
    case 24:
    case 48:
    case 96: expected = 53686; break;
    case 25:
    case 50:
    case 100: expected = 55923; break;
    default: ASSERT(false); break;
    }
    // The count comes high byte first: 0xD1 0xB6 is 53686. A deviation of 7 is still accepted, so
    // 53679 to 53693 pass for the rates 24, 48 and 96.
    int const measured = block[1] * 256 + block[2];
    return std::abs(expected - measured) <= 7;
}

// Collects the faults as bit flags, reports them and hands them to HandleFaultyState. A lost sync
// and a corrupted structure also set m_errorLatch, which stays until the next start; power faults
// and FIFO overflows do not.
int CVyrBox::CheckForErrors() {
    int flags = 0;
    if (m_info.moduleCount != 0) {
        uint8_t status[kReadLength] = {};
        m_io->ReadRegister(kPowerController, 0xC2, status, 1);
        m_status.statusByte = status[0];
        if (uint8_t const power = ReadPowerFlags()) {
            static wchar_t const* const kLines[8] = {
                L"Too many modules! USB-Power supports not more than 4 Modules.\n",
                L"Too many ICP channels! USB-Power supports not more than 5 Channels.\n",
                L"Failure on 5V ADC power supply/reference\n",
                L"Failure on 24V ICP power supply\n",
                L"Temperature in VYR exceeds 55\u00B0C\n",
                L"Failure on 3.3V main power supply\n",
                L"Failure on 1.2V FPGA power supply\n",
                L"Failure on 2.7V/12V ADC power supply\n"};
            m_status.powerFlags = power;
            flags |= PowerFault;
            CString text = MessageHead(L"CheckForErrors()") + L":\n";
            int style = PrWin::StyleWarning;
            for (int bit = 0; bit < 8; ++bit) {
                if ((power & (1u << bit)) == 0)
                    continue;
                text += kLines[bit];
                if (bit == 2 || bit == 3)
                    style = std::max(style, static_cast<int>(PrWin::StyleAlarm));
            }
            Say(text, style);
        }
    }
    if (!FifoOk()) {
        Say(MessageHead(L"CheckForErrors()") + L": VYR ADC-FIFO overflow!\n", PrWin::StyleLine);
        flags |= FifoOverflow;
    }
    // Without a running conversion there is no stream to judge, so both checks are skipped.
    if (m_converting) {
        if (!SyncOk()) {
            Say(MessageHead(L"CheckForErrors()") + L": VYR boxes lost synchronicity!\n", PrWin::StyleLine);
            m_errorLatch = true;
            flags |= SyncLost;
        }
        if (m_container != nullptr && !m_container->StreamStructureOk()) {
            Say(MessageHead(L"CheckForErrors()") + L": Stream structure corrupted!\n", PrWin::StyleLine);
            m_errorLatch = true;
            flags |= StructureCorrupted;
        }
    }
    HandleFaultyState(flags, 0);
    return flags;
}

// Escalates with each call that reports a fault: level 0 resets all boxes and becomes 1, levels 1
// and 2 reconnect the devices and become 3, level 3 gives up and becomes 4. A call without a
// relevant fault starts again at 0. `index` keeps separate levels: CheckForErrors uses 0, the
// data-flow check 1.
int CVyrBox::HandleFaultyState(int flags, int index) {
    assert(index >= 0 && index < 3);
    if (index < 0 || index >= 3)
        return 0;
    int& level = m_severity[index];
    // Power faults and a lost sync do not count here. On their own they even set the level back to
    // 0; together with another fault the level rises.
    if ((flags & ~(PowerFault | SyncLost)) == 0) {
        level = 0;
        return level;
    }
    CString head;
    head.Format(L": handle severity %d\n", level);
    Say(MessageHead(L"HandleFaultyState()") + head, PrWin::StyleLine);
    switch (level) {
    case 0:
        level = std::max(level, 1);
        Say(L"\tresetting all VYR boxes\n", PrWin::StyleLine);
        // Posted as a message, because the reset concerns every box, including the one whose check
        // is still under way.
        CCentralMessageService::ScheduleMessage([] { CVyrSystem::Instance().ResetAllBoxes(); });
        break;
    case 1:
    case 2:
        level = std::max(level, 3);
        Say(L"\treconnecting all USB devices\n", PrWin::StyleLine);
        CCentralMessageService::ScheduleMessage([] { CVyrSystem::Instance().ReconnectAllDevices(); });
        break;
    case 3:
        level = 4;
        Say(L"\tfailed to reinitialize VYR\n", PrWin::StyleLine);
        break;
    default: break;
    }
    return level;
}

// ---- data flow ----

void CVyrBox::schedule_data_flow_check() {
    // Includes the sync input, since it fills the stream like an active source.
    int const n = ActiveInputs(true);
    int const f = fenwick::SystemMasterFrequency();
    m_dataFlowDelay = 0;
    // Without a clock or an active input the product f * n would be 0, and the division below must
    // not see that. The delay stays 0 in this case.
    if (f <= 0 || n <= 0 || !m_converting)
        return;
    // Divides 4096 by f * n and rounds up. With f = 48 and n = 4 that is (4096 + 191) / 192 = 22,
    // and the 200 ms of reserve make a delay of 222.
    unsigned long const fill = (4096ul + static_cast<unsigned long>(f * n) - 1) / static_cast<unsigned long>(f * n);
    m_dataFlowDelay = fill + 200;
    m_dataFlowTimer.Release();
    // Tells the first check, which judges at once, from the later ones, which watch a stream that
    // has been seen running.
    m_dataFlowChecked = false;
    m_emptyChecks = 0;
    // The number is captured by the callback. A stop, a new schedule or a reported fault raises
    // the member, and checks posted under an older number then do nothing.
    unsigned const generation = ++m_dataFlowGeneration;
    // The check walks the container's subtree, which the main thread changes: the timer only
    // posts it to the main thread, where it runs if the box still exists and no later start
    // scheduled checks of its own.
    std::weak_ptr<int> alive = m_alive;
    m_dataFlowTimer.SetDelegate(
        [this, alive, generation] {
            CCentralMessageService::ScheduleMessage([this, alive, generation] {
                if (!alive.expired() && generation == m_dataFlowGeneration)
                    check_data_flow_delayed();
            });
        },
        0);
    m_dataFlowTimer.Schedule(m_dataFlowDelay, m_dataFlowDelay);
}

// Runs on the main thread. The first check after a start reports missing data immediately; later
// ones need kStalledChecks empty checks in a row.
void CVyrBox::check_data_flow_delayed() {
    bool const watching = m_dataFlowChecked;
    m_dataFlowChecked = true;
    // A stopped conversion has no stream to watch.
    if (watching && !m_converting)
        return;
    if (m_container != nullptr && m_container->DataFlowing()) {
        // One check with data ends a row of empty ones and sets the severity of the data-flow
        // faults back to 0.
        m_emptyChecks = 0;
        HandleFaultyState(0, 1);
        return;
    }
    // A watch lets one empty delay pass: a late transfer is no stall.
    if (watching && ++m_emptyChecks < kStalledChecks)
        return;
    // One report per fault: no further check until the next start.
    ++m_dataFlowGeneration;
    m_dataFlowTimer.Release();
    // The time in the message is the number of empty checks multiplied by the delay: 222 ms for
    // each of them in a box with four inputs at 48.
    if (watching) {
        CString const serial = m_container != nullptr ? m_container->BoxSerial() : CString();
        CString text;
        text.Format(L"%s: the stream of VYR '%s' stopped: no data for %lu ms; the test under way gets the data-flow "
                    L"code\n",
                    MessageHead(L"check_data_flow_delayed()").GetString(), serial.GetString(),
                    static_cast<unsigned long>(kStalledChecks) * m_dataFlowDelay);
        Say(text, PrWin::StyleWarning);
    } else {
        Say(MessageHead(L"check_data_flow_delayed()") + L": failed\n", PrWin::StyleWarning);
    }
    // NoDataFlow is not among the exempt flags, so it escalates: the first time all boxes are
    // reset, the next time without data in between the devices are reconnected.
    HandleFaultyState(NoDataFlow, 1);
    m_errorLatch = true;
}
