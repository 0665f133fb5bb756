#include "evaluation-modules/ShiftForceParameters.h"

#include "evaluation-modules/ShiftSupport.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <string>

namespace ostrel {

namespace {

wchar_t const* Phase(bool in) { return in ? L"in" : L"out"; }

CString Text(wchar_t const* text) { return text != nullptr ? CString(text) : CString(); }

}  // namespace

CString ShiftParameters::ModeName(int mode) const { return Text(m_params.ModeName(mode)); }
CString ShiftParameters::ParameterName(int ip) const { return Text(m_params.InstrumentParamName(ip)); }
CString ShiftParameters::TriggerName(int trigger) const { return Text(m_params.TriggerName(trigger)); }

int ShiftParameters::ShiftingLocation(int gear, bool in) const {
    int first = -1;
    int other = -1;
    for (auto const& [key, record] : m_params.LocationProperty()) {
        int const location = key.part[0];
        if ((record.LocationFlags & 4) == 0 || location == laneLocation)
            continue;
        bool const fits = m_modeIds ? (location % 2 != 0) != in : record.ShiftCode == gear * 2 + (in ? 1 : 0);
        if (!fits)
            continue;
        if (first == -1)
            first = location;
        else
            other = location;
    }
    if (other != -1)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: Multiple Shifting Locations (%d and %d) found for PhysMode %d %s! Using first one.\n",
                      m_name.GetString(), first, other, gear, Phase(in));
    return first;
}

bool ShiftParameters::LookupTrigger(int mode, int ip, int signal, int& cache, TriggerInterval& interval) const {
    if (mode == -1 || ip == -1 || signal == -1)
        return false;
    auto const& calc = m_params.IpCalcParameter();
    auto const entry = calc.find(QIdx2(ip, kTriggerCalcParameter));
    int trigger = cache;
    if (entry != calc.end())
        trigger = entry->second.ValueInt();
    else
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: No CalcParam Trigger Entry found for IpParam %d '%s'\n", m_name.GetString(), ip,
                      ParameterName(ip).GetString());
    if (trigger == -1) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: Trigger Params not found! Reason: Invalid trigger entry for IpParam %d '%s'\n",
                      m_name.GetString(), ip, ParameterName(ip).GetString());
        return false;
    }
    auto const& triggers = m_params.TriggerParam();
    auto const record = triggers.find(QIdx3(mode, trigger, 1));
    if (record == triggers.end()) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: Trigger Params not found! Reason: No entry in Mode '%s' for Trigger %s (IpParam %d '%s')\n",
                      m_name.GetString(), ModeName(mode).GetString(), TriggerName(trigger).GetString(), ip,
                      ParameterName(ip).GetString());
        return false;
    }
    if (record->second.SignalId != signal) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: ForceDisplacement signal id mismatch! Reason: Entry %d (should be %d) in Mode '%s' for "
                      L"Trigger %s (IpParam %d '%s')\n",
                      m_name.GetString(), record->second.SignalId, signal, ModeName(mode).GetString(),
                      TriggerName(trigger).GetString(), ip, ParameterName(ip).GetString());
        return false;
    }
    cache = trigger;
    interval.start = record->second.Start;
    interval.stop = record->second.Stop;
    interval.step = record->second.Step;
    return true;
}

ResultParameters ShiftParameters::ResultParametersOf(int ip) const {
    ResultParameters slots{lowestResultParameter, -1, -1, -1, -1};
    std::wstring base = ParameterName(ip).GetString();
    if (base.empty())
        return slots;
    size_t const dot = base.rfind(L'.');
    base = dot == std::wstring::npos || dot == 0 ? std::wstring() : base.substr(0, dot);
    auto const& calc = m_params.IpCalcParameter();
    for (auto const& [key, record] : m_params.InstrumentParam()) {
        if (record.InstrumentId != kShiftingEvaluationInstrument || !NameFits(record.Name, base))
            continue;
        int const id = key.part[0];
        int index = 0;
        auto entry = calc.find(QIdx2(id, kShiftingEvaluationCalcParameter));
        if (entry == calc.end())
            entry = calc.find(QIdx2(id, kDefinitionCalcParameter));
        if (entry != calc.end())
            index = entry->second.ValueInt();
        if (index >= 0 && index < static_cast<int>(slots.size()))
            slots[static_cast<size_t>(index)] = id;
    }
    return slots;
}

void LookupScheme(int mode, CString const& moduleName, ShiftingScheme& scheme) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const key = moduleName + L"-Schaltschema";
    if (mode == lookup::write) {
        if (CResourceList(sea, key).Status() != 1)
            sea->CreateEntry(key, 1);
        CResourceList list(sea, key);
        list.RemoveAll();
        for (auto const& [gear, entry] : scheme) {
            CString text;
            text.Format(L"%d %d %d", gear, entry.left ? 1 : 0, entry.pane);
            if (CResourceEntry* line = list.AddLineTail())
                line->SetSeaLine(text);
        }
        return;
    }
    if (mode == lookup::remove)
        return;
    scheme.clear();
    CResourceList list(sea, key);
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        SSchaltschemaEintrag entry;
        entry.left = line->GetBoolFb(1, false);
        entry.pane = line->GetIntFb(2, 0);
        scheme[line->GetIntFb(0, -1)] = entry;
    }
}

void CompleteScheme(ShiftingScheme& scheme, CQtParamInstance const& params) {
    auto complete = [&scheme](int gear, bool left, int pane) {
        auto const found = scheme.find(gear);
        if (found == scheme.end())
            scheme[gear] = SSchaltschemaEintrag{left, pane, true};
        else
            found->second.present = true;
    };
    for (auto const& [key, name] : params.PhysMode()) {
        int const gear = key.part[0];
        complete(gear, gear % 2 != 0, gear == 0 ? 4 : gear / 2);
    }
    complete(-1, true, 4);
}

int SchemePane(ShiftingScheme const& scheme, int gear) {
    auto const found = scheme.find(gear);
    if (found != scheme.end())
        return found->second.pane;
    int highest = 0;
    bool any = false;
    for (auto const& [key, entry] : scheme)
        if (entry.present) {
            highest = any ? std::max(highest, entry.pane) : entry.pane;
            any = true;
        }
    return any ? highest + 1 : 1;
}

bool SchemeLeft(ShiftingScheme const& scheme, int gear) {
    auto const found = scheme.find(gear);
    return found != scheme.end() && found->second.left;
}

void SetSchemeEntry(ShiftingScheme& scheme, int gear, bool left, int pane) {
    scheme[gear] = SSchaltschemaEintrag{left, pane, true};
}

}  // namespace ostrel
