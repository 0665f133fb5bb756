/*
 * Asks the user for the type, serial number and comment of a test, and for a configurable list of
 * further values, the test kind and property bits. Init and SetMode supply what OnInitDialog
 * reads, so they have to run before the dialog opens. Filling the list ties each row to the sea
 * its value belongs to, or marks it as a test-kind or property row; OnOK uses that tie to write
 * the rows back before the dialog ends. ClearAdditionalInfos later removes the values that are not
 * to be kept.
 */
#include "main-application/ui/InsertCandidateDialog.h"

#include "main-application/ui/SonvaraStrings.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"
#include "Sibrant/SibrantStrings.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TestRunState.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"

namespace {

// Each line of this list has the fields 0 name, 1 letter of the sea, 2 flags and 3 kept value.
wchar_t const* const kInfosKey = L"AdditionalArchiveInfos";
// This entry and the one for the serial number hold two values: the switch at 0 and the kept text
// at 1.
wchar_t const* const kKeepCommentKey = L"AdditionalArchiveInfosKeepComment";
wchar_t const* const kKeepSerialKey = L"AdditionalArchiveInfosKeepSerial";
wchar_t const* const kKeepTestKindKey = L"AdditionalArchiveInfosKeepTestKind";
wchar_t const* const kShowTestKindKey = L"F5ShowTestKindSelection";
wchar_t const* const kVisibleFlagsKey = L"F5VisibleTestPropertyFlags";
wchar_t const* const kCommentKey = L"ArchiveInfosComment";
wchar_t const* const kValueListSuffix = L"_|_ValueList";
// The longest key of a sea entry.
constexpr int kMaxKey = 499;

// Bits of a line's flag field. Flags of 3, for example, are kKeep and kFixed: the row is ticked
// and cannot be changed. kHidden gives the line no row at all.
constexpr unsigned kKeep = 1;
constexpr unsigned kFixed = 2;
constexpr unsigned kHidden = 4;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kTestKindColour = RGB(220, 245, 255);
constexpr COLORREF kPropertyColour = RGB(255, 255, 220);
constexpr COLORREF kPropertyText = RGB(100, 80, 0);
constexpr COLORREF kIllegalColour = RGB(255, 100, 100);
constexpr COLORREF kHeadlineColour = RGB(0, 128, 0);
// Rows whose data pointer is this are test-kind and property rows.
const void* const kOwnRow = reinterpret_cast<const void*>(1);

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

const DialogTemplate kInsertTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
    WS_EX_TOPMOST,
    0,
    0,
    300,
    262,
    MAKEINTRESOURCEW(47003),
    L"Microsoft Sans Serif",
    14,
    {
        {WC_EDIT, CInsertCandidateDialog::IdHeadline, L"", WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 7, 7, 286, 14},
        {WC_STATIC, CInsertCandidateDialog::IdTypeLabel, MAKEINTRESOURCEW(47004), WS_VISIBLE, 7, 29, 80, 10},
        {WC_COMBOBOX, CInsertCandidateDialog::IdType, L"", kTab | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 90, 27, 203,
         120},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47005), WS_VISIBLE, 7, 47, 80, 10},
        {WC_EDIT, CInsertCandidateDialog::IdSerial, L"", kTab | WS_BORDER | ES_AUTOHSCROLL, 90, 45, 150, 14},
        {WC_BUTTON, CInsertCandidateDialog::IdKeepSerial, MAKEINTRESOURCEW(47006), kTab | BS_AUTOCHECKBOX, 245, 47, 48,
         10},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47007), WS_VISIBLE, 7, 65, 80, 10},
        {WC_EDIT, CInsertCandidateDialog::IdComment, L"", kTab | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
         90, 63, 150, 36},
        {WC_BUTTON, CInsertCandidateDialog::IdKeepComment, MAKEINTRESOURCEW(47006), kTab | BS_AUTOCHECKBOX, 245, 65, 48,
         10},
        {WC_STATIC, CInsertCandidateDialog::IdListLabel, MAKEINTRESOURCEW(47008), WS_VISIBLE, 7, 106, 150, 10},
        {WC_LISTVIEW, CInsertCandidateDialog::IdList, L"", kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 7, 118, 286,
         116},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), kTab | BS_DEFPUSHBUTTON, 7, 241, 60, 16},
        {WC_BUTTON, CInsertCandidateDialog::IdBack, MAKEINTRESOURCEW(47009), kTab, 120, 241, 60, 16},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47010), kTab, 233, 241, 60, 16},
    }};
const platform::ui::DialogTemplateRegistration g_insertTemplate(CInsertCandidateDialog::kTemplateId, kInsertTemplate);

// May be null when there is no application sea; the users of this function check for that.
CResourceSea* App() { return CSeaBase::ApplicationSea(); }

// The sea of a letter; null for an unknown letter.
CResourceSea* SeaOfLetter(wchar_t letter) {
    switch (letter) {
    case L'A': return CSeaBase::ApplicationSea();
    case L'M': return CSeaBase::MessagesSea();
    case L'S': return CSeaBase::StatusSea();
    default: return nullptr;
    }
}

// Any letter but A and M gets the status colour, so call it only for a letter that SeaOfLetter
// knows.
COLORREF SeaColour(wchar_t letter) {
    return letter == L'A' ? RGB(220, 255, 220) : letter == L'M' ? RGB(255, 245, 192) : RGB(210, 192, 255);
}

// Only the first character counts. An empty field gives a null character, for which SeaOfLetter
// finds no sea, so the line is shown as illegal.
wchar_t LetterOf(CResourceEntry& line) {
    const CString letter = line.GetStringFb(1, L"");
    return letter.IsEmpty() ? L'\0' : letter[0];
}

bool IsOwnRow(const CXListCtrl& list, int row) { return list.GetItemDataPtr(row) == kOwnRow; }

}  // namespace

BEGIN_MESSAGE_MAP(CInsertCandidateDialog, CDialogEx)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CInsertCandidateDialog::CInsertCandidateDialog(CWnd* parent) : CDialogEx(kTemplateId, parent) {
    // The maps are keyed by the kind number itself, so the selection of the combo cell can be used
    // directly as the kind. The short list holds kinds 1 to 4.
    for (int kind = 1; kind <= 10; ++kind) {
        m_allKinds[kind] = QuarnStrings::MessArtName(kind);
        if (kind <= 4)
            m_shortKinds[kind] = m_allKinds[kind];
    }
}

CInsertCandidateDialog::~CInsertCandidateDialog() {
    // The window has to go while m_typeBox and m_list, which are attached to its controls, still
    // exist; members are destroyed only after this body.
    if (IsWindow())
        DestroyWindow();
}

// Strips colons from both ends and turns inner ones into dots: ":Shift:No:" becomes "Shift.No".
// Rows and sea entries use this form, so a raw name from the list must be normalised before it is
// compared.
CString CInsertCandidateDialog::NormalizedName(const CString& name) {
    CString normal = name;
    normal.Trim(L":");
    normal.Replace(L':', L'.');
    return normal;
}

// These names, compared without regard to case, stand for the comment and the serial number, which
// have fields of their own in the dialog.
bool CInsertCandidateDialog::IsReservedName(const CString& name) {
    for (const wchar_t* reserved : {L"Comment", L"Kommentar", L"ArchiveInfosComment", L"Serial", L"Seriennummer"})
        if (name.CompareNoCase(reserved) == 0)
            return true;
    return false;
}

void CInsertCandidateDialog::Init(CModuleTreeManager* treeManager) {
    m_treeManager = treeManager;
    CResourceSea* sea = App();
    if (sea == nullptr)
        return;
    // The texts are read here whatever their switches say; FillAdditionalInfos blanks them when
    // the switch is off.
    m_keepComment = sea->LookupGetInt(kKeepCommentKey, 0, 0);
    m_comment = sea->LookupGetString(kKeepCommentKey, 1, L"");
    m_keepSerial = sea->LookupGetInt(kKeepSerialKey, 0, 0);
    m_serial = sea->LookupGetString(kKeepSerialKey, 1, L"");
    m_keptTestKind = sea->LookupGetInt(kKeepTestKindKey, 0, 0);
    m_showTestKinds = sea->LookupGetInt(kShowTestKindKey, 0, 0);
    m_visibleProperties = sea->LookupGetInt(kVisibleFlagsKey, 0, 0);
}

void CInsertCandidateDialog::SetMode(bool additionalInfo, bool administrator) {
    m_additionalInfo = additionalInfo;
    m_administrator = administrator;
}

void CInsertCandidateDialog::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    // Runs in both directions: UpdateData(FALSE) shows the members, UpdateData(TRUE) takes over
    // what was typed. Members changed in code are lost at the next UpdateData(TRUE) unless they
    // were shown first.
    DDX_Text(pDX, IdSerial, m_serial);
    DDX_Check(pDX, IdKeepSerial, m_keepSerial);
    DDX_Text(pDX, IdComment, m_comment);
    DDX_Check(pDX, IdKeepComment, m_keepComment);
    DDX_Text(pDX, IdHeadline, m_headline);
}

BOOL CInsertCandidateDialog::OnInitDialog() {
    m_endCode = 0;
    // Both wrappers must be attached before the fill functions below work on them.
    m_typeBox.SubclassDlgItem(IdType, this);
    m_list.SubclassDlgItem(IdList, this);
    CDialogEx::OnInitDialog();
    // Brings the parameter tables up to date before FillTypeBox offers their names. With
    // additional info the type is fixed and the box disabled, so this step is left out.
    if (!m_additionalInfo && m_treeManager != nullptr) {
        const CWaitCursor waiting;
        m_treeManager->DoCommand(L"LookupCandidateDatabase", 0, nullptr, L"");
        CQtParamInstance().ReadTablesFromCandidateLake();
    }
    FillTypeBox();
    m_typeBox.EnableWindow(!m_additionalInfo);
    GetDlgItem(IdTypeLabel)->EnableWindow(!m_additionalInfo);
    GetDlgItem(IdBack)->ShowWindow(m_additionalInfo ? SW_SHOW : SW_HIDE);

    m_list.InsertColumn(0, SonvaraLoadString(sonvara_text::Name), LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, SonvaraLoadString(sonvara_text::Value), LVCFMT_LEFT, 50);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.AutosizeColumnWidth();
    FillAdditionalInfos();

    // Without rows the list and its label disappear, the buttons move up into the gap and the
    // window shrinks by the same amount.
    if (m_list.GetItemCount() == 0) {
        CRect list;
        CRect ok;
        m_list.GetWindowRect(&list);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        // The distance from the top of the list to the top of the buttons; in template units 241 -
        // 118 = 123. It is a difference of two screen positions, so it needs no conversion.
        const int up = ok.top - list.top;
        m_list.ShowWindow(SW_HIDE);
        GetDlgItem(IdListLabel)->ShowWindow(SW_HIDE);
        for (int id : {IDOK, IDCANCEL, static_cast<int>(IdBack)}) {
            CWnd* button = GetDlgItem(id);
            CRect rect;
            button->GetWindowRect(&rect);
            // SetWindowPos places a child relative to its parent's client area, whereas
            // GetWindowRect reports screen coordinates.
            ScreenToClient(&rect);
            button->SetWindowPos(nullptr, rect.left, rect.top - up, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - up, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Centring comes after the shrinking so that it uses the final size. Of its result only the
    // horizontal position is kept; the top edge is then set to 40 pixels.
    CenterWindow();
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, window.left, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CInsertCandidateDialog::FillTypeBox() {
    // Keeps the text of the current choice as the preselection.
    CString current;
    m_typeBox.GetWindowText(current);
    // A type source, where one is set, replaces the names from the parameter tables.
    if (m_typeSource)
        CQtParamInstance::FillTypeNameCombo(m_typeBox, m_typeSource(), current);
    else
        CQtParamInstance().FillTypeNameCombo(m_typeBox, current);
    const CString preselected =
        CSeaBase::StatusSea() != nullptr ? CSeaBase::StatusSea()->LookupGetString(L"FinalTypeName", 0, L"") : CString();
    // A final type name in the status sea takes precedence over the text that was in the box;
    // without one the current choice stands.
    if (!preselected.IsEmpty())
        m_typeBox.SelectString(-1, preselected);
}

void CInsertCandidateDialog::FillTestKindAndFlags() {
    // Administrators always get the test-kind row, others only when the setting is not 0. A
    // setting of 1 gives them the short list, any other value the full one.
    if (m_administrator || m_showTestKinds != 0) {
        // A kept kind wins over the kind of the running test. 0 means that none is kept, which is
        // also what the checkbox shows.
        const int kind = m_keptTestKind > 0 ? m_keptTestKind : McGetArtDerMessung();
        const int row = m_list.AddItem(QuarnStrings::MessArtName(-1), kOwnRow, kTestKindRow);
        m_list.SetItemColors(row, 0, kBlack, kTestKindColour, kWhite);
        m_list.SetCheckbox(row, 0, m_keptTestKind > 0 ? 1 : 0);
        const bool shortList = !m_administrator && m_showTestKinds == 1;
        m_list.SetComboBox(row, 1, shortList ? &m_shortKinds : &m_allKinds, kind, 1);
    }
    const int flags = McGetTestPropertyFlags();
    // The bit number becomes the row's item data, from which ApplyTestKindAndFlags rebuilds the
    // mask. Bit 0 is not offered. For users who are not administrators, a visibility mask of 6
    // shows bits 1 and 2.
    for (int bit = 1; bit <= 30; ++bit) {
        if (!m_administrator && (m_visibleProperties & (1 << bit)) == 0)
            continue;
        // A bit without a name gets no row, not even for administrators.
        const CString name = QuarnStrings::TestPropBitName(bit);
        if (name.IsEmpty())
            continue;
        const int row = m_list.AddItem(name, kOwnRow, bit);
        m_list.SetItemColors(row, 0, kBlack, kPropertyColour, kWhite);
        m_list.SetItemText(row, 1, SonvaraLoadString(sonvara_text::SetProperty), kPropertyText, kWhite);
        m_list.SetCheckbox(row, 1, (flags & (1 << bit)) != 0 ? 1 : 0);
    }
}

// Returns the choices for a value, or null when it has no list and is to be edited as text. The
// choices of "Shift" are in the list "Shift_|_ValueList"; the suffix takes 12 characters, so a
// name may have up to 487. The map stays owned by the dialog.
const std::map<int, CString>* CInsertCandidateDialog::GetValueList(const CString& name, const CString& value) {
    const CString key = name + kValueListSuffix;
    if (key.GetLength() > kMaxKey) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"The value list of '%s' in list 'AdditionalArchiveInfos' has a name longer than %d characters "
                      L"and is not used.\n",
                      name.GetString(), kMaxKey);
        return nullptr;
    }
    CResourceSea* sea = App();
    if (sea == nullptr || !sea->IsListEntry(key))
        return nullptr;
    // The map is held by pointer, so the address handed to a combo cell stays valid when lists for
    // other names are added. A later call refills the same map.
    std::unique_ptr<std::map<int, CString>>& cached = m_valueLists[name];
    if (!cached)
        cached = std::make_unique<std::map<int, CString>>();
    cached->clear();
    const CResourceSea* readOnly = sea;
    CResourceList list(readOnly, key);
    int next = 0;
    bool listed = false;
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        const CString choice = list.GetCurrentLine()->GetStringFb(0, L"");
        listed = listed || choice == value;
        (*cached)[next++] = choice;
    }
    // A current value that the list lacks is added at the end, so that it can still be shown and
    // chosen: with the choices "early" and "late", the value "night" gets key 2.
    if (!value.IsEmpty() && !listed)
        (*cached)[next] = value;
    return cached.get();
}

void CInsertCandidateDialog::FillAdditionalInfos() {
    CResourceSea* app = App();
    CResourceSea* messages = CSeaBase::MessagesSea();
    // For additional info the comment and serial number come from the test itself; a comment
    // missing in the messages sea leaves m_comment as it is. Otherwise the kept texts are used, or
    // empty ones where the switch is off.
    if (m_additionalInfo) {
        if (messages != nullptr && messages->HasEntry(kCommentKey))
            m_comment = messages->LookupGetString(kCommentKey, 0, L"");
        m_serial = McGetSerial();
    } else if (app != nullptr) {
        m_comment = m_keepComment != 0 ? app->LookupGetString(kKeepCommentKey, 1, L"") : CString();
        m_serial = m_keepSerial != 0 ? app->LookupGetString(kKeepSerialKey, 1, L"") : CString();
    }
    // Must follow the assignments above, because it copies the members into the fields.
    UpdateData(FALSE);
    m_list.DeleteAllItems();
    FillTestKindAndFlags();
    if (app == nullptr)
        return;
    CResourceList infos(app, kInfosKey);
    for (bool more = infos.GotoHead(); more; more = infos.GotoNext()) {
        CResourceEntry& line = *infos.GetCurrentLine();
        const CString name = NormalizedName(line.GetStringFb(0, L""));
        if (IsReservedName(name)) {
            // Changes the stored list itself: the line becomes a comment there and does not come
            // up as an entry again.
            line.SetToComment(nullptr);
            continue;
        }
        const unsigned flags = static_cast<unsigned>(line.GetIntFb(2, 0));
        if ((flags & kHidden) != 0)
            continue;
        const int row = m_list.AddItem(name);
        const wchar_t letter = LetterOf(line);
        CResourceSea* sea = SeaOfLetter(letter);
        // An unknown letter such as "Xyz" is shown as "X ?" on red. The row gets no sea attached,
        // so StoreAdditionalInfos passes over it.
        if (sea == nullptr) {
            CString shown = line.GetStringFb(1, L"");
            m_list.SetItemText(row, 1, shown.Left(1) + L" ?");
            m_list.SetRowColors(row, kBlack, kIllegalColour);
            CString whole;
            line.GetLine(whole);
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Illegal entry '%s' in list 'AdditionalArchiveInfos'!\n", whole.GetString());
            continue;
        }
        m_list.SetItemColors(row, 0, kBlack, SeaColour(letter), kWhite);
        m_list.SetItemDataPtr(row, sea);
        bool keep = (flags & (kKeep | kFixed)) != 0;
        CString value;
        // The value present in the sea comes first. The one kept in the line is the fallback, and
        // only for kept or fixed lines.
        if (sea->HasEntry(name))
            value = sea->LookupGetString(name, 0, L"");
        else if (keep)
            value = line.GetStringFb(3, L"");
        if (const std::map<int, CString>* choices = GetValueList(name, value)) {
            // -1 stands for no choice. An empty value stays at -1 even if the list contains an
            // empty entry.
            int selected = -1;
            for (const auto& [key, text] : *choices)
                if (!value.IsEmpty() && text == value)
                    selected = key;
            m_list.SetComboBox(row, 1, choices, selected, -1);
            keep = true;
        } else {
            m_list.SetItemText(row, 1, value);
            m_list.SetEdit(row, 1, true);
        }
        m_list.SetCheckbox(row, 0, keep ? 1 : 0);
        // The user cannot change a fixed row, but it still has its sea attached and is written
        // back on OK.
        if ((flags & kFixed) != 0)
            m_list.SetEnabled(row, false);
    }
    m_list.AutosizeColumnWidth();
}

void CInsertCandidateDialog::StoreAdditionalInfos() {
    CResourceSea* app = App();
    // An empty comment is not written, so one already in the messages sea remains.
    if (!m_comment.IsEmpty() && CSeaBase::MessagesSea() != nullptr)
        CSeaBase::MessagesSea()->LookupSetString(kCommentKey, m_comment, 0);
    if (app == nullptr)
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // Skips illegal rows, which have no sea, and the rows that ApplyTestKindAndFlags handles.
        const void* pointer = m_list.GetItemDataPtr(row);
        if (pointer == nullptr || pointer == kOwnRow)
            continue;
        auto* sea = static_cast<CResourceSea*>(const_cast<void*>(pointer));
        const CString name = m_list.GetItemText(row, 0);
        CString value = m_list.GetItemText(row, 1);
        const auto choices = m_valueLists.find(name);
        // m_valueLists may still hold a map from an earlier fill, so the list must also exist in
        // the sea now for the cell to count as a combo cell.
        if (choices != m_valueLists.end() && choices->second && app->IsListEntry(name + kValueListSuffix)) {
            // A combo cell without a choice shows its first entry but stands for no value.
            const auto chosen = choices->second->find(m_list.GetComboCurSel(row, 1));
            value = chosen != choices->second->end() ? chosen->second : CString();
        }
        sea->LookupSetString(name, value, 0);
        CResourceList infos(app, kInfosKey);
        // Finds the line that describes the row by its normalised name; the first match is updated
        // and the search ends.
        for (bool more = infos.GotoHead(); more; more = infos.GotoNext()) {
            CResourceEntry& line = *infos.GetCurrentLine();
            if (NormalizedName(line.GetStringFb(0, L"")) != name)
                continue;
            // Values with a choice list are kept whatever the checkbox says.
            const bool keep = m_list.GetCheckbox(row, 0) == 1 || App()->IsListEntry(name + kValueListSuffix);
            unsigned flags = static_cast<unsigned>(line.GetIntFb(2, 0));
            // Only the keep bit changes: a fixed line with flags 2 becomes 3 when ticked and goes
            // back to 2 when not.
            flags = keep ? flags | kKeep : flags & ~kKeep;
            // Makes sure that field 1 exists before fields 2 and 3 are written after it.
            if (line.NValues() < 2)
                line.SetText(line.GetStringFb(1, L""), 1);
            line.SetInt(static_cast<int>(flags), 2);
            // A line without any of the three flags loses its stored value, so nothing old turns
            // up as a fallback next time.
            line.SetText((flags & (kKeep | kFixed | kHidden)) != 0 ? value : CString(), 3);
            break;
        }
    }
    // The texts are stored even when their switch is off; FillAdditionalInfos looks at the switch
    // before it uses them.
    app->LookupSetInt(kKeepCommentKey, m_keepComment, 0);
    app->LookupSetString(kKeepCommentKey, m_comment, 1);
    app->LookupSetInt(kKeepSerialKey, m_keepSerial, 0);
    app->LookupSetString(kKeepSerialKey, m_serial, 1);
}

void CInsertCandidateDialog::ApplyTestKindAndFlags() {
    // Bits without a row end up in neither mask and so stay as they are. With rows for bits 1 and
    // 2 and only the first ticked, set is 2 and cleared is 4.
    int set = 0;
    int cleared = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (!IsOwnRow(m_list, row))
            continue;
        const int number = m_list.GetItemData(row);
        if (number == kTestKindRow) {
            const int kind = m_list.GetComboCurSel(row, 1);
            McSetArtDerMessung(kind);
            // An unticked box stores 0, which the next fill reads as no kept kind; the chosen kind
            // still applies to the present test.
            m_keptTestKind = m_list.GetCheckbox(row, 0) == 1 ? kind : 0;
            if (App() != nullptr)
                App()->LookupSetInt(kKeepTestKindKey, m_keptTestKind, 0);
        } else if (number <= 32) {
            if (m_list.GetCheckbox(row, 1) == 1)
                set |= 1 << number;
            else
                cleared |= 1 << number;
        }
    }
    McAddTestPropertyFlags(set);
    McRemoveTestPropertyFlags(cleared);
}

void CInsertCandidateDialog::ClearAdditionalInfos() {
    CResourceSea* app = App();
    if (app != nullptr) {
        const CResourceSea* readOnly = app;
        CResourceList infos(readOnly, kInfosKey);
        for (bool more = infos.GotoHead(); more; more = infos.GotoNext()) {
            CResourceEntry& line = *infos.GetCurrentLine();
            // Kept, fixed and hidden lines hold on to their values.
            if ((static_cast<unsigned>(line.GetIntFb(2, 0)) & (kKeep | kFixed | kHidden)) != 0)
                continue;
            const wchar_t letter = LetterOf(line);
            // Values of the status sea are left alone. Any letter other than A and S is looked for
            // in the messages sea.
            CResourceSea* sea = letter == L'A' ? app : letter == L'S' ? nullptr : CSeaBase::MessagesSea();
            if (sea != nullptr)
                sea->Delete(NormalizedName(line.GetStringFb(0, L"")));
        }
    }
    // The comment has to go from the messages sea as well, since FillAdditionalInfos would
    // otherwise fetch it from there for additional info.
    if (m_keepComment == 0) {
        m_comment.Empty();
        if (CSeaBase::MessagesSea() != nullptr)
            CSeaBase::MessagesSea()->LookupSetString(kCommentKey, L"", 0);
    }
    if (m_keepSerial == 0)
        m_serial.Empty();
}

// The common way out for OK, Cancel, Back and closing from outside. The code is also kept in
// m_endCode, which OnInitDialog resets to 0.
void CInsertCandidateDialog::Finish(int code) {
    m_endCode = code;
    EndDialog(code);
}

void CInsertCandidateDialog::OnOK() {
    // If the exchange fails, the dialog stays open and nothing has been stored. It must come
    // first, because the steps below store m_comment and m_serial.
    if (!UpdateData(TRUE))
        return;
    // The type box also accepts typed text; without a selected entry that text is taken as the
    // type name.
    const int selection = m_typeBox.GetCurSel();
    if (selection >= 0)
        m_typeBox.GetLBText(selection, m_typeName);
    else
        m_typeBox.GetWindowText(m_typeName);
    // Both steps read the cells of the list, so they have to run before Finish ends the dialog.
    StoreAdditionalInfos();
    ApplyTestKindAndFlags();
    Finish(IDOK);
}

// Leaves without storing, so changes made in the list are dropped; Back does the same with its own
// code.
void CInsertCandidateDialog::OnCancel() { Finish(IDCANCEL); }

void CInsertCandidateDialog::CloseDialog() {
    // Does nothing when the dialog is not open. The separate code lets the caller tell this end
    // from a choice made by the user.
    if (IsWindow())
        Finish(kClosedFromOutside);
}

BOOL CInsertCandidateDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdBack && HIWORD(wParam) == BN_CLICKED) {
        Finish(kBack);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

HBRUSH CInsertCandidateDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd == nullptr || pWnd->GetDlgCtrlID() != IdHeadline)
        return brush;
    // The headline keeps the read-only field's face; only its text turns green.
    pDC->SetTextColor(kHeadlineColour);
    // The background behind the letters has to match the returned brush, or the text would stand
    // on a strip of another colour.
    pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}
