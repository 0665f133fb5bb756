#include "module-framework/Module.h"

#include "Bellcove/SeaBase.h"

#include <cassert>

IMPLEMENT_DYNCREATE(CModule, CObject)

namespace {

constexpr int kDefaultUserLevel = 2;

bool IsOfClass(CModule const* module, CRuntimeClass const* runtimeClass) {
    return runtimeClass == nullptr || module->IsKindOf(runtimeClass);
}

bool IsEmptyText(wchar_t const* text) { return text == nullptr || *text == L'\0'; }

}  // namespace

bool ModuleNameMatches(wchar_t const* moduleName, wchar_t const* searched) {
    size_t const length = wcslen(moduleName);
    if (length != wcslen(searched))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (moduleName[i] != searched[i] && moduleName[i] != L':' && searched[i] != L':')
            return false;
    return true;
}

// ---- CModule ----

CModule::CModule() : CModule(CString(), kDefaultBitmapId) {}

CModule::CModule(CString const& userIfName, int bitmapId)
    : m_userIfName(userIfName), m_userIfNameNL(userIfName), m_subModules(false), m_bitmapId(bitmapId) {}

CModule::~CModule() { m_subModules.DeleteAllModules(); }

void CModule::Create(CString const& name, CModule* parent) {
    assert(parent != this);
    m_className = CString(GetRuntimeClass()->m_lpszClassName);
    m_name = name;
    if (m_userIfName.IsEmpty())
        m_userIfName = name;
    m_parent = parent;
    if (parent != nullptr) {
        m_topModule = parent->TopModule();
        m_dispatcher = parent->CommandDispatcher();
    } else
        m_topModule = this;
}

void CModule::PostCreate() {
    POSITION position = m_subModules.GetHeadPosition();
    while (position != nullptr)
        m_subModules.GetNextModule(position)->PostCreate();
}

CString const& CModule::InfoText() const {
    if (m_userIfName == m_userIfNameNL)
        m_infoText.Format(L"%s:\n\nClass: %s\nInstance: %s\nmin. user level: %d", m_userIfName.GetString(),
                          m_className.GetString(), m_name.GetString(), m_minUserLevel);
    else
        m_infoText.Format(L"%s (%s):\n\nClass: %s\nInstance: %s\nmin. user level: %d", m_userIfName.GetString(),
                          m_userIfNameNL.GetString(), m_className.GetString(), m_name.GetString(), m_minUserLevel);
    return m_infoText;
}

int CModule::CurrentUserLevel() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CResourceEntry* entry = sea != nullptr ? sea->FindEntry(L"CurrentUserLevel") : nullptr;
    if (entry == nullptr || entry->NValues() == 0)
        return kDefaultUserLevel;
    return entry->GetInt(0);
}

CCommandDispatcher*& CModule::CommandDispatcher() {
    if (m_dispatcher != nullptr || m_parent == nullptr)
        return m_dispatcher;
    return m_parent->CommandDispatcher();
}

void CModule::SetUserIfName(CString const& name) {
    m_userIfName = name;
    m_userIfNameNL = name;
}

void CModule::SetUserIfName(CString const& name, CString const& nameNL) {
    m_userIfName = name;
    m_userIfNameNL = nameNL;
}

CModule* CModule::FindModule(wchar_t const* name, CRuntimeClass const* runtimeClass, int depth) {
    if (IsOfClass(this, runtimeClass) && (IsEmptyText(name) || m_name == name))
        return this;
    return m_subModules.FindModule(name, runtimeClass, depth);
}

CModule* CModule::FindModuleByName(wchar_t const* name) {
    if (name != nullptr && m_name == name)
        return this;
    return m_subModules.FindModuleByName(name);
}

CModule* CModule::FindModuleByClassName(wchar_t const* className) {
    if (className != nullptr && m_className == className)
        return this;
    return m_subModules.FindModuleByClassName(className, -1);
}

unsigned int CModule::FindModules(CModuleList& found, wchar_t const* name, CRuntimeClass const* runtimeClass,
                                  int depth) const {
    return m_subModules.FindModules(found, name, runtimeClass, depth);
}

// ---- CModuleList ----

CModuleList::CModuleList(bool notOwning) : CObList(10), m_notOwning(notOwning) {}

CModuleList::~CModuleList() { DeleteAllModules(); }

POSITION CModuleList::AddModule(CModule* module) { return AddTail(module); }

void CModuleList::RemoveModule(CModule* module) {
    if (POSITION position = Find(module))
        RemoveAt(position);
}

void CModuleList::DeleteAllModules() {
    if (m_notOwning)
        return;
    // Each module leaves the list before it is deleted, so a module that looks at its
    // parent's list while it dies finds only living ones.
    while (!IsEmpty())
        delete static_cast<CModule*>(RemoveHead());
}

CModule* CModuleList::GetNextModule(POSITION& position) const { return static_cast<CModule*>(GetNext(position)); }

CModule* CModuleList::GetPrevModule(POSITION& position) const { return static_cast<CModule*>(GetPrev(position)); }

CModule* CModuleList::GetModuleAtPosition(POSITION const& position) const {
    return static_cast<CModule*>(GetAt(position));
}

CModule* CModuleList::FindNextModule(POSITION& position, wchar_t const* name, CRuntimeClass const* runtimeClass) const {
    if (IsEmptyText(name) && runtimeClass == nullptr)
        return nullptr;
    if (position == nullptr)
        position = GetHeadPosition();
    while (position != nullptr) {
        CModule* module = GetNextModule(position);
        if ((IsEmptyText(name) || ModuleNameMatches(module->Name(), name)) && IsOfClass(module, runtimeClass))
            return module;
    }
    return nullptr;
}

CModule* CModuleList::FindModule(wchar_t const* name, CRuntimeClass const* runtimeClass, int depth) const {
    if (IsEmptyText(name) && runtimeClass == nullptr)
        return nullptr;
    POSITION position = nullptr;
    if (CModule* hit = FindNextModule(position, name, runtimeClass))
        return hit;
    if (depth == 0)
        return nullptr;
    for (position = GetHeadPosition(); position != nullptr;) {
        CModule* module = GetNextModule(position);
        if (module->SubModules().IsEmpty())
            continue;
        if (CModule* hit = module->SubModules().FindModule(name, runtimeClass, depth - 1))
            return hit;
    }
    return nullptr;
}

unsigned int CModuleList::FindModules(CModuleList& found, wchar_t const* name, CRuntimeClass const* runtimeClass,
                                      int depth) const {
    if (IsEmptyText(name) && runtimeClass == nullptr)
        return 0;
    unsigned int count = 0;
    POSITION position = nullptr;
    do {
        CModule* module = FindNextModule(position, name, runtimeClass);
        if (module == nullptr)
            break;
        found.AddModule(module);
        ++count;
    } while (position != nullptr);
    if (depth == 0)
        return count;
    for (position = GetHeadPosition(); position != nullptr;) {
        CModule* module = GetNextModule(position);
        if (!module->SubModules().IsEmpty())
            count += module->SubModules().FindModules(found, name, runtimeClass, depth - 1);
    }
    return count;
}

unsigned int CModuleList::FindModulesByUIName(CModuleList& found, CString const& userIfName,
                                              CRuntimeClass const* runtimeClass, int depth) const {
    unsigned int count = 0;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CModule* module = GetNextModule(position);
        if (module->UserIfName() == userIfName && IsOfClass(module, runtimeClass)) {
            found.AddModule(module);
            ++count;
        }
        if (depth != 0 && !module->SubModules().IsEmpty())
            count += module->SubModules().FindModulesByUIName(found, userIfName, runtimeClass, depth - 1);
    }
    return count;
}

CModule* CModuleList::FindModuleByClassName(wchar_t const* className, int depth) const {
    if (IsEmptyText(className))
        return nullptr;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CModule* module = GetNextModule(position);
        if (module->ClassName() == className)
            return module;
        if (depth != 0 && !module->SubModules().IsEmpty())
            if (CModule* hit = module->SubModules().FindModuleByClassName(className, depth - 1))
                return hit;
    }
    return nullptr;
}

bool CModuleList::VerifyModule(CModule const* module) const {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CModule const* entry = GetNextModule(position);
        if (entry == module || entry->SubModules().VerifyModule(module))
            return true;
    }
    return false;
}

namespace {

wchar_t NextCodeCharacter(wchar_t current) { return current == L'Z' ? L'a' : static_cast<wchar_t>(current + 1); }

wchar_t PreviousCodeCharacter(wchar_t current) { return current == L'a' ? L'Z' : static_cast<wchar_t>(current - 1); }

}  // namespace

CString CModuleList::ModulePositionCode(CModule const* module) const {
    wchar_t current = L'A';
    for (POSITION position = GetHeadPosition(); position != nullptr; current = NextCodeCharacter(current)) {
        CModule const* entry = GetNextModule(position);
        if (entry == module)
            return CString(current);
        CString const below = entry->SubModules().ModulePositionCode(module);
        if (!below.IsEmpty())
            return CString(current) + below;
    }
    return CString();
}

CModule* CModuleList::FindModuleByPositionCode(CString code) const {
    if (code.IsEmpty())
        return nullptr;
    wchar_t counter = code[0];
    CString const rest = code.Mid(1);
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CModule* entry = GetNextModule(position);
        if (counter == L'A')
            return rest.IsEmpty() ? entry : entry->SubModules().FindModuleByPositionCode(rest);
        counter = PreviousCodeCharacter(counter);
    }
    return nullptr;
}
