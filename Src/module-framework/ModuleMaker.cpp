#include "module-framework/ModuleMaker.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// The records in order of registration. Made on first use and never freed: the static records
// of every library reach it while that library starts and when it ends, in any order, and a
// record never touches another record.
std::vector<CModuleRegister*>& Registered() {
    static auto* registered = new std::vector<CModuleRegister*>;
    return *registered;
}

constexpr wchar_t kModulesKey[] = L"%s.Modules";
constexpr int kKeyBufferLength = 200;
// Run-time class names are narrow text in this code page.
constexpr unsigned int kClassNameCodePage = 1252;

CString ModulesKey(CString const& name) {
    CString key;
    key.Format(kModulesKey, name.GetString());
    return key;
}

}  // namespace

// ---- CModuleRegister ----

CModuleRegister::CModuleRegister(CRuntimeClass* runtimeClass, wchar_t const* className)
    : m_runtimeClass(runtimeClass), m_linked(true) {
    if (className != nullptr)
        std::wcsncpy(m_className, className, MaxNameLen - 1);
    Registered().push_back(this);
}

CModuleRegister::CModuleRegister() = default;

CModuleRegister::~CModuleRegister() {
    if (!m_linked)
        return;
    std::vector<CModuleRegister*>& registered = Registered();
    const auto found = std::find(registered.begin(), registered.end(), this);
    if (found != registered.end())
        registered.erase(found);
}

CRuntimeClass* CModuleRegister::SearchModule(wchar_t const* className) const {
    if (className == nullptr)
        return nullptr;
    for (CModuleRegister const* record : Registered())
        if (std::wcscmp(record->m_className, className) == 0)
            return record->m_runtimeClass;
    return nullptr;
}

std::vector<CModuleRegister const*> CModuleRegister::Records() {
    std::vector<CModuleRegister*> const& registered = Registered();
    return {registered.begin(), registered.end()};
}

// ---- CModuleMaker ----

CModule* CModuleMaker::CreateClass(wchar_t const* className) {
    CRuntimeClass* runtimeClass = CModuleRegister().SearchModule(className);
    if (runtimeClass == nullptr) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Interner Fehler:  Die Modul-Klasse '%s' konnte nicht gefunden werden!\n",
                      className != nullptr ? className : L"");
        return nullptr;
    }
    // A class of the registry that is no module (a dialog class of the dialog modules) makes none.
    if (!runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModule))) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Interner Fehler:  Die Klasse '%s' ist keine Modul-Klasse!\n", className);
        return nullptr;
    }
    CObject* object = runtimeClass->CreateObject();
    if (object == nullptr) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Interner Fehler:  Ein Modul der Klasse '%s' konnte nicht erzeugt werden!\n", className);
        return nullptr;
    }
    return static_cast<CModule*>(object);
}

CModule* CModuleMaker::CreateModule(wchar_t const* className, wchar_t const* name, wchar_t const* userIfName,
                                    wchar_t const* userIfName2, int bitmapId, CModule* parent,
                                    CCommandDispatcher* dispatcher) {
    CModule* module = CreateClass(className);
    if (module == nullptr)
        return nullptr;
    CString const displayName = userIfName != nullptr ? userIfName : L"";
    if (userIfName2 != nullptr && *userIfName2 != L'\0')
        module->SetUserIfName(displayName, userIfName2);
    else
        module->SetUserIfName(displayName);
    module->SetBitmapId(bitmapId);
    if (parent != nullptr)
        module->SetTopModule(parent->TopModule());
    else
        module->ConnectCommandDispatcher(dispatcher);
    CString const moduleName = name != nullptr ? name : L"";
    try {
        module->Create(moduleName, parent);
    } catch (CModuleMakerException const& error) {
        if (std::strcmp(error.what(), CModuleMakerException::kNotAModuleDialog) != 0) {
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                          L"Internal error, Module Maker:  failed to create %s! (%s %s)\n",
                          error.ClassName().GetString(), moduleName.GetString(), displayName.GetString());
            return module;
        }
        delete module;
        CModule* replacement =
            CreateModule(error.ClassName(), name, userIfName, userIfName2, bitmapId, parent, dispatcher);
        if (replacement != nullptr)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                          L"Configuration outdated:  Class '%s' is no longer a CModuleDialog! (%s %s)\n",
                          error.ClassName().GetString(), moduleName.GetString(), displayName.GetString());
        return replacement;
    } catch (CResourceSeaException const& error) {
        // A setting the store cannot give back ends this module's set-up only, as below.
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Internal error, Module Maker:  failed to create %s! (%s %s) %s\n", className,
                      moduleName.GetString(), displayName.GetString(), error.Text().GetString());
        delete module;
        return nullptr;
    } catch (std::exception const& error) {
        // Any other failure of a module's set-up would end the whole tree: the half-made module
        // goes, reported here, and the tree is built from the rest.
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Internal error, Module Maker:  failed to create %s! (%s %s) %S\n", className,
                      moduleName.GetString(), displayName.GetString(), error.what());
        delete module;
        return nullptr;
    }
    return module;
}

CModule* CModuleMaker::MakeModules(CResourceSea* sea, wchar_t const* key, CModule* parent,
                                   CCommandDispatcher* dispatcher) {
    if (sea == nullptr || !sea->IsListEntry(key))
        return nullptr;
    CResourceList list(sea, key);
    if (list.IsEmpty())
        return nullptr;
    CModule* last = nullptr;
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CString const className = line->GetString(0);
        CString const name = line->GetString(1);
        CString const displayName = line->GetString(2);
        int const bitmapId = line->GetInt(3);
        CString const displayName2 = line->GetString(4);
        // A line not made has been reported by CreateModule; it is skipped with its sub-list.
        last = CreateModule(className, name, displayName, displayName2, bitmapId, parent, dispatcher);
        if (last == nullptr)
            continue;
        if (parent != nullptr)
            parent->AddModule(last);
        MakeModules(sea, ModulesKey(last->Name()), last, nullptr);
    }
    return last;
}

int CModuleMaker::InitModuleProperties(CModule* module) {
    int count = 0;
    CModuleList& subModules = module->SubModules();
    for (POSITION position = subModules.GetHeadPosition(); position != nullptr;) {
        CModule* sub = subModules.GetNextModule(position);
        sub->SetParent(module);
        sub->SetTopModule(module->TopModule());
        if (CCommandDispatcher* dispatcher = module->CommandDispatcher())
            sub->ConnectCommandDispatcher(dispatcher);
        count += 1 + InitModuleProperties(sub);
    }
    return count;
}

namespace {

void AppendLine(CResourceList& list, CModule* module) {
    CResourceEntry* line = list.AddLineTail();
    line->SetText(module->GetRuntimeClass()->m_lpszClassName, 0, kClassNameCodePage);
    line->SetText(module->Name(), 1);
    line->SetText(module->UserIfName(), 2);
    line->SetInt(module->BitmapId(), 3);
    line->SetText(module->UserIfNameNL(), 4);
}

}  // namespace

int CModuleMaker::WriteBack(CResourceSea* sea, wchar_t const* key, CModule* module) {
    // A plain value of the list's name makes way, with a warning.
    sea->ReplaceNonList(key);
    CResourceList list(sea, key);
    list.RemoveAll();
    AppendLine(list, module);
    return WriteBackItem(sea, module) + 1;
}

int CModuleMaker::WriteBackItem(CResourceSea* sea, CModule* module) {
    CString const key = ModulesKey(module->Name());
    if (key.GetLength() >= kKeyBufferLength) {
        // The sub-list is not written: the one stored before stays.
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Interner Fehler:  Die Modul-Liste '%s' hat einen zu langen Namen und wurde nicht "
                      L"geschrieben!\n",
                      key.GetString());
        return 0;
    }
    CModuleList& subModules = module->SubModules();
    if (subModules.IsEmpty()) {
        sea->Delete(key);
        return 0;
    }
    sea->ReplaceNonList(key);
    CResourceList list(sea, key);
    list.RemoveAll();
    int count = 0;
    for (POSITION position = subModules.GetHeadPosition(); position != nullptr;) {
        CModule* sub = subModules.GetNextModule(position);
        AppendLine(list, sub);
        count += 1 + WriteBackItem(sea, sub);
    }
    return count;
}
