#include "command-centre/dialects/ShiftTestDialects.h"

#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/dialects/DialectFlow.h"
#include "command-centre/plugins/SgwEgwPlugin.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginUbersee, CVyrDecoderPlugin)
IMPLEMENT_DYNCREATE(CVyrDecoderPluginSgwEgw, CVyrDecoderPlugin)

// ---- ratio and differential tests ----

CVyrDecoderPluginUbersee::CVyrDecoderPluginUbersee() {
    SetDescription(L"StartRatioText\nEndRatioTest\nStartDiffTest\nEndDiffTest\nGetRatioValue\nGetInvRatioValue");
}

void CVyrDecoderPluginUbersee::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(L"CC-RatioTest-R\u00fcckruf", this,
                              AsCommandHandler(&CVyrDecoderPluginUbersee::OnRatioTestDone), UserIfName(), nullptr);
}

CString const& CVyrDecoderPluginUbersee::InfoText() const {
    m_info = CVyrDecoderPlugin::InfoText() +
             L"\r\nThis plugin implements commands for contolling\r\nratio and speed differential tests.";
    return m_info;
}

long CVyrDecoderPluginUbersee::FlowControl(unsigned long code, void const* data, wchar_t const* text) {
    return pluvet::DialectFlow(*this, code, data, text);
}

long CVyrDecoderPluginUbersee::OnRatioTestDone(unsigned long number, void const*, wchar_t const*, void const*) {
    ReplyNumber(static_cast<int>(number));
    return 0;
}

int CVyrDecoderPluginUbersee::DecodeCommand(CString const& command, CString const& arguments) {
    if (command == L"StartRatioTest" || command == L"StartDiffTest") {
        FlowControl(13, nullptr, command == L"StartRatioTest" ? L"Ratio" : L"Diff");
        ReplyNumber(1);
        return 1;
    }
    if (command == L"EndRatioTest" || command == L"EndDiffTest") {
        // The verdict follows through "CC-RatioTest-Rückruf".
        FlowControl(13, nullptr, L"Finished");
        return 1;
    }
    if (command == L"GetRatioValue" || command == L"GetInvRatioValue")
        return ReplyRatio(arguments, command == L"GetInvRatioValue");
    return -1;
}

// Only a value of the ratio instrument in the named step counts.
int CVyrDecoderPluginUbersee::ReplyRatio(CString const& modeName, bool inverse) {
    int const mode = ParamInstance().ModeId(modeName.GetString());
    if (mode == -1)
        return 0;
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr)
        return 0;
    auto const& values = store->SingleValueMap();
    auto const found = values.lower_bound(QClavis(mode, kRatioInstrument, -1, -1, -1, -1));
    float value = 0.0f;
    if (found != values.end() && found->first.part[0] == mode && found->first.part[1] == kRatioInstrument)
        value = found->second.Value;
    // A value that is not finite is no ratio.
    if (value == 0.0f || !std::isfinite(value)) {
        ReplyText(L"0");
        return 0;
    }
    CString text;
    text.Format(L"%5.3f", inverse ? 1.0 / value : static_cast<double>(value));
    ReplyText(text);
    return 1;
}

// ---- gear shifts ----

CVyrDecoderPluginSgwEgw::CVyrDecoderPluginSgwEgw() { SetDescription(L"SGW\nEGW"); }

void CVyrDecoderPluginSgwEgw::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(L"CC-SGW-EGW-R\u00fcckruf", this,
                              AsCommandHandler(&CVyrDecoderPluginSgwEgw::OnShiftJudged), UserIfName(), nullptr);
}

CString const& CVyrDecoderPluginSgwEgw::InfoText() const {
    m_info = CVyrDecoderPlugin::InfoText() +
             L"\r\nThis plugin implements commands for contolling\r\nshifting tests (SGW and EGW).";
    return m_info;
}

long CVyrDecoderPluginSgwEgw::FlowControl(unsigned long code, void const* data, wchar_t const* text) {
    return pluvet::DialectFlow(*this, code, data, text);
}

bool CVyrDecoderPluginSgwEgw::Quarn() const { return Decoder() != nullptr && Decoder()->QuarnMode(); }

long CVyrDecoderPluginSgwEgw::OnShiftJudged(unsigned long number, void const* data, wchar_t const*, void const*) {
    CString text;
    if (data != nullptr) {
        auto const* results = static_cast<int const*>(data);
        text.Format(L"%u %d %d", static_cast<unsigned int>(number), results[1], results[2]);
    } else {
        text.Format(L"%u", static_cast<unsigned int>(number));
    }
    if (Quarn())
        text = L"<R>Result: " + text;
    ReplyText(text);
    return 0;
}

int CVyrDecoderPluginSgwEgw::DecodeCommand(CString const& command, CString const& arguments) {
    bool const quarn = Quarn();
    if (command == L"SGW") {
        CString words[2];
        int position = 0;
        for (CString& word : words)
            word = arguments.Tokenize(L" ", position);
        long result = 0;
        if (!words[0].IsEmpty() && !words[1].IsEmpty()) {
            CCommandCenterPluginSgwEgw::ShiftTexts const texts{words[0], words[1]};
            result = FlowControl(14, &texts, L"SGW");
            m_shiftStarted = result != 0;
        }
        if (quarn)
            ReplyText(result < 1 ? L"SGW?" : L"Ready");
        else
            ReplyNumber(static_cast<int>(result));
        return static_cast<int>(result);
    }
    if (command == L"EGW") {
        if (!m_shiftStarted) {
            if (quarn)
                ReplyText(L"EGW?");
            else
                ReplyNumber(2);
            return 2;
        }
        // The verdict follows through "CC-SGW-EGW-Rückruf".
        m_shiftStarted = false;
        return static_cast<int>(FlowControl(14, nullptr, L"EGW"));
    }
    if (command == L"RGW") {
        long result = 0;
        int start = 0;
        while (start < arguments.GetLength() && arguments[start] == L'.')
            ++start;
        if (start < arguments.GetLength()) {
            int end = start;
            while (end < arguments.GetLength() && arguments[end] != L'.')
                ++end;
            CCommandCenterPluginSgwEgw::ShiftTexts const texts{arguments.Mid(start, end - start), arguments.Mid(end)};
            result = FlowControl(14, &texts, L"RGW");
        }
        ReplyNumber(static_cast<int>(result));
        return static_cast<int>(result);
    }
    if (command == L"Section") {
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            messages->LookupSetString(L"ShiftingSection", arguments.GetString(), 0);
        if (quarn)
            ReplyText(L"OK");
        else
            ReplyNumber(1);
        return 1;
    }
    return -1;
}
