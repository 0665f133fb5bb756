#include "production-database/IdNamePairs.h"

#include "production-database/HolletLibrary.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <map>
#include <set>

namespace {

struct MemberNames {
    CString table;
    CString column;
};

const std::map<int, MemberNames>& Names() {
    static const std::map<int, MemberNames> names{
        {CMember::Type().Int(), {L"TypeId", L"Type"}},
        {CMember::BaseType().Int(), {L"BaseTypeId", L"BaseType"}},
        {CMember::Bench().Int(), {L"BenchId", L"TestBench"}},
        // The names the collector files and the archive rows refer to.
        {CMember::StoreModule().Int(), {L"StoreModules", L"FkStoreModule"}},
        {CMember::Result().Int(), {L"ResultID", L"Result"}},
        {CMember::TestKind().Int(), {L"TestKindID", L"TestKind"}},
        {CMember::Mode().Int(), {L"ModeId", L"FkMode"}},
        {CMember::Channel().Int(), {L"InstanceId", L"FkChannel"}},
        {CMember::Location().Int(), {L"LocationId", L"FkLocation"}},
        {CMember::Instrument().Int(), {L"InstrumentId", L"FkInstrument"}},
        {CMember::Parameter().Int(), {L"InstrParamId", L"FkParameter"}},
        {CMember::ThisLast().Int(), {L"", L"ThisLast"}},
        {CMember::Ordinal().Int(), {L"", L"Ordinal"}},
        {CMember::Factory().Int(), {L"FactoryID", L"Factory"}},
    };
    return names;
}

const MemberNames* NamesOf(const CMember& member) {
    const auto found = Names().find(member.Int());
    ASSERT(found != Names().end());
    return found != Names().end() ? &found->second : nullptr;
}

const CString& Empty() {
    static const CString empty;
    return empty;
}

const CFakeTable& ThisLastTable() {
    static const CFakeTable table{{0, HolletLoadString(45), CMember::ThisLast()},
                                  {1, HolletLoadString(44), CMember::ThisLast()}};
    return table;
}

const CFakeTable& OrdinalTable() {
    static const CFakeTable table = [] {
        CFakeTable list{{1, HolletLoadString(51), CMember::Ordinal()},
                        {2, HolletLoadString(52), CMember::Ordinal()},
                        {3, HolletLoadString(53), CMember::Ordinal()}};
        for (long id = 4; id <= 12; ++id) {
            CString name;
            name.Format(L"%02ld", id);
            list.emplace_back(id, name, CMember::Ordinal());
        }
        return list;
    }();
    return table;
}

}  // namespace

// ---- CMember ----

const CMember CMember::TYPE = CMember::Type();
const CMember CMember::BASE_TYPE = CMember::BaseType();
const CMember CMember::BENCH = CMember::Bench();
const CMember CMember::STORE_MODULE = CMember::StoreModule();
const CMember CMember::ADDITIONAL_KEY = CMember::AdditionalKey();
const CMember CMember::ADDITIONAL_VALUE = CMember::AdditionalValue();
const CMember CMember::RESULT = CMember::Result();
const CMember CMember::TEST_KIND = CMember::TestKind();
const CMember CMember::MODE = CMember::Mode();
const CMember CMember::ANY = CMember::Any();
const CMember CMember::CHANNEL = CMember::Channel();
const CMember CMember::LOCATION = CMember::Location();
const CMember CMember::INSTRUMENT = CMember::Instrument();
const CMember CMember::PARAMETER = CMember::Parameter();
const CMember CMember::THIS_LAST = CMember::ThisLast();
const CMember CMember::ORDINAL = CMember::Ordinal();
const CMember CMember::FACTORY = CMember::Factory();

const CString& CMember::GetTableName() const {
    const MemberNames* names = NamesOf(*this);
    return names ? names->table : Empty();
}

const CString& CMember::GetColumnName() const {
    const MemberNames* names = NamesOf(*this);
    return names ? names->column : Empty();
}

bool CMember::HasFakeTable() const { return *this == ThisLast() || *this == Ordinal(); }

const CFakeTable& CMember::GetFakeTable() const {
    if (*this == ThisLast())
        return ThisLastTable();
    if (*this == Ordinal())
        return OrdinalTable();
    ASSERT(false);
    static const CFakeTable none;
    return none;
}

// ---- CIdNamePair ----

const wchar_t* const CIdNamePair::WILDCARD_NAME = L"*";

CIdNamePair& CIdNamePair::operator=(const CIdNamePair& other) {
    ASSERT(m_member == other.m_member);
    m_id = other.m_id;
    m_name = other.m_name;
    return *this;
}

CIdNamePair CIdNamePair::CreateWildcard(CMember member) { return CIdNamePair(WILDCARD_ID, WILDCARD_NAME, member); }

CIdNamePair CIdNamePair::CreatePattern(CMember member, const CString& pattern) {
    return CIdNamePair(PATTERN_ID, pattern, member);
}

bool CIdNamePair::operator==(const CIdNamePair& other) const {
    ASSERT(m_member == other.m_member);
    return m_id == other.m_id && m_name == other.m_name;
}

bool CIdNamePair::operator<(const CIdNamePair& other) const {
    ASSERT(m_member == other.m_member);
    if (m_id != other.m_id)
        return m_id < other.m_id;
    return m_name.Compare(other.m_name) < 0;
}

void CopyIdNamePairs(CIdNamePairList& out, const CIdNamePairList& in, CMember member, bool addWildcard) {
    // Copies, not assignments: the pairs keep their own member.
    CIdNamePairList result;
    if (addWildcard)
        result.push_back(CIdNamePair::CreateWildcard(member));
    result.insert(result.end(), in.begin(), in.end());
    out.swap(result);
}

// ---- CIdNameQuinter ----

CIdNameQuinter::CIdNameQuinter()
    : CIdNameQuinter(CIdNamePair::CreateWildcard(CMember::Mode()), CIdNamePair::CreateWildcard(CMember::Channel()),
                     CIdNamePair::CreateWildcard(CMember::Location()),
                     CIdNamePair::CreateWildcard(CMember::Instrument()),
                     CIdNamePair::CreateWildcard(CMember::Parameter())) {}

CIdNameQuinter::CIdNameQuinter(const CIdNamePair& mode, const CIdNamePair& channel, const CIdNamePair& location,
                               const CIdNamePair& instrument, const CIdNamePair& parameter)
    : m_mode(mode), m_channel(channel), m_location(location), m_instrument(instrument), m_parameter(parameter) {}

const CIdNamePair& CIdNameQuinter::Pair(CMember member) const {
    if (member == CMember::Channel())
        return m_channel;
    if (member == CMember::Location())
        return m_location;
    if (member == CMember::Instrument())
        return m_instrument;
    if (member == CMember::Parameter())
        return m_parameter;
    ASSERT(member == CMember::Mode());
    return m_mode;
}

CIdNamePair CIdNameQuinter::GetMember(CMember member) const { return Pair(member); }

bool CIdNameQuinter::operator==(const CIdNameQuinter& other) const {
    return m_mode == other.m_mode && m_channel == other.m_channel && m_location == other.m_location &&
           m_instrument == other.m_instrument && m_parameter == other.m_parameter;
}

bool CIdNameQuinter::operator<(const CIdNameQuinter& other) const {
    for (const CMember member :
         {CMember::Mode(), CMember::Channel(), CMember::Location(), CMember::Instrument(), CMember::Parameter()}) {
        const CIdNamePair& mine = Pair(member);
        const CIdNamePair& theirs = other.Pair(member);
        if (mine < theirs)
            return true;
        if (theirs < mine)
            return false;
    }
    return false;
}

// ---- CIdNameQuinterList ----

void CIdNameQuinterList::GetMemberList(CIdNamePairList& out, CMember member, const CIdNamePairList& filter,
                                       bool addWildcard) const {
    std::set<CIdNamePair> found;
    if (addWildcard)
        found.insert(CIdNamePair::CreateWildcard(member));
    for (const CIdNameQuinter& quinter : *this) {
        bool matches = true;
        for (const CIdNamePair& wanted : filter)
            if (quinter.GetMember(wanted.Member()).ID() != wanted.ID()) {
                matches = false;
                break;
            }
        if (matches)
            found.insert(quinter.GetMember(member));
    }
    out.clear();
    out.insert(out.end(), found.begin(), found.end());
}

namespace {

const CMember kQuinterMembers[] = {CMember::Mode(), CMember::Channel(), CMember::Location(), CMember::Instrument(),
                                   CMember::Parameter()};

}  // namespace

void CIdNameQuinterList::WriteToSea(const CString& listName) const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea)
        return;
    CResourceList list(sea, listName.GetString());
    list.RemoveAll();
    for (const CIdNameQuinter& quinter : *this) {
        CResourceEntry* line = list.AddLineTail();
        unsigned field = 0;
        for (const CMember member : kQuinterMembers) {
            const CIdNamePair pair = quinter.GetMember(member);
            line->SetInt(static_cast<int>(pair.ID()), field++);
            line->SetString(pair.Name(), field++);
        }
    }
}

void CIdNameQuinterList::ReadFromSea(const CString& listName) {
    clear();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea)
        return;
    CResourceList list(sea, listName.GetString());
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        auto pair = [line](unsigned field, CMember member) {
            return CIdNamePair(line->GetInt(field), line->GetString(field + 1), member);
        };
        emplace_back(pair(0, CMember::Mode()), pair(2, CMember::Channel()), pair(4, CMember::Location()),
                     pair(6, CMember::Instrument()), pair(8, CMember::Parameter()));
    }
}
