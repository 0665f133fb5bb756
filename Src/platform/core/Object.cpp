/*
 * Keeps the process-wide list of run-time classes and answers kind tests and creation by name from
 * it. An AFX_CLASSINIT adds its class when constructed and takes it out when destroyed, while
 * FromName searches the list; all three hold the registry's mutex. Kind tests need no registry:
 * they follow m_pBaseClass pointers from the object's own class.
 */
#include "platform/core/Object.h"

#include "platform/core/CString.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct ClassRegistry {
    std::mutex mutex;
    std::vector<CRuntimeClass*> classes;  // newest last
};

// Never destroyed: libraries may unregister their classes after the end of main.
ClassRegistry& Registry() {
    // Built on first use, so static AFX_CLASSINIT objects can register in whatever order the
    // libraries initialise them.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetThisClass() { return RUNTIME_CLASS(CObject); }

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

// The virtual call yields the class of the actual object; a class that doesn't override
// GetRuntimeClass counts as its nearest base that does.
BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}

CObject* CRuntimeClass::CreateObject() const {
    if (m_pfnCreateObject == nullptr) {
        TRACE(L"CreateObject: %hs is not dynamically creatable\n", m_lpszClassName);
        return nullptr;
    }
    // The functions made by the IMPLEMENT_ macros return a plain new object, which the caller has
    // to delete.
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr)
        return FALSE;
    // Compares addresses, not names, and starts at this class, so a class counts as derived from
    // itself.
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr)
        return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Newest first, so a class loaded later under an existing name wins while it is loaded.
    for (auto it = registry.classes.rbegin(); it != registry.classes.rend(); ++it) {
        if (std::strcmp((*it)->m_lpszClassName, lpszClassName) == 0)
            return *it;
    }
    return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (lpszClassName == nullptr)
        return nullptr;
    return FromName(platform::ToUtf8(CStringW(lpszClassName)).c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    const CRuntimeClass* pClass = FromName(lpszClassName);
    // FromName has released the mutex by now, so a constructor may itself look up classes without
    // deadlocking.
    return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.classes.push_back(pNewClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Searches from the back to drop the latest entry of this class. The base of the reverse
    // iterator after the match is the match itself: with {A, B, A}, removing A erases index 2.
    auto it = std::find(registry.classes.rbegin(), registry.classes.rend(), m_pClass);
    if (it != registry.classes.rend())
        registry.classes.erase(std::next(it).base());
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    if (pObject != nullptr && pObject->IsKindOf(pClass))
        return pObject;
    return nullptr;
}

CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
    ASSERT(pObject == nullptr || pObject->IsKindOf(pClass));
    // Keeps pClass referenced when ASSERT compiles to nothing.
    UNREFERENCED_PARAMETER(pClass);
    return pObject;
}
