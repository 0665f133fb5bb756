#pragma once
// What the test page shared by the serial ports and the UDP port holds and does: seven test
// texts, the type and two mode texts, the current string and three owner slots (serial text
// port, UDP port, worker-thread serial port). Its buttons build the current string and tell
// every owner set: code 14 feeds it to the decoder as if received, code 13 sends it out as an
// answer. The window that shows it lives in the window library.

#include "platform/core/CString.h"

#include <array>
#include "plc-port/PlexoExport.h"

class CModule;
class CResourceSea;

namespace plexo {

class PLEXO_EXPORT CSerPortTestPage {
public:
    static constexpr int kTexts = 7;
    static constexpr int kOwnerSlots = 3;

    CSerPortTestPage();

    void SetOwner(int slot, CModule* owner);
    CModule* Owner(int slot) const { return m_owners[static_cast<std::size_t>(slot)]; }

    // "In" (feed) and "Out" (send) of row 0..6.
    void In(int row);
    void Out(int row);
    // "Insert:", "Mode:" (first or second mode text), and the fixed commands, all fed as received.
    void Insert();
    void Mode(int which);
    void Fixed(wchar_t const* command);

    CString const& Current() const { return m_current; }
    CString& Text(int row) { return m_texts[static_cast<std::size_t>(row)]; }
    CString& TypeText() { return m_type; }
    CString& ModeText(int which) { return which == 0 ? m_mode : m_mode2; }

    // The ten texts under the module's name with "%TestText1".."%TestText7" and
    // "%TestTextTypeMode", with the store's mode.
    void Lookup(CResourceSea* sea, CString const& moduleName, int mode);

    bool m_isOpen = false;

private:
    void Notify(int code);

    std::array<CModule*, kOwnerSlots> m_owners{};
    CString m_current;
    std::array<CString, kTexts> m_texts;
    CString m_type;
    CString m_mode;
    CString m_mode2;
};

}  // namespace plexo
