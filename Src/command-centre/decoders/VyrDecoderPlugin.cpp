#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/decoders/VyrDecoder.h"

#include "platform/core/MessageBox.h"

IMPLEMENT_DYNAMIC(CVyrDecoderPlugin, CModule)

void CVyrDecoderPlugin::Create(CString const& name, CModule* parent) { CModule::Create(name, parent); }

void CVyrDecoderPlugin::OnPopupDialog() {
    if (m_description.IsEmpty())
        return;
    CString text;
    text.Format(L"%s\n\n%s", static_cast<wchar_t const*>(PluvetLoadString(pluvet_text::ExtensionCommands)),
                static_cast<wchar_t const*>(m_description));
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

int CVyrDecoderPlugin::BuildContextMenu(CMenu* menu) {
    if (!m_offerDebugVerbose || menu == nullptr)
        return 0;
    pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Decoder plug-in menu");
    if (windows == nullptr)
        return 0;
    windows->ReplaceFirstMenuEntry(menu, PluvetLoadString(pluvet_text::DebugVerbose), m_debugVerbose);
    return 1;
}

void CVyrDecoderPlugin::ProcessContextMenu(int entry) {
    if (entry == 1)
        m_debugVerbose = !m_debugVerbose;
}

void CVyrDecoderPlugin::ReplyNumber(int n) {
    if (m_decoder != nullptr)
        m_decoder->ReplyNumber(n);
}

// A dialect that was never given a decoder has nobody to answer to.
void CVyrDecoderPlugin::ReplyText(CString const& text) {
    if (m_decoder != nullptr)
        m_decoder->ReplyText(text);
}
