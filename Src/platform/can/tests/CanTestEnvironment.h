#pragma once
// What a CAN test runs in: a registry of its own in a fresh folder (so channels are on loopback
// bus 0 unless mapped), and on leaving, no refusal, stall, call log, bus clock or bus log left
// for the next test.

#include "platform/can/CanFaults.h"
#include "platform/can/Loopback.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

namespace platform::can::testing {

class CanTestEnvironment {
public:
    CanTestEnvironment() : m_registry("SONVARA_REGISTRY_DIR", m_folder.Path().string().c_str()) {}
    ~CanTestEnvironment() {
        ResetFaults();
        ResetLoopback();
    }
    CanTestEnvironment(CanTestEnvironment const&) = delete;
    CanTestEnvironment& operator=(CanTestEnvironment const&) = delete;

    platform::testing::TempFolder const& Folder() const { return m_folder; }

    // Sets the back-end text of a channel number.
    void MapChannel(int channel, wchar_t const* target) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Sonvara\\CAN\\Channels", 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        CString name;
        name.Format(L"%d", channel);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<BYTE const*>(target),
                                 static_cast<DWORD>((wcslen(target) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

private:
    platform::testing::TempFolder m_folder;
    platform::testing::ScopedEnv m_registry;
};

}  // namespace platform::can::testing
