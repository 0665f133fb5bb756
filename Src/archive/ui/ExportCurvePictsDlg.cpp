/*
 * Lets the user set up a curve export module: its format, folder, file name parts and size limits,
 * and the list of measurement items to export. The settings dialog exchanges its controls directly
 * with the module's settings, and its list rows point at the module's own items. New, Duplicate
 * and Edit share one route: they fill m_template, run the modal item dialog on it and copy it into
 * a module item only after OK. Apply stores the settings and notifies the module, while list
 * changes reach the module at once. Rows and module items must stay in the same order, because Up
 * and Down use the row as the item index.
 */
#include "archive/ui/ExportCurvePictsDlg.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/CairnelStrings.h"

#include "Sibrant/Clavis.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

#include <utility>

namespace {

using SD = CExportCurvePictsDlg;
using ID = CExportCurvePictsItemDlg;
using Item = CExportCurvePicts::CExportItem_t;

constexpr DWORD kExportVisible = WS_VISIBLE;
constexpr DWORD kExportTab = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kExportEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kExportCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

// The size label and slider occupy the same area as the properties and defects boxes;
// ShowFormatControls shows one pair at a time. WS_GROUP on the pictures button starts the radio
// group that DDX_Radio walks through.
const DialogTemplate kSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    340,
    262,
    MAKEINTRESOURCEW(51047),
    nullptr,
    0,
    {
        {WC_BUTTON, SD::IdActive, MAKEINTRESOURCEW(51048), kExportCheck, 7, 7, 326, 12},
        {WC_STATIC, SD::IdFormatLabel, MAKEINTRESOURCEW(51049), kExportVisible, 7, 25, 90, 10},
        {WC_BUTTON, SD::IdPictures, MAKEINTRESOURCEW(51050), BS_AUTORADIOBUTTON | WS_GROUP | kExportTab, 110, 24, 80,
         12},
        {WC_BUTTON, SD::IdHtml, MAKEINTRESOURCEW(51051), BS_AUTORADIOBUTTON | kExportTab, 200, 24, 90, 12},
        {WC_STATIC, SD::IdFolderLabel, MAKEINTRESOURCEW(51052), kExportVisible, 7, 42, 160, 10},
        {WC_EDIT, SD::IdFolder, L"", kExportEdit, 7, 53, 160, 13},
        {WC_STATIC, SD::IdNamesLabel, MAKEINTRESOURCEW(51053), kExportVisible, 173, 42, 160, 10},
        {WC_EDIT, SD::IdNames, L"", kExportEdit | ES_READONLY, 173, 53, 160, 13},
        {WC_STATIC, SD::IdMaxSizeLabel, MAKEINTRESOURCEW(51054), kExportVisible, 7, 73, 270, 10},
        {WC_EDIT, SD::IdMaxSize, L"", kExportEdit | ES_NUMBER, 283, 71, 50, 13},
        {WC_STATIC, SD::IdSizeLabel, MAKEINTRESOURCEW(51055), kExportVisible, 7, 90, 150, 10},
        {TRACKBAR_CLASS, SD::IdSize, L"", TBS_BOTTOM | kExportTab, 160, 88, 173, 16},
        {WC_BUTTON, SD::IdProperties, MAKEINTRESOURCEW(51056), kExportCheck, 7, 88, 326, 12},
        {WC_BUTTON, SD::IdDefects, MAKEINTRESOURCEW(51057), kExportCheck, 7, 101, 326, 12},
        {WC_STATIC, SD::IdListLabel, MAKEINTRESOURCEW(51058), kExportVisible, 7, 118, 200, 10},
        {WC_LISTVIEW, SD::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | kExportTab, 7, 130,
         262, 104},
        {WC_BUTTON, SD::IdNew, MAKEINTRESOURCEW(51059), kExportTab, 276, 130, 57, 14},
        {WC_BUTTON, SD::IdEdit, MAKEINTRESOURCEW(51060), kExportTab, 276, 148, 57, 14},
        {WC_BUTTON, SD::IdDuplicate, MAKEINTRESOURCEW(51061), kExportTab, 276, 166, 57, 14},
        {WC_BUTTON, SD::IdUp, MAKEINTRESOURCEW(51062), kExportTab, 276, 184, 27, 14},
        {WC_BUTTON, SD::IdDown, MAKEINTRESOURCEW(51063), kExportTab, 306, 184, 27, 14},
        {WC_BUTTON, SD::IdDelete, MAKEINTRESOURCEW(51064), kExportTab, 276, 202, 57, 14},
        {WC_BUTTON, SD::IdExportTest, MAKEINTRESOURCEW(51065), kExportTab, 276, 220, 57, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51012), kExportTab, 7, 241, 57, 14},
        {WC_BUTTON, SD::IdApply, MAKEINTRESOURCEW(51066), kExportTab, 141, 241, 57, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | kExportTab, 276, 241, 57, 14},
    }};
const platform::ui::DialogTemplateRegistration g_settingsTemplate(SD::kTemplateId, kSettingsTemplate);

// Ids 1300 to 1305 belong to group boxes and captions that no code here looks up.
const DialogTemplate kItemTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    214,
    MAKEINTRESOURCEW(51067),
    nullptr,
    0,
    {
        {WC_BUTTON, 1300, MAKEINTRESOURCEW(51068), BS_GROUPBOX | kExportVisible, 7, 4, 236, 104},
        {WC_LISTVIEW, ID::IdKey, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | kExportTab, 14, 16, 222, 86},
        {WC_BUTTON, 1301, MAKEINTRESOURCEW(51069), BS_GROUPBOX | kExportVisible, 7, 112, 236, 76},
        {WC_STATIC, 1302, MAKEINTRESOURCEW(51070), kExportVisible, 100, 112, 130, 10},
        {WC_BUTTON, ID::IdAutoscale, MAKEINTRESOURCEW(51071), kExportCheck, 14, 124, 120, 12},
        {WC_STATIC, 1303, MAKEINTRESOURCEW(51072), kExportVisible, 14, 141, 40, 10},
        {WC_EDIT, ID::IdXMin, L"", kExportEdit, 60, 139, 80, 13},
        {WC_EDIT, ID::IdXMax, L"", kExportEdit, 150, 139, 80, 13},
        {WC_STATIC, 1304, MAKEINTRESOURCEW(51073), kExportVisible, 14, 157, 40, 10},
        {WC_EDIT, ID::IdYMin, L"", kExportEdit, 60, 155, 80, 13},
        {WC_EDIT, ID::IdYMax, L"", kExportEdit, 150, 155, 80, 13},
        {WC_STATIC, 1305, MAKEINTRESOURCEW(51074), kExportVisible, 14, 173, 40, 10},
        {WC_EDIT, ID::IdZMin, L"", kExportEdit, 60, 171, 80, 13},
        {WC_EDIT, ID::IdZMax, L"", kExportEdit, 150, 171, 80, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | kExportTab, 133, 194, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51012), kExportTab, 193, 194, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_itemTemplate(ID::kTemplateId, kItemTemplate);

// Leaves the key untouched, so New opens with whatever key the template last held. All three axes
// start at 0 to 100 with autoscale on.
void ResetRanges(Item& item) {
    item.active = true;
    item.autoscale = true;
    item.xMin = item.yMin = item.zMin = 0;
    item.xMax = item.yMax = item.zMax = 100;
}

}  // namespace

// ---- the item dialog -----------------------------------------------------------------------

CExportCurvePictsItemDlg::CExportCurvePictsItemDlg(Item& item) : CDialog3d(CairnelUiDLL, kTemplateId), m_item(item) {
    m_key.set_none_is_any(true);
}

CExportCurvePictsItemDlg::~CExportCurvePictsItemDlg() = default;

// The key list is only attached here; its content moves through fill and retrieve instead.
void CExportCurvePictsItemDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdKey, m_key);
    DDX_Check(pDX, IdAutoscale, m_autoscale);
    DDX_Text(pDX, IdXMin, m_xMin);
    DDX_Text(pDX, IdXMax, m_xMax);
    DDX_Text(pDX, IdYMin, m_yMin);
    DDX_Text(pDX, IdYMax, m_yMax);
    DDX_Text(pDX, IdZMin, m_zMin);
    DDX_Text(pDX, IdZMax, m_zMax);
}

BOOL CExportCurvePictsItemDlg::OnInitDialog() {
    // The members must be loaded before the base call, because that call runs the data exchange
    // that writes them into the controls.
    m_autoscale = m_item.autoscale ? 1 : 0;
    m_xMin = m_item.xMin;
    m_xMax = m_item.xMax;
    m_yMin = m_item.yMin;
    m_yMax = m_item.yMax;
    m_zMin = m_item.zMin;
    m_zMax = m_item.zMax;
    CDialog3d::OnInitDialog();
    // The key can be filled only now, since the list control was attached during the base call.
    m_key.fill(m_item.key);
    // Disabled fields keep their values, so OK writes the ranges back unchanged while the key can
    // still be edited.
    if (!m_editableRanges)
        for (UINT id : {IdAutoscale, IdXMin, IdXMax, IdYMin, IdYMax, IdZMin, IdZMax})
            if (CWnd* control = GetDlgItem(int(id)))
                control->EnableWindow(FALSE);
    return TRUE;
}

void CExportCurvePictsItemDlg::OnOK() {
    // A failed exchange, such as text that is no number in a range field, keeps the dialog open
    // and leaves m_item as it was.
    if (!UpdateData(TRUE))
        return;
    m_item.key = m_key.retrieve();
    m_item.autoscale = m_autoscale == 1;
    m_item.xMin = m_xMin;
    m_item.xMax = m_xMax;
    m_item.yMin = m_yMin;
    m_item.yMax = m_yMax;
    m_item.zMin = m_zMin;
    m_item.zMax = m_zMax;
    CDialog::OnOK();
}

// ---- the settings dialog -------------------------------------------------------------------

CExportCurvePictsDlg::CExportCurvePictsDlg(CExportCurvePicts& module)
    : CDialog3d(CairnelUiDLL, kTemplateId), m_module(module),
      m_itemDialog(std::make_unique<CExportCurvePictsItemDlg>(m_template)) {}

CExportCurvePictsDlg::~CExportCurvePictsDlg() {
    // The window may already be gone through Close; if it is still there, it must go before the
    // members its controls are attached to.
    if (IsWindow())
        DestroyWindow();
}

void CExportCurvePictsDlg::Open() {
    // While the window is up, a further call only raises it, so a module never gets a second
    // settings window from the same object.
    if (m_open && IsWindow()) {
        BringWindowToTop();
        return;
    }
    m_open = true;
    DisplayDialog();
}

void CExportCurvePictsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // The exchange targets are the module's settings themselves, so any UpdateData(TRUE) changes
    // them directly. The name parts are missing here and are stored by Apply.
    CExportCurvePicts::Settings& s = m_module.Einstellungen();
    DDX_Check(pDX, IdActive, s.active);
    // The value is the zero-based position in the radio group: 0 for the pictures button, 1 for
    // the HTML button.
    DDX_Radio(pDX, IdPictures, s.format);
    DDX_Control(pDX, IdFolder, m_folderEdit);
    DDX_Text(pDX, IdFolder, s.folder);
    DDX_Control(pDX, IdNames, m_names);
    DDX_Text(pDX, IdMaxSize, s.maxSizeMiB);
    DDX_Control(pDX, IdSize, m_size);
    DDX_Slider(pDX, IdSize, s.sizeStep);
    DDX_Check(pDX, IdProperties, s.properties);
    DDX_Check(pDX, IdDefects, s.defects);
    DDX_Control(pDX, IdList, m_list);
}

BOOL CExportCurvePictsDlg::OnInitDialog() {
    // Attaches the list, slider, folder and name controls that the rest of this method works on.
    CDialog3d::OnInitDialog();
    // Each control is tied to the edges it follows when the dialog is resized. The list is tied to
    // all four and so takes up the extra space.
    for (UINT id :
         {IdActive, IdFormatLabel, IdFolderLabel, IdMaxSizeLabel, IdSizeLabel, IdProperties, IdDefects, IdListLabel})
        D3dLayoutChild(int(id), CEdges::TOP_LEFT());
    D3dLayoutChild(IdPictures, CEdges::TOP_CENTER());
    D3dLayoutChild(IdHtml, CEdges::TOP_CENTER());
    D3dLayoutChild(IdFolder, CEdges::TOP() | CEdges::LEFT_HALF());
    D3dLayoutChild(IdNamesLabel, CEdges::TOP_CENTER());
    D3dLayoutChild(IdNames, CEdges::TOP() | CEdges::RIGHT_HALF());
    D3dLayoutChild(IdMaxSize, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdSize, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (UINT id : {IdNew, IdEdit, IdDuplicate, IdUp, IdDown, IdDelete})
        D3dLayoutChild(int(id), CEdges::TOP_RIGHT());
    D3dLayoutChild(IdExportTest, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    // Finishes the layout, so every child has to be registered before this call.
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_folderEdit.EnableFolderBrowseButton(CairnelLoadString(cairnel_text::SelectExportFolder), 0x41);
    // The slider covers steps 1 to 20, with extra tick marks at 5, 10 and 15.
    m_size.SetRange(1, 20);
    for (int tick : {5, 10, 15})
        m_size.SetTic(tick);
    m_names.ResetTheMap();
    // Each code is stored with its display text; the selection is made up of these codes, so the
    // items must be added before SetSelection.
    const std::pair<int, CString> parts[] = {
        {CExportCurvePicts::NameBench, CairnelLoadString(cairnel_text::TestBench)},
        {CExportCurvePicts::NameType, CairnelLoadString(cairnel_text::TypeText)},
        {CExportCurvePicts::NameSerial, CairnelLoadString(cairnel_text::SerialNumber)},
        {CExportCurvePicts::NameTime, CairnelLoadString(cairnel_text::TimeText)},
        {CExportCurvePicts::NameBaseType, CairnelLoadString(cairnel_text::BaseTypeText)},
        {CExportCurvePicts::NameModes, Clavis::ModeName()},
        {CExportCurvePicts::NameVerdict, CairnelLoadString(cairnel_text::TestResult)},
    };
    for (auto const& [code, text] : parts)
        m_names.AddItem(code, text);
    m_names.SetSelection(m_module.Einstellungen().names);
    m_names.PrepareLongIdNameBrowser();
    ShowFormatControls();
    m_list.AddColumn(CairnelLoadString(cairnel_text::ActiveColumn), LVCFMT_CENTER, 10);
    m_list.AddColumn(CairnelLoadString(cairnel_text::MeasurementItem), LVCFMT_LEFT, 100);
    m_list.AddColumn(CairnelLoadString(cairnel_text::ScalingColumn), LVCFMT_LEFT, 100);
    // WriteRow fills columns 0 to 2, so they must exist by now.
    FillList();
    // The exchange in the base call came before the slider had its range; this second one sets its
    // position within 1 to 20.
    UpdateData(FALSE);
    m_size.Invalidate();
    return TRUE;
}

void CExportCurvePictsDlg::ShowFormatControls() {
    // Reads the stored format, not the radio buttons, so callers must have exchanged the data
    // first.
    const bool pictures = m_module.Einstellungen().format == CExportCurvePicts::FormatPictures;
    for (UINT id : {IdSizeLabel, IdSize})
        if (CWnd* control = GetDlgItem(int(id)))
            control->ShowWindow(pictures ? SW_SHOW : SW_HIDE);
    for (UINT id : {IdProperties, IdDefects})
        if (CWnd* control = GetDlgItem(int(id)))
            control->ShowWindow(pictures ? SW_HIDE : SW_SHOW);
}

// Rebuilds all rows in module order, which also drops pointers to items that no longer exist. The
// selection is lost, so callers that need one set it afterwards.
void CExportCurvePictsDlg::FillList() {
    m_list.DeleteAllItems();
    if (m_instance.Initialized()) {
        m_list.SetBatchInsertMode(true);
        for (int i = 0; i < m_module.ItemCount(); ++i)
            WriteRow(m_module.Item(i));
        m_list.SetBatchInsertMode(false);
    } else {
        // This row carries no item pointer; it only tells the user that the items cannot be named
        // yet.
        const int row = m_list.InsertItem(0, L"");
        m_list.SetItemText(row, 1, CairnelLoadString(cairnel_text::NotYetLoaded));
    }
    m_list.AutosizeColumnWidth(-1);
}

// Writes an item into its existing row, found by pointer, or into a new row at the end, and
// returns the row index. The same method therefore serves filling, appending and refreshing.
int CExportCurvePictsDlg::WriteRow(Item* item) {
    int row = m_list.FindDataItemPtr(item);
    if (row < 0)
        row = m_list.InsertItem(m_list.GetItemCount(), L"", item);
    m_list.SetCheckbox(row, 0, item->active ? 1 : 0);
    m_list.SetItemText(row, 1, m_instance.FormatClavisTextNice(item->key, L","));
    CString scaling = CairnelLoadString(cairnel_text::AutoscaleText);
    // With autoscale off the ranges are spelled out; the default values give "x(0, 100) / y(0,
    // 100) / z(0, 100)".
    if (!item->autoscale)
        scaling.Format(L"x(%g, %g) / y(%g, %g) / z(%g, %g)", item->xMin, item->xMax, item->yMin, item->yMax, item->zMin,
                       item->zMax);
    m_list.SetItemText(row, 2, scaling);
    m_list.SetCheckbox(row, 2, item->autoscale ? 1 : 0);
    return row;
}

// Null without a selection or when the row has no item; callers test for it before acting.
Item* CExportCurvePictsDlg::SelectedItem() const {
    const int row = m_list.GetSelectedItem();
    return row >= 0 ? static_cast<Item*>(const_cast<void*>(m_list.GetItemDataPtr(row))) : nullptr;
}

void CExportCurvePictsDlg::SelectRow(int row) {
    m_list.SetCurSel(row, true);
    m_list.SetFocus();
}

void CExportCurvePictsDlg::CheckBox(int row, int column) {
    Item* item = static_cast<Item*>(const_cast<void*>(m_list.GetItemDataPtr(row)));
    if (item == nullptr)
        return;
    // Column 0 holds the active box and column 2 the autoscale box. The module's item changes at
    // once, without Apply, and WriteRow then brings the row into line with it.
    if (column == 0)
        item->active = !item->active;
    else if (column == 2)
        item->autoscale = !item->autoscale;
    WriteRow(item);
}

// The item dialog is bound to m_template for its whole life, so callers fill the template first
// and read the result from it after true is returned.
bool CExportCurvePictsDlg::RunItemDialog() {
    // Scaling ranges can be edited only for the picture format; the format is checked anew at each
    // run.
    m_itemDialog->m_editableRanges = m_module.Einstellungen().format == CExportCurvePicts::FormatPictures;
    return m_itemDialog->DoModal() == IDOK;
}

void CExportCurvePictsDlg::AppendFromItemDialog() {
    if (!RunItemDialog())
        return;
    // The module gets a new item only after OK, so a cancelled dialog leaves no empty entry
    // behind.
    Item* item = m_module.AppendItem();
    *item = m_template;
    // The new item has no row yet, so WriteRow appends one and returns its index for the
    // selection.
    SelectRow(WriteRow(item));
}

void CExportCurvePictsDlg::New() {
    ResetRanges(m_template);
    AppendFromItemDialog();
}

void CExportCurvePictsDlg::Duplicate() {
    if (Item* selected = SelectedItem()) {
        // A full copy including key and ranges; the duplicate goes to the end of the list, not
        // next to its source.
        m_template = *selected;
        AppendFromItemDialog();
    }
}

void CExportCurvePictsDlg::Edit() {
    Item* selected = SelectedItem();
    if (selected == nullptr)
        return;
    // The dialog edits the copy, so Cancel leaves the item in the module untouched.
    m_template = *selected;
    if (!RunItemDialog())
        return;
    *selected = m_template;
    SelectRow(WriteRow(selected));
}

void CExportCurvePictsDlg::Delete() {
    Item* selected = SelectedItem();
    if (selected == nullptr)
        return;
    m_module.RemoveItem(selected);
    // The removed item's row still holds its pointer, so the list is rebuilt right after the
    // removal.
    FillList();
}

void CExportCurvePictsDlg::Up() {
    const int row = m_list.GetSelectedItem();
    // The first row cannot move up, and no selection gives a negative row.
    if (row <= 0 || row >= m_module.ItemCount())
        return;
    // SwapItems takes the upper index of the pair: for row 3 it swaps items 2 and 3, and row 2 is
    // selected so that the moved item stays marked.
    m_module.SwapItems(row - 1);
    FillList();
    SelectRow(row - 1);
}

void CExportCurvePictsDlg::Down() {
    const int row = m_list.GetSelectedItem();
    // The last row has no successor: with 4 items, row 3 stops here, while row 1 swaps items 1 and
    // 2 and the selection moves to 2.
    if (row < 0 || row >= m_module.ItemCount() - 1)
        return;
    m_module.SwapItems(row);
    FillList();
    SelectRow(row + 1);
}

void CExportCurvePictsDlg::FormatChanged() {
    // Must come first, because ShowFormatControls reads the format from the settings. All other
    // exchanged fields are stored along with it.
    UpdateData(TRUE);
    ShowFormatControls();
}

void CExportCurvePictsDlg::Apply() {
    UpdateData(TRUE);
    // The name selection is not part of the data exchange and has to be in the settings before the
    // module is notified.
    m_module.Einstellungen().names = m_names.TheSelection();
    m_module.OnDialogNotify(this, 0);
}

void CExportCurvePictsDlg::ExportTest() {
    // The test export works from the module's settings, so the values on screen are stored first.
    // They stay stored even if the dialog is cancelled later.
    Apply();
    CWaitCursor wait;
    if (m_module.Einstellungen().format == CExportCurvePicts::FormatHtml)
        m_module.WriteHtmlReport(true);
    else
        m_module.SavePictures(true);
}

void CExportCurvePictsDlg::Close() {
    // Reset so that the next Open displays the dialog again instead of trying to raise a window
    // that is gone.
    m_open = false;
    DestroyWindow();
}

// Does not call the base version, which would end a modal loop; this window is closed with
// DestroyWindow.
void CExportCurvePictsDlg::OnOK() {
    Apply();
    Close();
}

// Skips Apply, but changes already made to the items, or stored by a format change, remain in the
// module.
void CExportCurvePictsDlg::OnCancel() { Close(); }

BOOL CExportCurvePictsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: Apply(); return TRUE;
        case IdNew: New(); return TRUE;
        case IdDuplicate: Duplicate(); return TRUE;
        case IdEdit: Edit(); return TRUE;
        case IdDelete: Delete(); return TRUE;
        // Both radio buttons lead to the same handler, which finds out the chosen format through
        // the exchange.
        case IdPictures:
        case IdHtml: FormatChanged(); return TRUE;
        case IdExportTest: ExportTest(); return TRUE;
        case IdUp: Up(); return TRUE;
        case IdDown: Down(); return TRUE;
        default: break;
        }
    }
    // OK and Cancel are not in the switch and reach OnOK and OnCancel through the base class.
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CExportCurvePictsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The list sends the row in wParam and the column in lParam.
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
        CheckBox(int(wParam), int(lParam));
        return 0;
    }
    if (message == WM_XLISTCTRL_ITEM_DBLCLICKED) {
        Edit();
        return 0;
    }
    if (message == WM_SIZE) {
        // The base class handles the new size first, so that the column widths are fitted to the
        // resized list.
        const LRESULT result = CDialog3d::WindowProc(message, wParam, lParam);
        // WM_SIZE can arrive while the window is being created, before the data exchange has
        // attached the list.
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.AutosizeColumnWidth(-1);
        return result;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}
