// The kinematics dialog over a fixture database widened with sqlite3, driven through its
// window: the controls and their anchors, the selection combos, real clicks on tree items and on
// "Ausführen" building a network node by node, the messages, closing and showing again with the
// same network and selections, the settings command that shows it; pictures.
#include "limit-editor/ui/KinematikerDialog.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrimtest {
namespace {

using Kd = KinematikerDialog;

// Getriebe (2) is inserted before Motor (1), so a family list that kept table order instead of
// sorting by id would show up in the first test. The AppSignalProperty row makes signal 3 a speed
// source, which the parameter combo offers as "Speed".
const char* const kKdWiden[] = {
    "CREATE TABLE Family (FamilyId INTEGER, Code NVARCHAR(8), Name NVARCHAR(64))",
    "INSERT INTO Family VALUES (2, 'G', 'Getriebe'), (1, 'M', 'Motor')",
    "INSERT INTO AppSignalProperty VALUES (3, 2, 'rpm', 1, 0, 1)",
};

// Each test gets its own database, document and dialog, and so starts without a network. The
// ASSERT macros in the void helpers leave only the helper; the test itself goes on after a failed
// one.
class KinematikerDialogTest : public KestrimTest {
protected:
    // The order matters: the tables are widened before the document opens the database, and the
    // lists are loaded only once the document is open. If opening fails, the ASSERT leaves before
    // LoadLists, gtest skips the test body, and TearDown still runs.
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        m_database = WriteFixture("current");
        for (const char* statement : kKdWiden)
            Rows(m_database, statement);
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(m_database)));
        m_dialog.LoadLists();
    }
    // The window is closed while the document and the base fixture are still there, before either
    // is taken down.
    void TearDown() override {
        m_dialog.Close();
        KestrimTest::TearDown();
    }
    // The pending messages are pumped before the window is checked, so that a test starts on a
    // dialog that has handled what showing it queued. The network test calls this a second time
    // after OK.
    void Show() {
        m_dialog.Show();
        platform::ui::PumpPending();
        ASSERT_TRUE(m_dialog.IsWindow());
    }
    // The texts of the tree, depth first, indented by depth.
    std::vector<std::wstring> TreeTexts() {
        std::vector<std::wstring> texts;
        Collect(m_dialog.Tree().GetRootItem(), 0, texts);
        return texts;
    }
    // Walks a row of siblings in the loop and goes down a level by recursion, so a parent comes
    // before its children. A null item ends the loop, which covers both an empty tree and a leaf.
    // Each level adds two spaces: an item at depth 2 starts with four.
    void Collect(HTREEITEM item, int depth, std::vector<std::wstring>& texts) {
        for (; item; item = m_dialog.Tree().GetNextSiblingItem(item)) {
            texts.push_back(std::wstring(static_cast<size_t>(depth) * 2, L' ') +
                            m_dialog.Tree().GetItemText(item).GetString());
            Collect(m_dialog.Tree().GetChildItem(item), depth + 1, texts);
        }
    }
    // Finds an item by the start of its text, or returns null. A whole row of siblings is compared
    // before any of their children, and the children of the row's last item come next. Where
    // several items start alike, this order decides which is returned.
    HTREEITEM ItemOf(const std::wstring& text) {
        std::vector<HTREEITEM> stack{m_dialog.Tree().GetRootItem()};
        while (!stack.empty()) {
            HTREEITEM item = stack.back();
            stack.pop_back();
            for (; item; item = m_dialog.Tree().GetNextSiblingItem(item)) {
                // Searching backwards from position 0 can match only at the very start, so "(Kein
                // Netz" finds the long message without spelling it out.
                if (std::wstring(m_dialog.Tree().GetItemText(item).GetString()).rfind(text, 0) == 0)
                    return item;
                // A leaf pushes null here; when it is popped, the inner loop ends at once.
                stack.push_back(m_dialog.Tree().GetChildItem(item));
            }
        }
        return nullptr;
    }
    // A real click on a tree item's text.
    void ClickItem(const std::wstring& text) {
        HTREEITEM item = ItemOf(text);
        ASSERT_NE(item, nullptr) << Narrow(text.c_str());
        CRect rect;
        // TRUE asks for the rectangle of the text alone, in client coordinates, so the centre hits
        // the label and not the indentation. The call fails for an item below a collapsed parent,
        // so the tree has to be expanded down to the item.
        ASSERT_TRUE(m_dialog.Tree().GetItemRect(item, &rect, TRUE));
        platform::ui::SendClick(m_dialog.Tree().m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::ui::PumpPending();
        // The handle from before the click must be the selected one afterwards, which shows that
        // the click landed on this item.
        ASSERT_EQ(m_dialog.Tree().GetSelectedItem(), item) << Narrow(text.c_str());
    }
    static std::vector<std::wstring> Entries(CComboBox& combo) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            texts.push_back(text.GetString());
        }
        return texts;
    }
    // Chooses the entry of a combo and tells the dialog, as the list does after a choice.
    void Choose(int id, const std::wstring& text) {
        auto* combo = static_cast<CComboBox*>(m_dialog.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        // The search from -1 covers the whole list and compares whole entries. A missing entry
        // gives CB_ERR, which is -1, so the check for 0 or more catches it.
        const int index = combo->FindStringExact(-1, text.c_str());
        ASSERT_GE(index, 0) << Narrow(text.c_str());
        combo->SetCurSel(index);
        // SetCurSel alone sends no notification, so the dialog would not learn of the choice. The
        // message carries the id in the low word, the notification code in the high word and the
        // combo's handle in lParam.
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
        platform::ui::PumpPending();
    }
    void Execute() { ASSERT_TRUE(facettatest::ClickControl(m_dialog, Kd::IdExecute)); }

    std::string m_database;
    CKestrimDoc m_document;
    // Declared after m_document because it takes the document's address; members are destroyed in
    // reverse order, so the dialog goes first.
    Kd m_dialog{&m_document};
};

TEST_F(KinematikerDialogTest, TheControlsTheirTextsAndTheSelections) {
    Show();
    CString caption;
    m_dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Kinematiker"));
    const std::vector<std::pair<int, const wchar_t*>> texts{{Kd::IdGroup, L"Kinematik-Netz für"},
                                                            {Kd::IdGearLabel, L"Phys.Gang:"},
                                                            {Kd::IdFamilyLabel, L"Kinematik-Familie:"},
                                                            {Kd::IdTypeLabel, L"Typ (als Referenz):"},
                                                            {Kd::IdNodeGroup, L"Ausgewählter Knoten"},
                                                            {Kd::IdActionLabel, L"Aktion:"},
                                                            {Kd::IdExecute, L"Ausführen"},
                                                            {Kd::IdApply, L"Anwenden"},
                                                            {IDOK, L"OK"},
                                                            {IDCANCEL, L"Abbrechen"}};
    for (const auto& [id, text] : texts)
        EXPECT_EQ(facettatest::ControlText(m_dialog, id), CString(text)) << id;
    // The combos in ascending id order, the first chosen and stored.
    auto& gear = *static_cast<CComboBox*>(m_dialog.GetDlgItem(Kd::IdGear));
    ASSERT_EQ(gear.GetCount(), 2);
    EXPECT_EQ(Entries(gear)[0], L"PhysMode 3");
    EXPECT_EQ(gear.GetCurSel(), 0);
    EXPECT_EQ(m_dialog.Model().physicalGear, 3);
    // Family 1 comes before family 2 although it was inserted second.
    EXPECT_EQ(Entries(*static_cast<CComboBox*>(m_dialog.GetDlgItem(Kd::IdFamily))),
              (std::vector<std::wstring>{L"Motor", L"Getriebe"}));
    EXPECT_EQ(m_dialog.Model().family, 1);
    EXPECT_EQ(m_dialog.Model().referenceType, 3);
    // A gear and a family are already chosen here, so this item means that the pair has no
    // network, and showing the dialog has made none.
    EXPECT_EQ(TreeTexts(), std::vector<std::wstring>{L"(Kein Netz angelegt für diesen phys. Gang und Familie.)"});
    // Only the writing of the picture is checked; its content is compared with nothing.
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, Picture(L"kinematics-empty.png").c_str()));
}

// Each round clicks an item, which fills the action and parameter combos for it, and then executes
// what they hold. Where no Choose comes before Execute, the preselected entries are the ones
// wanted. The tree changes with each step, so the next item is looked up again by its text.
TEST_F(KinematikerDialogTest, ANetworkIsBuiltNodeByNodeWithClicks) {
    Show();
    ClickItem(L"(Kein Netz");
    EXPECT_EQ(Entries(m_dialog.ActionCombo()),
              (std::vector<std::wstring>{L"Neues Kinematik-Netz anlegen", L"Kinematik-Netz kopieren"}));
    EXPECT_EQ(m_dialog.ActionCombo().GetCurSel(), 0);
    EXPECT_EQ(m_dialog.NodeText(), CString(L"(Kein Netz angelegt für diesen phys. Gang und Familie.)"));
    Execute();
    EXPECT_EQ(TreeTexts(), std::vector<std::wstring>{L"(Das Netz für diesen phys. Gang und Familie. ist noch leer)"});
    ClickItem(L"(Das Netz");
    EXPECT_EQ(Entries(m_dialog.ActionCombo()),
              (std::vector<std::wstring>{L"Netz mit Drehgeber beginnen", L"Kinematik-Netz kopieren"}));
    // "(Fixpunkt)" stands last, so the preselected parameter is "Speed" and the next Execute
    // starts the network with that source.
    EXPECT_EQ(Entries(m_dialog.ParameterCombo()), (std::vector<std::wstring>{L"Speed", L"(Fixpunkt)"}));
    Execute();
    ClickItem(L"Speed (Drehzahlquelle)");
    EXPECT_EQ(Entries(m_dialog.ActionCombo()),
              (std::vector<std::wstring>{L"Rotor-Verknüpfung erstellen", L"Diesen Knoten löschen"}));
    EXPECT_EQ(Entries(m_dialog.ParameterCombo()), (std::vector<std::wstring>{L"Front", L"Freilauf"}));
    // "Front" would be the preselected rotor, so the idler has to be chosen explicitly.
    Choose(Kd::IdParameter, L"Freilauf");
    Execute();
    // The idler rotor's required convertor link waits as an empty-link item.
    EXPECT_EQ(TreeTexts(), (std::vector<std::wstring>{L"Speed (Drehzahlquelle)", L"  Freilauf (Rotor)",
                                                      L"    \u203C\u2192(KNetzConvertor)"}));
    ClickItem(L"\u203C\u2192(KNetzConvertor)");
    EXPECT_EQ(m_dialog.NodeNote(), CString(L"Diese Verknüpfung ist erforderlich, aber noch nicht belegt."));
    EXPECT_EQ(facettatest::ControlText(m_dialog, Kd::IdNodeNote),
              CString(L"Diese Verknüpfung ist erforderlich, aber noch nicht belegt."));
    EXPECT_EQ(Entries(m_dialog.ActionCombo()), std::vector<std::wstring>{L"Convertor-Verknüpfung erstellen"});
    EXPECT_EQ(Entries(m_dialog.ParameterCombo()),
              (std::vector<std::wstring>{L"einfacher Ordnungsgeber", L"Standard-Verzahnung"}));
    // This list preselects its second entry, so the Execute below makes a gear mesh and not the
    // simple convertor listed first.
    EXPECT_EQ(m_dialog.ParameterCombo().GetCurSel(), 1);
    Execute();
    ASSERT_NE(ItemOf(L"Verzahnung, noch nicht fertig spezifiziert"), nullptr);
    ClickItem(L"Verzahnung, noch nicht fertig spezifiziert");
    // The mesh still waits for its required rotor and has slots without a location.
    EXPECT_EQ(Entries(m_dialog.ActionCombo()),
              (std::vector<std::wstring>{L"Rotor-Verknüpfung erstellen", L"Location spezifizieren",
                                         L"Location-Spezifikation löschen", L"Diesen Knoten löschen"}));
    EXPECT_EQ(Entries(m_dialog.ParameterCombo()), (std::vector<std::wstring>{L"Front", L"Freilauf"}));
    // Changing the action must refill the parameter combo: the rotor locations give way to the
    // convertor location.
    Choose(Kd::IdAction, L"Location spezifizieren");
    EXPECT_EQ(Entries(m_dialog.ParameterCombo()), std::vector<std::wstring>{L"Rear"});
    EXPECT_EQ(m_dialog.Model().action, CKinematiker::SpecifyLocation);
    // The model holds the id of the entry, not its index: "Rear" is at index 0 and has id 2.
    EXPECT_EQ(m_dialog.Model().parameter, 2);
    // Specifying a location changes nothing yet.
    const std::vector<std::wstring> before = TreeTexts();
    Execute();
    EXPECT_EQ(TreeTexts(), before);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, Picture(L"kinematics-network.png").c_str()));

    // Closed with OK and shown again: the same network and selections.
    ASSERT_TRUE(facettatest::ClickControl(m_dialog, IDOK));
    EXPECT_FALSE(m_dialog.IsWindow());
    EXPECT_FALSE(m_dialog.Shown());
    Show();
    EXPECT_EQ(TreeTexts(), before);
    EXPECT_EQ(m_dialog.Model().physicalGear, 3);
    EXPECT_EQ(m_dialog.Model().family, 1);
    // Another gear shows no network and makes none.
    Choose(Kd::IdGear, static_cast<const wchar_t*>(m_dialog.Model().PhysicalGears().GetName(4)));
    EXPECT_EQ(TreeTexts(), std::vector<std::wstring>{L"(Kein Netz angelegt für diesen phys. Gang und Familie.)"});
    EXPECT_EQ(m_dialog.Model().Store().Find(4, 1), nullptr);
    Choose(Kd::IdGear, L"PhysMode 3");
    EXPECT_EQ(TreeTexts(), before);
}

TEST_F(KinematikerDialogTest, TheMessagesOfTheActions) {
    Show();
    // No node selected: a node action is refused.
    ClickItem(L"(Kein Netz");
    Execute();
    ClickItem(L"(Das Netz");
    Execute();
    // Without a selected item the model offers no actions. To reach the refusal, the test clears
    // the selection and puts a node action into the combo itself.
    m_dialog.Tree().SelectItem(nullptr);
    platform::ui::PumpPending();
    m_dialog.ActionCombo().ResetContent();
    m_dialog.ActionCombo().AddItem(CKinematiker::ActionText(CKinematiker::LinkRotor), CKinematiker::LinkRotor);
    m_dialog.ActionCombo().SetCurSel(0);
    m_boxes.clear();
    Execute();
    EXPECT_EQ(m_boxes, std::vector<CString>{L"Kein Kinematik-Knoten aktiviert."});
    // A network that has nodes is not made again; the tree and its selection stay.
    ClickItem(L"Speed (Drehzahlquelle)");
    const HTREEITEM encoder = m_dialog.Tree().GetSelectedItem();
    const std::vector<std::wstring> before = TreeTexts();
    m_dialog.ActionCombo().ResetContent();
    // The encoder's own list doesn't offer this action, so it is added by hand, with its code
    // beside the text.
    m_dialog.ActionCombo().AddItem(CKinematiker::ActionText(CKinematiker::NewNetwork), CKinematiker::NewNetwork);
    m_dialog.ActionCombo().SetCurSel(0);
    m_boxes.clear();
    Execute();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(TreeTexts(), before);
    // Comparing handles is stricter than comparing texts: the selected item must be the same one,
    // not a new one with the same text.
    EXPECT_EQ(m_dialog.Tree().GetSelectedItem(), encoder);
    EXPECT_EQ(m_dialog.NodeText(), CString(L"Speed (Drehzahlquelle)"));
}

TEST_F(KinematikerDialogTest, TheControlsFollowTheirAnchors) {
    Show();
    // Client coordinates make the rectangles depend on the layout alone, not on where the window
    // stands on the screen.
    const auto rectOf = [&](int id) {
        CRect rect;
        m_dialog.GetDlgItem(id)->GetWindowRect(&rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    };
    // The checks below use positions in this list: 0 is the group, 3 the tree, 6 the OK button. A
    // new id in the middle would shift them.
    const int ids[] = {Kd::IdGroup, Kd::IdGear, Kd::IdType, Kd::IdTree, Kd::IdNodeText, Kd::IdAction, IDOK};
    std::vector<CRect> before;
    for (int id : ids)
        before.push_back(rectOf(id));
    CRect window;
    m_dialog.GetWindowRect(&window);
    // The frame keeps its thickness, so the client area grows by the same 100 and 80 as the
    // window.
    m_dialog.MoveWindow(window.left, window.top, window.Width() + 100, window.Height() + 80);
    platform::ui::PumpPending();
    std::vector<CRect> after;
    for (int id : ids)
        after.push_back(rectOf(id));
    // group: wider; gear: stays; type: moves right; tree: grows both ways; node text: moves
    // right; action: moves right and half down; OK: moves right and down.
    EXPECT_EQ(after[0].Width(), before[0].Width() + 100);
    // Comparing whole rectangles covers both position and size.
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2].left, before[2].left + 100);
    EXPECT_EQ(after[3].Width(), before[3].Width() + 100);
    EXPECT_EQ(after[3].Height(), before[3].Height() + 80);
    EXPECT_EQ(after[4].left, before[4].left + 100);
    EXPECT_EQ(after[4].top, before[4].top);
    EXPECT_EQ(after[5].left, before[5].left + 100);
    // The action combo takes half of the extra height: 80 / 2 = 40.
    EXPECT_EQ(after[5].top, before[5].top + 40);
    EXPECT_EQ(after[6].left, before[6].left + 100);
    EXPECT_EQ(after[6].top, before[6].top + 80);
}

}  // namespace
}  // namespace kestrimtest
