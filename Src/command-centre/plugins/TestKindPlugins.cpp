#include "command-centre/plugins/TestKindPlugins.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CCommandCenterPluginTestKindSelector, CCommandCenterPlugin)
IMPLEMENT_DYNCREATE(CCommandCenterPluginSeverityTestKind, CCommandCenterPlugin)

namespace {

constexpr unsigned int kFirstKindText = 19;
constexpr int kLastKind = 13;

// The lines of a list entry as (value 0, value 1); a missing or unreadable number is 0.
std::vector<std::pair<CString, int>> ReadPairs(CString const& key) {
    std::vector<std::pair<CString, int>> pairs;
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return pairs;
    CResourceList list(application, key.GetString());
    if (list.Status() <= 0)
        return pairs;
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr || line->NValues() == 0)
            continue;
        pairs.emplace_back(line->GetString(0), line->NValues() > 1 ? line->GetIntFb(1, 0) : 0);
    }
    return pairs;
}

void WritePairs(CString const& key, std::vector<std::pair<CString, int>> const& pairs) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    application->Delete(key.GetString());
    CResourceEntry* list = application->CreateEntry(key.GetString(), CResourceEntry::kListEntry);
    if (list == nullptr)
        return;
    for (auto const& [text, number] : pairs) {
        CResourceEntry* line = list->AddListLine(L"\"\" 0", CResourceEntry::ListTail);
        if (line == nullptr)
            continue;
        line->SetText(text, 0);
        line->SetInt(number, 1);
    }
}

}  // namespace

CString pluvet::TestKindName(int kind) {
    return kind >= 0 && kind <= kLastKind ? PluvetLoadString(kFirstKindText + static_cast<unsigned>(kind)) : CString();
}

// ---- test-kind selector ----

CCommandCenterPluginTestKindSelector::~CCommandCenterPluginTestKindSelector() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CCommandCenterPluginTestKindSelector::LookupParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const associations = Name() + L"-Associations";
    if (mode == lookup::write) {
        application->LookupInt(mode, Name() + L"-OpMode", m_opMode, 0);
        application->LookupInt(mode, Name() + L"-DefaultTestKind", m_defaultKind, 0);
        WritePairs(associations, m_associations);
        return;
    }
    application->LookupInt(mode, Name() + L"-OpMode", m_opMode, 0);
    application->LookupInt(mode, Name() + L"-DefaultTestKind", m_defaultKind, 0);
    m_associations.clear();
    for (auto& [text, kind] : ReadPairs(associations))
        m_associations.emplace_back(text, kind <= 0 ? 1 : kind);
    McSetDefaultArtDerMessung(m_defaultKind);
}

bool CCommandCenterPluginTestKindSelector::CodeOfMode(int code) const {
    switch (m_opMode) {
    case 0: return code == 18 || code == 19;
    case 1: return code == 8;
    case 2: return code == 1;
    case 3: return code == 25;
    default: return true;
    }
}

bool CCommandCenterPluginTestKindSelector::OnCommand(int code, void const*, wchar_t const* text, long*) {
    if (code == 2) {
        m_chosen = false;
        McSetDefaultArtDerMessung(m_defaultKind);
        return false;
    }
    if (!CodeOfMode(code))
        return false;
    m_chosen = true;
    CString const key = text != nullptr ? text : L"";
    auto const found = std::find_if(m_associations.begin(), m_associations.end(),
                                    [&](Association const& association) { return association.first == key; });
    if (found != m_associations.end()) {
        McSetArtDerMessung(found->second);
    } else if (m_opMode == 0) {
        m_associations.emplace_back(key, 1);
        if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
            windows->RefreshDialectWindow(*this);
    }
    return false;
}

void CCommandCenterPluginTestKindSelector::Apply(int defaultKind, std::vector<Association> const& rows) {
    if (defaultKind >= 0) {
        m_defaultKind = defaultKind;
        McSetDefaultArtDerMessung(m_defaultKind);
        if (!m_chosen)
            McSetArtDerMessung(m_defaultKind);
    }
    for (Association const& row : rows) {
        auto found = std::find_if(m_associations.begin(), m_associations.end(),
                                  [&](Association const& association) { return association.first == row.first; });
        if (found != m_associations.end())
            found->second = row.second;
        else
            m_associations.push_back(row);
    }
    LookupParams(lookup::write);
}

void CCommandCenterPluginTestKindSelector::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Set Test Run Type"))
        windows->ShowDialectWindow(*this);
}

// ---- severity to test kind ----

CCommandCenterPluginSeverityTestKind::~CCommandCenterPluginSeverityTestKind() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CCommandCenterPluginSeverityTestKind::Create(CString const& name, CModule* parent) {
    CCommandCenterPlugin::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CCommandCenterPluginSeverityTestKind::OnEndOfTest),
                              UserIfName(), nullptr);
}

void CCommandCenterPluginSeverityTestKind::LookupParams(int mode) {
    CString const key = Name() + L"-ResultingTestKinds";
    if (mode == lookup::write) {
        std::vector<std::pair<CString, int>> lines;
        for (auto const& [category, kind] : m_kinds) {
            CString number;
            number.Format(L"%d", category);
            lines.emplace_back(number, kind);
        }
        WritePairs(key, lines);
        return;
    }
    m_kinds.clear();
    for (auto const& [category, kind] : ReadPairs(key))
        m_kinds[static_cast<int>(std::wcstol(category.GetString(), nullptr, 10))] = kind;
}

int CCommandCenterPluginSeverityTestKind::Category(int lowest, int highest) const {
    if (highest <= 0 || highest >= m_systemError)
        return 0;
    if (highest < m_threshold)
        return 1;
    return lowest < m_threshold ? 3 : 2;
}

int CCommandCenterPluginSeverityTestKind::KindOf(int category) const {
    auto const found = m_kinds.find(category);
    return found == m_kinds.end() || found->second == 0 ? 1 : found->second;
}

long CCommandCenterPluginSeverityTestKind::OnEndOfTest(unsigned long number, void const*, wchar_t const*, void const*) {
    if (number != 26)
        return 0;
    int lowest = 0;
    int highest = 0;
    // What decides the category; the texts show the severities as found.
    int judgedLowest = 0;
    int judgedHighest = 0;
    if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1)) {
        shop->GetSeveritiesForMode(lowest, highest, -1);
        judgedLowest = lowest;
        judgedHighest = highest;
        if (highest >= m_systemError) {
            // A system error says nothing about the object, but it must not hide the real errors
            // beside it: those below the system-error severity decide.
            std::vector<CResultShop::error_entry_t> errors;
            shop->GetErrors(errors, CResultShop::sort_by_key, -1);
            judgedLowest = judgedHighest = 0;
            bool first = true;
            for (auto const& entry : errors) {
                int const severity = entry.code.Severity < 0 ? 9 : entry.code.Severity;
                if (severity >= m_systemError)
                    continue;
                judgedLowest = first ? severity : std::min(judgedLowest, severity);
                judgedHighest = std::max(judgedHighest, severity);
                first = false;
            }
        }
    }
    int const kind = KindOf(Category(judgedLowest, judgedHighest));
    if (lowest < highest) {
        m_lastSeverity.Format(L"%d bis %d", lowest, highest);
    } else {
        auto const& groups = m_instance.SeverityProperty();
        auto const group = groups.find(QIdx1(lowest));
        if (group != groups.end())
            m_lastSeverity.Format(L"%d: %s", lowest, group->second.SeverityName);
        else
            m_lastSeverity.Format(L"%d", lowest);
    }
    m_lastKind = pluvet::TestKindName(kind);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshDialectWindow(*this);
    McSetArtDerMessung(kind);
    return 1;
}

void CCommandCenterPluginSeverityTestKind::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Art der Messung setzen"))
        windows->ShowDialectWindow(*this);
}
