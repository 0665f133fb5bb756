#pragma once
// The module registry and the module maker. Every library that carries module classes defines
// one static CModuleRegister per class; loading the library links them into one process-wide
// list, searched by class name. The maker creates modules by that name, builds a whole tree from
// the module lists of a configuration sea (five fields a line: class, name, display name, bitmap
// id, neutral display name; a module's sub-modules under "<name>.Modules") and writes a tree
// back the same way. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <stdexcept>
#include <vector>
#include "module-framework/NodaraExport.h"

class CModule;
class CCommandDispatcher;
class CResourceSea;

class NODARA_EXPORT CModuleRegister {
public:
    // Array size of the stored class name: 99 characters and the terminator.
    static constexpr unsigned int MaxNameLen = 100;

    // Appends the record to the list; a longer name is cut to 99 characters.
    CModuleRegister(CRuntimeClass* runtimeClass, wchar_t const* className);
    // A record outside the list, only for calling SearchModule.
    CModuleRegister();
    // A linked record leaves the list, so a plug-in that is unloaded leaves no dangling record.
    ~CModuleRegister();
    CModuleRegister(CModuleRegister const&) = delete;
    CModuleRegister& operator=(CModuleRegister const&) = delete;

    // The first registration of exactly that name (case-sensitive); null when none.
    CRuntimeClass* SearchModule(wchar_t const* className) const;

    // The linked records at the time of the call, in order of registration; a record may go
    // when its library is unloaded, so the copy is valid only while every library stays.
    static std::vector<CModuleRegister const*> Records();
    wchar_t const* ClassName() const { return m_className; }
    CRuntimeClass* RuntimeClass() const { return m_runtimeClass; }

private:
    CRuntimeClass* m_runtimeClass = nullptr;
    wchar_t m_className[MaxNameLen] = {};
    bool m_linked = false;
};

class NODARA_EXPORT CModuleMakerException : public std::invalid_argument {
public:
    CModuleMakerException(char const* what, CString const& className, CRuntimeClass* runtimeClass)
        : std::invalid_argument(what), m_className(className), m_runtimeClass(runtimeClass) {}

    CString const& ClassName() const { return m_className; }
    CRuntimeClass* RuntimeClass() const { return m_runtimeClass; }

    // The what-text of a dialog-module line that names a module class.
    static constexpr char kNotAModuleDialog[] = "not a ModuleDialog";

private:
    CString m_className;
    CRuntimeClass* m_runtimeClass;
};

class NODARA_EXPORT CModuleMaker {
public:
    // Creates and sets up one module; the caller links it into the parent's list. Null when the
    // class is unknown or cannot be created (reported).
    static CModule* CreateModule(wchar_t const* className, wchar_t const* name, wchar_t const* userIfName,
                                 wchar_t const* userIfName2, int bitmapId, CModule* parent,
                                 CCommandDispatcher* dispatcher);
    // The modules of the list under `key` and, depth first, their sub-modules; the module of the
    // last line (null when the list is missing or empty or that line failed).
    static CModule* MakeModules(CResourceSea* sea, wchar_t const* key, CModule* parent, CCommandDispatcher* dispatcher);
    // Passes parent, top module and dispatcher down; returns the number of modules below.
    static int InitModuleProperties(CModule* module);
    // One line for `module` under `key`, then the lists of its sub-tree; returns the lines written.
    static int WriteBack(CResourceSea* sea, wchar_t const* key, CModule* module);
    static int WriteBackItem(CResourceSea* sea, CModule* module);

protected:
    static CModule* CreateClass(wchar_t const* className);
};
