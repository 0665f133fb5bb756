/*
 * Counts down, per learn store of the evaluation, the archives until the store's averaged data go
 * into an extra archive, and exports the current learn data on request. RefreshEntries fills the
 * slots from the store server, slot number being store index. ReadCounters and WriteCounters move
 * the countdowns between the slots and a status-sea list named after the base type, while Lookup
 * keeps names, switches and cycles in the application sea. WriteDueArchives and ExportLearnDataTo
 * share the module's private value store and its reader, so both empty the store before filling it
 * and close the archive when done.
 */
#include "archive/ArchivInhaltOptionen.h"

#include "archive/CairnelStrings.h"
#include "archive/GtrExtraktor.h"
#include "archive/StorageDialogs.h"
#include "archive/StorageModule.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "file-services/FileNames.h"

#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"

#include <algorithm>
#include <cwchar>

namespace {

wchar_t const kLearningPrefix[] = L"StoreAdditionalLearning";
wchar_t const kNoStore[] = L"\u2014";
constexpr unsigned kLearnDataText = 316;

// The count of the learn store's default learn procedure, or `fallback` when it has none.
int DefaultLearnCount(CQEvLearnStore const& store, int fallback) {
    const auto procedure = store.get_default_learn_proc();
    if (procedure == CQtParamInstance().LearnProcedures().end())
        return fallback;
    return procedure->second.NrToLearn;
}

// A whole decimal number of at least 1.
bool PositiveNumber(CString const& text, int& value) {
    wchar_t* end = nullptr;
    // With no digits wcstol leaves end at the start of the text, which tells "abc" from a typed 0.
    // The upper bound matters where long is wider than int: it keeps the cast below from changing
    // the value.
    const long number = std::wcstol(text.GetString(), &end, 10);
    if (end == text.GetString() || number < 1 || number > 0x7FFFFFFF)
        return false;
    value = int(number);
    return true;
}

}  // namespace

CString CArchivInhaltOptionen::CountdownListName(CString const& baseType) {
    // The base type comes from outside: what would end the name or the line of a sea entry goes.
    CString part = baseType;
    // The reader and the writer of the counters both take the list name from here, so they agree
    // on it. Base type "A:B" gives "StoreAdditionalLearning-CountdownFor-A_B".
    for (int i = 0; i < part.GetLength(); ++i)
        if (std::wcschr(L":;{}\"", part[i]) != nullptr || part[i] < L' ')
            part.SetAt(i, L'_');
    CString name;
    name.Format(L"%s-CountdownFor-%s", kLearningPrefix, part.GetString());
    return name;
}

void CArchivInhaltOptionen::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString listName;
    listName.Format(L"%s-List", kLearningPrefix);
    if (mode == lookup::write) {
        CResourceList list(application, listName);
        list.RemoveAll();
        // The larger of the two counts keeps settings alive when no store was seen: after reading
        // lines for slots 0 to 2, m_known is 3 and m_count still 0, and three lines are written
        // back. The countdown is not part of these lines; it lives in the status sea.
        for (unsigned i = 0; i < std::max(m_count, m_known); ++i) {
            CResourceEntry* line = list.AddLineTail();
            if (line == nullptr)
                break;
            line->SetInt(int(i), 0);
            line->SetString(m_entries[i].name, 1);
            line->SetBool(m_entries[i].enabled, 2);
            line->SetInt(m_entries[i].cycles, 3);
        }
    } else {
        CResourceList list(static_cast<CResourceSea const*>(application), listName);
        unsigned lines = 0;
        for (bool more = list.GotoHead(); more && lines < kMaxEntries; more = list.GotoNext(), ++lines) {
            CResourceEntry* line = list.GetCurrentLine();
            // Column 0, not the place in the list, decides the slot. A missing line yields -1 and
            // is skipped like a number outside 0 to 15.
            const int entry = line != nullptr ? line->GetInt(0) : -1;
            if (entry < 0 || entry >= int(kMaxEntries))
                continue;
            Entry& target = m_entries[unsigned(entry)];
            target.name = line->GetString(1);
            target.enabled = line->GetBool(2);
            int cycles = line->GetInt(3);
            target.cycles = cycles >= 1 ? cycles : kDefaultCycles;
            m_known = std::max(m_known, unsigned(entry) + 1);
        }
    }
    CString extension;
    extension.Format(L"%s-FileNameExt", kLearningPrefix);
    application->LookupString(mode, extension, m_extension);
}

void CArchivInhaltOptionen::TestBegan() {
    m_testRunning = true;
    RefreshEntries();
    RefreshDisplay();
}

void CArchivInhaltOptionen::TestEnded() {
    m_testRunning = false;
    RefreshDisplay();
}

void CArchivInhaltOptionen::RefreshDisplay() {
    if (cairnel::StorageDialogs* dialogs = cairnel::GetStorageDialogs())
        dialogs->RefreshOptions(m_module);
}

void CArchivInhaltOptionen::RefreshEntries() {
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    const unsigned n = std::min(server.MaxIndex(), kMaxEntries);
    for (unsigned i = 0; i < n; ++i) {
        Entry& entry = m_entries[i];
        if (CQEvLearnStore* store = server.Store(int(i))) {
            const CString name = server.StoreName(int(i));
            // A changed name means another store now sits at this index, so the user's switch must
            // not carry over: the slot starts disabled, with the store's own learn count as cycles
            // or, without one, the cycles it had. Counter 1 makes it due at the next archive once
            // enabled, unless ReadCounters finds a stored value.
            if (name != entry.name) {
                entry.name = name;
                entry.enabled = false;
                entry.cycles = DefaultLearnCount(*store, entry.cycles);
                entry.counter = 1;
            }
        } else {
            // This name also makes a store that turns up here later count as new.
            entry.name = kNoStore;
            entry.enabled = false;
        }
    }
    // Names and m_count must be in place first: ReadCounters walks m_count slots and finds its
    // lines by name.
    m_count = n;
    ReadCounters();
}

void CArchivInhaltOptionen::ReadCounters() {
    const CString baseType = McGetBaseType();
    CResourceSea const* status = CSeaBase::StatusSea();
    if (baseType.IsEmpty() || status == nullptr)
        return;
    CResourceList list(status, CountdownListName(baseType));
    for (unsigned i = 0; i < m_count; ++i) {
        CResourceEntry* line = list.GetLineByKey(m_entries[i].name.GetString());
        // A store without a line for this base type starts at 1.
        m_entries[i].counter = line != nullptr ? line->GetInt(1) : 1;
    }
}

void CArchivInhaltOptionen::WriteCounters() const {
    const CString baseType = McGetBaseType();
    CResourceSea* status = CSeaBase::StatusSea();
    if (baseType.IsEmpty() || status == nullptr)
        return;
    CResourceList list(status, CountdownListName(baseType));
    list.RemoveAll();
    if (CResourceEntry* comment = list.AddLineTail())
        comment->SetToComment(L"Average name | current counter");
    for (unsigned i = 0; i < m_count; ++i)
        if (CResourceEntry* line = list.AddLineTail()) {
            line->SetString(m_entries[i].name, 0);
            line->SetInt(m_entries[i].counter, 1);
        }
}

void CArchivInhaltOptionen::WriteDueArchives() {
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    m_count = std::min(server.MaxIndex(), kMaxEntries);
    CGtrExtraktor* reader = m_module.Extraktor();
    CQEvValueStore* target = m_module.PrivateValueStore();
    for (unsigned i = 0; i < m_count; ++i) {
        Entry& entry = m_entries[i];
        CQEvLearnStore* store = server.Store(int(i));
        if (store == nullptr || !entry.enabled)
            continue;
        // Runs once per call for an enabled entry whose store exists. With 3 cycles the counter
        // goes 3, 2, 1, 0 and the third archive is the one that writes. A store whose name no
        // longer matches the slot is counted down but not written until RefreshEntries has run.
        --entry.counter;
        const CString name = server.StoreName(int(i));
        if (entry.counter >= 1 || name != entry.name || target == nullptr)
            continue;
        const CString path = m_module.BuildExtraFileName(m_extension, name);
        if (!reader->ArchivOeffnenLS(path, true)) {
            // The counter stays below 1: the next archive tries again.
            PrWin::Output(PrWin::CatInternal, L"Failed to open '%s'\n", path);
            continue;
        }
        PrWin::Output(PrWin::CatInternal, L"Writing extra learn archive '%s'\n", path);
        CString label;
        label.Format(L"<%d>", DefaultLearnCount(*store, 0));
        // One value store serves the entries in turn, so the values of the previous one go before
        // this store's are filled in. Filling comes before archiving, and the archive is closed
        // before the next entry opens its own.
        target->DismissValues();
        store->FillValueStore(*target);
        m_module.AlleDatenArchivierenExtra(nullptr, label);
        reader->ArchivSchliessen();
        // Reached only after the extra archive was opened and written, so a new countdown starts
        // from here.
        entry.counter = entry.cycles;
    }
    WriteCounters();
    RefreshDisplay();
}

void CArchivInhaltOptionen::SetEnabled(unsigned entry, bool on) {
    // An index beyond the slots is ignored. WriteDueArchives leaves the counter of a disabled
    // entry where it stands.
    if (entry < kMaxEntries)
        m_entries[entry].enabled = on;
}

bool CArchivInhaltOptionen::SetCycles(unsigned entry, CString const& text) {
    int cycles = 0;
    if (entry >= kMaxEntries || !PositiveNumber(text, cycles))
        return false;
    Entry& target = m_entries[entry];
    target.cycles = cycles;
    // A shorter cycle also shortens the running countdown: from 80 with 20 new cycles it drops to
    // 20, while a counter of 5 stays 5.
    target.counter = std::min(target.counter, cycles);
    WriteCounters();
    return true;
}

bool CArchivInhaltOptionen::SetCounter(unsigned entry, CString const& text) {
    int counter = 0;
    if (entry >= kMaxEntries || !PositiveNumber(text, counter))
        return false;
    m_entries[entry].counter = counter;
    WriteCounters();
    return true;
}

CString CArchivInhaltOptionen::StrategyText() {
    CString text;
    // Left-aligned to at least four characters: 0x1f gives "0x1f" and 5 gives "0x5 ". Zero gets no
    // prefix, and SetStrategyText then reads it as decimal 0, the same value.
    text.Format(L"%-#4x", McGetSpeicherstrategie());
    return text;
}

bool CArchivInhaltOptionen::SetStrategyText(CString const& text) {
    unsigned strategy = 0;
    const bool hex = text.Find(L"0x") >= 0;
    // "0x10" is read as 16 and "10" as 10; %x accepts the prefix itself.
    if (std::swscanf(text.GetString(), hex ? L"%x" : L"%u", &strategy) != 1)
        return false;
    McSetSpeicherstrategie(strategy);
    return true;
}

CString CArchivInhaltOptionen::ExportFileName() {
    CString name;
    name.Format(L"%s %s.mzq", CairnelLoadString(kLearnDataText).GetString(), McGetType().GetString());
    // The type comes from the PLC.
    FileIO::sanitizeFileName(name);
    return name;
}

bool CArchivInhaltOptionen::ExportLearnData() {
    cairnel::StorageDialogs* dialogs = cairnel::StorageDialogsOrReport(L"Export of learn data");
    CString path = ExportFileName();
    // The proposed name goes in and the chosen path comes back in the same string.
    const bool chosen = dialogs != nullptr && dialogs->AskExportFile(path);
    return chosen && ExportLearnDataTo(path);
}

bool CArchivInhaltOptionen::ExportLearnDataTo(CString const& path) {
    CQEvLearnStore* store = CEvStoreServer<CQEvLearnStore>::Object().Store(-1);
    CQEvValueStore* target = m_module.PrivateValueStore();
    // Checked before the archive is opened, so nothing is opened when there is no data source or
    // no store to pass it through.
    if (store == nullptr || target == nullptr)
        return false;
    CGtrExtraktor* reader = m_module.Extraktor();
    if (!reader->ArchivOeffnenLS(path, true)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Failed to open '%s'\n", path);
        return false;
    }
    target->DismissValues();
    store->FillValueStore(*target);
    m_module.AlleDatenArchivierenExtra(McGetType(), L"LearnData");
    reader->ArchivSchliessen();
    return true;
}
