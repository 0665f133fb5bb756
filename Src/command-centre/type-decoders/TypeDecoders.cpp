/*
 * Answers the command centre's question for the next type and passes identifications, start and
 * warnings on to it through Flow. The selected type is only a proposal until Ok makes it the final
 * type, which is what a query returns. Each derived class extends Create with its own stored
 * settings and has its own Ok, deciding when the serial is sent: at OK, or at each insert when
 * objects are counted. Window calls go through a library that may not be registered, so the
 * decoders also work without windows.
 */
#include "command-centre/type-decoders/TypeDecoders.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CTypeDecoderModule, CSpecialModeClient)
IMPLEMENT_DYNCREATE(CTypeIdDecoderModule, CTypeDecoderModule)
IMPLEMENT_DYNCREATE(CTypeIdCntDecoderModule, CTypeIdDecoderModule)

namespace {

wchar_t const* TdStr(CString const& text) { return text.GetString(); }

// Without a registered window library this does nothing.
void RefreshWindow(CTypeDecoderModule& decoder) {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshTypeDecoderWindow(decoder);
}

}  // namespace

CTypeDecoderModule::CTypeDecoderModule() = default;

// The window library is told while the base part still exists; the derived parts are already
// destroyed here, so only CTypeDecoderModule members may be used through this reference.
CTypeDecoderModule::~CTypeDecoderModule() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetTypeDecoder(*this);
}

void CTypeDecoderModule::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(L"CandidateTypeQuery", this, AsCommandHandler(&CTypeDecoderModule::OnCandidateTypeQuery),
                              UserIfName(), nullptr);
    if (CResourceSea* status = CSeaBase::StatusSea())
        status->LookupString(lookup::readonly, L"FinalTypeName", m_finalTypeName, 0);
    // Selection and final type start out equal, so an OK without a new choice changes nothing.
    m_selectedType = m_finalTypeName;
}

void CTypeDecoderModule::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CTypeDecoderModule"))
        windows->ShowTypeDecoderWindow(*this);
}

void CTypeDecoderModule::OnUserIfCommand(int) { OnPopupDialog(); }

// The data pointer is really the caller's output buffer, which must hold kTypeBuffer wide
// characters. A longer name is cut to 199 so that the terminator still fits. The result is 1 once
// the buffer is filled, even with an empty name, and 0 without a buffer.
long CTypeDecoderModule::OnCandidateTypeQuery(unsigned long, void const* data, wchar_t const*, void const*) {
    if (data == nullptr)
        return 0;
    auto* buffer = static_cast<wchar_t*>(const_cast<void*>(data));
    CString const type = m_finalTypeName.Left(kTypeBuffer - 1);
    std::wmemcpy(buffer, type.GetString(), static_cast<size_t>(type.GetLength()) + 1);
    return 1;
}

// Without a dispatcher the answer is 0, which TypeNames takes as no permission to reload.
long CTypeDecoderModule::Flow(unsigned long code, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, nullptr, text) : 0;
}

std::vector<CString>
CTypeDecoderModule::TypeNames(std::function<void(std::function<void()> const&)> const& aroundReload) {
    CQtParamInstance instance;
    if (Flow(6, nullptr) == 1) {
        // The lambda holds references to locals, so aroundReload must run it before returning and
        // must not keep it. The database lookup is commanded first, so that the tables read next
        // follow it.
        auto const reload = [&] {
            if (CCommandDispatcher* dispatcher = CommandDispatcher())
                dispatcher->ProcessCommand(L"LookupCandidateDatabase", 0, nullptr, nullptr);
            instance.ReadTablesFromCandidateLake();
        };
        if (aroundReload)
            aroundReload(reload);
        else
            reload();
    }
    std::vector<CString> names;
    for (auto const& [id, name] : instance.TypeNames())
        names.emplace_back(name.name);
    return names;
}

void CTypeDecoderModule::Ok() { m_finalTypeName = m_selectedType; }

// ---- CTypeIdDecoderModule ----

void CTypeIdDecoderModule::Create(CString const& name, CModule* parent) {
    CTypeDecoderModule::Create(name, parent);
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(lookup::read, L"TypeIdDecoder-Params", m_autoStart, 0);
}

// The wire is optional: without a SerialInput wire among the submodules nothing is connected, and
// the identification comes through SetIdentification alone. The cast relies on the class passed to
// the search.
long CTypeIdDecoderModule::OnSpecialPostCreate() {
    POSITION position = nullptr;
    auto* wire = static_cast<CModuleInputWire*>(
        SubModules().FindNextModule(position, L"SerialInput", CModuleInputWire::GetThisClass()));
    if (wire != nullptr)
        CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CTypeIdDecoderModule::OnSerialInput),
                                               L"SerialInput", nullptr, true);
    return 0;
}

// Scanner ports send the code as text; a code as the wire's data is taken too.
long CTypeIdDecoderModule::OnSerialInput(unsigned long, void const* data, wchar_t const* text, void const*) {
    // Data wins over text when both are given, and must then point to a terminated wide string.
    return m_codes.Take(data != nullptr ? static_cast<wchar_t const*>(data) : text);
}

// Scanners may add blanks or line ends, so these are trimmed. A null or blank code leaves the
// earlier identification in place. The new one is only stored and shown; Ok sends it.
void CTypeIdDecoderModule::TakeIdentification(wchar_t const* received) {
    if (received == nullptr)
        return;
    CString identification(received);
    identification.Trim();
    if (identification.IsEmpty())
        return;
    m_identification = identification;
    RefreshWindow(*this);
}

// The key does not contain the module's name, so decoders using it share one auto-start setting.
void CTypeIdDecoderModule::WriteAutoStart() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(lookup::write, L"TypeIdDecoder-Params", m_autoStart, 0);
}

// An empty identification is replaced by a dash, so the serial sent is never empty. Serial and
// final type are settled before the start command, which has to come last.
void CTypeIdDecoderModule::Ok() {
    if (m_identification.IsEmpty())
        m_identification = L"-";
    Flow(8, m_identification);
    CTypeDecoderModule::Ok();
    WriteAutoStart();
    if (m_autoStart != 0)
        Flow(1, L"");
}

// ---- CTypeIdCntDecoderModule ----

void CTypeIdCntDecoderModule::Create(CString const& name, CModule* parent) {
    CTypeIdDecoderModule::Create(name, parent);
    LookupCounts(lookup::read);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CTypeIdCntDecoderModule::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CTypeIdCntDecoderModule::OnRemoveCandidate),
                              UserIfName(), nullptr);
    }
}

// Name, count and maximum share one key at indexes 0 to 2. Either mode also marks the current
// identification as confirmed, so a caller looking for a change must compare before calling this.
void CTypeIdCntDecoderModule::LookupCounts(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const key = Name() + L"NameAndCounts";
    application->LookupString(mode, key, m_identification, 0);
    application->LookupInt(mode, key, m_count, 1);
    application->LookupInt(mode, key, m_maximum, 2);
    m_confirmedIdentification = m_identification;
}

CString CTypeIdCntDecoderModule::WarningText() const {
    CString text;
    // The loaded text must take a string, an integer and a string in this order, because the
    // arguments are not converted to match it.
    text.Format(PluvetLoadString(10).GetString(), TdStr(m_identification), m_maximum, TdStr(m_identification));
    return text;
}

// The old type is copied first because the base's Ok overwrites it. A new type or identification
// restarts the count; confirming the same ones continues it, even with a changed maximum.
void CTypeIdCntDecoderModule::Ok() {
    CString const type = m_finalTypeName;
    CTypeDecoderModule::Ok();
    if (m_finalTypeName != type || m_identification != m_confirmedIdentification)
        m_count = 0;
    LookupCounts(lookup::write);
    WriteAutoStart();
    if (m_autoStart != 0)
        Flow(1, m_finalTypeName);
}

// With a maximum, counting starts at 1; without one, the first serial after a restart of the count
// ends in _0. For identification A17 and maximum 3 the serials run A17_1 to A17_3; a fourth object
// is still sent as A17_4, then the dialog and the warning appear. The serial goes out first
// because the message box waits for the operator.
long CTypeIdCntDecoderModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_maximum > 0 && m_count < 1)
        m_count = 1;
    RefreshWindow(*this);
    CString serial;
    serial.Format(L"%s_%d", TdStr(m_identification), m_count);
    Flow(8, serial);
    if (OverLimit()) {
        OnPopupDialog();
        AfxMessageBox(WarningText(), MB_ICONEXCLAMATION);
    }
    return 0;
}

// Counts every removal, whatever the result, and stores the count at once so that it survives a
// restart. With maximum 3 the third removal raises the count to 4, so the warning already goes out
// before a fourth insert.
long CTypeIdCntDecoderModule::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    ++m_count;
    LookupCounts(lookup::write);
    RefreshWindow(*this);
    if (OverLimit())
        Flow(12, WarningText());
    return 0;
}
