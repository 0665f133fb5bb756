#include "command-centre/drivers/BarcodeScannerDecoder.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <regex>
#include <string>

IMPLEMENT_DYNCREATE(CBarcodeScannerDecoder, CSpecialModeClient)

namespace {

wchar_t const* BcStr(CString const& text) { return text.GetString(); }

wchar_t const* ListKey(int kind) {
    switch (kind) {
    case CBarcodeScannerDecoder::Serials: return L"Possible-Serials";
    case CBarcodeScannerDecoder::SecondSerials: return L"Possible-SecondSerials";
    case CBarcodeScannerDecoder::Types: return L"Possible-Types";
    case CBarcodeScannerDecoder::SecondTypes: return L"Possible-SecondTypes";
    case CBarcodeScannerDecoder::Pictures: return L"User-Order-Pictures";
    case CBarcodeScannerDecoder::Structure: return L"Possible-Serials-Structure";
    default: return nullptr;
    }
}

CString Column(CResourceEntry* line, unsigned int index) {
    return line != nullptr && line->NValues() > index ? line->GetString(index) : CString();
}

}  // namespace

CString& CBarcodeScannerDecoder::InsertText() {
    static CString text = L"$Again";
    return text;
}

CString& CBarcodeScannerDecoder::Type() {
    static CString text;
    return text;
}

CString& CBarcodeScannerDecoder::SecondType() {
    static CString text;
    return text;
}

CBarcodeScannerDecoder::CBarcodeScannerDecoder() = default;

CBarcodeScannerDecoder::~CBarcodeScannerDecoder() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetBarcodeDecoder(*this);
}

void CBarcodeScannerDecoder::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CBarcodeScannerDecoder::OnInsertCandidate),
                              L"CBarcodeScannerDecoder::OnInsertCandidate", nullptr);
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CBarcodeScannerDecoder::OnEndOfTest),
                              L"CBarcodeScannerDecoder::OnEndOfTest", nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CBarcodeScannerDecoder::OnAbortTestRun),
                              L"CBarcodeScannerDecoder::OnAbortTestRun", nullptr);
        dispatcher->AddClient(mcMeasureStarted, this, AsCommandHandler(&CBarcodeScannerDecoder::OnMeasureStarted),
                              L"CBarcodeScannerDecoder::OnMeasureStarted", nullptr);
        dispatcher->AddClient(mcSetNormalMode, this, AsCommandHandler(&CBarcodeScannerDecoder::OnSetNormalMode),
                              L"CBarcodeScannerDecoder::OnSetNormalMode", nullptr);
    }
}

void CBarcodeScannerDecoder::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CBarcodeScannerDecoder"))
        windows->ShowBarcodeWindow(*this);
}

long CBarcodeScannerDecoder::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    if (CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CBarcodeScannerDecoder::OnCode), L"SerialInput",
                                               nullptr, true) == nullptr)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                      L"%s: no 'SerialInput' wire connected -- check configuration!\n", BcStr(Name()));
    return 0;
}

long CBarcodeScannerDecoder::OnSpecialIdle() {
    if (m_mode == 5)
        ShowPicture(1);
    return 0;
}

long CBarcodeScannerDecoder::OnSpecialShutdown() {
    if (m_mode == 5)
        if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
            windows->CloseUserInfoPicture(*this);
    return CSpecialModeClient::OnSpecialShutdown();
}

void CBarcodeScannerDecoder::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const key = Name() + L"-Betriebsart";
    if (mode == lookup::remove) {
        for (wchar_t const* name : {key.GetString(), L"OnlyOneType", L"Barcode-TypeAddOn", L"Barcode_Error",
                                    L"Barcode_Error_Action", L"Barcode_Error_Barcode"})
            application->Delete(name);
        return;
    }
    // A missing entry leaves the value as it is.
    int const readMode = mode == lookup::write ? lookup::write : lookup::readonly;
    application->LookupInt(readMode, key, m_mode, 0);
    application->LookupInt(readMode, key, m_startOption, 1);
    application->LookupBool(readMode, L"OnlyOneType", m_onlyOneType, 0);
    application->LookupString(readMode, L"OnlyOneType", m_onlyOneTypeText, 1);
    application->LookupBool(readMode, L"Barcode-TypeAddOn", m_typeAddOn, 0);
    application->LookupString(readMode, L"Barcode-TypeAddOn", m_typeAddOnText, 1);
    for (int i = 0; i < kSlots; ++i) {
        auto const index = static_cast<unsigned int>(i);
        application->LookupInt(readMode, L"Barcode_Error", m_slots[i].code, index);
        application->LookupInt(readMode, L"Barcode_Error_Action", m_slots[i].action, index);
        application->LookupString(readMode, L"Barcode_Error_Barcode", m_slots[i].barcode, index);
    }
}

bool CBarcodeScannerDecoder::AddSlot() {
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].barcode.IsEmpty()) {
            m_slots[i].barcode = PluvetLoadString(700 + static_cast<unsigned int>(i));
            return true;
        }
    return false;
}

CResourceSea* CBarcodeScannerDecoder::CodeSea() const {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr || !application->HasEntry(L"BarcodeRegexSea"))
        return application;
    CString const file = application->LookupGetFilename(L"BarcodeRegexSea", CSeaBase::DefaultPath(), 0, CString());
    if (file.IsEmpty())
        return application;
    CResourceSea* sea = m_seaBase.CreateNewSea(L"BarcodeRegex", file, CSeaBase::DefaultPath(), true);
    return sea != nullptr ? sea : application;
}

bool CBarcodeScannerDecoder::Decode(int kind, CString const& code, CString& value) const {
    wchar_t const* key = ListKey(kind);
    CResourceSea* sea = kind == Pictures ? CSeaBase::ApplicationSea() : CodeSea();
    if (key == nullptr || sea == nullptr)
        return false;
    CResourceList list(sea, key);
    if (list.Status() < 0 || code.GetLength() > kCodeLimit)
        return false;
    std::wstring const text(code.GetString());
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        try {
            std::wregex const expression(Column(line, 0).GetString(), std::regex_constants::ECMAScript);
            std::wsmatch match;
            if (!std::regex_match(text, match, expression))
                continue;
            CString const fixed = Column(line, 1);
            value = !fixed.IsEmpty() ? fixed : match.size() > 1 ? CString(match[1].str().c_str()) : CString();
            return true;
        } catch (std::exception const&) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleAlarm,
                          L"Invalid Regularexpression, perhaps a badrepeat happened.\n");
            return false;
        }
    }
    return false;
}

void CBarcodeScannerDecoder::Say(CString const& line) const {
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"%s", BcStr(line));
}

long CBarcodeScannerDecoder::Flow(unsigned long code, intptr_t data, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr
               ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, reinterpret_cast<void const*>(data), text)
               : 0;
}

int CBarcodeScannerDecoder::MapKeyword(CString const& code) {
    static struct {
        wchar_t const* keyword;
        int action;
    } const keywords[] = {{L"F0ValidTestRun", 2},    {L"F9CancelTestRun", 7}, {L"F5NewTestRun", 1},
                          {L"F3RepeatTestStep", 16}, {L"F4NextTestStep", 3},  {L"F8EndOfTest", 26}};
    for (auto const& entry : keywords)
        if (code == entry.keyword)
            return entry.action;
    for (ErrorSlot const& slot : m_slots) {
        if (slot.barcode.IsEmpty() || slot.barcode != code)
            continue;
        m_endCause = 1;
        m_scanState = 0;
        if (slot.code == -1 || slot.action == 3)
            return 7;
        if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
            shop->AddErrorEntry(QClavis(m_testStep, 0, 0, 0, 0, 0), slot.code, 0.0f, 0.0f, 0.0f, 0.0f);
        switch (slot.action) {
        case 0: return 26;
        case 1: return 16;
        case 2: return 2;
        default: return 0;
        }
    }
    return 0;
}

void CBarcodeScannerDecoder::PerformAction(int action) {
    switch (action) {
    case 1: StatusBarInfo::PostStatusBarInfo(kConfirmInsertMessage, nullptr, 0); break;
    case 2:
        Flow(3, -1, L"$Nil");
        Flow(2, 0, nullptr);
        StatusBarInfo::PostStatusBarInfo(kMainWindowRequest, L"CloseManCtrlDialog", 0);
        break;
    case 3: StatusBarInfo::PostStatusBarInfo(kMainWindowRequest, L"NextTestStep", 0); break;
    case 7:
        Flow(7, 0, nullptr);
        StatusBarInfo::PostStatusBarInfo(kMainWindowRequest, L"CloseManCtrlDialog", 0);
        break;
    case 16: StatusBarInfo::PostStatusBarInfo(kMainWindowRequest, L"RepeatTestStep", 0); break;
    case 26: StatusBarInfo::PostStatusBarInfo(kConfirmRemoveMessage, nullptr, 0); break;
    default: break;
    }
}

CString CBarcodeScannerDecoder::PictureOf(int step) const {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return L"dummy";
    CString const base = const_cast<CQtParamInstance&>(m_instance).BaseType();
    CString const platform = McGetPlatformName();
    CResourceList list(application, ListKey(Pictures));
    if (list.Status() < 0)
        return L"dummy";
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CString const type = Column(line, 0);
        CString const name = Column(line, 1);
        CString const digit = Column(line, 2);
        if ((type != base && type != L"all") || (name != platform && name != L"all"))
            continue;
        if (digit.GetLength() == 1 && digit[0] >= L'0' + step && digit[0] <= L'7')
            return Column(line, 3);
    }
    return L"dummy";
}

void CBarcodeScannerDecoder::ShowPicture(int step) {
    m_lastPicture = PictureOf(step);
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CBarcodeScannerDecoder"))
        windows->ShowUserInfoPicture(*this, L"ShowUserInfo", m_lastPicture);
}

bool CBarcodeScannerDecoder::TypeTested() const {
    auto const& table = m_instance.IpRunTest();
    if (table.empty())
        return true;
    auto const entry = table.find(QClavis(-1, 11, -1, -1, -1, -1));
    // Rows, but none for the type check: tested.
    return entry == table.end() || entry->second.RunTestOn != 0;
}

long CBarcodeScannerDecoder::OnCode(unsigned long, void const*, wchar_t const* text, void const*) {
    return m_codes.Take(text);
}

void CBarcodeScannerDecoder::HandleCode(CString code) {
    CString const display = UserIfName();
    code.Trim();
    CString line;
    if (code.GetLength() > kCodeLimit) {
        line.Format(L"%s: code of %d characters refused (at most %d)\n", BcStr(display), code.GetLength(), kCodeLimit);
        Say(line);
        return;
    }
    int const action = MapKeyword(code);
    if (m_mode == 1) {
        line.Format(L"%s: \u00bb%s\u00ab\n", BcStr(display), BcStr(code));
        Say(line);
        if (action != 0) {
            line.Format(L"     \u2192 Command code \u00bb%d\u00ab.\n", action);
            Say(line);
        }
        CString value;
        if (Decode(Serials, code, value)) {
            line.Format(L"     \u2192 Serial \u00bb%s\u00ab.\n", BcStr(value));
            Say(line);
        }
        if (Decode(Types, code, Type())) {
            line.Format(L"     \u2192 Type \u00bb%s\u00ab.\n", BcStr(Type()));
            Say(line);
        }
        if (Decode(SecondSerials, code, value)) {
            line.Format(L"     \u2192 Compressor Serial \u00bb%s\u00ab.\n", BcStr(value));
            Say(line);
        }
        if (Decode(SecondTypes, code, SecondType())) {
            line.Format(L"     \u2192 Compressor Type \u00bb%s\u00ab.\n", BcStr(SecondType()));
            Say(line);
        }
        return;
    }
    if (action != 0) {
        line.Format(L"%s: %s \u00bb%s\u00ab\n", BcStr(display), BcStr(PluvetLoadString(1001)), BcStr(code));
        Say(line);
        PerformAction(action);
        return;
    }
    if (m_mode == 2) {
        Flow(8, 0, code);
        line.Format(L"%s: %s \u00bb%s\u00ab\n", BcStr(display), BcStr(PluvetLoadString(1002)), BcStr(code));
        Say(line);
        return;
    }
    bool inserted = Flow(6, 0, nullptr) == 2;
    if (inserted && m_startOption == 2) {
        line.Format(L"%s: %s\n", BcStr(display), BcStr(PluvetLoadString(1003)));
        Say(line);
        return;
    }
    if (inserted && m_startOption == 1) {
        m_scanState = 0;
        m_endCause = 3;
        Flow(7, 0, nullptr);
        inserted = false;
    }
    if (m_mode >= 4) {
        CString serial;
        CString secondSerial;
        CString structure;
        if (Decode(Serials, code, serial) && Decode(Types, code, Type())) {
            if (m_scanState == 1) {
                ShowPicture(3);
                return;
            }
            Flow(8, 0, serial);
            line.Format(L"%s: %s \u00bb%s\u00ab\n", BcStr(display), BcStr(PluvetLoadString(1002)), BcStr(serial));
            Say(line);
            if (m_onlyOneType) {
                InsertText() = m_onlyOneTypeText;
                m_scanState = 2;
            }
            if (m_scanState == 2) {
                m_scanState = 3;
            } else {
                m_scanState = 1;
                ShowPicture(1);
            }
        } else if (Decode(SecondSerials, code, secondSerial) && Decode(SecondTypes, code, SecondType())) {
            if (m_scanState == 2) {
                ShowPicture(3);
                return;
            }
            if (m_scanState == 1) {
                m_scanState = 3;
            } else if (m_scanState == 12) {
                m_scanState = 0;
            } else {
                m_scanState = 2;
                ShowPicture(1);
            }
        } else if ([&] {
                       for (ErrorSlot const& slot : m_slots)
                           if (!slot.barcode.IsEmpty() && slot.barcode == code)
                               return true;
                       return false;
                   }()) {
            return;
        } else if (Decode(Structure, code, structure)) {
            ShowPicture(7);
            if (m_scanState == 0)
                m_scanState = 12;
            else if (m_scanState == 2)
                m_scanState = 0;
        } else {
            line.Format(L"%s: %s\n", BcStr(display), BcStr(PluvetLoadString(1007)));
            Say(line);
            ShowPicture(4);
        }
        if (m_scanState != 3)
            return;
        if (!m_onlyOneType)
            InsertText() = Type() + L"_" + SecondType();
        if (m_typeAddOn)
            InsertText() += m_typeAddOnText;
        m_scanState = 0;
    }
    if (inserted)
        return;
    Flow(1, 0, InsertText());
    if (!TypeTested()) {
        m_scanState = 0;
        line.Format(L"%s: %s\n", BcStr(display), BcStr(PluvetLoadString(1004)));
        Say(line);
        PerformAction(7);
    } else {
        line.Format(L"%s: %s \u00bb%s\u00ab\n", BcStr(display), BcStr(PluvetLoadString(1008)), BcStr(InsertText()));
        Say(line);
    }
}

long CBarcodeScannerDecoder::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_mode == 5)
        ShowPicture(0);
    return 0;
}

long CBarcodeScannerDecoder::OnMeasureStarted(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_mode == 5)
        ShowPicture(5);
    return 0;
}

long CBarcodeScannerDecoder::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    m_scanState = 0;
    if (m_mode == 5) {
        ShowPicture(m_endCause == 1 ? 6 : 1);
        if (m_endCause == 1)
            m_endCause = 0;
    }
    return 0;
}

long CBarcodeScannerDecoder::OnAbortTestRun(unsigned long, void const*, wchar_t const*, void const*) {
    m_scanState = 0;
    if (m_mode == 5) {
        ShowPicture(m_endCause == 1 ? 6 : m_endCause == 3 ? 1 : 2);
        if (m_endCause == 1 || m_endCause == 3)
            m_endCause = 0;
    }
    return 0;
}

long CBarcodeScannerDecoder::OnSetNormalMode(unsigned long number, void const*, wchar_t const*, void const*) {
    m_testStep = static_cast<int>(number);
    return 0;
}
