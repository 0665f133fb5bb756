#include "Bellcove/RegistryKey.h"

#include "platform/core/Errors.h"

#include <utility>
#include <vector>

CRegistryKey::CRegistryKey(CRegistryKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}

CRegistryKey& CRegistryKey::operator=(CRegistryKey&& other) noexcept {
    if (this != &other) {
        Close();
        m_key = std::exchange(other.m_key, nullptr);
    }
    return *this;
}

CRegistryKey::~CRegistryKey() { Close(); }

bool CRegistryKey::Create(const wchar_t* subKey) {
    Close();
    return RegCreateKeyW(HKEY_CURRENT_USER, subKey, &m_key) == ERROR_SUCCESS;
}

bool CRegistryKey::Open(const wchar_t* subKey) {
    Close();
    return RegOpenKeyW(HKEY_CURRENT_USER, subKey, &m_key) == ERROR_SUCCESS;
}

bool CRegistryKey::OpenFallback(const wchar_t* subKey) {
    if (Open(subKey))
        return true;
    Create(subKey);
    return Open(subKey);
}

void CRegistryKey::Close() {
    if (m_key == nullptr)
        return;
    VERIFY(RegCloseKey(m_key) == ERROR_SUCCESS);
    m_key = nullptr;
}

bool CRegistryKey::VerifyValue(const wchar_t* valueName) const {
    DWORD type = 0;
    DWORD size = 0;
    return RegQueryValueExW(m_key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

bool CRegistryKey::SetStringValue(const wchar_t* text, const wchar_t* valueName) {
    const CString value(text != nullptr ? text : L"");
    const DWORD bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    return RegSetValueExW(m_key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()), bytes) ==
           ERROR_SUCCESS;
}

bool CRegistryKey::GetStringValue(CString& text, const wchar_t* valueName) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(m_key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    ASSERT(type == REG_SZ);
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    VERIFY(RegQueryValueExW(m_key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
           ERROR_SUCCESS);
    buffer[std::min<size_t>(size / sizeof(wchar_t), buffer.size() - 1)] = L'\0';
    text = buffer.data();
    return true;
}

bool CRegistryKey::GetStringValueFallback(CString& text, const wchar_t* valueName) {
    if (GetStringValue(text, valueName))
        return true;
    return SetStringValue(text, valueName);
}

bool CRegistryKey::SetIntValue(unsigned long value, const wchar_t* valueName) {
    const DWORD data = static_cast<DWORD>(value);
    return RegSetValueExW(m_key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
           ERROR_SUCCESS;
}

bool CRegistryKey::GetIntValue(unsigned long& value, const wchar_t* valueName) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(m_key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    ASSERT(type == REG_DWORD && size == sizeof(DWORD));
    DWORD data = 0;
    size = sizeof(data);
    VERIFY(RegQueryValueExW(m_key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS);
    value = data;
    return true;
}

bool CRegistryKey::GetIntValueFallback(unsigned long& value, const wchar_t* valueName) {
    if (GetIntValue(value, valueName))
        return true;
    return SetIntValue(value, valueName);
}
