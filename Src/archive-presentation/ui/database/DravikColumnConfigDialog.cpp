#include "archive-presentation/ui/database/DravikColumnConfigDialog.h"

#include "archive-presentation/database/DravikColumnConfig.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

#include <vector>

namespace {

using SpD = CDravikColumnConfigDialog;

constexpr int kStandardRadio[] = {1320, 1324, 1328, 1332, 1336, 1340, 1342, 1346};
constexpr int kAdditionalRadio[] = {1321, 1325, 1329, 1333, 1337, 1341, 1343, 1361};
constexpr int kModesRadio[] = {1348, 1349, 1351, 1353, 1355, 1357, 1359, 1362};
constexpr int kStandardCombo[] = {1318, 1322, 1326, 1330, 1334, 1338, 1344, 1363};
constexpr int kAdditionalCombo[] = {1319, 1323, 1327, 1331, 1335, 1339, 1345, 1364};
constexpr int kHideCheck[] = {1347, 1350, 1352, 1354, 1356, 1358, 1360, 1365};

constexpr DWORD kSpPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kSpGruppe = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kSpRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kSpCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE | WS_GROUP;
constexpr DWORD kSpListe = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE | WS_GROUP;
constexpr DWORD kSpKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP;
constexpr DWORD kSpStandard = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP;
constexpr int kSpZeile = 26;

wchar_t const* SpText(unsigned id) { return MAKEINTRESOURCEW(id); }

DialogItemTemplate SpItem(const wchar_t* kind, int id, const wchar_t* text, DWORD style, int x, int y, int cx, int cy) {
    return {kind,
            static_cast<UINT>(id),
            text,
            style,
            static_cast<short>(x),
            static_cast<short>(y),
            static_cast<short>(cx),
            static_cast<short>(cy)};
}

DialogTemplate SpVorlage() {
    DialogTemplate vorlage{kSpPopup,      0,       0, 0, 540, static_cast<short>(8 + kSpZeile * SpD::kColumns + 22),
                           SpText(13730), nullptr, 0, {}};
    for (int i = 0; i < SpD::kColumns; ++i) {
        const int y = 4 + kSpZeile * i;
        // Radios first, so that the three form one group up to the combo boxes.
        vorlage.items.push_back(
            SpItem(WC_BUTTON, 1800 + i, SpText(13731 + static_cast<unsigned>(i)), kSpGruppe, 7, y, 526, 24));
        vorlage.items.push_back(
            SpItem(WC_BUTTON, kStandardRadio[i], SpText(13740), kSpRadio | WS_GROUP | WS_TABSTOP, 14, y + 11, 70, 10));
        vorlage.items.push_back(SpItem(WC_BUTTON, kAdditionalRadio[i], SpText(13741), kSpRadio, 206, y + 11, 70, 10));
        vorlage.items.push_back(SpItem(WC_BUTTON, kModesRadio[i], SpText(13742), kSpRadio, 398, y + 11, 54, 10));
        vorlage.items.push_back(SpItem(WC_COMBOBOX, kStandardCombo[i], L"", kSpListe, 86, y + 9, 114, 90));
        vorlage.items.push_back(SpItem(WC_COMBOBOX, kAdditionalCombo[i], L"", kSpListe, 278, y + 9, 114, 90));
        vorlage.items.push_back(SpItem(WC_BUTTON, kHideCheck[i], SpText(13743), kSpCheck, 454, y + 11, 76, 10));
    }
    const int y = 8 + kSpZeile * SpD::kColumns;
    vorlage.items.push_back(SpItem(WC_BUTTON, IDOK, SpText(13744), kSpStandard, 423, y, 50, 14));
    vorlage.items.push_back(SpItem(WC_BUTTON, IDCANCEL, SpText(13745), kSpKnopf, 483, y, 50, 14));
    return vorlage;
}

const DialogTemplate kSpVorlage = SpVorlage();
const platform::ui::DialogTemplateRegistration g_spVorlage(SpD::kTemplateId, kSpVorlage);

int SpRadio(int type) {
    switch (type) {
    case CDravikColumnConfig::ColumnTypeStandard: return 0;
    case CDravikColumnConfig::ColumnTypeAdditional: return 1;
    case CDravikColumnConfig::ColumnTypeModes: return 2;
    default:
        ASSERT(!"known column type");
        TRACE(L"CDravikColumnConfigDialog: unknown column type %d\n", type);
        return 0;
    }
}

constexpr int kSpTypes[] = {CDravikColumnConfig::ColumnTypeStandard, CDravikColumnConfig::ColumnTypeAdditional,
                            CDravikColumnConfig::ColumnTypeModes};

}  // namespace

int CDravikColumnConfigDialog::StandardRadio(int i) { return kStandardRadio[i]; }
int CDravikColumnConfigDialog::AdditionalRadio(int i) { return kAdditionalRadio[i]; }
int CDravikColumnConfigDialog::ModesRadio(int i) { return kModesRadio[i]; }
int CDravikColumnConfigDialog::StandardCombo(int i) { return kStandardCombo[i]; }
int CDravikColumnConfigDialog::AdditionalCombo(int i) { return kAdditionalCombo[i]; }
int CDravikColumnConfigDialog::HideCheck(int i) { return kHideCheck[i]; }

BEGIN_MESSAGE_MAP(CDravikColumnConfigDialog, CDialog3d)
ON_CONTROL_RANGE(BN_CLICKED, 1320, 1362, OnTypeClicked)
END_MESSAGE_MAP()

CDravikColumnConfigDialog::CDravikColumnConfigDialog(const CIdNamePairList& standard, const CIdNamePairList& additional,
                                                     CDravikColumnConfig* config, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_standard(&standard), m_additional(&additional), m_config(config) {
    ASSERT(config != nullptr && config->Size() == kColumns);
}

CDravikColumnConfigDialog::~CDravikColumnConfigDialog() = default;

void CDravikColumnConfigDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    for (int i = 0; i < kColumns; ++i) {
        DDX_Radio(pDX, kStandardRadio[i], m_type[i]);
        DDX_Check(pDX, kHideCheck[i], m_hidden[i]);
    }
}

CComboBox* CDravikColumnConfigDialog::Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

long CDravikColumnConfigDialog::SelectedId(int id) {
    CComboBox* combo = Combo(id);
    if (combo == nullptr || combo->GetCurSel() < 0)
        return -1;
    return static_cast<long>(static_cast<intptr_t>(combo->GetItemData(combo->GetCurSel())));
}

void CDravikColumnConfigDialog::SelectId(int id, long value) {
    CComboBox* combo = Combo(id);
    if (combo == nullptr)
        return;
    combo->SetCurSel(-1);
    for (int k = 0; k < combo->GetCount(); ++k)
        if (static_cast<long>(static_cast<intptr_t>(combo->GetItemData(k))) == value) {
            combo->SetCurSel(k);
            return;
        }
}

BOOL CDravikColumnConfigDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int i = 0; i < kColumns; ++i)
        for (auto const& [id, list] :
             {std::pair{kAdditionalCombo[i], m_additional}, std::pair{kStandardCombo[i], m_standard}})
            if (CComboBox* combo = Combo(id))
                for (const CIdNamePair& pair : *list) {
                    const int at = combo->AddString(pair.Name());
                    if (at >= 0)
                        combo->SetItemData(at, static_cast<DWORD_PTR>(static_cast<intptr_t>(pair.ID())));
                }
    ShowConfig();
    UpdateComboStates();
    return TRUE;
}

void CDravikColumnConfigDialog::ShowConfig() {
    for (int i = 0; i < kColumns; ++i) {
        const unsigned c = static_cast<unsigned>(i);
        m_type[i] = SpRadio(m_config->GetColumnType(c));
        if (m_type[i] == 0) {
            SelectId(kStandardCombo[i], m_config->GetColumnId(c));
            if (!m_additional->empty())
                SelectId(kAdditionalCombo[i], m_additional->front().ID());
        } else if (m_type[i] == 1) {
            SelectId(kAdditionalCombo[i], m_config->GetColumnId(c));
            if (!m_standard->empty())
                SelectId(kStandardCombo[i], m_standard->front().ID());
        }
        m_hidden[i] = m_config->IsActive(c) ? 0 : 1;
    }
    UpdateData(FALSE);
}

void CDravikColumnConfigDialog::UpdateComboStates() {
    UpdateData(TRUE);
    for (int i = 0; i < kColumns; ++i) {
        if (CWnd* standard = GetDlgItem(kStandardCombo[i]))
            standard->EnableWindow(m_type[i] == 0);
        if (CWnd* additional = GetDlgItem(kAdditionalCombo[i]))
            additional->EnableWindow(m_type[i] == 1);
    }
}

void CDravikColumnConfigDialog::OnTypeClicked(UINT id) {
    for (int i = 0; i < kColumns; ++i)
        if (static_cast<int>(id) == kStandardRadio[i] || static_cast<int>(id) == kAdditionalRadio[i] ||
            static_cast<int>(id) == kModesRadio[i]) {
            UpdateComboStates();
            return;
        }
}

void CDravikColumnConfigDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    for (int i = 0; i < kColumns; ++i) {
        const unsigned c = static_cast<unsigned>(i);
        if (m_type[i] < 0 || m_type[i] > 2)
            continue;
        const int type = kSpTypes[m_type[i]];
        long value = m_config->GetColumnId(c);
        if (m_type[i] == 0)
            value = SelectedId(kStandardCombo[i]);
        else if (m_type[i] == 1)
            value = SelectedId(kAdditionalCombo[i]);
        if (m_type[i] != 2 && value < 0)
            continue;
        m_config->SetColumn(c, type, static_cast<int>(value));
        m_config->SetActive(c, m_hidden[i] == 0);
    }
    EndDialog(IDOK);
}
