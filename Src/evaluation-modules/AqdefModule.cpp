#include "evaluation-modules/AqdefModule.h"

#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/FileMachine.h"
#include "module-framework/TestRunState.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <climits>
#include <sstream>
#include <string>

IMPLEMENT_DYNCREATE(CAqdefModule, CSpecialModeClient)

namespace {

// Base name and counter: every file gets a name of its own.
constexpr unsigned long kDefaultMask = (1u << 0) | (1u << 5);

// The platform name as one folder name inside the AQDEF folder: no separators, no step upwards.
CString FolderName(CString name) {
    FileIO::sanitizeFileName(name);
    name.Replace(L'/', L'_');
    name.Replace(L'\\', L'_');
    if (name == L"." || name == L"..")
        name = L"_";
    return name;
}

bool ReadCount(std::wistream& in, unsigned& value) {
    long long v = 0;
    if (!(in >> v) || v < 0 || v > static_cast<long long>(UINT_MAX))
        return false;
    value = static_cast<unsigned>(v);
    return true;
}

}  // namespace

std::wostream& operator<<(std::wostream& out, SOutputSettings const& settings) {
    using ResourceSea::operator<<;
    out << settings.folder << L' ' << settings.basename << L' ' << static_cast<long long>(settings.maxCount) << L' '
        << static_cast<long long>(settings.counter) << L' ' << settings.mask.to_string<wchar_t>() << L' ';
    return out;
}

std::wistream& operator>>(std::wistream& in, SOutputSettings& settings) {
    using ResourceSea::operator>>;
    SOutputSettings read = settings;
    std::wstring mask;
    in >> read.folder >> read.basename;
    if (!in || !ReadCount(in, read.maxCount) || !ReadCount(in, read.counter) || !(in >> mask) || mask.size() != 9 ||
        mask.find_first_not_of(L"01") != std::wstring::npos) {
        in.setstate(std::ios::failbit);
        return in;
    }
    read.mask = std::bitset<9>(mask, 0, 9, L'0', L'1');
    settings = read;
    return in;
}

// ---- dialog ----

CAqdefModuleDlg::~CAqdefModuleDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CAqdefModuleDlg::Open() {
    if (!m_open) {
        m_open = true;
        Fill();
    }
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowAqdefDialog(*this);
}

void CAqdefModuleDlg::Colour() {
    CQtParamInstance const params(nullptr);
    for (Row& row : rows) {
        row.nameKnown = false;
        for (auto const& [key, names] : params.ClavisUserNames())
            if (row.item.name == names.UserName) {
                row.nameKnown = true;
                break;
            }
        row.modeKnown = params.ModeId(row.item.mode) != -1;
    }
}

void CAqdefModuleDlg::Fill() {
    descriptionPath = m_module->DescriptionPath();
    rows.clear();
    for (SDescriptionItem const& item : m_module->DescriptionList())
        rows.push_back(Row{item});
    Colour();
    active = m_module->Active();
    settings = m_module->Output();
    for (unsigned i = 0; i < 6; ++i)
        parts[i] = settings.mask[i];
}

void CAqdefModuleDlg::Refill() {
    Fill();
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->RefreshAqdefDialog(*this, false);
}

void CAqdefModuleDlg::RefreshAfterInsert() {
    if (!m_open)
        return;
    SOutputSettings const& module = m_module->Output();
    settings.bench = module.bench;
    settings.basetype = module.basetype;
    settings.type = module.type;
    settings.serial = module.serial;
    settings.timestamp = module.timestamp;
    settings.resultname = module.resultname;
    settings.teststeps = module.teststeps;
    settings.counter = reset ? 0 : module.counter;
    Colour();
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->RefreshAqdefDialog(*this, true);
}

bool CAqdefModuleDlg::Apply() {
    if (settings.maxCount > kMaxCountLimit) {
        AfxMessageBox(OstrelLoadString(ostrel_text::MaxCountRange), MB_ICONEXCLAMATION);
        return false;
    }
    settings.mask.reset();
    for (unsigned i = 0; i < 6; ++i)
        settings.mask[i] = parts[i];
    if (settings.counter >= settings.maxCount) {
        settings.counter = 0;
        reset = true;
    }
    m_module->OnDialogNotify(*this);
    reset = false;
    return true;
}

void CAqdefModuleDlg::OnOK() {
    if (Apply())
        m_open = false;
}

void CAqdefModuleDlg::OnReset() {
    settings.counter = 0;
    reset = true;
}

// ---- the module ----

CAqdefModule::CAqdefModule() : m_dialog(this) { m_output.mask = std::bitset<9>(kDefaultMask); }

CAqdefModule::~CAqdefModule() = default;

void CAqdefModule::Create(CString const& name, CModule* parent) { CSpecialModeClient::Create(name, parent); }

long CAqdefModule::OnSpecialCreate() {
    long const result = CSpecialModeClient::OnSpecialCreate();
    if (!m_descriptionPath.IsEmpty())
        LoadDescription();
    m_output.bench = McGetPlatformName();
    if (m_output.folder.IsEmpty()) {
        CString folder = FileIO::GetLocalMassStoragePath();
        FileIO::ensureLimitedPath(folder);
        m_output.folder = folder + L"AQDEF/" + FolderName(m_output.bench);
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CAqdefModule::OnCandidateInserted),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CAqdefModule::OnCandidateRemoved),
                              UserIfName(), nullptr);
    }
    return result;
}

long CAqdefModule::OnSpecialShutdown() { return CSpecialModeClient::OnSpecialShutdown(); }

void CAqdefModule::OnPopupDialog() { m_dialog.Open(); }

void CAqdefModule::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const params = Name() + L"-Params";
    CString const output = Name() + L"-Output";
    if (mode == lookup::read || mode == lookup::readonly) {
        if (CResourceEntry* entry = sea->FindEntry(params)) {
            m_descriptionPath = entry->GetString(0);
            m_descriptionPath.Trim(L'"');
            m_active = entry->GetBoolFb(1, false);
        }
        m_outputRead = true;
        if (CResourceEntry* entry = sea->FindEntry(output)) {
            CString text;
            entry->GetLineValuePart(text);
            std::wistringstream in(std::wstring(text.GetString()));
            if (!(in >> m_output))
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"CAqdefModule::Lookup(): the setting '%s' cannot be read: '%s'\n", output.GetString(),
                              text.GetString());
        }
        if (m_dialog.IsOpen())
            m_dialog.Refill();
    } else if (mode == lookup::write) {
        sea->LookupString(lookup::write, params, m_descriptionPath, 0);
        int active = m_active ? 1 : 0;
        sea->LookupInt(lookup::write, params, active, 1);
        if (m_outputRead) {
            std::wostringstream out;
            out << m_output;
            sea->SetLine(output, out.str().c_str());
        }
    }
}

long CAqdefModule::OnCandidateInserted(unsigned long, void const*, wchar_t const*, void const*) {
    m_output.timestamp = McGetInsertCandidateTime();
    m_output.basetype = McGetBaseType();
    m_output.type = McGetType();
    m_output.serial = McGetSerial();
    m_dialog.RefreshAfterInsert();
    return 0;
}

long CAqdefModule::OnCandidateRemoved(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_active)
        write();
    return 0;
}

bool CAqdefModule::write() {
    if (!FileIO::CreateFolder(m_output.folder)) {
        PrWin::Output(CString(L"CAqdefModule::write(): Couldn't create folder '") + m_output.folder + L"'\n",
                      PrWin::CatInternal, PrWin::StyleLine);
        return false;
    }
    FileIO::CFileMachine machine(m_output.folder, m_output.mask, L".dfq", m_output.basename, m_output.bench,
                                 m_output.basetype, m_output.type, m_output.serial, m_output.resultname,
                                 m_output.teststeps, m_output.counter, m_output.maxCount, 0, 0);
    m_output.counter = ++machine;
    if (WriteAqdefFile(machine.name(), m_description))
        return true;
    PrWin::Output(CString(L"CAqdefModule::write(): Couldn't write file '") + machine.name() + L"'\n",
                  PrWin::CatInternal, PrWin::StyleWarning);
    return false;
}

bool CAqdefModule::LoadDescription() {
    m_descriptionList.clear();
    if (m_descriptionPath.IsEmpty()) {
        m_descriptionValid = false;
        return false;
    }
    m_descriptionValid = m_description.read(m_descriptionPath);
    for (CValueDescription::ValueItem const& item : m_description.Values())
        m_descriptionList.push_back(SDescriptionItem{item.name, item.mode, item.active});
    return m_descriptionValid;
}

void CAqdefModule::OnDialogNotify(CAqdefModuleDlg& dialog) {
    bool const changed = dialog.descriptionPath != m_descriptionPath;
    if (changed) {
        m_descriptionPath = dialog.descriptionPath;
        if (!m_descriptionPath.IsEmpty())
            LoadDescription();
    }
    m_active = dialog.active;
    unsigned const counter = m_output.counter;
    m_output.folder = dialog.settings.folder;
    m_output.basename = dialog.settings.basename;
    m_output.maxCount = dialog.settings.maxCount;
    m_output.mask = dialog.settings.mask;
    m_output.counter = dialog.reset ? 0 : counter;
}
