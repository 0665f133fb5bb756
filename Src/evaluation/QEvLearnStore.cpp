/*
 * Creates the four learn machines over the matching sub-stores of a value store and passes
 * learning, restart, purge, clean-up and filling on to them in slot order. It also answers the
 * questions that depend on a quantity key: which learn procedure applies and how wide the limit
 * curve expansion is. Saved learn data is a checked header followed by one tagged section per
 * machine. ReadQuinterBaseTables has to run before ReadAndTranslateLearnTables, because the
 * machines translate the keys they load with the translator it fills.
 */
#include "evaluation/QEvLearnStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/DzPLExpAverFacGenerator.h"
#include "platform/core/Exception.h"
#include "platform/core/File.h"

template class CEvStoreServer<CQEvLearnStore>;

namespace {

bool LearnStoreReadInts(CFile& file, int32_t& a, int32_t& b) { return ev_rows::ReadFields(file, std::tie(a, b)); }

}  // namespace

CQEvLearnStore::CQEvLearnStore(CQEvValueStore& store, int defaultLearnProcedure)
    : m_defaultLearnProcedure(defaultLearnProcedure) {
    // The slot number is also the machine's bit in m_learnMask and its offset from kFirstTableId
    // in the file. Reordering the slots would send saved sections to the wrong machine.
    m_machines[0] = std::make_unique<CQEvLearnSValue>(*this, store.FinalScalarStore());
    m_machines[1] = std::make_unique<CQEvLearnScalarTrack>(*this, store.TrackScalarStore());
    m_machines[2] = std::make_unique<CQEvLearnSigCurve>(*this, store.FinalCurveStore());
    m_machines[3] = std::make_unique<CQEvLearnCurveTrack>(*this, store.TrackCurveStore());
    // Typed views of the machines that m_machines owns; each cast must name the class created in
    // that slot, since static_cast checks nothing at run time.
    m_sValue = static_cast<CQEvLearnSValue*>(m_machines[0].get());
    m_scalarTrack = static_cast<CQEvLearnScalarTrack*>(m_machines[1].get());
    m_sigCurve = static_cast<CQEvLearnSigCurve*>(m_machines[2].get());
    m_curveTrack = static_cast<CQEvLearnCurveTrack*>(m_machines[3].get());
}

CQEvLearnStore::~CQEvLearnStore() = default;

// ---- Learning ----

unsigned int CQEvLearnStore::Learn(int mode, QEval::sequencer_events_t event) {
    if (!m_enabled)
        return 0;
    unsigned int learned = 0;
    // A masked-out machine learns nothing and adds nothing to the sum, but keeps its table.
    for (unsigned index = 0; index < kMachines; ++index)
        if (m_machines[index] != nullptr && m_learnMask.test(index))
            learned += m_machines[index]->Learn(mode, event);
    return learned;
}

// Restarts the machines whatever m_enabled and the learn mask say, so a machine barred from
// learning is restarted too.
void CQEvLearnStore::LearnNewEverything() {
    for (auto const& machine : m_machines)
        if (machine != nullptr)
            machine->LearnNewEverything();
}

void CQEvLearnStore::PurgeStore() {
    for (auto const& machine : m_machines)
        if (machine != nullptr)
            machine->PurgeMachine();
}

void CQEvLearnStore::CleanUp() {
    for (auto const& machine : m_machines)
        if (machine != nullptr)
            machine->CleanUp();
}

void CQEvLearnStore::FillValueStore(CQEvValueStore& store) const {
    // Taken once before the loop: a machine that fills the store would otherwise make it look
    // non-empty to the machines after it.
    const bool wasEmpty = store.empty();
    for (auto const& machine : m_machines)
        if (machine != nullptr)
            machine->FillValueStore(store, wasEmpty);
}

float CQEvLearnStore::ExpDecayFactor(long count, long timeConstant) {
    return CExpAverFacGenerator::GetFactor(count, timeConstant);
}

// ---- Learn procedures ----

CQEvLearnStore::learn_proc_iterator CQEvLearnStore::get_default_learn_proc() const {
    auto const& procedures = m_instance.LearnProcedures();
    // Here -1 stands for no default. An id missing from the table also ends up as end(), so both
    // cases let find_learn_proc go on to the key's own assignment.
    if (m_defaultLearnProcedure == -1)
        return procedures.end();
    return procedures.find(QIdx1(m_defaultLearnProcedure));
}

CQEvLearnStore::learn_proc_iterator CQEvLearnStore::find_learn_proc(QClavis const& key) const {
    auto const& procedures = m_instance.LearnProcedures();
    const auto standard = get_default_learn_proc();
    // An existing default overrides the assignment of each key. With default 3 in the table, a key
    // assigned to procedure 5 still gets 3; with default -1 it gets 5.
    if (standard != procedures.end())
        return standard;
    auto const& assigned = m_instance.IpLearnParameter();
    const auto own = assigned.find(key);
    if (own == assigned.end())
        return procedures.end();
    return procedures.find(QIdx1(own->second.LearnProcId));
}

// The bool is false when no procedure applies, which tells a missing procedure from one configured
// with 0. NrOfBaseLearn and ExpTc follow the same pattern.
std::pair<int, bool> CQEvLearnStore::NrToLearn(QClavis const& key) const {
    const auto procedure = find_learn_proc(key);
    if (procedure == m_instance.LearnProcedures().end())
        return {0, false};
    return {procedure->second.NrToLearn, true};
}

std::pair<unsigned int, bool> CQEvLearnStore::NrOfBaseLearn(QClavis const& key) const {
    const auto procedure = find_learn_proc(key);
    if (procedure == m_instance.LearnProcedures().end())
        return {0u, false};
    return {procedure->second.NrOfBaseLearn, true};
}

std::pair<float, bool> CQEvLearnStore::ExpTc(QClavis const& key) const {
    const auto procedure = find_learn_proc(key);
    if (procedure == m_instance.LearnProcedures().end())
        return {0.0f, false};
    return {procedure->second.ExpTc, true};
}

bool CQEvLearnStore::is_configured_quinter(QClavis const& key) const {
    auto const& table = m_instance.IpParamAndStore();
    return table.find(key) != table.end();
}

// ---- Chimney widths ----

void CQEvLearnStore::ReadChimneyWidths() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    float d = m_standardWidth.first;
    sea->LookupFloat(lookup::read, L"LimitCurveExpansionWidth-Default", d, 0);
    m_standardWidth = width_t(d, d);
    // Cleared before the list is opened, so a list that cannot be opened leaves only the standard
    // width in force.
    m_widths.clear();
    CResourceList list(sea, L"LimitCurveExpansionWidths");
    if (list.Status() < 0)
        return;
    if (list.IsEmpty()) {
        if (CResourceEntry* comment = list.AddLineTail())
            comment->SetToComment(L"Instrument Id | Parameter Id or -1 | width value left | right | optional "
                                  L"Channel Id | optional Location Id");
    }
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr || line->IsComment())
            continue;
        const int instrument = line->GetInt(0);
        // ChimneyWidth always compares the instrument exactly, without a wildcard, so a line needs
        // a positive one.
        if (instrument <= 0)
            continue;
        const int parameter = line->GetInt(1);
        const float left = line->GetFloatFb(2, d);
        const float right = line->GetFloatFb(3, left);
        const int channel = line->NValues() > 4 ? line->GetIntFb(4, -1) : -1;
        const int location = line->NValues() > 5 ? line->GetIntFb(5, -1) : -1;
        // The list has the parameter before channel and location, while the key holds instrument,
        // channel, location, parameter in parts 1 to 4. List order is kept, as it decides between
        // entries that fit the same rule.
        m_widths.emplace_back(QClavis(-1, instrument, channel, location, parameter, -1), width_t(left, right));
    }
}

CQEvLearnStore::width_t CQEvLearnStore::ChimneyWidth(QClavis const& key) const {
    enum {
        kInstrument = 1,
        kChannel = 2,
        kLocation = 3,
        kParameter = 4
    };
    auto const& k = key.part;
    // Finds the first entry, in list order, that has the key's instrument and satisfies the given
    // test.
    auto first = [&](auto&& fits) -> std::pair<bool, width_t> {
        for (auto const& [entry, width] : m_widths)
            if (entry.part[kInstrument] == k[kInstrument] && fits(entry.part))
                return {true, width};
        return {false, width_t()};
    };
    if (!first([](auto const&) { return true; }).first)
        return m_standardWidth;
    // Rules run in order, and an earlier rule beats an earlier list entry. For parameter 7,
    // channel 2, location 1, an entry for parameter 7 alone wins over one for channel 2 alone,
    // wherever they stand. The last rule accepts mixed wildcards, such as parameter 7, channel 2,
    // location -1, which the first three refuse. The unary plus turns the lambdas into plain
    // function pointers, giving the list one element type.
    auto const rules = {
        +[](int const* e, int const* q) {
            return e[kParameter] == q[kParameter] && e[kChannel] == q[kChannel] && e[kLocation] == q[kLocation];
        },
        +[](int const* e, int const* q) {
            return e[kParameter] == q[kParameter] && e[kChannel] == -1 && e[kLocation] == -1;
        },
        +[](int const* e, int const* q) {
            return e[kChannel] == q[kChannel] && e[kParameter] == -1 && e[kLocation] == -1;
        },
        +[](int const* e, int const* q) {
            auto loose = [&](int part) { return e[part] == q[part] || e[part] == -1; };
            return loose(kParameter) && loose(kLocation) && loose(kChannel);
        },
    };
    for (auto rule : rules)
        if (auto found = first([&](auto const& e) { return rule(e, k); }); found.first)
            return found.second;
    return m_standardWidth;
}

// ---- Saving and loading ----

void CQEvLearnStore::WriteQuinterBaseTables(CFile& file) { m_translator.Write(file); }

bool CQEvLearnStore::ReadQuinterBaseTables(CFile& file) {
    const bool read = m_translator.Read(file);
    // Widths are reloaded even when the translator fails to read; the result reports the
    // translator alone.
    ReadChimneyWidths();
    return read;
}

bool CQEvLearnStore::WriteLearnTables(CFile& file) const {
    try {
        // The reader loops exactly this many times, so the count must equal the number of sections
        // written below.
        const auto n = static_cast<int32_t>(m_learnMask.count());
        ev_rows::WriteFields(file, std::tie(kMagic, kHeaderSize, kVersion, n));
        for (unsigned index = 0; index < kMachines; ++index) {
            if (m_machines[index] == nullptr || !m_learnMask.test(index))
                continue;
            const int32_t id = kFirstTableId + static_cast<int32_t>(index);
            ev_rows::WriteFields(file, std::tie(kSectionSize, kSectionVersion, id));
            m_machines[index]->Write(file);
        }
    } catch (CFileException* error) {
        // The exception arrives by pointer and must be released with Delete. Whatever was written
        // before the failure remains in the file.
        error->Delete();
        return false;
    }
    return true;
}

bool CQEvLearnStore::ReadAndTranslateLearnTables(CFile& file) {
    int32_t magic = 0;
    if (!ev_rows::ReadFields(file, std::tie(magic)))
        return false;
    if (magic != kMagic) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Learnfile has no Learndata chunk, read magic %d not equal magic %d\n", magic, kMagic);
        return false;
    }
    int32_t size = 0;
    int32_t version = 0;
    if (!LearnStoreReadInts(file, size, version))
        return false;
    // Checked before the header size, so a file of another version is reported in the output,
    // while a wrong size alone fails silently.
    if (version != kVersion) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Read learnfile version %d, doesn't match expected version %d\n", version, kVersion);
        return false;
    }
    int32_t sections = 0;
    if (size != kHeaderSize || !ev_rows::ReadFields(file, std::tie(sections)))
        return false;
    // The learn mask is not consulted, so a section is loaded even for a machine barred from
    // learning. A machine without a section keeps its present table, and a failure leaves the
    // sections already read in place.
    for (int32_t section = 0; section < sections; ++section) {
        int32_t sectionSize = 0;
        int32_t sectionVersion = 0;
        if (!LearnStoreReadInts(file, sectionSize, sectionVersion))
            return false;
        if (sectionVersion != kSectionVersion) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Read learnfile table version %d newer then expected version %d\n", sectionVersion,
                          kSectionVersion);
            return false;
        }
        int32_t id = 0;
        if (sectionSize != kSectionSize || !ev_rows::ReadFields(file, std::tie(id)))
            return false;
        // Widened to 64 bits so that an extreme id from the file cannot overflow the subtraction.
        // The range test must come before the index is used on m_machines.
        const int64_t index = int64_t(id) - kFirstTableId;
        if (index < 0 || index >= kMachines || m_machines[index] == nullptr || !m_machines[index]->Read(file))
            return false;
    }
    return true;
}
