#include "command-centre/dialects/ExtErrorDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/decoders/VyrDecoder.h"

#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CVyrDecoderPluginExtError, CVyrDecoderPlugin)

namespace {
wchar_t const kRemoteControl[] = L"ExtErrorRemoteControl";
wchar_t const kManualCodes[] = L"SetExtErrorManualCodes";
}  // namespace

CVyrDecoderPluginExtError::CVyrDecoderPluginExtError() { SetDescription(L"SetExtError\nExtError"); }

CVyrDecoderPluginExtError::~CVyrDecoderPluginExtError() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CVyrDecoderPluginExtError::SetDecoder(CVyrDecoder* decoder) {
    CVyrDecoderPlugin::SetDecoder(decoder);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->RemoveClient(kRemoteControl, this);
        dispatcher->AddClient(kRemoteControl, this, AsCommandHandler(&CVyrDecoderPluginExtError::OnRemoteControl),
                              UserIfName(), nullptr);
    }
}

void CVyrDecoderPluginExtError::OnPopupDialog() {
    m_windowMade = true;
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"External error window"))
        windows->ShowDialectWindow(*this);
}

int CVyrDecoderPluginExtError::DecodeCommand(CString const& command, CString const& arguments) {
    if (command != L"SetExtError" && command != L"ExtError")
        return -1;
    if (CVyrDecoder* decoder = Decoder())
        decoder->TableCommand(L"SetExtError", arguments);
    return 1;
}

void CVyrDecoderPluginExtError::SetManualCode(int row, int code) {
    if (row >= 0 && row < kRows)
        m_manualCodes[static_cast<size_t>(row)] = code;
}

void CVyrDecoderPluginExtError::LoadManualCodes() {
    if (CResourceSea* status = CSeaBase::StatusSea())
        status->LookupIntVector(lookup::readonly, kManualCodes, m_manualCodes.data(), kRows);
}

void CVyrDecoderPluginExtError::StoreManualCodes(std::array<int, kRows> const& codes) {
    m_manualCodes = codes;
    std::array<int, kRows> values = codes;
    if (CResourceSea* status = CSeaBase::StatusSea())
        status->LookupIntVector(lookup::write, kManualCodes, values.data(), kRows);
}

bool CVyrDecoderPluginExtError::SendCode(int code, bool clear, bool withValues, float value, float limit,
                                         float position) {
    if (code < 1)
        return false;
    CString text;
    text.Format(L"%s%d", clear ? L"-" : L"", code);
    if (withValues) {
        CString values;
        values.Format(L" %g %g %g", static_cast<double>(value), static_cast<double>(limit),
                      static_cast<double>(position));
        text += values;
    }
    DecodeCommand(L"SetExtError", text.Left(kTextLimit));
    return true;
}

long CVyrDecoderPluginExtError::OnRemoteControl(unsigned long number, void const*, wchar_t const*, void const*) {
    pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows();
    if (number == 0)
        return 1;
    if (number == 1) {
        OnPopupDialog();
        return 1;
    }
    if (number == 2) {
        if (windows != nullptr && windows->DialectWindowShown(*this))
            windows->CloseDialectWindow(*this);
        return 1;
    }
    bool const send = number >= 11 && number <= 15;
    bool const clear = number >= 21 && number <= 25;
    if (!send && !clear)
        return 0;
    if (!m_windowMade)
        return 1;
    int const row = static_cast<int>(number) - (send ? 11 : 21);
    if (m_windowSend && windows != nullptr && windows->DialectWindowShown(*this)) {
        m_windowSend(row, clear);
        return 1;
    }
    SendCode(ManualCodes()[static_cast<size_t>(row)], clear, false, 0.0f, 0.0f, 0.0f);
    return 1;
}
