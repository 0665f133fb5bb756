#pragma once
// A library's access to its own string table: CLibMgr loads texts of one module by id and
// formats texts with numbered inserts; CSwitchResourceDefault makes its module the first one
// searched for resources for as long as it lives.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CLibMgr {
public:
    explicit CLibMgr(HINSTANCE hInstance) : m_hInstance(hInstance) {}
    CLibMgr(const CLibMgr&) = default;
    CLibMgr& operator=(const CLibMgr&) = delete;
    virtual ~CLibMgr() = default;

    // True exactly when LoadStringW finds a non-empty text for the id in this module.
    bool HasString(unsigned int id) const;
    // The text of the id in this module. Throws std::invalid_argument("String-Resource not
    // found") when the module has no text (or an empty one) for it.
    CString LoadStringW(unsigned int id);
    // The text of the id found through the resource search (the current resource module
    // first) with "%1" (and "%2") replaced; empty when no module has the id.
    CString FormatString(unsigned int id, const wchar_t* arg1) const;
    CString FormatString2(unsigned int id, const wchar_t* arg1, const wchar_t* arg2) const;

protected:
    HINSTANCE m_hInstance;
};

// Scope guard: the module is the current resource module until the object goes; then the
// module that was current at construction is current again. A null module switches nothing.
class FUNDREL_EXPORT CSwitchResourceDefault : public CLibMgr {
public:
    explicit CSwitchResourceDefault(HINSTANCE hInstance);
    // Copies both handles and switches nothing; the copy restores the saved module too.
    CSwitchResourceDefault(const CSwitchResourceDefault&) = default;
    CSwitchResourceDefault& operator=(const CSwitchResourceDefault&) = delete;
    ~CSwitchResourceDefault() override;

private:
    HINSTANCE m_hSaved;
};
