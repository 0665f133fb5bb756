// The power unit's replies and the sealed unit password on any bytes. The input's lines go to
// the reply handler one by one: every display text stays bounded and a short reply never checks
// a box. The input, split at its first NUL into a unit and a master password, seals and opens
// again to the same unit password.
#include "plc-port/VoskPowerCtrl.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    CVoskPowerCtrl module;
    CVoskPowerCtrlDlg& dialog = module.Dialog();
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        CString line;
        for (std::size_t i = start; i < end; ++i)
            line += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        bool const before = dialog.m_powerTransfer;
        dialog.OnReply(line);
        if (line.GetLength() <= 13 && line.Left(10) == L"PWM_active")
            FUZZ_CHECK(!dialog.m_powerTransfer || before == dialog.m_powerTransfer);
        for (CString const* text : {&dialog.m_voltage, &dialog.m_current, &dialog.m_antennaCurrent,
                                    &dialog.m_temperature, &dialog.m_frequency, &dialog.m_dutyCycle})
            FUZZ_CHECK(text->GetLength() < 400);
        FUZZ_CHECK(dialog.m_resonatorState.GetLength() <= static_cast<int>(bytes.size()));
        start = end + 1;
    }

    std::size_t const split = bytes.find('\0');
    std::string const unitBytes = bytes.substr(0, split);
    std::string const masterBytes = split == std::string::npos ? std::string("m") : bytes.substr(split + 1);
    CString const unit = platform::FromUtf8(unitBytes);
    CString const master = platform::FromUtf8(masterBytes);
    CString const sealed = CVoskPowerCtrl::Seal(unit, master);
    FUZZ_CHECK(CVoskPowerCtrl::Unseal(sealed, master) == unit);
    // Stored text that is no seal opens to nothing or to some text, never crashes.
    CString const stored = platform::FromUtf8(bytes);
    (void)CVoskPowerCtrl::Unseal(stored, master);
    return 0;
}
