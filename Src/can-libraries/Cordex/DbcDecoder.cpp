// The wave editor's build of the DBC decoder.

#include "can-libraries/Cordex/DbcDecoder.h"

#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"

namespace Cordex {

// Wraps the Cormant decoder held in m_decoder: decoding, file and text calls go straight through
// to it. The constructor wires two additions, message boxes for its reports and OnSettingsOK for
// confirmed settings. OnSettingsOK posts to the window last given to RegisterWindowsCallback, and
// the auto-save flag reaches m_decoder only through ChangeSettings.
UINT MessageBoxType(int type) {
    switch (type) {
    case 4: return MB_OK | MB_ICONERROR;
    case 3: return MB_OK | MB_ICONWARNING;
    default: return MB_OK | MB_ICONINFORMATION;
    }
}

}  // namespace Cordex

namespace {

// The braces fill Reports by position: first the reporter that puts the syntax error heading above
// the text, then the one that shows the text unchanged. Both boxes hold up the caller until the
// user closes them.
Cormant::CDbcDecoder::Reports BoxReports() {
    return {[](std::wstring const& text, int type) {
                CString box;
                box.Format(L"Syntax error in DBC/XML!\n\n%s", text.c_str());
                AfxMessageBox(box, Cordex::MessageBoxType(type));
            },
            [](std::wstring const& text, int type) { AfxMessageBox(text.c_str(), Cordex::MessageBoxType(type)); }};
}

}  // namespace

CDbcDecoder::CDbcDecoder(CString const& InstanceName, DecodedFn onDecoded)
    : m_instance(InstanceName), m_decoder(InstanceName, std::move(onDecoded), BoxReports()) {
    // The lambda keeps this, so the object must stay where it is; the deleted copy operations
    // leave no move either.
    m_decoder.RegisterOnSettingsConfirmed([this] { OnSettingsOK(); });
}

bool CDbcDecoder::Create() { return m_decoder.Create(); }

void CDbcDecoder::DbcXmlBeschreibungInterpretieren() { m_decoder.UpdateFromDbcFile(); }

void CDbcDecoder::Decode(Cordex::CanMessage const& frame) const { m_decoder.Decode(frame); }

void CDbcDecoder::EnumSignals(std::function<void(Cordex::CDbcSignal&)> const& fn) { m_decoder.EnumSignals(fn); }

void CDbcDecoder::Clear() { m_decoder.Clear(); }

bool CDbcDecoder::SetFileName(CString const& file) { return m_decoder.SetFileName(file); }

bool CDbcDecoder::SetDbcXmlContent(CString const& text) { return m_decoder.SetDbcXmlContent(text); }

bool CDbcDecoder::GetFileName(CString& file) const { return m_decoder.GetFileName(file); }

bool CDbcDecoder::GetDbcXmlContent(CString& text) const { return m_decoder.GetDbcXmlContent(text); }

void CDbcDecoder::SetApplicationSignals(Cordex::AppSignalList& signals) { m_decoder.SetApplicationSignals(signals); }

void CDbcDecoder::RegisterOnDecoderModification(std::function<void()> fn) {
    m_decoder.RegisterOnDecoderModification(std::move(fn));
}

void CDbcDecoder::ChangeSettings() {
    // SetAutoSave only stores the flag, so it is handed over here, before the dialog opens.
    m_decoder.SetAutoSaveFile(m_autoSave);
    m_decoder.CallSettingsDialog();
}

void CDbcDecoder::RegisterWindowsCallback(HWND ziel, UINT nachricht, UINT wParam) {
    m_target = ziel;
    m_message = nachricht;
    m_wParam = wParam;
}

void CDbcDecoder::OnSettingsOK() {
    // The window may have been destroyed since it was registered, hence IsWindow at the time of
    // posting. PostMessage does not wait for the window to handle the notice.
    if (m_target != nullptr && ::IsWindow(m_target) && m_message > 0)
        ::PostMessage(m_target, m_message, m_wParam, 0);
}
