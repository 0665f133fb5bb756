#include "module-framework/ui/DialogModule.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/ui/NodaraUiLibrary.h"

#include "platform/core/Resources.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CModuleDialog, CDialog3d)
IMPLEMENT_DYNCREATE(CDialogModule, CModule)

namespace {

enum : UINT {
    IdEmptyText = 1000
};

const DialogTemplate kEmptyTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    160,
    60,
    MAKEINTRESOURCEW(1290),
    nullptr,
    0,
    {
        {WC_STATIC, IdEmptyText, MAKEINTRESOURCEW(1291), WS_VISIBLE, 10, 10, 140, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(1), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 55, 38, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_emptyTemplate(CModuleDialog::kEmptyTemplateId, kEmptyTemplate);

CString const kEmpty;
CModuleList g_noModules(true);

}  // namespace

// ---- CModuleDialog ----

CModuleDialog::CModuleDialog() : CModuleDialog(NodaraUiDLL, kEmptyTemplateId, nullptr, true) {}

CModuleDialog::CModuleDialog(AFX_EXTENSION_MODULE resources, unsigned int templateId, CWnd* parent, bool setTitle)
    : CDialog3d(resources, templateId, parent), m_setTitle(setTitle) {}

// Withdraws the registrations, so a dialog deleted at run time is never called again.
CModuleDialog::~CModuleDialog() {
    CloseWindow();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CModuleDialog::Create(CModule* module) {
    m_module = module;
    if (m_setTitle)
        SetDialogTitle(module->UserIfName());
    m_displayStateKey = L"%s.DisplayState";
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        CString const info = module->UserIfName() + L" (Module Dialog)";
        dispatcher->AddClient(L"SetSpecialMode", this, AsCommandHandler(&CModuleDialog::OnSpecialMode), info, nullptr);
        dispatcher->AddClient(L"PreferencesChanging", this, AsCommandHandler(&CModuleDialog::OnPrefsChangePrivate),
                              info, nullptr);
    }
}

CCommandDispatcher* CModuleDialog::CommandDispatcher() const {
    return m_module != nullptr ? m_module->CommandDispatcher() : nullptr;
}

int CModuleDialog::MinUserLevel() const { return m_module != nullptr ? m_module->MinUserLevel() : 0; }

void CModuleDialog::SetMinUserLevel(int level) {
    if (m_module != nullptr)
        m_module->SetMinUserLevel(level);
}

CString const& CModuleDialog::UserIfNameNL() const { return m_module != nullptr ? m_module->UserIfNameNL() : kEmpty; }

CModuleList& CModuleDialog::SubModules() { return m_module != nullptr ? m_module->SubModules() : g_noModules; }

CModuleList const& CModuleDialog::SubModules() const {
    return m_module != nullptr ? m_module->SubModules() : g_noModules;
}

CString const& CModuleDialog::UserIfName() const { return m_module != nullptr ? m_module->UserIfName() : kEmpty; }

CString const& CModuleDialog::Name() const { return m_module != nullptr ? m_module->Name() : kEmpty; }

int CModuleDialog::DisplayDialog() {
    if (IsOpen()) {
        BringWindowToTop();
        return 1;
    }
    int const result = CDialog3d::DisplayDialog();
    if (result != 0)
        m_open = true;
    return result;
}

int CModuleDialog::DisplayDialog(AFX_EXTENSION_MODULE resources, unsigned int templateId) {
    SetTemplate(resources, templateId);
    return DisplayDialog();
}

INT_PTR CModuleDialog::DoModal() {
    if (IsOpen() || m_modal)
        return 2;
    m_modal = true;
    m_open = true;
    INT_PTR const result = CDialog3d::DoModal();
    m_modal = false;
    m_open = false;
    return result;
}

void CModuleDialog::CloseWindow() {
    if (!m_open)
        return;
    if (m_modal) {
        EndDialog(IDCANCEL);
        return;
    }
    if (IsWindow())
        DestroyWindow();
    m_open = false;
}

BOOL CModuleDialog::UpdateData(int saveAndValidate) {
    return IsOpen() ? CDialog3d::UpdateData(saveAndValidate) : FALSE;
}

long CModuleDialog::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    switch (code) {
    case 1:
        OnSpecialCreate();
        OnPrefsChange(true);
        break;
    case 2: OnSpecialPostCreate(); break;
    case 3:
        OnPrefsChange(false);
        OnSpecialFileSave();
        OnSpecialShutdown();
        break;
    case 4:
        OnPrefsChange(false);
        OnSpecialFileSave();
        break;
    case 5: OnSpecialIdle(); break;
    default: break;
    }
    return 0;
}

long CModuleDialog::OnPrefsChangePrivate(unsigned long number, void const*, wchar_t const*, void const*) {
    OnPrefsChange(number == 1);
    return 0;
}

void CModuleDialog::OnPrefsChange(bool restore) {
    if (!restore) {
        bool const open = IsOpen();
        m_open = open;
        LookupDisplayState(lookup::write);
        if (open)
            FensterpositionSpeichern();
        return;
    }
    if (LookupDisplayState(lookup::readonly)) {
        if (IsOpen())
            FensterpositionLaden();
        else
            OpenDialog();
    } else if (IsOpen())
        CloseWindow();
}

bool CModuleDialog::LookupDisplayState(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    bool value = IsOpen();
    if (sea == nullptr || m_module == nullptr)
        return value;
    CString key;
    key.Format(m_displayStateKey, m_module->Name().GetString());
    sea->LookupBool(mode, key, value, 0);
    return value;
}

// ---- CDialogModule ----

CDialogModule::CDialogModule() : CModule(L"", kDefaultBitmapId) {}

CDialogModule::~CDialogModule() { delete m_dialog; }

void CDialogModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    CString dialogClass =
        configuration != nullptr ? configuration->LookupGetString(Name() + L".Dialog", 0, CString()) : CString();
    SetClassName(dialogClass);
    if (dialogClass.IsEmpty()) {
        int const equals = Name().Find(L'=');
        if (equals <= 0) {
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                          L"Interner Fehler: Keine Dialog-Klasse für '%s' spezifiziert!\n", UserIfName().GetString());
            return;
        }
        dialogClass = Name().Left(equals);
        SetClassName(dialogClass);
        SetName(Name().Mid(equals + 1));
    }
    CRuntimeClass* runtimeClass = CModuleRegister().SearchModule(dialogClass);
    if (runtimeClass == nullptr) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Interner Fehler:  Die Dialog-Klasse '%s' konnte nicht im CModuleRegister gefunden werden!  "
                      L"(%s)\n",
                      dialogClass.GetString(), UserIfName().GetString());
        return;
    }
    if (!runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModuleDialog)))
        throw CModuleMakerException(CModuleMakerException::kNotAModuleDialog, dialogClass, runtimeClass);
    CObject* made = runtimeClass->CreateObject();
    m_dialog = dynamic_cast<CModuleDialog*>(made);
    if (m_dialog == nullptr) {
        delete made;
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Interner Fehler:  Ein Dialog der Klasse '%s' (%s) konnte nicht erzeugt werden! "
                      L"(DECLARE_DYNCREATE korrekt?)\n",
                      dialogClass.GetString(), UserIfName().GetString());
        return;
    }
    m_dialog->Create(this);
}

void CDialogModule::PostCreate() {
    CModule::PostCreate();
    if (m_dialog != nullptr)
        m_dialog->PostCreate();
}

CString const& CDialogModule::InfoText() const {
    if (UserIfName() == UserIfNameNL())
        m_infoText.Format(L"%s:\n\nDialog-Module using:\nClass: %s\nInstance: %s\nmin. user level: %d",
                          UserIfName().GetString(), ClassName().GetString(), Name().GetString(), MinUserLevel());
    else
        m_infoText.Format(L"%s (%s):\n\nDialog-Module using:\nClass: %s\nInstance: %s\nmin. user level: %d",
                          UserIfName().GetString(), UserIfNameNL().GetString(), ClassName().GetString(),
                          Name().GetString(), MinUserLevel());
    return m_infoText;
}

void CDialogModule::OnPopupDialog() {
    if (m_dialog != nullptr)
        m_dialog->OpenDialog();
}

void CDialogModule::OnUserIfCommand(int command) {
    if (m_dialog == nullptr)
        return;
    if (command != 0)
        m_dialog->OnUserIfCommand(command);
    else if (m_dialog->IsOpen())
        m_dialog->CloseWindow();
    else
        m_dialog->OpenDialog();
}

void CDialogModule::OnUpdateUserIfCommand(int command, CCmdUI* ui) {
    if (m_dialog == nullptr)
        return;
    if (command == 0)
        ui->SetCheck(m_dialog->IsOpen() ? 1 : 0);
    else
        m_dialog->OnUpdateUserIfCommand(command, ui);
}

void CDialogModule::OnUpdateUserInterface(int command, CObject* object) {
    if (m_dialog != nullptr)
        m_dialog->OnUpdateUserInterface(command, object);
}

int CDialogModule::BuildContextMenu(CMenu* menu) { return m_dialog != nullptr ? m_dialog->BuildContextMenu(menu) : 0; }

void CDialogModule::ProcessContextMenu(int command) {
    if (m_dialog != nullptr)
        m_dialog->ProcessContextMenu(command);
}
