/*
 * Keeps the use counts of master wheels in a store file and reports wheels that are used beyond
 * their maximum. A wheel position carries id, cycle and counters between memory and the store, and
 * the decoder modules hold one or two positions and drive them from dispatcher commands. Removing
 * a candidate adds the uses, writes them and runs the usage check, while the start of a
 * measurement only runs the check. A wheel has to be read before its counters, because the counter
 * entry is named after id and cycle.
 */
#include "command-centre/type-decoders/WheelDecoders.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "file-services/FileNames.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceList.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <limits>

// The second argument has to be the direct base class: run-time class checks then see a
// CTypeAbroll2DecoderModule as a shaft decoder too.
IMPLEMENT_DYNCREATE(CTypeAbrollDecoderModule, CTypeDecoderModule)
IMPLEMENT_DYNCREATE(CTypeShaftDecoderModule, CTypeDecoderModule)
IMPLEMENT_DYNCREATE(CTypeAbroll2DecoderModule, CTypeShaftDecoderModule)

namespace pluvet {

namespace {

// OpenUsageStore both looks up and creates the sea under this name, so the two uses have to stay
// the same.
wchar_t const* const kStoreName = L"UsageCount";
// This list holds the wheel IDs; each ID is in turn the name of the list that holds its cycles.
wchar_t const* const kIdList = L"AbrollRadIDs";

void Save(CResourceSea* store) {
    if (store != nullptr)
        store->UpdateIfPossible();
}

// Field 0 of every line of the list, in list order.
std::vector<CString> ListFields(CResourceSea* store, CString const& name) {
    std::vector<CString> fields;
    // An empty name gives an empty result. Erase relies on this: once the last wheel is gone, it
    // asks for the cycles of an empty id.
    if (store == nullptr || name.IsEmpty())
        return fields;
    CResourceList list(store, name);
    if (list.Status() < 0)
        return fields;
    // Entries that are null or carry no values are passed over, so the result can be shorter than
    // the list.
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        if (CResourceEntry* line = list.GetCurrentLine(); line != nullptr && line->NValues() > 0)
            fields.push_back(line->GetString(0));
    return fields;
}

// Upper and lower case count as equal: with "AB1" in the list, "ab1" is found and gets no line of
// its own.
bool Contains(std::vector<CString> const& fields, CString const& text) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](CString const& field) { return field.CompareNoCase(text) == 0; });
}

// Only changes the list in memory; the caller has to Save afterwards. Unlike Save, it needs a
// store that is not null.
void AddLine(CResourceSea* store, CString const& list, CString const& field) {
    CString line;
    line.Format(L"\"%s\"", field.GetString());
    store->AddListLine(list, line);
}

// Goes through the whole list, so duplicates of the field disappear as well, not just the first
// match.
void RemoveLines(CResourceSea* store, CString const& name, CString const& field) {
    CResourceList list(store, name);
    if (list.Status() < 0)
        return;
    bool more = list.GotoHead();
    while (more) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line != nullptr && line->NValues() > 0 && line->GetString(0) == field) {
            list.RemoveCurrent();
            // After a removal the loop tests whichever line is current now; a GotoNext here would
            // pass over it unseen.
            more = list.IsValid();
        } else {
            more = list.GotoNext();
        }
    }
}

// The box shows its entries sorted: its first entry is the smallest.
CString FirstSorted(std::vector<CString> fields) {
    // min_element returns end() for an empty vector, which must not be dereferenced; the empty
    // string stands for "no entry left".
    if (fields.empty())
        return CString();
    // Compares without regard to case: of "b2" and "A10" the result is "A10".
    return *std::min_element(fields.begin(), fields.end(),
                             [](CString const& a, CString const& b) { return a.CompareNoCase(b) < 0; });
}

}  // namespace

// Works on its own copy of the text and replaces character by character, so the length stays: "AB
// 1:2;3" becomes "AB_1.2,3".
CString WheelPosition::Clean(CString text) {
    text.Replace(L' ', L'_');
    text.Replace(L':', L'.');
    text.Replace(L';', L',');
    return text;
}

std::vector<CString> WheelPosition::Ids(CResourceSea* store) { return ListFields(store, kIdList); }

std::vector<CString> WheelPosition::Cycles(CResourceSea* store, CString const& id) { return ListFields(store, id); }

// One method serves both directions: mode decides whether id and cycle are filled from the store
// or put into it. Only a write is followed by a Save.
void WheelPosition::ExchangeWheel(CResourceSea* store, int mode) {
    if (store == nullptr)
        return;
    store->LookupString(mode, currentEntry, id, 0);
    store->LookupString(mode, currentEntry, cycle, 1);
    if (mode == lookup::write)
        Save(store);
}

void WheelPosition::ExchangeCounters(CResourceSea* store, int mode) {
    if (store == nullptr)
        return;
    // For id "7" and cycle "2" the entry is "7_2", cut to 199 characters. NewWheel and Erase build
    // the same key themselves, so a change here has to be made there too.
    CString const key = (id + L"_" + cycle).Left(199);
    store->LookupInt(mode, key, count, 0);
    store->LookupInt(mode, key, maximum, 1);
    if (mode == lookup::write)
        Save(store);
}

WheelPosition::NewResult WheelPosition::NewWheel(CResourceSea* store, CString newId, CString newCycle) {
    newId = Clean(newId);
    newCycle = Clean(newCycle);
    if (store == nullptr || newId.IsEmpty() || newCycle.IsEmpty())
        return NewResult::Empty;
    CString const key = (newId + L"_" + newCycle).Left(199);
    // Tested before anything is assigned, so on Exists the position keeps its old wheel as well.
    if (store->HasEntry(key))
        return NewResult::Exists;
    // Creates the counter entry; this is what HasEntry finds when the same combination is declared
    // again.
    store->LookupSetInt(key, 1, 0);
    id = newId;
    // A further cycle of a known wheel adds no second ID line; only the wheel's own cycle list
    // grows then.
    if (!Contains(Ids(store), id)) {
        AddLine(store, kIdList, id);
        Save(store);
    }
    cycle = newCycle;
    if (!Contains(Cycles(store, id), cycle)) {
        AddLine(store, id, cycle);
        Save(store);
    }
    // The new wheel is noted as mounted, then its counters are fetched. Without the second call,
    // count and maximum would still belong to the wheel mounted before.
    ExchangeWheel(store, lookup::write);
    ExchangeCounters(store, lookup::readonly);
    return NewResult::Declared;
}

void WheelPosition::Erase(CResourceSea* store) {
    if (store == nullptr)
        return;
    // Counter entry and cycle line are removed while id and cycle still name the old combination;
    // they are reassigned further down.
    store->Delete((id + L"_" + cycle).Left(199));
    RemoveLines(store, id, cycle);
    // A wheel ID leaves the ID list only with its last cycle: if "7" has cycles 1 and 2, erasing
    // 7_1 keeps "7" listed.
    if (Cycles(store, id).empty())
        RemoveLines(store, kIdList, id);
    Save(store);
    // The id comes first because the cycles are looked up under it. With no wheel left both become
    // empty, and this empty pair is stored as the mounted wheel.
    id = FirstSorted(Ids(store));
    cycle = FirstSorted(Cycles(store, id));
    ExchangeWheel(store, lookup::write);
    ExchangeCounters(store, lookup::readonly);
}

// A change of wheel also changes the cycle, since the old one need not exist for the new wheel;
// the smallest cycle of the new wheel is taken. The counters are reloaded last, under the finished
// key.
void WheelPosition::SelectId(CResourceSea* store, CString const& selected) {
    id = selected;
    cycle = FirstSorted(Cycles(store, id));
    ExchangeWheel(store, lookup::write);
    ExchangeCounters(store, lookup::readonly);
}

// The id stays, and the text is taken as it is, without a look into the cycle list.
void WheelPosition::SelectCycle(CResourceSea* store, CString const& selected) {
    cycle = selected;
    ExchangeWheel(store, lookup::write);
    ExchangeCounters(store, lookup::readonly);
}

// Without an application sea the default name is still used, it is just not noted anywhere.
CString UsageStorePath() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString path;
    if (application != nullptr)
        application->LookupString(lookup::readonly, L"UsageCountSeaPath", path, 0);
    if (path.IsEmpty()) {
        // The setting receives the bare file name, because the path is made absolute only after
        // this block.
        path = L"UsageCount.sea";
        if (application != nullptr)
            application->LookupSetString(L"UsageCountSeaPath", path, 0);
    }
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    return path;
}

CResourceSea* OpenUsageStore(CSeaBase& seas) {
    CString const path = UsageStorePath();
    // The registry hands out an open sea of the name as it is, on the file it was opened from.
    bool const open = CSeaBase::SeaIndex(kStoreName) != CSeaBase::kNoSea;
    // Whether the sea was open had to be asked before this call, as the name would be found
    // afterwards in either case.
    CResourceSea* store = seas.CreateNewSea(kStoreName, path, nullptr, false);
    // Only a sea that was already open needs this: on the same file it is reloaded, otherwise it
    // is moved to the configured file.
    if (open && store != nullptr) {
        if (store->IsFilebased() && store->Filename() == path)
            store->ReloadFileBase(false);
        else
            store->ChangeFileBase(path, false);
    }
    return store;
}

}  // namespace pluvet

namespace {

// Format takes variable arguments, so a CString is handed over as a plain character pointer.
wchar_t const* WdStr(CString const& text) { return text.GetString(); }

CString Warning(pluvet::WheelPosition const& wheel) {
    CString text;
    // The library text has to hold placeholders for a string, an integer and a string, in this
    // order; others would misread the arguments.
    text.Format(PluvetLoadString(10).GetString(), WdStr(wheel.id), wheel.maximum, WdStr(wheel.id));
    return text;
}

// Over 100 beyond the maximum: the external error of the position.
bool ExternalError(pluvet::WheelPosition const& wheel) {
    // An error code of -1 switches the error off. With a maximum of 500, a count of 600 passes and
    // 601 is an error; the 64-bit sum keeps maximum + 100 from overflowing.
    return wheel.errorCode != -1 && static_cast<long long>(wheel.count) > static_cast<long long>(wheel.maximum) + 100;
}

// Counts hold at the largest a store line can carry.
void AddHeld(int& value, int by) {
    // The sum is formed in 64 bits and cut back before the cast: INT_MAX plus 1 stays INT_MAX
    // instead of turning negative.
    value = static_cast<int>(std::min<long long>(static_cast<long long>(value) + by, std::numeric_limits<int>::max()));
}

void Refresh(CTypeDecoderModule& decoder) {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshTypeDecoderWindow(decoder);
}

}  // namespace

// ---- CTypeAbrollDecoderModule ----

CTypeAbrollDecoderModule::CTypeAbrollDecoderModule() {
    // Start values until the first lookup. currentEntry has to be set by then, since ExchangeWheel
    // uses it as the entry name.
    m_wheel.id = L"-";
    m_wheel.cycle = L"1";
    m_wheel.currentEntry = L"CurrentAbrollRadID";
}

// Without a dispatcher no commands are registered, but wheel and counters are still read.
void CTypeAbrollDecoderModule::Create(CString const& name, CModule* parent) {
    CTypeDecoderModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CTypeAbrollDecoderModule::OnRemoveCandidate),
                              L"AbrollDecoder", nullptr);
        dispatcher->AddClient(L"StartAcousticMeasurement", this,
                              AsCommandHandler(&CTypeAbrollDecoderModule::OnStartMeasurement), L"AbrollDecoder",
                              nullptr);
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CTypeAbrollDecoderModule::OnInsertCandidate),
                              L"AbrollDecoder", nullptr);
    }
    LookupWheelParams(lookup::read);
}

// The error code lies in the application sea under the module's name, wheel and counters in the
// usage store. The store is opened on the first call and its pointer kept for later ones.
void CTypeAbrollDecoderModule::LookupWheelParams(int mode) {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(mode, Name() + L"_Errorcode", m_wheel.errorCode, 0);
    if (m_store == nullptr)
        m_store = pluvet::OpenUsageStore(m_seas);
    // This order matters: ExchangeCounters forms its key from the id and cycle that ExchangeWheel
    // has just read.
    m_wheel.ExchangeWheel(m_store, mode);
    m_wheel.ExchangeCounters(m_store, mode);
    UsageCheck();
    if (mode != lookup::write)
        Refresh(*this);
}

void CTypeAbrollDecoderModule::WriteCounters() {
    m_wheel.ExchangeCounters(m_store, lookup::write);
    UsageCheck();
}

void CTypeAbrollDecoderModule::UsageCheck() {
    // Sent on every check, with an empty text while the count is within the limit. With a maximum
    // of 500 the warning starts at 501, and the error code below joins it from 601.
    Flow(12, m_wheel.OverLimit() ? Warning(m_wheel) : CString());
    if (ExternalError(m_wheel)) {
        CString code;
        code.Format(L"%d", m_wheel.errorCode);
        Flow(25, code);
    }
}

// The wheel parameters are written before the base class takes over its own part.
void CTypeAbrollDecoderModule::Ok() {
    LookupWheelParams(lookup::write);
    CTypeDecoderModule::Ok();
}

long CTypeAbrollDecoderModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // Publishes the mounted wheel in the form "ID_cycle"; the constructor's start values would
    // give "-_1".
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetString(L"MasterWheel", m_wheel.id + L"_" + m_wheel.cycle, 0);
    return 0;
}

long CTypeAbrollDecoderModule::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // The use is counted first, then written and checked, and the window is refreshed last so that
    // it shows the new count.
    AddHeld(m_wheel.count, 1);
    WriteCounters();
    Refresh(*this);
    return 0;
}

long CTypeAbrollDecoderModule::OnStartMeasurement(unsigned long, void const*, wchar_t const*, void const*) {
    UsageCheck();
    return 0;
}

// ---- CTypeShaftDecoderModule ----

CTypeShaftDecoderModule::CTypeShaftDecoderModule() {
    for (int p = 0; p < 2; ++p) {
        // The positions start with different IDs, "1" and "2"; equal ones would make TryOk refuse
        // the untouched settings.
        m_wheels[p].id.Format(L"%d", p + 1);
        m_wheels[p].cycle = L"1";
        m_wheels[p].currentEntry.Format(L"CurrentAbrollRadID_%d", p + 1);
    }
}

void CTypeShaftDecoderModule::Create(CString const& name, CModule* parent) {
    CTypeDecoderModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        // The helper fixes the handler signature and the client name, so every command is
        // registered in the same way.
        auto add = [&](wchar_t const* command, long (CTypeShaftDecoderModule::*handler)(unsigned long, void const*,
                                                                                        wchar_t const*, void const*)) {
            dispatcher->AddClient(command, this, AsCommandHandler(handler), L"ShaftDecoder", nullptr);
        };
        add(L"ShaftCount", &CTypeShaftDecoderModule::OnShaftCount);
        add(mcRemoveCandidate, &CTypeShaftDecoderModule::OnRemoveCandidate);
        add(mcSetNormalMode, &CTypeShaftDecoderModule::OnSetNormalMode);
        add(mcInsertCandidate, &CTypeShaftDecoderModule::OnInsertCandidate);
        add(L"StartAcousticMeasurement", &CTypeShaftDecoderModule::OnStartMeasurement);
        add(L"StopAcousticMeasurement", &CTypeShaftDecoderModule::OnStopMeasurement);
    }
    LookupWheelParams(lookup::read);
}

// Each position has its own error code entry, ending in 1 or 2, and its own store entry through
// currentEntry.
void CTypeShaftDecoderModule::LookupWheelParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application != nullptr) {
        application->LookupInt(mode, Name() + L"_Errorcode1", m_wheels[0].errorCode, 0);
        application->LookupInt(mode, Name() + L"_Errorcode2", m_wheels[1].errorCode, 0);
    }
    if (m_store == nullptr)
        m_store = pluvet::OpenUsageStore(m_seas);
    for (pluvet::WheelPosition& wheel : m_wheels) {
        wheel.ExchangeWheel(m_store, mode);
        wheel.ExchangeCounters(m_store, mode);
        UsageCheck();
    }
    if (mode != lookup::write)
        Refresh(*this);
    // The second type has a meaning only with two types, so otherwise its entry is neither read
    // nor written.
    if (m_twoTypes && application != nullptr)
        application->LookupString(mode, L"Abroll2Candidate", m_secondType, 0);
}

void CTypeShaftDecoderModule::UsageCheck() {
    CString text;
    // There is one warning text for both positions, and the first has precedence. The error codes
    // below are sent for each position separately.
    if (m_wheels[0].OverLimit())
        text = Warning(m_wheels[0]);
    else if (m_wheels[1].OverLimit())
        text = Warning(m_wheels[1]);
    Flow(12, text);
    for (pluvet::WheelPosition const& wheel : m_wheels)
        if (ExternalError(wheel)) {
            CString code;
            code.Format(L"%d", wheel.errorCode);
            Flow(25, code);
        }
}

bool CTypeShaftDecoderModule::TryOk() {
    // The same wheel with two different cycles is accepted: 7_1 beside 7_2 passes, 7_1 beside 7_1
    // does not. Both tests come before the write, so a refusal leaves the store as it was.
    if (m_wheels[0].id == m_wheels[1].id && m_wheels[0].cycle == m_wheels[1].cycle) {
        AfxMessageBox(L"Es kann nicht dasselbe Abrollrad zweimal montiert sein!", MB_ICONEXCLAMATION);
        return false;
    }
    if (m_twoTypes && m_selectedType == m_secondType) {
        AfxMessageBox(L"Derselbe Typ kann nicht auf beiden Abrollr\u00e4dern laufen!", MB_ICONEXCLAMATION);
        return false;
    }
    LookupWheelParams(lookup::write);
    CTypeDecoderModule::Ok();
    return true;
}

long CTypeShaftDecoderModule::OnInsertCandidate(unsigned long, void const*, wchar_t const* text, void const*) {
    // Each object starts with fresh increments and no previous step name, so its first counted
    // step is not compared with one of the object before.
    m_increments[0] = m_increments[1] = 0;
    m_lastModeName.Empty();
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        messages->LookupSetString(L"MasterWheel1", m_wheels[0].id + L"_" + m_wheels[0].cycle, 0);
        messages->LookupSetString(L"MasterWheel2", m_wheels[1].id + L"_" + m_wheels[1].cycle, 0);
    }
    // With one type the uses are gathered from the step names in OnSetNormalMode, so the object's
    // type does not matter.
    if (!m_twoTypes)
        return 0;
    CString const type = text != nullptr ? text : L"";
    if (type == m_finalTypeName)
        AddHeld(m_increments[0], 1);
    if (type == m_secondType)
        AddHeld(m_increments[1], 1);
    // An unmatched type is reported once, not for each object: X, X gives one message. A matching
    // object in between clears the memory, so X, match, X gives two.
    if (m_increments[0] != 0 || m_increments[1] != 0) {
        m_lastUnmatchedType.Empty();
    } else if (type != m_lastUnmatchedType) {
        Flow(12,
             L"Pr\u00fcfling " + type +
                 L" nicht f\u00fcr Abrollradz\u00e4hlen vorgew\u00e4hlt. Abrollrad\u00fcberwachung nicht m\u00f6glich");
        m_lastUnmatchedType = type;
    }
    return 0;
}

long CTypeShaftDecoderModule::OnSetNormalMode(unsigned long, void const*, wchar_t const* text, void const*) {
    CString const name = text != nullptr ? text : L"";
    // With two types the uses already come from the object's type; names that are empty or begin
    // with '$' neither count nor replace the last name.
    if (m_twoTypes || name.IsEmpty() || name[0] == L'$')
        return 0;
    // A run of one-character names is one use of the first position: "3", "4" adds 1 in total.
    if (name.GetLength() == 1) {
        if (m_lastModeName.GetLength() != 1)
            AddHeld(m_increments[0], 1);
    } else if (m_lastModeName.IsEmpty() || name[0] != m_lastModeName[0]) {
        // Longer names count when the leading character changes; '1' goes to the first position,
        // others to the second. "1-a", "1-b", "2-a", "1-c" gives 2 and 1.
        AddHeld(m_increments[name[0] == L'1' ? 0 : 1], 1);
    }
    // Later calls look only at the first character and at whether the length is 1, so shortening
    // the name alters no decision.
    m_lastModeName = name.Left(kModeNameChars);
    return 0;
}

long CTypeShaftDecoderModule::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // With one type and no counted step, each wheel gets one use. With two types the increments
    // apply even when both are 0, so an unmatched object adds nothing.
    bool const counted = m_twoTypes || m_increments[0] != 0 || m_increments[1] != 0;
    for (int p = 0; p < 2; ++p)
        AddHeld(m_wheels[p].count, counted ? m_increments[p] : 1);
    // Cleared only after they were added, so that a further removal does not add the same uses
    // again.
    m_increments[0] = m_increments[1] = 0;
    for (pluvet::WheelPosition& wheel : m_wheels) {
        wheel.ExchangeCounters(m_store, lookup::write);
        UsageCheck();
    }
    Refresh(*this);
    return 0;
}

long CTypeShaftDecoderModule::OnStartMeasurement(unsigned long, void const*, wchar_t const*, void const*) {
    UsageCheck();
    return 0;
}

// Takes no action and answers 1, whereas the other handlers return 0.
long CTypeShaftDecoderModule::OnShaftCount(unsigned long, void const*, wchar_t const*, void const*) { return 1; }

long CTypeShaftDecoderModule::OnStopMeasurement(unsigned long, void const*, wchar_t const*, void const*) { return 0; }
