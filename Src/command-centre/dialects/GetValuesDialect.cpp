#include "command-centre/dialects/GetValuesDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/dialects/DialectAccess.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include <cmath>
#include <cwchar>
#include <vector>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginGetValues, CVyrDecoderPlugin)

namespace {

wchar_t const* ValuesStr(CString const& text) { return static_cast<wchar_t const*>(text); }

// The word read as a number; false when it does not begin with one, or with one that is not
// finite ("nan", "inf"), which no limit could judge.
bool ValueNumber(CString const& word, float& value) {
    wchar_t* end = nullptr;
    value = std::wcstof(ValuesStr(word), &end);
    return end != ValuesStr(word) && std::isfinite(value);
}

}  // namespace

CVyrDecoderPluginGetValues::CVyrDecoderPluginGetValues() {
    SetDescription(L"GetValueByName\nSetValueByName\nGetValueKeys\nGetValueList\n\nEndMode\nSetResource");
}

CVyrDecoderPluginGetValues::~CVyrDecoderPluginGetValues() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CVyrDecoderPluginGetValues::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        m_precision = application->LookupGetInt(ValuesStr(name + L"-Precision"), 0, 2);
        m_numberWidth = application->LookupGetInt(L"DecPluginGetValues-IdPrecision", 0, 4);
    }
    BuildValueFormat();
    if (m_numberWidth == 0)
        m_numberFormat = L"%d %s";
    else
        m_numberFormat.Format(L"%%%dd %%s", m_numberWidth);
}

void CVyrDecoderPluginGetValues::BuildValueFormat() {
    // Nothing wider fits the 99 characters of a value text's format.
    if (m_precision < 0 || m_precision > 7)
        m_precision = m_precision < 0 ? 0 : 7;
    m_valueFormat.Format(L" %%%u.%uf", static_cast<unsigned>(m_precision + 4), static_cast<unsigned>(m_precision));
}

void CVyrDecoderPluginGetValues::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Get/Set Values window"))
        windows->ShowDialectWindow(*this);
}

void CVyrDecoderPluginGetValues::OnDialogNotify(int precision) {
    if (precision == m_precision)
        return;
    m_precision = precision;
    BuildValueFormat();
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetInt(ValuesStr(Name() + L"-Precision"), m_precision, 0);
}

int CVyrDecoderPluginGetValues::DecodeCommand(CString const& command, CString const& arguments) {
    if (command == L"GetValueKeys")
        return ValueKeys();
    if (command == L"GetValues" || command == L"GetValueList")
        return ValueList(arguments);
    if (command == L"GetValueByName")
        return ValueByName(arguments);
    if (command == L"SetValueByName")
        return SetValueByName(arguments);
    if (command == L"EndMode")
        return Decoder() != nullptr ? Decoder()->Dispatch(L"Mode", L"$Nil") : -1;
    if (command == L"LookupResource")
        return LookupResource(arguments);
    return -1;
}

int CVyrDecoderPluginGetValues::CurrentMode() const {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr ? messages->LookupGetInt(L"CurrentMode", 0, 0) : 0;
}

int CVyrDecoderPluginGetValues::ValueText(QIdx5 const& row, int mode, int level, CString& text, int limit) {
    QClavis key;
    key.part[0] = mode;
    QVClavisUserNames::Clavis(row, key);
    CQtParamInstance& instance = ParamInstance();
    text = L"n.a.";
    if (instance.IpParamAndStore().find(key) == instance.IpParamAndStore().end())
        return 1;
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr)
        return 2;
    auto format = [this](float value) {
        CString part;
        part.Format(ValuesStr(m_valueFormat), static_cast<double>(value));
        return part;
    };
    int code = 2;
    switch (CQtParamInstance::ResultType(key.part[1])) {
    case 1: {
        auto const found = store->SingleValueMap().find(key);
        if (found == store->SingleValueMap().end())
            break;
        QEvStoreSValue const& value = found->second;
        text = format(value.Value);
        if (level >= 2)
            text += format(value.Position);
        if (level >= 3)
            text += format(value.Limit);
        if (level >= 4)
            text += format(value.Reference);
        code = 3;
        break;
    }
    case 2: {
        float maximum = 0.0f;
        if (store->TrackScalarStore().GetTrackLength(key) >= 1 &&
            store->TrackScalarStore().FindMaximum(key, 0, maximum)) {
            text = format(maximum);
            code = 3;
        }
        break;
    }
    case 3:
    case 4: {
        auto const found = store->SigCurveLimitMap().find(key);
        if (found != store->SigCurveLimitMap().end() && found->second.size() > 0) {
            text = format(std::get<0>(found->second.MinLimDist()));
            code = 3;
        }
        break;
    }
    default: break;
    }
    text = text.Left(limit);
    return code;
}

int CVyrDecoderPluginGetValues::ValueKeys() {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr || dispatcher->ProcessCommand(mcAblaufsteuerKommando, 1, nullptr, L"$General") == 0)
        return 0;
    CString reply = L"<ValueKeys>\r\n";
    for (auto const& row : ParamInstance().ClavisUserNames()) {
        if (row.second.ValueCount < 1)
            continue;
        CString line;
        line.Format(L"%d \"%s\"\r\n", row.second.ValueKey, row.second.UserName);
        reply += line;
    }
    reply += L"</ValueKeys>\r\n";
    ReplyText(reply);
    return 1;
}

int CVyrDecoderPluginGetValues::ValueList(CString const& arguments) {
    CQtParamInstance& instance = ParamInstance();
    int mode = CurrentMode();
    std::vector<CString> const words = pluvet::BlankWords(arguments);
    if (!words.empty()) {
        mode = instance.ModeId(ValuesStr(words[0]));
        if (mode < 0) {
            CString reply;
            reply.Format(L"GetValueList: unknown Mode name '%s'", ValuesStr(words[0].Left(kValueTextLimit)));
            ReplyText(reply);
            return 0;
        }
    }
    CString reply;
    wchar_t const* name = instance.ModeName(mode);
    reply.Format(L"<Values %s>\n", name != nullptr ? name : L"");
    for (auto const& row : instance.ClavisUserNames()) {
        if (row.second.ValueCount < 1)
            continue;
        CString text;
        if (ValueText(row.first, mode, row.second.ValueCount, text, kValueTextLimit) < 2)
            continue;
        CString line;
        line.Format(ValuesStr(m_numberFormat), row.second.ValueKey, ValuesStr(text));
        reply += line + L"\r\n";
    }
    reply += L"</Values>";
    ReplyText(reply);
    return 1;
}

int CVyrDecoderPluginGetValues::ValueByName(CString const& arguments) {
    std::vector<CString> const words = pluvet::BlankWords(arguments);
    if (words.empty()) {
        ReplyText(L"missing arguments?");
        return 0;
    }
    CQtParamInstance& instance = ParamInstance();
    int mode = words.size() > 1 ? instance.ModeId(ValuesStr(words[1])) : -1;
    if (mode < 0)
        mode = CurrentMode();
    CString reply = L"undefined";
    bool found = false;
    bool valued = false;
    bool duplicate = false;
    for (auto const& row : instance.ClavisUserNames()) {
        if (words[0] != row.second.UserName)
            continue;
        CString text;
        int const code = ValueText(row.first, mode, 3, text, kByNameLimit);
        if (code == 3 && valued) {
            duplicate = true;
            reply = L"duplicate";
            break;
        }
        if (code == 3 || !valued)
            reply = text;
        valued = valued || code == 3;
        found = true;
    }
    ReplyText(reply);
    return found && !duplicate ? 1 : 0;
}

int CVyrDecoderPluginGetValues::SetValueByName(CString const& arguments) {
    std::vector<CString> const words = pluvet::BlankWords(arguments);
    auto refuse = [this](wchar_t const* text) {
        ReplyText(text);
        return 0;
    };
    if (words.empty())
        return refuse(L"0 - missing arguments: value key");
    if (words.size() < 2)
        return refuse(L"0 - missing arguments: mode name");
    float value = 0.0f;
    if (words.size() < 3 || !ValueNumber(words[2], value))
        return refuse(L"0 - missing argument: value (number)");
    CMeasuringUnit unit(CMeasuringUnit::muY);
    // A text the unit table does not know is taken as no unit.
    if (words.size() > 3 && (!unit.set(ValuesStr(words[3])) || unit.unit() == CMeasuringUnit::muNone)) {
        PrWin::Output(PrWin::CatCommunication, L"Warning: unrecognized unit '%s'\n", ValuesStr(words[3]));
        unit = CMeasuringUnit(CMeasuringUnit::muY);
    }
    float limit = 0.0f;
    float setPoint = 0.0f;
    if (words.size() > 4 && !ValueNumber(words[4], limit))
        limit = 0.0f;
    if (words.size() > 5 && !ValueNumber(words[5], setPoint))
        setPoint = 0.0f;
    CString reply;
    // Written values feed the verdict: only the names the configuration lists.
    CString const allowed = Name() + L"-SetValueNames";
    if (!pluvet::AllowedByList(allowed, words[0])) {
        pluvet::ReportRefusal(*this, L"SetValueByName", words[0], allowed);
        reply.Format(L"0 - value key '%s' not listed in '%s'", ValuesStr(words[0]), ValuesStr(allowed));
        return refuse(reply);
    }
    CQtParamInstance& instance = ParamInstance();
    QIdx5 const* row = nullptr;
    for (auto const& entry : instance.ClavisUserNames())
        if (row == nullptr && words[0] == entry.second.UserName)
            row = &entry.first;
    if (row == nullptr) {
        reply.Format(L"0 - undefined value key '%s'", ValuesStr(words[0]));
        return refuse(reply);
    }
    int const mode = instance.ModeId(ValuesStr(words[1]));
    if (mode < 0) {
        reply.Format(L"0 - mode name '%s' unknown", ValuesStr(words[1]));
        return refuse(reply);
    }
    QClavis key;
    key.part[0] = mode;
    QVClavisUserNames::Clavis(*row, key);
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr)
        return refuse(L"0 - internal error");
    store->InsertSValue(key, QEvStoreSValue(value, setPoint, QVInstrumentParam::evalNone, limit, 0.0f), unit, 0);
    ReplyText(L"1");
    return 1;
}

int CVyrDecoderPluginGetValues::LookupResource(CString const& arguments) {
    CString request = arguments.Left(kLookupLimit);
    request.Trim();
    if (request.IsEmpty())
        return 0;
    int const blank = request.Find(L' ');
    if (blank < 0)
        return 0;
    CString key = request.Mid(blank + 1);
    key.TrimLeft();
    wchar_t const letter = request[0];
    CResourceSea* sea = letter == L'A' || letter == L'a'   ? CSeaBase::ApplicationSea()
                        : letter == L'M' || letter == L'm' ? CSeaBase::MessagesSea()
                        : letter == L'S' || letter == L's' ? CSeaBase::StatusSea()
                                                           : nullptr;
    if (key.IsEmpty() || sea == nullptr)
        return 0;
    // Any entry of the three seas would be open to the peer: only the keys listed.
    CString const allowed = Name() + L"-LookupResourceKeys";
    if (!pluvet::AllowedByList(allowed, key)) {
        pluvet::ReportRefusal(*this, L"LookupResource", key, allowed);
        return 0;
    }
    CResourceEntry* entry = sea->FindEntry(key);
    CString value = L" ";
    if (entry != nullptr)
        entry->GetLineValuePart(value);
    ReplyText(value);
    return 1;
}
