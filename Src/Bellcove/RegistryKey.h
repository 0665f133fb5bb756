#pragma once
// A handle to one registry key below the current user's root, with string and 32-bit number
// values. The fallback reads store the caller's value when none is stored, so that a first run
// leaves every setting visible in the registry.

#include "platform/core/CString.h"
#include "platform/core/Registry.h"
#include "Bellcove/BellcoveExport.h"

class BELLCOVE_EXPORT CRegistryKey {
public:
    CRegistryKey() = default;
    // A key is closed once: copies are not allowed, a move hands the open key over.
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    CRegistryKey(CRegistryKey&& other) noexcept;
    CRegistryKey& operator=(CRegistryKey&& other) noexcept;
    virtual ~CRegistryKey();

    // Creates the key or opens it when it exists.
    bool Create(const wchar_t* subKey);
    bool Open(const wchar_t* subKey);
    // Open; when that fails, Create and Open again.
    bool OpenFallback(const wchar_t* subKey);
    void Close();
    bool IsOpen() const { return m_key != nullptr; }

    bool VerifyValue(const wchar_t* valueName) const;
    // Note the order: the value first, its name second.
    bool SetStringValue(const wchar_t* text, const wchar_t* valueName);
    bool GetStringValue(CString& text, const wchar_t* valueName) const;
    bool GetStringValueFallback(CString& text, const wchar_t* valueName);
    bool SetIntValue(unsigned long value, const wchar_t* valueName);
    bool GetIntValue(unsigned long& value, const wchar_t* valueName) const;
    bool GetIntValueFallback(unsigned long& value, const wchar_t* valueName);

private:
    HKEY m_key = nullptr;
};
