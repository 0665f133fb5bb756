/*
 * Connects archive gluing to the module framework and gives it a settings dialog. Create reads the
 * stored settings and registers the command handlers; later the dispatcher or an "Input" wire
 * calls them, and they pass the path, job or log on to the gluing methods. Dialog and gluing share
 * the same members, so a value read from the controls counts at once, while Informieren carries
 * the settings to and from the application's store. The post-processing step is kept twice, as
 * registered and as edited, because handlers are registered only in Create. Gluing reports back
 * through AnzeigeAktualisieren and the progress overrides.
 */
#include "archive/ui/GtrFilerModuleDialog.h"

#include "archive/CairnelLibrary.h"
#include "archive/CairnelStrings.h"
#include "dialog-toolkit/ui/DialogTexts.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/GtrFilerZuFussDialog.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/SeaBase.h"
#include "result-views/FortschrittAnzeiger.h"
#include "file-services/FileNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include <algorithm>

// Allows creation from the runtime class that g_glueModule registers below, which is why the class
// needs a constructor without arguments.
IMPLEMENT_DYNCREATE(CGtrFilerModuleDialog, CModuleDialog)

namespace {

using GlueDlg = CGtrFilerModuleDialog;

// The order of controls matters in two places. The radio buttons from 1057 up to the next WS_GROUP
// at IdPopups form the group that DDX_Radio numbers from 0, so 1066, third in the row, is sorting
// 2; moving a button changes the meaning of stored settings. UDS_AUTOBUDDY ties the spin control
// to the control just before it, so IdStepSpin must directly follow IdStep.
const DialogTemplate kGlueTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    250,
    MAKEINTRESOURCEW(51079),
    nullptr,
    0,
    {
        {WC_BUTTON, GlueDlg::IdActive, MAKEINTRESOURCEW(51080), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 7, 75,
         12},
        {WC_STATIC, 1201, MAKEINTRESOURCEW(51081), WS_VISIBLE, 7, 25, 70, 10},
        {WC_EDIT, GlueDlg::IdTargetDir, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 23, 213, 12},
        {WC_STATIC, 1202, MAKEINTRESOURCEW(51082), WS_VISIBLE, 7, 41, 70, 10},
        {WC_EDIT, GlueDlg::IdBaseName, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 39, 60, 12},
        {WC_STATIC, 1203, MAKEINTRESOURCEW(51083), WS_VISIBLE, 150, 41, 70, 10},
        {WC_EDIT, GlueDlg::IdMaxSize, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 223, 39, 70, 12},
        {WC_BUTTON, 1057, MAKEINTRESOURCEW(51084), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 7, 58, 140,
         10},
        {WC_BUTTON, 1058, MAKEINTRESOURCEW(51085), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 70, 140, 10},
        {WC_BUTTON, 1066, MAKEINTRESOURCEW(51086), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 82, 140, 10},
        {WC_BUTTON, 1059, MAKEINTRESOURCEW(51087), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 94, 140, 10},
        {WC_BUTTON, 1060, MAKEINTRESOURCEW(51088), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 106, 140, 10},
        {WC_BUTTON, 1067, MAKEINTRESOURCEW(51089), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 118, 140, 10},
        {WC_BUTTON, 1069, MAKEINTRESOURCEW(51090), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 130, 140, 10},
        {WC_BUTTON, 1070, MAKEINTRESOURCEW(51091), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 142, 140, 10},
        {WC_BUTTON, 1071, MAKEINTRESOURCEW(51092), BS_AUTORADIOBUTTON | WS_VISIBLE, 7, 154, 140, 10},
        {WC_BUTTON, GlueDlg::IdPopups, MAKEINTRESOURCEW(51093), BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE,
         150, 58, 143, 10},
        {WC_BUTTON, GlueDlg::IdOnlyMove, MAKEINTRESOURCEW(51094), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 150, 70,
         143, 10},
        {WC_BUTTON, GlueDlg::IdKeepOriginals, MAKEINTRESOURCEW(51095), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 150,
         82, 143, 10},
        {WC_BUTTON, GlueDlg::IdVerbose, MAKEINTRESOURCEW(51096), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 150, 94,
         143, 10},
        {WC_STATIC, 1204, MAKEINTRESOURCEW(51097), WS_VISIBLE, 150, 110, 110, 10},
        {WC_EDIT, GlueDlg::IdStep, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 263, 108, 30, 12},
        {UPDOWN_CLASS, GlueDlg::IdStepSpin, L"",
         UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | WS_VISIBLE, 283, 108, 10, 12},
        {WC_STATIC, 1205, MAKEINTRESOURCEW(51098), WS_VISIBLE, 7, 174, 70, 10},
        {WC_EDIT, GlueDlg::IdLastFile, L"", WS_BORDER | ES_READONLY | WS_VISIBLE, 80, 172, 213, 12},
        {WC_STATIC, 1206, MAKEINTRESOURCEW(51099), WS_VISIBLE, 7, 190, 70, 10},
        {WC_EDIT, GlueDlg::IdGluedTo, L"", WS_BORDER | ES_READONLY | WS_VISIBLE, 80, 188, 213, 12},
        {WC_BUTTON, GlueDlg::IdManual, MAKEINTRESOURCEW(51100), WS_TABSTOP | WS_VISIBLE, 7, 228, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 228, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_glueTemplate(GlueDlg::kTemplateId, kGlueTemplate);

CModuleRegister g_glueModule(RUNTIME_CLASS(CGtrFilerModuleDialog), L"CGtrFilerModuleDialog");

// The dialog's icon: two archive sheets joined by a band of glue.
const char kGlueIconXpm[] = R"(/* XPM */
static const char* glue[] = {
"16 16 4 1",
"  c None",
". c #1E3C78",
"+ c #F0F4FA",
"o c #E08A1E",
"                ",
" ......         ",
" .++++..        ",
" .++++.+.       ",
" .+..+....      ",
" .++++++.       ",
" .+....+.       ",
" .oooooooooooo. ",
" .oooooooooooo. ",
"       .+....+. ",
"       .++++++. ",
"       .+....+. ",
"       .++++++. ",
"       .+....+. ",
"       .++++++. ",
"       ........ "};
)";
// The size is passed without the terminating zero of the string literal.
const platform::ui::ImageResourceRegistration g_glueIcon(platform::ui::ImageResourceKind::Icon, GlueDlg::kIconId,
                                                         kGlueIconXpm, sizeof(kGlueIconXpm) - 1);

// Controls that are usable only while gluing is active. IdActive is left out, otherwise the user
// could not switch gluing on again. The closing 0 ends the loop in ControlsAnAus.
constexpr UINT kActiveControls[] = {1113, 1057, 1058, 1059, 1060, 1066, 1067, 1069,
                                    1070, 1071, 1061, 1062, 1068, 1134, 0};
// Controls that are disabled when archives are only moved, among them base name and maximum size.
// Each also stands in kActiveControls, which ControlsAnpassen applies first.
constexpr UINT kGlueOnlyControls[] = {1066, 1067, 1062, 1068, 0};

// BIF_RETURNONLYFSDIRS: file-system folders only.
constexpr UINT kFileSystemFolders = 0x0001;

}  // namespace

CGtrFilerModuleDialog::CGtrFilerModuleDialog() : CModuleDialog(CairnelDLL, kTemplateId, nullptr, false) {}

// The dispatcher was given this object with its handlers, so it must let go of it before the
// object is gone.
CGtrFilerModuleDialog::~CGtrFilerModuleDialog() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
}

// Settings are read before the handlers are registered, because the step read from them decides
// which command the module answers. Without a dispatcher the settings are still loaded and the
// dialog remains usable.
void CGtrFilerModuleDialog::Create(CModule* module) {
    CModuleDialog::Create(module);
    m_displayName = UserIfName();
    Informieren(1);
    m_registeredStep = m_editedStep;
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr)
        return;
    // A step without a command text gets no handler; the two gluing commands below are registered
    // all the same.
    if (wchar_t const* step = mcArchivePostProcessing::CommandText(m_registeredStep); step && *step)
        dispatcher->AddClient(step, this, AsCommandHandler(&CGtrFilerModuleDialog::Datenverarbeitung_CD), m_displayName,
                              nullptr);
    dispatcher->AddClient(L"DieseMessungKleben", this, AsCommandHandler(&CGtrFilerModuleDialog::DieseMessungKleben_Cmd),
                          m_displayName, nullptr);
    dispatcher->AddClient(L"KlebevorgangRückgängig", this, AsCommandHandler(&CGtrFilerModuleDialog::Rueckgaengig_Cmd),
                          m_displayName, nullptr);
}

void CGtrFilerModuleDialog::OnSpecialCreate() {
    // A configured "Input" wire delivers archive paths like the post-processing command.
    if (Module() == nullptr)
        return;
    // A module called "Input" that is not an input wire fails the cast and is ignored.
    if (auto* wire = dynamic_cast<CModuleInputWire*>(Module()->FindModuleByName(L"Input")))
        wire->Connect(this, AsCommandHandler(&CGtrFilerModuleDialog::Datenverarbeitung_CD), m_displayName, nullptr);
}

void CGtrFilerModuleDialog::OnSpecialShutdown() { Informieren(2); }

// One routine serves both directions, so names and fields cannot drift apart between reading and
// writing: the Lookup calls take the mode along with the variable. Without an application sea the
// members keep their values.
void CGtrFilerModuleDialog::Informieren(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    const CString base = CSeaBase::DefaultPath();
    // An empty target folder stands for the default path. The work is done on a copy, so writing
    // does not turn m_targetDir into a relative path.
    CString folder = m_targetDir.IsEmpty() ? base : m_targetDir;
    if (mode == lookup::write)
        FileIO::makePathRelative(folder, base.GetString());
    sea->LookupString(mode, Name() + L"-Zielverzeichnis", folder);
    // After reading, the folder is made absolute against the same base that writing made it
    // relative to, so the two branches must change together.
    if (mode != lookup::write) {
        FileIO::makePathAbsolute(folder, base.GetString());
        FileIO::ensureLimitedPath(folder);
        m_targetDir = folder;
    }
    sea->LookupString(mode, Name() + L"-Basisname", m_baseName);
    // The options share one name and are told apart by their index, so reordering the Opt
    // constants would mix up stored settings.
    for (int field = 0; field < OptCount; ++field)
        sea->LookupInt(mode, Name() + L"-Optionen", m_options[field], unsigned(field));
    sea->LookupInt(mode, Name() + L"-MaxGroesse", m_maxSizeKb);
    sea->LookupInt(mode, Name() + L"-ArchivePostProcessStep", m_editedStep);
}

long CGtrFilerModuleDialog::Datenverarbeitung_CD(unsigned long code, void const*, wchar_t const* text, void const*) {
    return Datenverarbeitung(code, text);
}

// The cast is unchecked: whoever sends this command must pass a KleberAuftrag as data.
long CGtrFilerModuleDialog::DieseMessungKleben_Cmd(unsigned long, void const* data, wchar_t const*, void const*) {
    return DieseMessungKleben_CD(static_cast<KleberAuftrag const*>(data));
}

// Here the sender must pass a CKleberProtokoll, again without a check.
long CGtrFilerModuleDialog::Rueckgaengig_Cmd(unsigned long, void const* data, wchar_t const*, void const*) {
    return KlebevorgangRueckgaengig_CD(static_cast<CKleberProtokoll const*>(data));
}

// Starts from the registered step, so a change left over from an earlier visit is not offered as
// the current value. The window tests cover the case that DisplayDialog leaves no window.
void CGtrFilerModuleDialog::OpenDialog() {
    m_editedStep = m_registeredStep;
    DisplayDialog();
    if (m_stepSpin.IsWindow())
        m_stepSpin.SetRange(1, 5);
    ControlsAnpassen();
    if (m_targetEdit.IsWindow())
        m_targetEdit.EnableFolderBrowseButton(nullptr, kFileSystemFolders);
}

BOOL CGtrFilerModuleDialog::OnInitDialog() {
    // Both controls are attached before the base class call, so they are ready when the values are
    // put into the window. Without SetRange an up-down control has its default range from 100 down
    // to 0.
    m_stepSpin.SubclassDlgItem(IdStepSpin, this);
    m_stepSpin.SetRange(1, 5);
    m_targetEdit.SubclassDlgItem(IdTargetDir, this);
    CModuleDialog::OnInitDialog();
    HICON const icon = ::LoadIconW(CairnelUiDLL.hModule, MAKEINTRESOURCEW(kIconId));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    facetta::TexteSetzen(
        *this, CairnelDLL.hResource,
        {{0, 1192},        {1057, 1193},     {1058, 1194},     {1066, 1195},       {1059, 1196},
         {1060, 1197},     {1067, 1198},     {1069, 1199},     {1070, 1200},       {1071, 1201},
         {IdManual, 1202}, {IdActive, 1203}, {IdPopups, 1204}, {IdOnlyMove, 1205}, {IdKeepOriginals, 1206},
         {1201, 1208},     {1202, 1209},     {1203, 1210},     {IdVerbose, 1211},  {1204, 1212},
         {1205, 1213},     {1206, 1214}});
    ControlsAnpassen();
    return TRUE;
}

// Works on the settings themselves, not on copies for the dialog. Only the verbose flag, the step
// and the sorting take a detour through an int, as the DDX functions need one, and are copied back
// when saving.
void CGtrFilerModuleDialog::DoDataExchange(CDataExchange* pDX) {
    CModuleDialog::DoDataExchange(pDX);
    m_sorting = m_options[OptSorting];
    int verbose = m_verbose ? 1 : 0;
    int step = int(m_editedStep);
    DDX_Check(pDX, IdActive, m_options[OptActive]);
    DDX_Text(pDX, IdTargetDir, m_targetDir);
    DDX_Text(pDX, IdBaseName, m_baseName);
    DDX_Text(pDX, IdMaxSize, m_maxSizeKb);
    DDX_Radio(pDX, IdByWeek, m_sorting);
    DDX_Check(pDX, IdPopups, m_options[OptPopups]);
    DDX_Check(pDX, IdOnlyMove, m_options[OptOnlyMove]);
    DDX_Check(pDX, IdKeepOriginals, m_options[OptKeepOriginals]);
    DDX_Check(pDX, IdVerbose, verbose);
    DDX_Text(pDX, IdStep, step);
    DDX_Text(pDX, IdLastFile, m_lastSource);
    DDX_Text(pDX, IdGluedTo, m_lastTarget);
    if (pDX->m_bSaveAndValidate) {
        m_options[OptSorting] = m_sorting;
        m_verbose = verbose != 0;
        // A step typed by hand bypasses the spin control's range, so it is limited here: 0 becomes
        // 1 and 9 becomes 5.
        m_editedStep = unsigned(std::clamp(step, 1, 5));
    }
}

void CGtrFilerModuleDialog::OnOK() {
    // An entry that cannot be converted, such as letters in the size field, makes UpdateData fail
    // and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    FileIO::ensureLimitedPath(m_targetDir);
    m_maxSizeKb = std::clamp(m_maxSizeKb, 0, kMaxSizeLimit);
    // The handler for the old step stays registered until Create runs again, which is why the user
    // is told about the restart.
    if (m_editedStep != m_registeredStep) {
        m_registeredStep = m_editedStep;
        AfxMessageBox(CairnelLoadString(cairnel_text::PostProcessingAfterRestart), MB_OK | MB_ICONINFORMATION);
    }
    // Written after the corrections above, so that the store receives the limited path and size.
    Informieren(2);
    CloseWindow();
}

BOOL CGtrFilerModuleDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // A click on a sorting button or the verbose box is read into the members right away and
        // needs no OK; it reaches the store when Informieren next writes.
        const bool sorting = std::find(std::begin(kSortingIds), std::end(kSortingIds), id) != std::end(kSortingIds);
        if (sorting || id == IdVerbose) {
            UpdateData(TRUE);
            return TRUE;
        }
        if (id == IdManual) {
            OnZuFuss();
            return TRUE;
        }
        // These three boxes also trigger a new look at which controls are enabled. UpdateData
        // comes first because ControlsAnpassen decides from the members, not from the check boxes.
        if (id == IdActive || id == IdOnlyMove || id == IdKeepOriginals) {
            UpdateData(TRUE);
            ControlsAnpassen();
            return TRUE;
        }
    }
    return CModuleDialog::OnCommand(wParam, lParam);
}

void CGtrFilerModuleDialog::ControlsAnpassen() {
    if (!IsWindow())
        return;
    // The general list goes first and the narrower one corrects it. With gluing active and only
    // moving chosen, 1062 is enabled by the first call and disabled again by the second.
    if (Aktiv()) {
        ControlsAnAus(kActiveControls, TRUE);
        ControlsAnAus(kGlueOnlyControls, m_options[OptOnlyMove] ? FALSE : TRUE);
    } else {
        ControlsAnAus(kActiveControls, FALSE);
    }
}

// Expects a list that ends with 0; ids without a control in the dialog are skipped.
void CGtrFilerModuleDialog::ControlsAnAus(UINT const* ids, int enable) {
    for (; *ids != 0; ++ids)
        if (CWnd* control = GetDlgItem(int(*ids)))
            control->EnableWindow(enable);
}

void CGtrFilerModuleDialog::AnzeigeAktualisieren() {
    if (IsWindow()) {
        // Puts the members into the window, so text typed but not yet read is overwritten.
        UpdateData(FALSE);
        ControlsAnpassen();
    }
}

// Reads the dialog first, so that manual gluing works with the settings on screen. IDOK means a
// folder is to be glued; for a single archive the other dialog has already done the work and
// returns IDCANCEL.
void CGtrFilerModuleDialog::OnZuFuss() {
    UpdateData(TRUE);
    CGtrFilerZuFussDialog dialog(this);
    dialog.m_folder = CSeaBase::DefaultPath();
    if (dialog.DoModal() == IDOK)
        OrdnerKleben(dialog.m_folder);
}

// Must be paired with FortschrittEnde, since the wait cursor calls are counted.
void CGtrFilerModuleDialog::FortschrittStart(int range) {
    BeginWaitCursor();
    m_progress = std::make_unique<CFortschrittAnzeiger>();
    m_progress->BereichIst(range);
    m_progress->Beschriftung(CairnelLoadString(1107));
    m_progress->AufDenSchirm();
}

void CGtrFilerModuleDialog::FortschrittSetzen(int position) {
    // Positions that arrive while no progress window exists are dropped.
    if (m_progress)
        m_progress->Fortschritt(position);
}

void CGtrFilerModuleDialog::FortschrittEnde() {
    if (m_progress) {
        m_progress->Verschwinden();
        m_progress.reset();
    }
    // Runs even without a progress window, to balance BeginWaitCursor.
    EndWaitCursor();
}
