/*
 * Gives parallel I/O objects their start-up, value conversion, settings and partner lookup. Create
 * registers the own-tree commands; the first BufferManager command with an image stores it and
 * runs ReadParams, and until then Refresh and ThreadCall commands are ignored. The text and
 * integer operations call each other through virtual functions, and one guard per object ends the
 * recursion when neither side is overridden. The setting helpers build their keys from the
 * instance name and report a missing value when there is no image.
 */
#include "parallel-plc/ParIoModule.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CParIoModule, CModule)

namespace {

// The C run time's _wtoi: optional blanks and sign, the leading digits, 0 when none; values
// beyond the int range are cut to it.
int DecimalValue(CString const& text) {
    // On overflow wcstoll returns its own limit, so a digit string of any length still reaches the
    // cuts below: 99999999999 gives 2147483647, while 12abc gives 12.
    long long const value = std::wcstoll(text.GetString(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Clears the guard when the partner operation returns.
class GuardScope {
public:
    explicit GuardScope(bool& guard) : m_guard(guard) { m_guard = true; }
    ~GuardScope() { m_guard = false; }
    GuardScope(GuardScope const&) = delete;
    GuardScope& operator=(GuardScope const&) = delete;

private:
    bool& m_guard;
};

}  // namespace

CParIoModule::CParIoModule() : CModule(L"", kDefaultBitmapId) {}

CParIoModule::~CParIoModule() {
    // The cast picks the dispatcher-client base, whose address differs from that of the CModule
    // part.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CParIoModule::Create(CString const& name, CModule* parent) {
    // The base Create has to come first: AddOwn uses the dispatcher without a null check and
    // passes on the name.
    CModule::Create(name, parent);
    AddOwn(L"BufferManager", &CParIoModule::OnBufferManager);
    AddOwn(L"Refresh", &CParIoModule::OnRefresh);
    AddOwn(L"ThreadCall", &CParIoModule::OnThreadCall);
    m_dialog = std::make_unique<CParIoDlg>();
}

long CParIoModule::OnBufferManager(unsigned long, void const* data, wchar_t const*, void const*) {
    // Only an image may introduce itself; settings are read once.
    if (data == nullptr || m_image != nullptr)
        return 0;
    // Stored before ReadParams runs, because ReadText, ReadInt and AddMain do nothing without an
    // image.
    m_image = static_cast<CBufferManager*>(const_cast<void*>(data));
    ReadParams();
    return 0;
}

long CParIoModule::OnRefresh(unsigned long, void const* data, wchar_t const*, void const*) {
    if (m_image != nullptr)
        Refresh(const_cast<void*>(data));
    return 0;
}

long CParIoModule::OnThreadCall(unsigned long, void const* data, wchar_t const*, void const*) {
    if (m_image != nullptr)
        ThreadCall(const_cast<void*>(data));
    return 0;
}

long CParIoModule::ExecuteCommand(int, CCallCmd*) { return 0; }

// Default for classes that override GetValue: the number is formatted in decimal. With neither
// getter overridden, the base GetValue meets the set guard and returns 0, so the text is "0".
CString CParIoModule::GetValueString() {
    if (m_guard)
        return CString();
    GuardScope scope(m_guard);
    CString text;
    text.Format(L"%d", GetValue());
    return text;
}

// The counterpart for classes that override GetValueString. A text without leading digits counts
// as 0.
int CParIoModule::GetValue() {
    if (m_guard)
        return 0;
    GuardScope scope(m_guard);
    return DecimalValue(GetValueString());
}

// Writing shares the guard with reading, so while one default operation runs, the other defaults
// of this object return at once. With neither setter overridden the value is dropped.
void CParIoModule::SetValueString(CString text) {
    if (m_guard)
        return;
    GuardScope scope(m_guard);
    SetValue(DecimalValue(text));
}

void CParIoModule::SetValue(int value) {
    if (m_guard)
        return;
    GuardScope scope(m_guard);
    CString text;
    text.Format(L"%d", value);
    SetValueString(text);
}

void CParIoModule::ApplyDialogValue() {
    if (m_dialog)
        SetValueString(m_dialog->m_valueText);
}

// The downcast relies on FindModule returning only modules of the runtime class passed to it.
CParIoModule* CParIoModule::FindParIoModule(wchar_t const* name) const {
    if (name == nullptr || name[0] == 0 || TopModule() == nullptr)
        return nullptr;
    return static_cast<CParIoModule*>(TopModule()->FindModule(name, RUNTIME_CLASS(CParIoModule), -1));
}

void CParIoModule::ShowDetailDialog(int first, int second, int third, CString const& value) {
    if (!m_dialog)
        return;
    m_dialog->m_infoText.Format(L"(%d.%d / %d)", first, second, third);
    m_dialog->m_title = UserIfName();
    m_dialog->m_valueText = value;
    m_dialog->ShowFor(this);
}

void CParIoModule::Say(int category, CString const& line) const {
    PrWin::Output(line.GetString(), static_cast<PrWin::Category>(category), PrWin::StyleLine);
}

// Leaves value untouched on every failure, so callers can preset a default. The limit is
// inclusive: with 79, a text of 79 characters passes and one of 80 is refused. A setting that is
// found but empty still returns true, so callers test for that themselves.
bool CParIoModule::ReadText(wchar_t const* suffix, CString& value, int maxChars) {
    CResourceSea* sea = m_image != nullptr ? m_image->ConfigurationSea() : nullptr;
    if (sea == nullptr)
        return false;
    CString text;
    if (sea->LookupString(lookup::readonly, Name() + suffix, text) == lookup::none)
        return false;
    if (text.GetLength() > maxChars) {
        Report(L": Setting %s%s longer than %d characters ignored\n", Name(), suffix, maxChars);
        return false;
    }
    value = text;
    return true;
}

bool CParIoModule::ReadInt(wchar_t const* suffix, int& value, unsigned int index) {
    CResourceSea* sea = m_image != nullptr ? m_image->ConfigurationSea() : nullptr;
    return sea != nullptr && sea->LookupInt(lookup::readonly, Name() + suffix, value, index) != lookup::none;
}

// A configured name that matches no object falls through to the default, just like a missing or
// empty one: an object Lamp with default suffix _Ob then looks for Lamp_Ob. A null default suffix
// leaves the key as the only way.
CParIoModule* CParIoModule::FindPartner(wchar_t const* suffix, wchar_t const* defaultSuffix, int maxChars) {
    CString name;
    if (ReadText(suffix, name, maxChars) && !name.IsEmpty())
        if (CParIoModule* partner = FindParIoModule(name))
            return partner;
    if (defaultSuffix == nullptr)
        return nullptr;
    return FindParIoModule(Name() + defaultSuffix);
}

CPoint CParIoModule::LookupIdentifier(CString const& identifier) {
    CPoint const place = m_image != nullptr ? m_image->RetrieveByteBit(identifier) : pluvar::UnknownPlace();
    if (pluvar::IsUnknown(place))
        Report(L": Unknown Identifier %s found\n", identifier);
    return place;
}

CString CParIoModule::SettingText(wchar_t const* suffix) {
    CString text;
    CResourceSea* sea = m_image != nullptr ? m_image->ConfigurationSea() : nullptr;
    if (sea != nullptr)
        sea->LookupString(lookup::readonly, Name() + suffix, text);
    return text;
}

CPoint CParIoModule::PlaceOf(CString const& identifier) {
    if (identifier.GetLength() > kIdentifierChars) {
        Report(L": Identifier %s longer than %d characters\n", identifier, kIdentifierChars);
        return pluvar::UnknownPlace();
    }
    return LookupIdentifier(identifier);
}

// The 0 for a missing image looks the same to callers as a 0 answered by the command.
long CParIoModule::FlowControl(unsigned long code, void* data, wchar_t const* text, bool busy) {
    if (m_image == nullptr)
        return 0;
    return busy ? m_image->ProcessMainCmdBusy(mcAblaufsteuerKommando, code, data, text)
                : m_image->ProcessMainCmd(mcAblaufsteuerKommando, code, data, text);
}

long CParIoModule::DoOwnCommand(CString const& command, unsigned long number, void const* data, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(command, number, data, text) : 0;
}
