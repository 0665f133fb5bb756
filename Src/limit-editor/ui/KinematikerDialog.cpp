/*
 * Runs a modeless window in which the user picks a gear, a family and a type, sees the resulting
 * network as a tree and carries out actions on its nodes. The choices and the network live in
 * m_model; the window copies them into its controls and passes selections back. A new gear or
 * family refills the tree, a selected node fills the actions, and a selected action fills the
 * parameters. Execute hands all of this to the model and rebuilds the tree if the network may have
 * changed. The template and the tree's images are registered by static objects, so they exist
 * before a window is created.
 */
#include "limit-editor/ui/KinematikerDialog.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageResources.h"

#include <string>

// Supplies the run-time class data for IsKindOf and DYNAMIC_DOWNCAST; the named base has to match
// the real base class.
IMPLEMENT_DYNAMIC(KinematikerDialog, CDialog3d)

namespace {

using Kd = KinematikerDialog;

// CBS_DROPDOWNLIST allows no typing, so a selection comes from the entries that were filled in.
// CBS_SORT is absent on purpose of the index: BuildParameters relies on the entries keeping the
// order in which they were added.
constexpr DWORD kKdCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kKdRight = SS_RIGHT | WS_VISIBLE;
constexpr DWORD kKdButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// Serves as the height too, since the images are square.
constexpr int kKdImageWidth = 15;
// Counts the unused places as well: the indexes run from 0 to 20 and the strip is 21 * 15 = 315
// pixels wide.
constexpr int kKdImages = 21;

// Positions and sizes are in dialog units, and the captions are string ids in pointer form. The
// height of 120 on the combo boxes includes the opened list. WS_THICKFRAME gives the border for
// the resizing that OnInitDialog sets up, and TVS_SHOWSELALWAYS keeps the chosen node visible
// while the user works in the action lists.
const DialogTemplate kKinematikerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    419,
    304,
    MAKEINTRESOURCEW(52008),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, Kd::IdGroup, MAKEINTRESOURCEW(52009), BS_GROUPBOX | WS_VISIBLE, 7, 4, 405, 34},
        {WC_STATIC, Kd::IdGearLabel, MAKEINTRESOURCEW(52010), kKdRight, 12, 19, 42, 10},
        {WC_COMBOBOX, Kd::IdGear, L"", kKdCombo, 56, 17, 80, 120},
        {WC_STATIC, Kd::IdFamilyLabel, MAKEINTRESOURCEW(52011), kKdRight, 138, 19, 62, 10},
        {WC_COMBOBOX, Kd::IdFamily, L"", kKdCombo, 203, 17, 80, 120},
        {WC_STATIC, Kd::IdTypeLabel, MAKEINTRESOURCEW(52012), kKdRight, 285, 19, 62, 10},
        {WC_COMBOBOX, Kd::IdType, L"", kKdCombo, 349, 17, 58, 120},
        {WC_TREEVIEW, Kd::IdTree, L"",
         WS_BORDER | WS_TABSTOP | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
             TVS_DISABLEDRAGDROP,
         7, 44, 250, 234},
        {WC_BUTTON, Kd::IdNodeGroup, MAKEINTRESOURCEW(52013), BS_GROUPBOX | WS_VISIBLE, 262, 40, 150, 124},
        {WC_EDIT, Kd::IdNodeText, L"", WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 268, 53, 138, 13},
        {WC_EDIT, Kd::IdNodeNote, L"",
         WS_BORDER | WS_VISIBLE | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 268, 70, 138, 88},
        {WC_STATIC, Kd::IdActionLabel, MAKEINTRESOURCEW(52014), WS_VISIBLE, 262, 172, 60, 10},
        {WC_COMBOBOX, Kd::IdAction, L"", kKdCombo, 262, 184, 150, 120},
        {WC_COMBOBOX, Kd::IdParameter, L"", kKdCombo, 262, 202, 150, 120},
        {WC_BUTTON, Kd::IdExecute, MAKEINTRESOURCEW(52015), kKdButton, 352, 220, 60, 14},
        {WC_BUTTON, Kd::IdApply, MAKEINTRESOURCEW(52016), kKdButton, 235, 283, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 296, 283, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52007), kKdButton, 357, 283, 55, 14},
    }};
// Entered under the IDD that the constructor passes to the base class. The template above is
// constructed first because static objects of one source are initialized in the order they are
// written.
const platform::ui::DialogTemplateRegistration g_kinematikerTemplate(Kd::IDD, kKinematikerTemplate);

// The tree's images, 15 pixels wide on white: 1 convertor, 2 rotor, 3 free link, 4 required link
// or no network, 5 empty network, 19 encoder, 20 plain node; the others stay empty.
std::string KdStrip() {
    struct Shape {
        int image;
        char ink;
    };
    // The letter is both the colour key in the XPM text and the choice of the shape drawn below.
    const Shape shapes[] = {{1, 'c'}, {2, 'r'}, {3, 'f'}, {4, 'q'}, {5, 'e'}, {19, 'd'}, {20, 'k'}};
    std::vector<std::string> rows(kKdImageWidth, std::string(static_cast<size_t>(kKdImageWidth * kKdImages), '.'));
    for (const Shape& shape : shapes)
        for (int y = 2; y < kKdImageWidth - 2; ++y)
            for (int x = 2; x < kKdImageWidth - 2; ++x) {
                // Offsets from the centre pixel 7, so both run from -5 to 5 and a margin of two
                // pixels stays free.
                const int dx = x - kKdImageWidth / 2;
                const int dy = y - kKdImageWidth / 2;
                // Rotors and encoders round, convertors square, links a bar, the rest a frame.
                bool on = false;
                // A disc of radius 5: the offset (3, 4) gives 25 and is drawn, (4, 4) gives 32 and
                // is not.
                if (shape.ink == 'r' || shape.ink == 'd')
                    on = dx * dx + dy * dy <= 25;
                else if (shape.ink == 'c')
                    on = true;
                else if (shape.ink == 'f' || shape.ink == 'q')
                    on = dy >= -1 && dy <= 1;
                else
                    on = x == 2 || y == 2 || x == kKdImageWidth - 3 || y == kKdImageWidth - 3;
                // Each image starts at its index times 15. Image 20 with x = 12 lands in column
                // 312, inside the 315 columns of a row.
                if (on)
                    rows[static_cast<size_t>(y)][static_cast<size_t>(shape.image * kKdImageWidth + x)] = shape.ink;
            }
    // The 8 in the header must equal the number of colour lines that follow, the background '.'
    // included. That background is white because OnInitDialog makes white the transparent colour.
    std::string xpm = "/* XPM */\nstatic char* strip[] = {\n\"" + std::to_string(kKdImageWidth * kKdImages) + " " +
                      std::to_string(kKdImageWidth) +
                      " 8 1\",\n\". c #FFFFFF\",\n\"c c #2E9C9C\",\n\"r c #3A6EA5\",\n\"f c #909090\",\n"
                      "\"q c #D00000\",\n\"e c #E8C04A\",\n\"d c #5C8A3A\",\n\"k c #404040\",\n";
    for (size_t y = 0; y < rows.size(); ++y)
        xpm += "\"" + rows[y] + (y + 1 == rows.size() ? "\"\n" : "\",\n");
    return xpm + "};\n";
}

struct KdImage {
    explicit KdImage(std::string text)
        : xpm(std::move(text)),
          registration(platform::ui::ImageResourceKind::Bitmap, Kd::IdTreeBitmap, xpm.data(), xpm.size()) {}
    // Declared before the registration, which takes the address of this text as it is constructed
    // and is destroyed before it.
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
};
const KdImage g_kinematikerImages(KdStrip());

}  // namespace

KinematikerDialog::KinematikerDialog(CKestrimDoc* document) : CDialog3d(NO_DLL, IDD), m_model(document) {}

// The same object can be shown again after Close, so OnInitDialog may run more than once for it.
// While the window is open, a further call brings it to the front.
void KinematikerDialog::Show() {
    if (!m_shown) {
        m_shown = true;
        DisplayDialog();
        ShowWindow(SW_SHOW);
    } else if (m_hWnd) {
        BringWindowToTop();
    }
}

// The flag is cleared before the window goes, so a second call returns at once and a later Show
// creates the window anew.
void KinematikerDialog::Close() {
    if (!m_shown)
        return;
    m_shown = false;
    if (m_hWnd)
        DestroyWindow();
}

void KinematikerDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // The base class's OnInitDialog runs this exchange and thereby attaches the control members;
    // before that they have no window. Just the two node texts are copied as values, in the
    // direction given to UpdateData.
    DDX_Control(pDX, IdGear, m_gear);
    DDX_Control(pDX, IdFamily, m_family);
    DDX_Control(pDX, IdType, m_type);
    DDX_Text(pDX, IdNodeText, m_nodeText);
    DDX_Text(pDX, IdNodeNote, m_nodeNote);
    DDX_Control(pDX, IdAction, m_action);
    DDX_Control(pDX, IdExecute, m_execute);
    DDX_Control(pDX, IdTree, m_tree);
    DDX_Control(pDX, IdParameter, m_parameter);
}

BOOL KinematikerDialog::OnInitDialog() {
    // Has to come first, as the layout and the filling below need the attached controls.
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdGroup, CEdges::TOP_LEFT_RIGHT());
    for (const int id : {IdGearLabel, IdGear, IdFamilyLabel, IdFamily})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    D3dLayoutChild(IdTypeLabel, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdType, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdTree, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdNodeGroup, CEdges::TOP_HALF() | CEdges::RIGHT());
    D3dLayoutChild(IdNodeText, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdNodeNote, CEdges::TOP_HALF() | CEdges::RIGHT());
    for (const int id : {IdActionLabel, IdAction, IdParameter, IdExecute})
        D3dLayoutChild(id, CEdges::VERT_CENTER() | CEdges::RIGHT());
    for (const int id : {static_cast<int>(IdApply), IDOK, IDCANCEL})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    // Ends the layout set-up, so the rules for the single controls stand before it.
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // The model's fields are passed by reference: where nothing is stored yet, FillSelection
    // writes the first entry's id into them. The model selects gear and family afterwards and so
    // works with the completed values.
    FillSelection(m_gear, m_model.PhysicalGears(), m_model.physicalGear);
    FillSelection(m_family, m_model.Families(), m_model.family);
    FillSelection(m_type, m_model.Types(), m_model.referenceType);
    // The stored (or first) gear and family decide the network shown.
    m_model.SelectPhysicalGear(m_model.physicalGear);
    m_model.SelectFamily(m_model.family);
    // Releases the list of an earlier showing, since Create expects an object without one.
    m_images.DeleteImageList();
    CBitmap strip;
    // If the bitmap cannot be loaded, the tree is still filled, just without images.
    if (strip.LoadBitmap(IdTreeBitmap)) {
        m_images.Create(kKdImageWidth, kKdImageWidth, ILC_COLOR24 | ILC_MASK, 0, 0);
        // Add cuts the strip into images of 15 pixels and copies them, so the local bitmap may go
        // at the end. White pixels become the mask and let the tree's background through.
        m_images.Add(&strip, RGB(255, 255, 255));
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    }
    FillTree();
    BuildActions(nullptr);
    return TRUE;
}

// Each entry carries its id as item data. A stored id is selected by that data; with -1 the first
// entry is selected and its id stored, so what is shown and what the model holds agree. With an
// empty table and -1 nothing is selected and stored stays -1.
void KinematikerDialog::FillSelection(CComboBoxX& combo, const CVyrDbIdNameTable& table, int& stored) {
    combo.ResetContent();
    for (const auto& [id, name] : table.TheMap())
        combo.AddItem(name, id);
    if (stored != -1)
        combo.SelectItemData(stored);
    else if (combo.GetCount() > 0) {
        combo.SetCurSel(0);
        stored = static_cast<int>(combo.GetItemData(0));
    }
}

void KinematikerDialog::FillTree() {
    m_tree.ResetContent();
    // The map is keyed by item handles, which lose their meaning when the tree is emptied, so both
    // are cleared together.
    m_items.clear();
    InsertItems(m_model.Tree(), TVI_ROOT);
    m_tree.ExpandTree(1000);
}

// Goes depth first and appends with TVI_LAST, so the tree keeps the model's order. The handle of
// each new item is the parent for its children.
void KinematikerDialog::InsertItems(const std::vector<KinematikerItem>& items, HTREEITEM parent) {
    for (const KinematikerItem& item : items) {
        const HTREEITEM inserted = m_tree.InsertItem(item.text, item.image, item.image, parent, TVI_LAST);
        m_tree.SetItemData(inserted, item.type, item.id, nullptr);
        m_tree.SetItemDataPtr(inserted, item.node);
        // The map gets a flat copy without children, because each child receives an entry of its
        // own in the recursion. The node pointer is copied as it is and not owned here.
        KinematikerItem kept = item;
        kept.children.clear();
        m_items[inserted] = kept;
        InsertItems(item.children, inserted);
    }
}

// Without a handle, or with one that is not in the map, the node texts are cleared and the action
// and parameter lists stay as they are.
void KinematikerDialog::BuildActions(HTREEITEM handle) {
    UpdateData(TRUE);
    m_nodeText.Empty();
    m_nodeNote.Empty();
    const auto found = handle ? m_items.find(handle) : m_items.end();
    if (found == m_items.end()) {
        UpdateData(FALSE);
        return;
    }
    const KinematikerItem& item = found->second;
    m_nodeText = item.text;
    if (item.type == KinematikerItem::EmptyLink)
        m_nodeNote = platform::LoadLibraryString(kestrimui::kKinematicsRequiredNote);
    m_action.ResetContent();
    int selected = -1;
    for (const KinematikerChoice& choice : m_model.Actions(&item, selected))
        m_action.AddItem(choice.text, choice.id);
    // The model reports the index to preselect through selected; -1 leaves the list without a
    // selection. Setting it from code sends no CBN_SELCHANGE, hence the direct call of
    // BuildParameters below.
    m_action.SetCurSel(selected);
    UpdateData(FALSE);
    BuildParameters();
}

void KinematikerDialog::BuildParameters() {
    const int code = m_action.GetSelectedItemData(-1);
    m_model.action = code;
    m_parameter.ResetContent();
    // Reset first, so that no parameter of the previous action remains when the new one has none
    // preselected.
    m_model.parameter = -1;
    int selected = -1;
    const std::vector<KinematikerChoice> choices = m_model.Parameters(code, selected);
    for (const KinematikerChoice& choice : choices)
        m_parameter.AddItem(choice.text, choice.id);
    // One index serves both the list and choices, as both have the same order: with selected 1,
    // the second entry is shown and its id goes to the model.
    if (selected >= 0) {
        m_parameter.SetCurSel(selected);
        m_model.parameter = choices[static_cast<size_t>(selected)].id;
    }
}

void KinematikerDialog::Execute() {
    const int code = m_action.GetSelectedItemData(-1);
    const int chosen = m_parameter.GetSelectedItemData(-1);
    const HTREEITEM selected = m_tree.GetSelectedItem();
    const auto found = selected ? m_items.find(selected) : m_items.end();
    KNetzKnoten* node = found != m_items.end() ? found->second.node : nullptr;
    // Whether an item is selected is passed apart from the node, so the model can tell a missing
    // selection from an item without a node. A missing action becomes NoAction.
    const CKinematiker::Message message =
        m_model.Execute(code < 0 ? CKinematiker::NoAction : code, chosen, selected != nullptr, node);
    if (!message.text.IsEmpty())
        AfxMessageBox(message.text, MB_OK | message.icon);
    // The missing selections, network and node, and a network made before, leave the tree as it is.
    if (!message.unchanged) {
        // The action may have changed the network, so the handles and node pointers kept from the
        // old tree are replaced before they are used again.
        FillTree();
        BuildActions(nullptr);
    }
}

// The low word of wParam is the control and the high word the notification. A selection in the
// parameter list has no case here; Execute reads that list itself.
BOOL KinematikerDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case IdGear:
            // The model has to know the new gear before FillTree asks it for the tree. A new
            // reference type, in contrast, leaves the tree as it is.
            m_model.SelectPhysicalGear(m_gear.GetSelectedItemData(-1));
            FillTree();
            return TRUE;
        case IdFamily:
            m_model.SelectFamily(m_family.GetSelectedItemData(-1));
            FillTree();
            return TRUE;
        case IdType: m_model.SelectReferenceType(m_type.GetSelectedItemData(-1)); return TRUE;
        case IdAction: BuildParameters(); return TRUE;
        default: break;
        }
    }
    if (code == BN_CLICKED && id == IdExecute) {
        Execute();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdApply) {
        UpdateData(TRUE);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL KinematikerDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IdTree && header->code == TVN_SELCHANGED) {
        // With TVN_SELCHANGED the tree already reports the new item, so it can be asked directly.
        BuildActions(m_tree.GetSelectedItem());
        *pResult = 0;
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

// Does not call the base version, which would end in EndDialog; that hides a modeless window but
// does not destroy it. OnCancel closes in the same way.
void KinematikerDialog::OnOK() {
    UpdateData(TRUE);
    Close();
}

void KinematikerDialog::OnCancel() { Close(); }
