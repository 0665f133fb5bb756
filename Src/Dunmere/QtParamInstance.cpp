/*
 * Answers lookups on the parameter tables of one shared distillery: names to ids and back, channel
 * and mode flags, and the kinematic chain from an order source to its rotor and speed. The
 * kinematic methods first turn a mode into its physical mode through PhysModeId, then map the
 * order source to a rotor, and then look up that rotor's speed or speed source. Missing rows give
 * neutral values such as an empty text, -1 or 0 instead of an error. The static instrument
 * functions work on fixed id lists and need no tables.
 */
#include "Dunmere/QtParamInstance.h"

#include <cassert>
#include <cwchar>

// The handle keeps just the address and does not own the distillery, which must outlive it.
CQtParamInstance::CQtParamInstance(CQtParamDistillery* distillery)
    : m_distillery(distillery != nullptr ? distillery : &CQtParamServer::Object().store()) {}

const CQtParamInstance::IdNameMapType& CQtParamInstance::IdNameMap(unsigned order) const {
    switch (order) {
    case 1: return Instrument();
    case 2: return Channel();
    case 3: return Location();
    case 5: return ApplicationSignal();
    // Part 0 also arrives here and passes the assertion; with assertions compiled out, an
    // unsupported part such as 4 quietly gets the mode map.
    default: assert(order == 0 && "no name table for this clavis part"); return Mode();
    }
}

const wchar_t* CQtParamInstance::InstrumentParamName(int parameter) const {
    const auto it = InstrumentParam().find(QIdx1(parameter));
    return it == InstrumentParam().end() ? L"" : it->second.Name;
}

// Linear scan with a case-sensitive comparison; the instrument is tested first, so an equal name
// under another instrument is passed over. The name must not be null.
int CQtParamInstance::InstrumentParamId(const wchar_t* name, int instrument) const {
    for (const auto& row : InstrumentParam())
        if (row.second.InstrumentId == instrument && std::wcscmp(row.second.Name, name) == 0)
            return row.first.part[0];
    return -1;
}

int CQtParamInstance::InstrumentParameterToInstrument(int parameter) const {
    const auto it = InstrumentParam().find(QIdx1(parameter));
    return it == InstrumentParam().end() ? -1 : it->second.InstrumentId;
}

const wchar_t* CQtParamInstance::TriggerName(int trigger) const {
    const auto it = Trigger().find(QIdx1(trigger));
    return it == Trigger().end() ? L"" : it->second.TriggerName;
}

// With duplicate names the first row reached wins. The name must not be null.
int CQtParamInstance::TriggerId(const wchar_t* name) const {
    for (const auto& row : Trigger())
        if (std::wcscmp(row.second.TriggerName, name) == 0)
            return row.first.part[0];
    return -1;
}

unsigned CQtParamInstance::ChannelResamplingType(int channel) const {
    const auto it = ChannelProperty().find(QIdx1(channel));
    // With 0 for an unknown channel, ChannelIsSync, ChannelIsMix and ChannelIsFix all answer
    // false.
    return it == ChannelProperty().end() ? 0u : it->second.ResamplingType;
}

CMeasuringUnit CQtParamInstance::ApplicationSignalUnit(int signal) const {
    auto& table = d().m_appSignalProperty;
    const auto it = table.find(QIdx1(signal));
    if (it == table.end())
        return CMeasuringUnit(CMeasuringUnit::muNone, 0, 1, 1.0f, 0);
    return it->second.Unit();
}

int CQtParamInstance::PhysicalGear(int mode, int gear) const {
    return d().PhysInfo().Virtual2PhysGear(PhysModeId(mode), gear);
}

int CQtParamInstance::OrderSource2Rotor(int mode, int orderSource) const {
    if (mode == -1 || orderSource == -1)
        return 0;
    const int physMode = PhysModeId(mode);
    if (physMode == -1)
        return -1;
    const auto& table = d().m_orderSource2Rotor;
    // The key is order source first, physical mode second, the reverse of the rotor speed table.
    // Source 7 in physical mode 2 is looked up as (7, 2); a row with Ref 3 gives rotor 3, no row
    // gives 7.
    const auto it = table.find(QIdx2(orderSource, physMode));
    return it == table.end() ? orderSource : it->second.Ref;
}

int CQtParamInstance::RotorSpeedSource(int mode, int orderSource) const {
    // Needed before the call below: OrderSource2Rotor answers 0 for an argument of -1, which would
    // then be looked up as if it were rotor 0.
    if (mode == -1 || orderSource == -1)
        return -1;
    return d().PhysInfo().PhysRotorSpeedSource(PhysModeId(mode), OrderSource2Rotor(mode, orderSource));
}

int CQtParamInstance::RotorSpeedSourceAppId(int mode, int orderSource) const {
    return RotorInfo().SpeedSourceAppId(RotorSpeedSource(mode, orderSource));
}

namespace {

// The speed of the rotor of an order source: through its physical gear first, then directly.
float OrderSourceSpeed(const CQtParamInstance& instance, const CQtParamDistillery& store, int mode, int orderSource) {
    const int physMode = instance.PhysModeId(mode);
    if (physMode == -1 || orderSource == -1)
        return 0.0f;
    const auto& speeds = store.m_rotorSpeed;
    // PhysicalGear returns the id itself when no mapping exists, so this first lookup then uses
    // the same key as the direct one below. The second lookup matters when a mapped gear has no
    // speed row.
    const int gear = instance.PhysicalGear(mode, orderSource);
    if (gear != -1) {
        const auto it = speeds.find(QIdx2(physMode, instance.OrderSource2Rotor(mode, gear)));
        if (it != speeds.end())
            return it->second.Speed;
    }
    const auto it = speeds.find(QIdx2(physMode, instance.OrderSource2Rotor(mode, orderSource)));
    return it == speeds.end() ? 0.0f : it->second.Speed;
}

}  // namespace

float CQtParamInstance::FrequencyRatioToGeneratingRotor(int mode, int a, int b) const {
    if (mode == -1 || a == -1 || b == -1)
        return 0.0f;
    // The speed of a is the divisor, so 0, which also stands for an unknown speed, has to leave
    // before the division. With a at 20 and b at 50 the result is 2.5.
    const float speedA = OrderSourceSpeed(*this, d(), mode, a);
    if (speedA == 0.0f)
        return 0.0f;
    return OrderSourceSpeed(*this, d(), mode, b) / speedA;
}

float CQtParamInstance::RotorFrequencyRelativeToSpeedSourceRotor(int mode, int orderSource) const {
    // The speed source is the divisor: the result is the order source's speed per unit of its
    // source's speed. Without a speed source the -1 is passed on and the ratio becomes 0.
    return FrequencyRatioToGeneratingRotor(mode, RotorSpeedSource(mode, orderSource), orderSource);
}

unsigned CQtParamInstance::LocationPropertyFlag(int location) const {
    const auto it = LocationProperty().find(QIdx1(location));
    return it == LocationProperty().end() ? 0u : static_cast<unsigned>(it->second.LocationFlags);
}

bool CQtParamInstance::ModeIsHidden(int mode) const {
    const auto it = ModeProperty().find(QIdx1(mode));
    return it != ModeProperty().end() && (it->second.ModeTypeFlags & QVModeProps::modeHidden) != 0;
}

bool CQtParamInstance::ModeIsOfType(const QVModeProps& record, QVModeProps::modeFlag flag) const {
    return (record.ModeTypeFlags & flag) != 0;
}

bool CQtParamInstance::ModeIsOfType(int mode, QVModeProps::modeFlag flag) const {
    // Reduces a virtual id to its base first, unlike ModeIsHidden: 4101 is 2 * 2048 + 5, so the
    // record of mode 5 decides.
    const auto it = ModeProperty().find(QIdx1(VirtMode2BaseMode(mode)));
    return it != ModeProperty().end() && ModeIsOfType(it->second, flag);
}

int CQtParamInstance::PhysModeId(int mode) const {
    if (mode == -1)
        return -1;
    const auto it = ModeProperty().find(QIdx1(VirtMode2BaseMode(mode)));
    return it == ModeProperty().end() ? -1 : it->second.PhysModeId;
}

int CQtParamInstance::ResultType(int instrument) {
    struct Range {
        int first, last, type;
    };
    // Both ends of a range are inclusive and no two ranges overlap, so the row order does not
    // affect the result. A new row should keep that, because the first match wins. Ids 8000 and
    // 8999 give -1, distinct from the 0 of an unlisted id.
    static const Range kinds[] = {
        {1001, 1007, 1},   {1050, 1051, 1},   {1060, 1061, 1},   {1070, 1070, 1},   {1100, 1100, 1},
        {1110, 1110, 1},   {1150, 1152, 1},   {1700, 1700, 1},   {3000, 3000, 1},   {5002, 5002, 1},
        {9000, 9000, 1},   {9500, 9500, 1},   {9600, 9600, 1},   {9650, 9651, 1},   {10000, 10001, 1},
        {10100, 10101, 1}, {10201, 10201, 1}, {16000, 16001, 1}, {20000, 20000, 1}, {2001, 2007, 2},
        {2012, 2012, 2},   {2070, 2070, 2},   {5000, 5000, 2},   {11000, 11000, 2}, {11201, 11201, 2},
        {21000, 21000, 2}, {2100, 2100, 3},   {2500, 2500, 3},   {2700, 2700, 3},   {2800, 2800, 3},
        {2900, 2900, 3},   {2600, 2600, 4},   {5001, 5001, 4},   {3500, 3500, 5},   {3600, 3600, 6},
        {3700, 3700, 6},   {8000, 8000, -1},  {8999, 8999, -1},
    };
    for (const Range& r : kinds)
        if (instrument >= r.first && instrument <= r.last)
            return r.type;
    return 0;
}

int CQtParamInstance::ScalarInstrumentToTrackInstrument(int instrument) {
    // For example 1003 becomes 2003; 1006 and 1007 lie outside this range and end at -1.
    if (instrument >= 1001 && instrument <= 1005)
        return instrument + 1000;
    switch (instrument) {
    case 1070:
    case 1700: return 2070;
    case 2500: return 3500;
    case 20000: return 21000;
    default: return -1;
    }
}

int CQtParamInstance::TrackInstrumentToScalarInstrument(int instrument) {
    if (instrument >= 2001 && instrument <= 2005)
        return instrument - 1000;
    switch (instrument) {
    // Two scalar instruments, 1070 and 1700, share track 2070, so the way back can name just one:
    // 1070 goes to 2070 and returns as 1700.
    case 2070: return 1700;
    case 3500: return 2500;
    case 21000: return 20000;
    default: return -1;
    }
}

bool CQtParamInstance::AddVModeName(int mode, const wchar_t* name) {
    // Existing names are never overwritten, and ids below 2048 are refused. The base mode itself
    // is not checked.
    if (!IsVirtualMode(mode) || d().m_mode.IsValidId(mode))
        return false;
    // Writes into the shared mode table, so the name shows through all handles on the same
    // distillery; don't call it while other threads read.
    return d().m_mode.Insert(mode, QIdxName(name)).second;
}
