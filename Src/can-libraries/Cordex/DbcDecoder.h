#pragma once
// The DBC decoder as the wave editor's decoder library carries it: it decodes as Cormant's does
// (the same signal, message and application-signal classes), shows the description's faults in
// message boxes by their type, passes an auto-save flag to the settings, and after the user
// confirmed the settings reloads and posts a notice to the window the host registered. The host
// drives decoding and settings from one thread.

#include "can-libraries/Cormant/DbcDecoder.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <functional>
#include "can-libraries/Cordex/CordexExport.h"

namespace Cordex {

using Cormant::AppSignalList;
using Cormant::CAppSignal;
using Cormant::CDbcMessage;
using Cormant::CDbcSignal;
using CanMessage = ZorCanDriverKvaser::CanMessage;

// The boxes of the description's faults: type 4 the error icon, 3 the warning icon, any other
// information.
CORDEX_EXPORT UINT MessageBoxType(int type);

}  // namespace Cordex

class CORDEX_EXPORT CDbcDecoder {
public:
    using DecodedFn = Cormant::CDbcDecoder::DecodedFn;

    // Throws when the settings controller cannot be made.
    CDbcDecoder(CString const& InstanceName, DecodedFn onDecoded);
    CDbcDecoder(CDbcDecoder const&) = delete;
    CDbcDecoder& operator=(CDbcDecoder const&) = delete;

    bool Create();
    // Reloads the description (what Create does).
    void DbcXmlBeschreibungInterpretieren();
    void Decode(Cordex::CanMessage const& frame) const;
    void EnumSignals(std::function<void(Cordex::CDbcSignal&)> const& fn);
    void Clear();
    bool SetFileName(CString const& file);
    bool SetDbcXmlContent(CString const& text);
    bool GetFileName(CString& file) const;
    bool GetDbcXmlContent(CString& text) const;
    void SetApplicationSignals(Cordex::AppSignalList& signals);
    void RegisterOnDecoderModification(std::function<void()> fn);
    void SetAutoSave(bool on) { m_autoSave = on; }
    bool AutoSave() const { return m_autoSave; }
    // The auto-save flag to the settings, then the settings dialog.
    void ChangeSettings();
    void RegisterWindowsCallback(HWND ziel, UINT nachricht, UINT wParam);
    // The notice to the registered window: posted when it exists and the message number is above 0.
    void OnSettingsOK();

    CString const& InstanceName() const { return m_instance; }
    Cormant::CDbcDecoder& Native() { return m_decoder; }

private:
    CString const m_instance;
    bool m_autoSave = false;
    HWND m_target = nullptr;
    uint32_t m_message = 0;
    uint32_t m_wParam = 0;
    Cormant::CDbcDecoder m_decoder;
};
