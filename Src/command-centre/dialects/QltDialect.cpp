#include "command-centre/dialects/QltDialect.h"

#include "command-centre/decoders/VyrDecoder.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginQLT, CVyrDecoderPlugin)

namespace {

wchar_t const* QltStr(CString const& text) { return static_cast<wchar_t const*>(text); }

// One line of "SD-Data-Format" in its seven- or older six-value form.
struct ValueField {
    int position = 0;
    int length = 0;
    int decimals = 0;
    int kind = 0;
    CString instrument;
    CString parameter;
    CString unit;
};

ValueField ReadField(CResourceEntry& line) {
    ValueField field;
    field.position = line.GetIntFb(0, 0);
    field.length = line.GetIntFb(1, 0);
    field.decimals = line.GetIntFb(2, 0);
    CString const third = line.GetStringFb(3, L"");
    if (third.GetLength() > 1) {
        field.instrument = third;
        field.parameter = line.GetStringFb(4, L"");
        field.unit = line.GetStringFb(5, L"");
    } else {
        field.kind = third.IsEmpty() ? 0 : static_cast<int>(std::wcstol(QltStr(third), nullptr, 10));
        field.instrument = line.GetStringFb(4, L"");
        field.parameter = line.GetStringFb(5, L"");
        field.unit = line.GetStringFb(6, L"");
    }
    return field;
}

}  // namespace

CVyrDecoderPluginQLT::CVyrDecoderPluginQLT() { SetDescription(L"SD ('Set Data' legacy format)"); }

void CVyrDecoderPluginQLT::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    m_codeCount = application->LookupGetInt(QltStr(name + L"AnzFehler"), 0, 1);
    int const digits = application->LookupGetInt(QltStr(name + L"Fehlerstellen"), 0, 1);
    m_firstPosition = application->LookupGetInt(QltStr(name + L"FehlerStartPos"), 0, 1);
    // Slots are three characters apart: a wider code would run into the next slot.
    if (digits > kMaxCodeDigits)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: %d digits per error code refused, codes are read with %d.\n", QltStr(UserIfName()), digits,
                      kMaxCodeDigits);
    m_codeDigits = digits >= kMaxCodeDigits ? kMaxCodeDigits : 2;
}

void CVyrDecoderPluginQLT::OnPopupDialog() {
    PrWin::Output(PrWin::CatInternal, L"CQltDecoder: %s\n", QltStr(UserIfName()));
    CString tens = L"       ";
    CString units = L"       ";
    for (int column = 1; column <= 130; ++column) {
        tens += column % 10 == 0 ? static_cast<wchar_t>(L'0' + (column / 10) % 10) : L' ';
        units += static_cast<wchar_t>(L'0' + column % 10);
    }
    PrWin::Output(PrWin::CatInternal, L"%s\n", QltStr(tens));
    PrWin::Output(PrWin::CatInternal, L"%s\n", QltStr(units));
    PrWin::Output(PrWin::CatInternal, L"L Cmd: %s\n", QltStr(m_lastRecord));
    CVyrDecoderPlugin::OnPopupDialog();
}

int CVyrDecoderPluginQLT::DecodeCommand(CString const& command, CString const& arguments) {
    if (command != L"SD")
        return -1;
    m_lastRecord = arguments;
    CString const codes = ErrorCodes(arguments);
    if (!codes.IsEmpty())
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcAblaufsteuerKommando, 25, nullptr, QltStr(codes));
    StoreValues(arguments);
    CVyrDecoder* decoder = Decoder();
    if (decoder != nullptr && decoder->QuarnMode())
        ReplyText(L"DQ");
    else
        ReplyNumber(1);
    return 1;
}

CString CVyrDecoderPluginQLT::ErrorCodes(CString const& record) const {
    int const length = record.GetLength();
    CString list;
    for (int i = 0; i < m_codeCount; ++i) {
        int const position = m_firstPosition + 3 * i;
        if (position < 1 || position - 1 + m_codeDigits > length) {
            PrWin::Output(PrWin::CatInternal, L"%s: Keine Daten f\u00fcr Fehler Nr: %d.\n", QltStr(UserIfName()), i);
            continue;
        }
        CString const digits = record.Mid(position - 1, m_codeDigits);
        wchar_t* end = nullptr;
        if (std::wcstol(QltStr(digits), &end, 10) == 0)
            continue;
        // Only the number read goes on: a separator in a slot would add codes of its own.
        CString code = digits.Left(static_cast<int>(end - QltStr(digits)));
        code.TrimLeft();
        if (!list.IsEmpty())
            list += L",";
        list += code;
    }
    return list;
}

void CVyrDecoderPluginQLT::StoreValues(CString const& record) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceList list(application, QltStr(Name() + L"SD-Data-Format"));
    if (application == nullptr || list.Status() < 0 || list.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal,
                      L"QltDecoder, Fehler ResourceList: Keine Me\u00dfwert\u00fcbermittlung m\u00f6glich\n");
        return;
    }
    CQtParamInstance& instance = ParamInstance();
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    int const length = record.GetLength();
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        ValueField const field = ReadField(*line);
        if (field.position == 0)
            continue;
        // Fields are read from at most five characters; a longer or reversed one is refused.
        if (field.position < 0 || field.length < 1 || field.length > kMaxFieldLength) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: Wert an Position %d mit L\u00e4nge %d abgelehnt.\n", QltStr(UserIfName()),
                          field.position, field.length);
            continue;
        }
        if (field.position + field.length - 1 > length) {
            PrWin::Output(PrWin::CatInternal, L"%s: Keine Daten f\u00fcr Wert an Position: %d.\n", QltStr(UserIfName()),
                          field.position);
            continue;
        }
        CString const text = record.Mid(field.position - 1, field.length);
        bool number = false;
        for (int i = 0; i < text.GetLength(); ++i)
            number = number || std::iswdigit(text[i]) != 0 || text[i] == L'+' || text[i] == L'-';
        if (!number || store == nullptr)
            continue;
        float value = static_cast<float>(std::wcstod(QltStr(text), nullptr));
        // "-nan" or "+inf" has a sign but is no measured value.
        if (!std::isfinite(value))
            continue;
        for (int i = 0; i < field.decimals; ++i)
            value /= 10.0f;
        CMeasuringUnit unit;
        unit.set(QltStr(field.unit));
        int const mode = instance.ModeId(L"EXT");
        int const instrument = instance.InstrumentId(QltStr(field.instrument));
        int const channel = instance.ChannelId(L"SPS");
        int const location = instance.LocationId(L"SPS");
        int const parameter = instance.InstrumentParamId(QltStr(field.parameter), instrument);
        if (mode < 0 || instrument < 0 || channel < 0 || location < 0 || parameter < 0)
            continue;
        auto const& keys = instance.IpParamAndStore();
        auto const last = keys.lower_bound(QClavis(mode, instrument, channel, location, parameter + 1, 0));
        for (auto key = keys.lower_bound(QClavis(mode, instrument, channel, location, parameter, 0)); key != last;
             ++key) {
            QEvStoreSValue stored;
            auto const existing = store->SingleValueMap().find(key->first);
            if (existing != store->SingleValueMap().end())
                stored = existing->second;
            float* const slots[] = {&stored.Value, &stored.Limit, &stored.Reference, &stored.Position};
            if (field.kind >= 0 && field.kind <= 3)
                *slots[field.kind] = value;
            store->InsertSValue(key->first, stored, unit, 0);
        }
    }
}
