// The navigation pane over fixture databases of navi_tree_model.py: the polygon branch as an
// indented dump against the model's, the calculation-parameter branches, renaming, the commands'
// enabled states per kind, their handlers reaching the document, double clicks with and
// without Shift through real input, the language switch, the create-polygon dialog's refusals,
// and pictures.

#include "KestrimTestSupport.h"

#include "limit-editor/CreatePolygonRules.h"

#include "limit-editor/ui/CreatePolygonDlg.h"
#include "limit-editor/ui/IndividPolyWizardDlg.h"
#include "limit-editor/ui/KestrimFrame.h"
#include "limit-editor/ui/NaviPane.h"
#include "limit-editor/ui/PolygonPropertiesDlg.h"

#include "platform/core/UiLanguage.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"
#include "result-views/FortschrittAnzeiger.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <list>
#include <functional>
#include <set>
#include <sstream>

namespace kestrimtest {
namespace {

using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

// The same script plays two parts: its "make" command writes the fixture database and its "tree"
// command prints the tree expected for that database, so a new variant has to be known to both.
const std::string kNaviModel = platform::testing::TreePath(KESTRIM_TESTDATA "/navi_tree_model.py");

// The texts the pane shows, in English and German.
struct Texts {
    // The fields are filled by position in kEnglish and kGerman, so a field inserted or moved here
    // has to be inserted or moved in both tables, and given a line in WriteNames.
    const char* polygons;
    const char* general;
    const char* parameter;
    const char* individual;
    const char* empty;
    const char* load;
    // The %1 is handed to the model unreplaced; in the finished tree it stands for a name, as in
    // "for RMS".
    const char* forText;
    const char* inText;
};
const Texts kEnglish{"Polygones",
                     "General Polygons",
                     "Parameter Polygons",
                     "Individual Polygons",
                     "(no entries)",
                     "(double-click to load content)",
                     "for %1",
                     "in %1"};
const Texts kGerman{"Polygone",
                    "Allgemeine Polygone",
                    "Parameter-Polygone",
                    "Individuelle Polygone",
                    "(keine Einträge)",
                    "(zum Laden Doppelklicken)",
                    "für %1",
                    "in %1"};

// Fixture shared by these tests: a real pane in a real frame window, with no document until a test
// calls Open. Open wires the document's pane calls back to the pane and records them in m_calls,
// so a test can drive a command and check either the recorded call or the changed tree. PaneTree
// and ModelTree give the two dumps that are compared; Find, Select and DoubleClick address items
// by their visible English texts.
class NaviPaneTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        // The thread's language is process state that outlives a test, so it is remembered here
        // and put back in TearDown. The tests that switch to German rely on that.
        m_language = ::GetThreadUILanguage();
        ::SetThreadUILanguage(0x0409);
        platform::ui::StartForTests();
        // There is no delete for the frame: TearDown calls DestroyWindow, and an MFC frame window
        // deletes itself once it is destroyed.
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700)));
        ASSERT_TRUE(m_pane.Create(L"Navigation", m_frame, CRect(0, 0, 480, 660), TRUE, 133,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        // Replaces the modal create dialog, which would otherwise wait for a user. The request is
        // recorded and false is returned, which counts as cancelled, so no polygon is made. A test
        // that wants one made installs its own function returning true.
        m_previousCreate = CKestrimDoc::InstallCreatePolygonDialog([this](CKestrimDoc::PolygonRequest& request) {
            m_createRequests.push_back(request);
            return false;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so the earlier dialog function goes back before
        // anything is torn down. It also undoes a replacement that a test installed on top of the
        // recorder.
        CKestrimDoc::InstallCreatePolygonDialog(std::move(m_previousCreate));
        // The windows go before the document: the pane was refreshed with a plain pointer to it,
        // so the document has to outlive the pane's window.
        m_frame->DestroyWindow();
        m_document.reset();
        ::SetThreadUILanguage(m_language);
        KestrimTest::TearDown();
    }
    // Makes a fresh database of the given variant, opens it and builds the tree. It may be called
    // several times in a test. The count is passed on to the script and matters for variants made
    // in bulk, such as "many" with 20000. The function returns void because the ASSERT macros in
    // it need that.
    void Open(const std::string& variant, int count = 0) {
        // The previous document is closed before its successor's database is made, so two
        // documents are never open at once here.
        m_document.reset();
        // The running number keeps the files of one test apart: opening "fixed" as second and
        // third database gives Params-2-fixed.mdb and Params-3-fixed.mdb, so changes made in one
        // never reach the next.
        m_database = (m_folder / ("Params-" + std::to_string(++m_opened) + "-" + variant + ".mdb")).string();
        std::string output;
        // Standard error is merged into the output so that a failing script's message appears in
        // the test's failure text.
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(kNaviModel) + " make " + ShellQuoted(m_database) + " " + variant +
                                 " " + std::to_string(count) + " 2>&1",
                             output),
                  0)
            << output;
        m_document = std::make_unique<CKestrimDoc>();
        // Stands in for the main frame between document and pane. Each call is noted as name,
        // space, argument, for example "RenamePolygonItems 7". Two are also carried out:
        // NotifyNavigation rebuilds the whole tree and RenamePolygonItems renames in place. The
        // rest, such as OpenPolygonProperties, are only noted, so no window opens. It is set
        // before the document opens so that calls made during opening are caught too.
        m_document->SetPaneCall([this](const wchar_t* call, int argument) {
            m_calls.push_back(Narrow(call) + " " + std::to_string(argument));
            if (std::wstring(call) == L"NotifyNavigation")
                m_pane.Refresh(m_document.get(), CNaviPane::KindRoot, -1, nullptr);
            else if (std::wstring(call) == L"RenamePolygonItems")
                m_pane.RenamePolygonItems(argument);
        });
        ASSERT_TRUE(m_document->OnOpenDocument(Wide(m_database))) << (m_boxes.empty() ? "" : Narrow(m_boxes[0]));
        // The tree is built here in any case, so the tests do not depend on whether opening the
        // document sends a NotifyNavigation.
        m_pane.Refresh(m_document.get(), CNaviPane::KindRoot, -1, nullptr);
    }
    // The names the model needs from the id/name service, and the pane's texts.
    std::string WriteNames(const Texts& texts) {
        // The file has tab-separated lines of two forms: table number, id and name for the names,
        // and the word "text", a key and the text for the pane's own texts. The keys have to match
        // those the model reads.
        const std::string path = (m_folder / "names.txt").string();
        std::ofstream out(path);
        const CVyrDbIdNameService& names = m_document->IdNameService();
        // One set per name table: an id used by many limit entries is written once, and the lines
        // come out in ascending order of id.
        std::set<int> ids[8];
        // The limit key's parts in the order of the name tables.
        constexpr int kTableOfPart[8] = {6, 7, 0, 1, 2, 3, 4, 5};
        // A key's parts are not numbered like the tables: part 0 holds an id of table 6, part 1 of
        // table 7, part 2 of table 0 and part 3 of table 1.
        for (const auto& [key, value] : m_document->LimCValueTable().GetTableMap())
            for (int part = 0; part < 8; ++part)
                ids[kTableOfPart[part]].insert(key.part[part]);
        // An instrument can have polygons without occurring in a limit entry. Its id is added to
        // table 1 here, or the model would have no name for its folder.
        for (int instrument : m_document->Polygons().Instruments())
            ids[1].insert(instrument);
        for (int table = 0; table < 8; ++table)
            for (int id : ids[table])
                out << table << '\t' << id << '\t' << Narrow(names.GetName(static_cast<unsigned>(table), id)) << '\n';
        out << "text\tpolygons\t" << texts.polygons << "\ntext\tgeneral\t" << texts.general << "\ntext\tparameter\t"
            << texts.parameter << "\ntext\tindividual\t" << texts.individual << "\ntext\tempty\t" << texts.empty
            << "\ntext\tload\t" << texts.load << "\ntext\tfor\t" << texts.forText << "\ntext\tin\t" << texts.inText
            << '\n';
        // The stream is closed when the function returns. ModelTree calls this while it puts its
        // command line together, so the file is complete before the script starts reading it.
        return path;
    }
    // Asks the model for the expected polygon branch of the open database. The load flag has to
    // agree with the pane's state: true after LoadIndividual, false before it.
    std::string ModelTree(bool load, const Texts& texts = kEnglish) {
        std::string output;
        // EXPECT is used because ASSERT cannot return from a function with a result. After a
        // failure the script's output is still returned, and the comparison in the test fails as
        // well.
        EXPECT_EQ(RunCommand("python3 " + ShellQuoted(kNaviModel) + " tree " + ShellQuoted(m_database) + " " +
                                 ShellQuoted(WriteNames(texts)) + (load ? " 1" : " 0") + " 2>&1",
                             output),
                  0)
            << output;
        return output;
    }
    // One item as text|type|id|key|image|overlay|bold, the key being its eight parts joined by
    // commas. The model prints the same fields in the same order, so a field added here has to be
    // added there. The item must carry item data, which is read without a null check.
    std::string Line(HTREEITEM item) {
        CViewTree& tree = m_pane.Tree();
        const CXTreeCtrl::ItemData* data = tree.GetItemData(item);
        int image = 0;
        int selected = 0;
        tree.GetItemImage(item, image, selected);
        std::string key;
        for (int part = 0; part < 8; ++part)
            key += (part ? "," : "") + std::to_string(data->key[part]);
        const bool bold = (tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0;
        return Narrow(tree.GetItemText(item)) + "|" + std::to_string(data->type) + "|" + std::to_string(data->id) +
               "|" + key + "|" + std::to_string(image) + "|" + std::to_string(m_pane.OverlayOf(item)) + "|" +
               (bold ? "1" : "0");
    }
    // Siblings are handled by the loop and children by recursion, so the stack grows with the
    // tree's depth and not with its width; a folder of 20000 leaves costs one level. Each depth
    // adds two spaces of indent, and a null item ends the walk.
    void Dump(HTREEITEM item, int depth, std::string& out) {
        CViewTree& tree = m_pane.Tree();
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
            out += std::string(static_cast<size_t>(2 * depth), ' ') + Line(item) + "\n";
            Dump(tree.GetChildItem(item), depth + 1, out);
        }
    }
    // The polygon branch's items below its root, in the model's form.
    std::string PaneTree() {
        std::string out;
        HTREEITEM root = m_pane.PolygonsRoot();
        // The root's line is written separately because Dump goes on to an item's siblings:
        // started at the root, it would also print the calculation-parameter branches, which the
        // model's dump does not contain.
        out = Line(root) + "\n";
        Dump(m_pane.Tree().GetChildItem(root), 1, out);
        return out;
    }
    // The item at a path of texts separated by "/", from the tree's top.
    HTREEITEM Find(const std::string& path) {
        CViewTree& tree = m_pane.Tree();
        HTREEITEM item = tree.GetRootItem();
        std::istringstream parts(path);
        HTREEITEM found = nullptr;
        // Each part is looked up among the siblings of one level, then the search moves to the
        // children of the match. For "Polygones/General Polygons" the top level is searched first,
        // then the children of Polygones. The first match wins, a missing part gives null, and so
        // does an empty path. A text that itself contains "/" cannot be addressed.
        for (std::string part; std::getline(parts, part, '/');) {
            found = nullptr;
            for (; item != nullptr; item = tree.GetNextSiblingItem(item))
                if (Narrow(tree.GetItemText(item)) == part) {
                    found = item;
                    break;
                }
            if (found == nullptr)
                return nullptr;
            item = tree.GetChildItem(found);
        }
        return found;
    }
    HTREEITEM Select(const std::string& path) {
        HTREEITEM item = Find(path);
        // A missing item is recorded as a failure with its path, and null is returned while the
        // old selection stays. Callers that use the result need to bear that in mind.
        EXPECT_NE(item, nullptr) << path;
        if (item != nullptr)
            m_pane.Tree().SelectItem(item);
        return item;
    }
    // A double click at the item's text through the tree's input, with Shift held when asked.
    void DoubleClick(HTREEITEM item, bool shift = false) {
        CViewTree& tree = m_pane.Tree();
        // Expands the item's parents and scrolls to it; an item that is not shown has no rectangle
        // to click on.
        tree.EnsureVisible(item);
        // Pending messages are handled first so that the rectangle is read after the scrolling has
        // settled.
        platform::ui::PumpPending();
        CRect rect;
        // TRUE asks for the rectangle of the text alone. A point 3 pixels inside its left edge
        // therefore hits the label and not the icon or the expand button, on which a double click
        // could mean something else.
        ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
        if (shift)
            platform::ui::SendDoubleClickWithKeys(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y, {VK_SHIFT});
        else
            platform::ui::SendClick(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y, true);
        platform::ui::PumpPending();
    }
    // Fills the individual polygons by handing the placeholder to the pane's double-click handler,
    // without mouse input; 0 means that no modifier key is held. It looks for the English texts,
    // so it has to run before a switch to German, and it fails on a variant that has no
    // placeholder. The placeholder's handle is of no use afterwards, as loading replaces that
    // item.
    void LoadIndividual() {
        HTREEITEM placeholder = Find(std::string(kEnglish.polygons) + "/" + kEnglish.individual + "/" + kEnglish.load);
        ASSERT_NE(placeholder, nullptr);
        m_pane.OnTreeDblClk(0, placeholder);
    }

    LANGID m_language = 0;
    CFrameWnd* m_frame = nullptr;
    CNaviPane m_pane;
    std::unique_ptr<CKestrimDoc> m_document;
    std::string m_database;
    // Counts the Open calls of one test; see the file names made there.
    int m_opened = 0;
    // Open does not empty this list. A test that wants to prove a call was made by a particular
    // command clears it just before running that command.
    std::vector<std::string> m_calls;
    // The requests seen by the recorder from SetUp, in order, so index 0 is the first create or
    // duplicate command of the test.
    std::vector<CKestrimDoc::PolygonRequest> m_createRequests;
    CKestrimDoc::CreatePolygonDialog m_previousCreate;
};

TEST_F(NaviPaneTest, WithoutADocumentTheTreeHoldsOnlyThePlaceholder) {
    CViewTree& tree = m_pane.Tree();
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr);
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    EXPECT_EQ(Narrow(tree.GetItemText(root)), "(no entries)");
    // The type -1 marks an item that stands for no object, and GetSelection further down
    // accordingly reports nothing to act on.
    EXPECT_EQ(tree.GetItemType(root), -1);
    int image = 0;
    int selected = 0;
    tree.GetItemImage(root, image, selected);
    EXPECT_EQ(image, 8);
    EXPECT_FALSE(m_pane.GetSelection());
    // With no document each of the seven commands has to be off, including those that need no
    // polygon, such as "New object".
    for (UINT id : {135u, 32791u, 32792u, 32793u, 32794u, 32795u, 32847u})
        EXPECT_FALSE(m_pane.CommandEnabled(id)) << id;
}

TEST_F(NaviPaneTest, PolygonBranchFollowsTheModel) {
    struct Case {
        const char* variant;
        bool load;
    };
    // "fixed" appears twice because loading changes the tree for good: first with the placeholder,
    // then with the leaves. "nofixed" is compared unloaded only, since it has "(no entries)" where
    // LoadIndividual expects the placeholder.
    for (const Case& c : {Case{"nofixed", false}, Case{"fixed", false}, Case{"fixed", true}, Case{"twobench", true},
                          Case{"twosensor", true}, Case{"nopolygon", false}, Case{"nopolygon", true}}) {
        Open(c.variant);
        if (c.load)
            LoadIndividual();
        const std::string model = ModelTree(c.load);
        EXPECT_EQ(PaneTree(), model) << c.variant << (c.load ? " loaded" : "");
        // The model's tree is not empty of the cases' points.
        if (std::string(c.variant) == "twobench" && c.load) {
            EXPECT_NE(model.find(", "), std::string::npos);
        }
    }
}

TEST_F(NaviPaneTest, TheFixtureShowsTheCasesTheModelIsAskedFor) {
    Open("fixed");
    EXPECT_NE(Find("Polygones/Individual Polygons/(double-click to load content)"), nullptr);
    LoadIndividual();
    // Entries with fixed-limit index -1 and 0 and a learned entry make no leaf: five remain.
    std::list<HTREEITEM> leaves;
    // An id of -1 matches items of the given kind whatever their id is, and TVI_ROOT searches the
    // whole tree.
    m_pane.Tree().FindAllItems(leaves, CNaviPane::KindIndividualPolygon, -1, nullptr, TVI_ROOT, false);
    EXPECT_EQ(leaves.size(), 5u);
    Open("nofixed");
    EXPECT_NE(Find("Polygones/Individual Polygons/(no entries)"), nullptr);
    Open("nopolygon");
    LoadIndividual();
    // Both variants end with "(no entries)" but get there differently: "nofixed" shows it at once,
    // while "nopolygon" first offers the placeholder and finds nothing to build when it is loaded.
    EXPECT_NE(Find("Polygones/Individual Polygons/(no entries)"), nullptr);
}

// 20 000 fixed limits: nothing is built before the double click, then every one is a leaf, as the
// model builds them, each with its own polygon.
TEST_F(NaviPaneTest, TwentyThousandFixedLimitsAreBuiltOnDemand) {
    Open("many", 20000);
    std::list<HTREEITEM> leaves;
    m_pane.Tree().FindAllItems(leaves, CNaviPane::KindIndividualPolygon, -1, nullptr, TVI_ROOT, false);
    // The list is checked to be empty before it is used again below, so the second count does not
    // depend on whether FindAllItems clears or appends.
    EXPECT_TRUE(leaves.empty());
    LoadIndividual();
    m_pane.Tree().FindAllItems(leaves, CNaviPane::KindIndividualPolygon, -1, nullptr, TVI_ROOT, false);
    ASSERT_EQ(leaves.size(), 20000u);
    // A set drops repeated ids, so 20000 entries in it prove that no two leaves share a polygon.
    // The number of leaves alone would not show that.
    std::set<int> polygons;
    for (HTREEITEM leaf : leaves)
        polygons.insert(m_pane.Tree().GetItemData(leaf)->id);
    EXPECT_EQ(polygons.size(), 20000u);
    EXPECT_EQ(PaneTree(), ModelTree(true));
    EXPECT_EQ(Find(std::string(kEnglish.polygons) + "/" + kEnglish.individual + "/" + kEnglish.load), nullptr);
}

TEST_F(NaviPaneTest, CalculationParameterBranches) {
    Open("fixed");
    CViewTree& tree = m_pane.Tree();
    // Instrument 7 has entries but no definition: overlay 3 and no children.
    HTREEITEM seven = Find("General calculation parameters/for Seven");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(m_pane.OverlayOf(seven), 3);
    EXPECT_EQ(tree.GetChildItem(seven), nullptr);
    EXPECT_EQ(tree.GetItemType(seven), CNaviPane::KindInstrument);
    EXPECT_EQ(tree.GetItemId(seven), 7);
    // Order's definition lacks parameter 5: its value has overlay 2.
    HTREEITEM order = Find("General calculation parameters/for Order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(m_pane.OverlayOf(order), 0);
    std::list<HTREEITEM> values;
    // The search starts at the Order item, so values of parameter 5 under other instruments do not
    // count.
    tree.FindAllItems(values, CNaviPane::KindValue, 5, nullptr, order, false);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(m_pane.OverlayOf(values.front()), 2);
    // Parameter 78 has values of 10 and 31 only: 0 and 1 are "(not set)" with image 10.
    HTREEITEM first = m_pane.Tree().FindItem(CNaviPane::KindInstrumentParameter, 78, nullptr, order, false);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> texts;
    for (HTREEITEM child = tree.GetChildItem(first); child; child = tree.GetNextSiblingItem(child)) {
        // Keeps what follows the first ": " of the label. The separator has two characters, hence
        // the + 2; a label ending in ": (not set)" gives "(not set)".
        texts.push_back(Narrow(tree.GetItemText(child)).substr(Narrow(tree.GetItemText(child)).find(": ") + 2));
        int image = 0;
        int selected = 0;
        tree.GetItemImage(child, image, selected);
        const CXTreeCtrl::ItemData* data = tree.GetItemData(child);
        if (texts.back() == "(not set)") {
            EXPECT_EQ(image, 10);
            // A "(not set)" item has no entry behind it, so its data pointer is null. Code that
            // handles value items has to allow for that.
            EXPECT_EQ(data->data, nullptr);
        } else {
            EXPECT_EQ(image, 4) << texts.back();  // both are polygon parameters
            EXPECT_NE(data->data, nullptr);
        }
    }
    // Four children in total, two of them "(not set)": the entries for 10 and 31 and the gaps at 0
    // and 1. The two counts together show that gaps are added beside the real values and do not
    // replace them.
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "(not set)"), 2);
    // The current layout has no specific entries.
    EXPECT_NE(Find("Specialized calculation parameters/(no entries)"), nullptr);
}

// The overlays are drawn: 3 (a red cross) on instruments without definition, 2 (an orange mark)
// on values outside their definitions; without the list's overlay images, none.
TEST_F(NaviPaneTest, OverlaysAreDrawnOverTheItemsImages) {
    Open("fixed");
    // This test counts drawn pixels, so the frame is shown, which the tests working on the tree's
    // data do not need.
    m_frame->ShowWindow(SW_SHOW);
    CViewTree& tree = m_pane.Tree();
    HTREEITEM seven = Find("General calculation parameters/for Seven");
    HTREEITEM order = Find("General calculation parameters/for Order");
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(order, nullptr);
    std::list<HTREEITEM> values;
    tree.FindAllItems(values, CNaviPane::KindValue, 5, nullptr, order, false);
    ASSERT_EQ(values.size(), 1u);
    // Making the two items visible also expands their parents. That brings at least one item with
    // each overlay into the picture, which the two ASSERT_GE checks below insist on.
    tree.EnsureVisible(values.front());
    tree.EnsureVisible(seven);
    platform::ui::PumpPending();
    // The items shown (their parents expanded) with each overlay.
    int shown[4] = {0, 0, 0, 0};
    const std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            // The overlay number is used directly as the index, so an overlay above 3 would need a
            // larger array.
            ++shown[m_pane.OverlayOf(item)];
            // Children of a collapsed item are skipped because they are not drawn and would make
            // the expected pixel count too high.
            if (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
                walk(tree.GetChildItem(item));
        }
    };
    walk(tree.GetRootItem());
    ASSERT_GE(shown[3], 1);
    ASSERT_GE(shown[2], 1);
    const std::filesystem::path file = m_folder / "navi-overlays.png";
    // Renders the tree afresh on each call, so a count taken after the overlay images are removed
    // sees the new state and not the earlier picture.
    const auto pixels = [&](QRgb colour) {
        EXPECT_TRUE(platform::ui::RenderToPng(tree, Wide(file.string())));
        const QImage image(QString::fromStdString(file.string()));
        int n = 0;
        // The mask removes the alpha byte that QImage puts in front of the colour: an opaque pixel
        // 0xFFD00000 becomes 0xD00000 and equals kCross. Each match adds 1 to the sum.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    };
    // The glyphs' pixels of the two colours: 9 each.
    constexpr QRgb kCross = 0xD00000, kMark = 0xE05000;
    // The equality is exact: two items with the red cross must give 18 such pixels. It therefore
    // also fails when a text or another icon uses the same colour.
    EXPECT_EQ(pixels(kCross), 9 * shown[3]);
    EXPECT_EQ(pixels(kMark), 9 * shown[2]);
    CImageList* images = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    // An image index of -1 takes the overlay away from the list while the items keep their overlay
    // numbers. That the counts then fall to 0 proves the pixels came from the overlays and not
    // from the items' own images.
    ASSERT_TRUE(images->SetOverlayImage(-1, 3));
    ASSERT_TRUE(images->SetOverlayImage(-1, 2));
    tree.Invalidate();
    EXPECT_EQ(pixels(kCross), 0);
    EXPECT_EQ(pixels(kMark), 0);
}

TEST_F(NaviPaneTest, RenamingPolygonSevenLeavesInstrumentSeven) {
    Open("fixed");
    ASSERT_NE(Find("Polygones/General Polygons/for Order/GBX-FAIL order spectrum"), nullptr);
    // Id 7 is both a polygon and an instrument in this database. The rename travels from the
    // document through the pane call installed by Open to RenamePolygonItems(7), which has to tell
    // the two apart by kind; matching the id alone would rename the folder "for Seven" too.
    ASSERT_TRUE(m_document->ChangePolygonName(7, L"Renamed seven"));
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "RenamePolygonItems 7"), m_calls.end());
    EXPECT_NE(Find("Polygones/General Polygons/for Order/Renamed seven"), nullptr);
    EXPECT_EQ(Find("Polygones/General Polygons/for Order/GBX-FAIL order spectrum"), nullptr);
    EXPECT_NE(Find("General calculation parameters/for Seven"), nullptr);
    EXPECT_EQ(Narrow(m_document->Polygons().Name(7)), "Renamed seven");
}

TEST_F(NaviPaneTest, ALanguageSwitchRebuildsTheTreeInGerman) {
    Open("fixed");
    ::SetThreadUILanguage(0x0407);
    // The test rebuilds the tree itself after the switch, and the new items take their texts from
    // the language now set for the thread.
    m_pane.Refresh(m_document.get(), CNaviPane::KindRoot, -1, nullptr);
    // Compared unloaded, because LoadIndividual searches for the English placeholder and would not
    // find the German one.
    EXPECT_EQ(PaneTree(), ModelTree(false, kGerman));
    EXPECT_NE(Find("Allgemeine Berechnungsparameter"), nullptr);
    EXPECT_NE(Find("Spezifische Berechnungsparameter"), nullptr);
}

TEST_F(NaviPaneTest, CommandsAreEnabledPerKind) {
    Open("fixed");
    LoadIndividual();
    struct Case {
        // Each digit of the string belongs to the command at the same position in ids, so both
        // have to keep one order. "1000100" on a folder means that 135 and 32791 are on; "1110111"
        // on a polygon means that just 32847 is off.
        const char* path;
        // 135, 32794, 32795, 32847, 32791, 32793, 32792
        const char* enabled;
    };
    // This order follows the menu except that 32793 comes before 32792 in both. Reordering it
    // silently changes the meaning of each string below.
    const UINT ids[] = {135, 32794, 32795, 32847, 32791, 32793, 32792};
    const Case cases[] = {
        {"Polygones", "0000000"},
        {"Polygones/General Polygons", "0000000"},
        {"Polygones/General Polygons/for RMS", "1000100"},
        {"Polygones/General Polygons/for RMS/alpha", "1110111"},
        {"Polygones/Parameter Polygons/for Order", "1000100"},
        {"Polygones/Parameter Polygons/for Order/Par 2001", "1110111"},
        {"Polygones/Individual Polygons", "1110101"},
        {"Polygones/Individual Polygons/Type 3", "1110101"},
        {"General calculation parameters/for Seven", "1100000"},
        {"General calculation parameters/for RMS", "1100000"},
        {"General calculation parameters/for RMS/Level", "1100010"},
    };
    // The fourth digit is 0 in each row because the document has no reference polygon yet; one is
    // set after this loop.
    for (const Case& c : cases) {
        Select(c.path);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(m_pane.CommandEnabled(ids[i]), c.enabled[i] == '1') << c.path << " " << ids[i];
    }
    // Copy from reference once the document has a reference polygon other than the item's.
    HTREEITEM alpha = Select("Polygones/General Polygons/for RMS/alpha");
    // MK_SHIFT makes the handler take "Upper RMS" as the reference. With alpha selected there is
    // then something to copy from, while on "Upper RMS" the command goes off again, since a
    // polygon is not copied onto itself.
    m_pane.OnTreeDblClk(MK_SHIFT, Find("Polygones/General Polygons/for RMS/Upper RMS"));
    m_pane.Tree().SelectItem(alpha);
    EXPECT_TRUE(m_pane.CommandEnabled(CNaviPane::CmdCopyFromReference));
    Select("Polygones/General Polygons/for RMS/Upper RMS");
    EXPECT_FALSE(m_pane.CommandEnabled(CNaviPane::CmdCopyFromReference));
    // "New object" stays off on a parameter node after a command on a polygon folder.
    Select("Polygones/General Polygons/for RMS");
    // The recorder from SetUp answers this command with a refusal, so no polygon is added. What is
    // tested is that the folder used here leaves nothing behind that would turn the command on for
    // the next node.
    ASSERT_TRUE(m_pane.RunCommand(CNaviPane::CmdNewObject));
    Select("General calculation parameters/for RMS/Level");
    EXPECT_FALSE(m_pane.CommandEnabled(CNaviPane::CmdNewObject));
    EXPECT_EQ(m_pane.CurrentItem()->type, CNaviPane::KindInstrumentParameter);
}

TEST_F(NaviPaneTest, HandlersReachTheDocumentWithTheItem) {
    Open("fixed");
    // New object on folders: the create dialog is preset with the folder's instrument and usage.
    Select("Polygones/General Polygons/for RMS");
    m_pane.RunCommand(CNaviPane::CmdNewObject);
    Select("Polygones/Parameter Polygons/for Order");
    m_pane.RunCommand(CNaviPane::CmdNewObject);
    ASSERT_EQ(m_createRequests.size(), 2u);
    // The instrument comes from the folder and the usage from the branch: 1003 and usage 1 for RMS
    // under the general polygons, 2001 and usage 0 for Order under the parameter polygons.
    EXPECT_EQ(m_createRequests[0].instrument, 1003);
    EXPECT_EQ(m_createRequests[0].usage, 1);
    EXPECT_EQ(m_createRequests[1].instrument, 2001);
    EXPECT_EQ(m_createRequests[1].usage, 0);
    // Duplicate: the dialog gets the polygon's own name.
    Select("Polygones/General Polygons/for RMS/alpha");
    m_pane.RunCommand(CNaviPane::CmdDuplicateObject);
    ASSERT_EQ(m_createRequests.size(), 3u);
    EXPECT_EQ(Narrow(m_createRequests[2].name), "alpha");
    // Properties of a polygon open the properties dialog on it.
    m_calls.clear();
    m_pane.RunCommand(CNaviPane::CmdProperties);
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "OpenPolygonProperties 2"), m_calls.end());
    // Edit opens it as the current polygon; use as reference makes it the reference.
    m_pane.RunCommand(CNaviPane::CmdEditObject);
    EXPECT_EQ(m_document->CurrentPolygon().ItemId(), 2);
    Select("Polygones/General Polygons/for RMS/Upper RMS");
    m_pane.RunCommand(CNaviPane::CmdUseAsReference);
    EXPECT_EQ(m_document->ReferencePolygon().ItemId(), 1);
    // A value of a polygon parameter opens that polygon.
    HTREEITEM level = Find("General calculation parameters/for RMS/Level");
    ASSERT_NE(level, nullptr);
    // The search begins at the children of Level. The 10 is the value item's own id and not a
    // polygon's; PolygonIdOf derives the polygon that the value refers to.
    HTREEITEM value =
        m_pane.Tree().FindItem(CNaviPane::KindValue, 10, nullptr, m_pane.Tree().GetChildItem(level), false);
    ASSERT_NE(value, nullptr);
    m_pane.Tree().SelectItem(value);
    ASSERT_TRUE(m_pane.GetSelection());
    const int polygon = CNaviPane::PolygonIdOf(m_pane.CurrentItem());
    EXPECT_GT(polygon, 0);
    EXPECT_TRUE(m_pane.CommandEnabled(CNaviPane::CmdEditObject));
    // Properties of a parameter node show its entry (hint 8); the polygon is no longer the
    // one being edited.
    ASSERT_TRUE(m_document->PolygonActive());
    Select("General calculation parameters/for RMS/Level");
    m_pane.RunCommand(CNaviPane::CmdProperties);
    ASSERT_NE(m_document->CalcParamContainer().Entry, nullptr);
    EXPECT_EQ(m_document->CalcParamContainer().Entry->IpParamId, 77);
    EXPECT_FALSE(m_document->PolygonActive());
}

// Menu 174 in either language, through the application's context menus.
TEST_F(NaviPaneTest, TheContextMenuIsMenu174InEitherLanguage) {
    CMainFrame::RegisterContextMenus();
    UINT id = 0;
    // The handle returned here belongs to the caller, so the test destroys it once it has checked
    // that it exists.
    HMENU registered = platform::ui::ContextMenuManager().GetMenuByName(L"Explorer", &id);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(id, 174u);
    ::DestroyMenu(registered);
    // The first text is the popup's own title. The empty one further down is the separator, which
    // has 0 at the matching place in ids; ids has no entry for the title and is therefore one
    // shorter.
    const std::vector<std::string> german = {"Navigation",
                                             "&Eigenschaften...",
                                             "&Bearbeiten...",
                                             "Als &Referenz verwenden",
                                             "Referenz übernehmen...",
                                             "",
                                             "&Neues Objekt...",
                                             "Objekt &Duplizieren...",
                                             "&Löschen"};
    const std::vector<std::string> english = {"Explorer",          "&Properties...",         "&Edit object...",
                                              "Use as &Reference", "Copy from reference...", "",
                                              "&New object...",    "&Duplicate object...",   "&Delete"};
    const std::vector<UINT> ids = {135, 32794, 32795, 32847, 0, 32791, 32793, 32792};
    for (const auto& [language, texts] : {std::pair{LANGID(0x0407), german}, std::pair{LANGID(0x0409), english}}) {
        ::SetThreadUILanguage(language);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(174));
        wchar_t text[100] = {};
        menu.GetMenuString(0, text, 100, MF_BYPOSITION);
        std::vector<std::string> got = {Narrow(text)};
        std::vector<UINT> gotIds;
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            // The buffer is emptied for each entry, so that one without a text, the separator,
            // reads as empty and does not keep the text of the entry before it.
            text[0] = 0;
            popup->GetMenuString(static_cast<UINT>(i), text, 100, MF_BYPOSITION);
            got.push_back(Narrow(text));
            gotIds.push_back(popup->GetMenuItemID(i));
        }
        EXPECT_EQ(got, texts) << language;
        EXPECT_EQ(gotIds, ids) << language;
    }
}

// A right click selects the item under the mouse; the menu's states are the pane's and its
// choice reaches the pane.
TEST_F(NaviPaneTest, ARightClickSelectsTheItemAndItsMenuActsOnIt) {
    CMainFrame::RegisterContextMenus();
    Open("fixed");
    m_frame->ShowWindow(SW_SHOW);
    // Another item is selected first, so the check that alpha is selected afterwards can only be
    // met by the right click itself.
    Select("Polygones/General Polygons/for RMS/Upper RMS");
    const auto rightClick = [&](const std::string& path, std::function<void()> inMenu) {
        HTREEITEM item = Find(path);
        ASSERT_NE(item, nullptr) << path;
        CViewTree& tree = m_pane.Tree();
        tree.EnsureVisible(item);
        platform::ui::PumpPending();
        CRect rect;
        ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
        bool opened = false;
        // The open menu runs its own message loop inside the click, so the code after the click
        // cannot act on it. The timer is set beforehand and fires inside that loop after 50
        // milliseconds. It notes that the menu is open before inMenu chooses an entry, because the
        // choice closes it.
        QTimer::singleShot(50, [&] {
            opened = platform::ui::PopupMenuOpen();
            inMenu();
        });
        platform::ui::SendRightClick(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y);
        platform::ui::PumpPending();
        EXPECT_TRUE(opened) << path;
        EXPECT_EQ(tree.GetSelectedItem(), item) << path;
    };
    m_calls.clear();
    rightClick("Polygones/General Polygons/for RMS/alpha",
               [] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CNaviPane::CmdProperties)); });
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "OpenPolygonProperties 2"), m_calls.end());
    // Edit is offered on the individual polygons' node and does nothing there.
    Select("Polygones/Individual Polygons");
    ASSERT_TRUE(m_pane.CommandEnabled(CNaviPane::CmdEditObject));
    ASSERT_TRUE(m_pane.CommandEnabled(CNaviPane::CmdProperties));
    // The command is enabled here, so an empty list afterwards shows that it was run and reached
    // no window, rather than being greyed out.
    m_calls.clear();
    m_pane.RunCommand(CNaviPane::CmdEditObject);
    EXPECT_TRUE(m_calls.empty());
    Select("Polygones/General Polygons/for RMS/Upper RMS");
    rightClick("Polygones/Individual Polygons",
               [] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CNaviPane::CmdProperties)); });
}

TEST_F(NaviPaneTest, DeleteAsksQuestion610) {
    Open("fixed");
    std::vector<CString> questions;
    // The hook captures this variable by reference, so setting it to IDYES later changes the
    // answer without installing the hook again.
    int answer = IDNO;
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT type) {
        questions.push_back(text);
        EXPECT_EQ(type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
        EXPECT_EQ(type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        return answer;
    });
    Select("Polygones/General Polygons/for RMS/alpha");
    m_pane.RunCommand(CNaviPane::CmdDeleteObject);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(Narrow(questions[0]), "Really delete 'alpha'?\n(Undo not possible.)");
    // Reads the database and not the document's memory: the row of polygon 2 is still stored after
    // "No" and gone after "Yes".
    EXPECT_EQ(One(m_database, "SELECT COUNT(*) FROM IpPolygon WHERE Id = 2"), "1");
    answer = IDYES;
    Select("Polygones/General Polygons/for RMS/alpha");
    m_pane.RunCommand(CNaviPane::CmdDeleteObject);
    EXPECT_EQ(One(m_database, "SELECT COUNT(*) FROM IpPolygon WHERE Id = 2"), "0");
    // The document rebuilt the tree without it.
    EXPECT_EQ(Find("Polygones/General Polygons/for RMS/alpha"), nullptr);
    EXPECT_NE(Find("Polygones/General Polygons/for RMS/Upper RMS"), nullptr);
    // A kind-6 node asks nothing.
    Select("Polygones/Individual Polygons");
    m_pane.RunCommand(CNaviPane::CmdDeleteObject);
    // Still two questions after a third delete command. The command is enabled on this node, so
    // this tests the handler and not the enabling.
    EXPECT_EQ(questions.size(), 2u);
    // The hook refers to local variables of this test, so the earlier hook is put back before they
    // go out of scope.
    platform::SetMessageBoxHook(std::move(previous));
}

TEST_F(NaviPaneTest, DoubleClicksOpenAPolygonAndShiftTakesItAsReference) {
    Open("fixed");
    DoubleClick(Find("Polygones/General Polygons/for Order/GBX-FAIL order spectrum"));
    EXPECT_EQ(m_document->CurrentPolygon().ItemId(), 7);
    EXPECT_TRUE(m_document->PolygonActive());
    DoubleClick(Find("Polygones/General Polygons/for RMS/Upper RMS"), true);
    EXPECT_EQ(m_document->ReferencePolygon().ItemId(), 1);
    // A double click with Shift changes the reference alone: the current polygon is still 7 from
    // the first double click.
    EXPECT_EQ(m_document->CurrentPolygon().ItemId(), 7);
    // The placeholder fills the individual polygons, whose leaves open theirs.
    DoubleClick(Find("Polygones/Individual Polygons/(double-click to load content)"));
    // Searched by kind and id, 21, because the leaf did not exist before the placeholder was
    // loaded.
    HTREEITEM leaf = m_pane.Tree().FindItem(CNaviPane::KindIndividualPolygon, 21, nullptr, TVI_ROOT, false);
    ASSERT_NE(leaf, nullptr);
    DoubleClick(leaf);
    EXPECT_EQ(m_document->CurrentPolygon().ItemId(), 21);
}

TEST_F(NaviPaneTest, Pictures) {
    Open("twosensor");
    LoadIndividual();
    m_pane.Tree().Expand(Find("General calculation parameters"), TVE_EXPAND);
    const std::string folder = platform::testing::PictureFolder("kestrim").string();
    // Only the writing of the picture is checked; what it shows is left for a person to look at.
    EXPECT_TRUE(platform::ui::RenderToPng(m_pane, Wide(folder + "/navigation-pane.png")));
}

TEST_F(NaviPaneTest, TheCreateDialogRefusesEmptyNamesMissingInstrumentsAndNamesInUse) {
    Open("fixed");
    std::vector<CString> boxes;
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT type) {
        boxes.push_back(text);
        EXPECT_EQ(type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        return IDOK;
    });
    struct Case {
        int preset;
        const wchar_t* name;
        const char* box;  // empty: accepted
    };
    // The two strings lie on either side of the limit: 501 characters are refused, and 499 is the
    // longest name accepted. They are named variables because the cases keep pointers into them,
    // which have to stay valid through the loop.
    const std::wstring kLongName(501, L'n'), kLongestName(499, L'l');
    // The cases also fix where a name must be unique: "alpha" is refused for instrument 1003 but
    // accepted for 2001, so it is per instrument. "Lp 20" is refused although it is a limit curve
    // polygon and the dialog makes a standard polygon, so it is across usages.
    const Case cases[] = {
        {1003, L"", "Please enter a name"},
        {-1, L"New one", "Please choose which instrument this polygon shall be associated to."},
        {1003, L"alpha", "The name 'alpha' is already in use.\nPlease choose a different name."},
        {1003, L"Lp 20", "The name 'Lp 20' is already in use.\nPlease choose a different name."},
        {1003, kLongName.c_str(), "The polygon name is too long: at most 499 characters."},
        {1003, kLongestName.c_str(), ""},  // the picture below is taken of the last case
        {2001, L"alpha", ""},
        {1003, L"New one", ""},
    };
    for (const Case& c : cases) {
        boxes.clear();
        CCreatePolygonDlg dialog(m_document->Polygons(), &m_document->IdNameService());
        dialog.m_instrument = c.preset;
        dialog.m_usage = 1;
        // Created modeless so that the test keeps control, can fill the fields and calls OnOK
        // directly.
        ASSERT_TRUE(dialog.CreateModeless(m_frame));
        // A preset instrument is fixed; the usage is never changed here.
        EXPECT_EQ(dialog.InstrumentCombo().IsWindowEnabled() != FALSE, c.preset == -1);
        EXPECT_FALSE(dialog.UsageCombo().IsWindowEnabled());
        ASSERT_EQ(dialog.UsageCombo().GetCount(), 3);
        CString usage;
        dialog.UsageCombo().GetLBText(dialog.UsageCombo().GetCurSel(), usage);
        EXPECT_EQ(Narrow(usage), "Standard polygon");
        CString copyOf;
        dialog.GetDlgItemText(CCreatePolygonDlg::IdCopyOf, copyOf);
        EXPECT_EQ(Narrow(copyOf), "(none)");
        if (c.preset != -1) {
            ASSERT_GE(dialog.InstrumentCombo().GetCurSel(), 0);
            // The combo box keeps the instrument's id as item data, independent of the order and
            // the names shown.
            EXPECT_EQ(static_cast<int>(dialog.InstrumentCombo().GetItemData(dialog.InstrumentCombo().GetCurSel())),
                      c.preset);
        }
        dialog.SetDlgItemText(CCreatePolygonDlg::IdName, c.name);
        // An impossible id is put in after the preset has done its work. If OnOK did not read the
        // combo box, -7 would still be there in the check below.
        dialog.m_instrument = -7;  // taken from the combo, not kept from the preset
        dialog.OnOK();
        if (*c.box == 0) {
            // The streamed text is evaluated only when the expectation fails, and then boxes has
            // an entry, so front() is not called on an empty list.
            EXPECT_TRUE(boxes.empty()) << Narrow(boxes.front());
            EXPECT_EQ(dialog.m_instrument, c.preset);
            EXPECT_EQ(Narrow(dialog.m_name), Narrow(c.name));
        } else {
            ASSERT_EQ(boxes.size(), 1u) << Narrow(c.name);
            EXPECT_EQ(Narrow(boxes[0]), c.box);
            // A refusal has to leave the dialog open so that the user can correct the entry.
            EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
        }
        if (std::string(c.box).empty() && c.preset == 1003) {
            const std::string folder = platform::testing::PictureFolder("kestrim").string();
            EXPECT_TRUE(platform::ui::RenderToPng(dialog, Wide(folder + "/create-polygon.png")));
        }
        // A refused dialog still has its window at this point, while an accepted one may have
        // closed it, hence the check before destroying.
        if (::IsWindow(dialog.GetSafeHwnd()))
            dialog.DestroyWindow();
    }
    // Nothing copied reads "(keine)" in German.
    ::SetThreadUILanguage(0x0407);
    {
        CCreatePolygonDlg dialog(m_document->Polygons(), &m_document->IdNameService());
        ASSERT_TRUE(dialog.CreateModeless(m_frame));
        CString copyOf;
        dialog.GetDlgItemText(CCreatePolygonDlg::IdCopyOf, copyOf);
        EXPECT_EQ(Narrow(copyOf), "(keine)");
        dialog.DestroyWindow();
    }
    ::SetThreadUILanguage(0x0409);
    platform::SetMessageBoxHook(std::move(previous));
}

TEST_F(NaviPaneTest, ANewPolygonFromTheTreeIsNamedInTheDialogAndShown) {
    Open("fixed");
    // The document asks the installed dialog; the test answers in its place through the request.
    CKestrimDoc::InstallCreatePolygonDialog([this](CKestrimDoc::PolygonRequest& request) {
        m_createRequests.push_back(request);
        EXPECT_NE(request.polygons, nullptr);
        // The request carries the polygon list so that whoever answers it can check names itself.
        // "alpha" exists for this instrument, so the rule gives the refusal 613, whereas the name
        // "Fresh" set below is free.
        EXPECT_EQ(create_polygon::Refusal(*request.polygons, L"alpha", request.instrument), 613u);
        request.name = L"Fresh";
        return true;
    });
    Select("Polygones/General Polygons/for RMS/alpha");
    m_pane.RunCommand(CNaviPane::CmdDuplicateObject);
    ASSERT_EQ(m_createRequests.size(), 1u);
    EXPECT_EQ(Narrow(m_createRequests[0].copyOf), "alpha");
    // The tree was rebuilt with the copy.
    EXPECT_NE(Find("Polygones/General Polygons/for RMS/Fresh"), nullptr);
    EXPECT_EQ(One(m_database, "SELECT COUNT(*) FROM IpPolygon WHERE Name = 'Fresh' AND InstrumentId = 1003"), "1");
}

TEST_F(NaviPaneTest, ThePropertiesWindowFollowsThePolygonAndKeepsARefusedName) {
    Open("fixed");
    CPolygonPropertiesDialog dialog(*m_document);
    // Reads a control's text from the window itself, so the checks below see what a user would
    // see.
    auto text = [&](UINT id) {
        CString value;
        dialog.GetDlgItemText(id, value);
        return Narrow(value);
    };
    // Texts set while the window does not exist are shown when it opens.
    dialog.SetPolygon(20);
    dialog.ShowDialog(m_frame);
    ASSERT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_TRUE(dialog.Shown());
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdHeadline), "Lp 20 (RMS, Limit curve polygon)");
    // The comparison covers the first 32 characters, which is the length of the expected phrase
    // with its colon. What follows depends on the fixture's entries.
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdUsage).substr(0, 32), "used as Limit curve polygon for:");
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdRename), "Lp 20");
    const std::string folder = platform::testing::PictureFolder("kestrim").string();
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, Wide(folder + "/polygon-properties.png")));
    // An id of -1 means no polygon: the headline shows dashes and the usage text is empty, with
    // nothing left over from polygon 20.
    dialog.SetPolygon(-1);
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdHeadline), "---");
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdUsage), "");
    // A refused rename keeps the window open with the entered name.
    dialog.SetPolygon(2);
    // "Upper RMS" is the name of polygon 1 of the same instrument, so it cannot be given to
    // polygon 2.
    dialog.SetDlgItemText(CPolygonPropertiesDialog::IdRename, L"Upper RMS");
    dialog.OnOK();
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdRename), "Upper RMS");
    EXPECT_EQ(Narrow(m_document->Polygons().Name(2)), "alpha");
    // So does a name over the store's 499 characters, in full.
    m_boxes.clear();
    const std::wstring longName(501, L'x');
    dialog.SetDlgItemText(CPolygonPropertiesDialog::IdRename, longName.c_str());
    dialog.OnOK();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(Narrow(m_boxes[0]), "The polygon name is too long: at most 499 characters.");
    EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    // The field has to hold the full 501 characters. A control limited to 499 would cut the entry,
    // and the user would see another name than the one refused.
    EXPECT_EQ(text(CPolygonPropertiesDialog::IdRename), Narrow(CString(longName.c_str())));
    EXPECT_EQ(Narrow(m_document->Polygons().Name(2)), "alpha");
    // A rename that goes through closes it, and the tree's items follow.
    dialog.SetDlgItemText(CPolygonPropertiesDialog::IdRename, L"beta");
    dialog.OnOK();
    EXPECT_FALSE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_FALSE(dialog.Shown());
    EXPECT_EQ(Narrow(m_document->Polygons().Name(2)), "beta");
    // The accepted rename reaches the tree through the RenamePolygonItems call that Open passes on
    // to the pane.
    EXPECT_NE(Find("Polygones/General Polygons/for RMS/beta"), nullptr);
    // The texts object can still be read although the window is gone, and it already holds the new
    // name.
    EXPECT_EQ(Narrow(dialog.Texts().Headline()), "beta (RMS, Standard polygon)");
}

// One control and the change of its left, top, right and bottom when its dialog grows.
struct AnchoredMove {
    UINT id;
    // In the order left, top, right, bottom. With growth of 100 by 60, {100, 60, 100, 60} is a
    // control that moves along with the lower right corner, {0, 0, 100, 60} one that stays and
    // grows both ways, and {0, 0, 0, 0} one that does not react.
    int moves[4];
};

// Grows the dialog by dx x dy and checks that each control moved as given.
void ExpectAnchoredGrowth(CWnd& dialog, int dx, int dy, const std::vector<AnchoredMove>& cases) {
    // Positions are taken relative to the dialog's client area, so they do not depend on where the
    // window stands on the screen. The id has to exist in the dialog, as the control is used
    // without a null check.
    auto place = [&](UINT id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    };
    // The positions are all taken before the resize; the second loop pairs them with the cases by
    // index.
    std::vector<CRect> before;
    for (const AnchoredMove& c : cases)
        before.push_back(place(c.id));
    CRect window;
    dialog.GetWindowRect(&window);
    // SWP_NOMOVE makes the two zeros for the position irrelevant. The outer size grows by dx and
    // dy, and as the borders keep their width, the client area grows by the same amounts.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    for (size_t i = 0; i < cases.size(); ++i) {
        const CRect after = place(cases[i].id);
        EXPECT_EQ(after.left - before[i].left, cases[i].moves[0]) << cases[i].id;
        EXPECT_EQ(after.top - before[i].top, cases[i].moves[1]) << cases[i].id;
        EXPECT_EQ(after.right - before[i].right, cases[i].moves[2]) << cases[i].id;
        EXPECT_EQ(after.bottom - before[i].bottom, cases[i].moves[3]) << cases[i].id;
    }
}

TEST_F(NaviPaneTest, ThePropertiesWindowFadesWhileInactiveAndGrowsWithItsFrame) {
    Open("fixed");
    CPolygonPropertiesDialog dialog(*m_document);
    dialog.SetPolygon(20);
    dialog.ShowDialog(m_frame);
    ASSERT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.CurrentAlpha(), 255);
    EXPECT_FALSE(dialog.GetExStyle() & WS_EX_LAYERED);
    // Another window active: the window fades to its inactive alpha, tick by tick.
    dialog.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    std::vector<int> alphas;
    // The limit of 40 ticks ends the loop if the target is never reached; the check of the alpha
    // below then reports it.
    for (int tick = 0; tick < 40 && dialog.CurrentAlpha() != CPolygonPropertiesDialog::kInactiveAlpha; ++tick) {
        dialog.SendMessage(WM_TIMER, 99, 0);
        alphas.push_back(dialog.CurrentAlpha());
    }
    ASSERT_GE(alphas.size(), 2u) << "a fade, not a jump";
    // Read from the back the values must rise, which means they fall from the front: 240, 210, 180
    // reads backwards as 180, 210, 240. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend())) << "the alpha only falls";
    // The number is written out so that a change of kInactiveAlpha is noticed; the loop above
    // would follow the constant.
    EXPECT_EQ(dialog.CurrentAlpha(), 180);
    EXPECT_TRUE(dialog.GetExStyle() & WS_EX_LAYERED);
    // Active again: opaque at once.
    dialog.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(dialog.CurrentAlpha(), 255);
    // The layered style has to go as well and not just the alpha, so the active window is back in
    // the state it had when it opened.
    EXPECT_FALSE(dialog.GetExStyle() & WS_EX_LAYERED);
    // Resizable both ways; the controls follow their anchors.
    EXPECT_EQ(dialog.ResizeDims(), CDialogResizer::RESIZE_BOTH);
    using P = CPolygonPropertiesDialog;
    ExpectAnchoredGrowth(dialog, 100, 60,
                         {{P::IdHeadline, {0, 0, 100, 0}},
                          {P::IdUsedForLabel, {0, 0, 0, 0}},
                          {P::IdUsage, {0, 0, 100, 0}},
                          {P::IdChangeGroup, {0, 0, 100, 60}},
                          {P::IdRenameLabel, {0, 0, 0, 0}},
                          {P::IdRename, {0, 0, 100, 0}},
                          {IDCANCEL, {0, 60, 0, 60}},
                          {IDOK, {100, 60, 100, 60}}});
    dialog.HideDialog();
}

TEST_F(NaviPaneTest, TheWizardWindowGrowsItsListWithTheFrame) {
    Open("wizard");
    CIndividPolyWizard& wizard = m_document->IndividualWizard();
    CCreateIndividPolyDialog dialog(wizard);
    ASSERT_TRUE(dialog.CreateModeless(m_frame));
    EXPECT_EQ(dialog.ResizeDims(), CDialogResizer::RESIZE_BOTH);
    using D = CCreateIndividPolyDialog;
    // The list alone takes up the added height. What lies below it moves down by 50 and keeps its
    // height, so the top and bottom entries of those rows are equal.
    ExpectAnchoredGrowth(dialog, 80, 50,
                         {{D::IdHeader, {0, 0, 80, 0}},
                          {D::IdList, {0, 0, 80, 50}},
                          {D::IdStatus, {0, 50, 80, 50}},
                          {D::IdContentLabel, {0, 50, 80, 50}},
                          {D::IdLimitLabel, {0, 50, 0, 50}},
                          {D::IdLimit, {0, 50, 0, 50}},
                          {D::IdLimitUnit, {0, 50, 0, 50}},
                          {D::IdUpdate, {80, 50, 80, 50}},
                          {D::IdBasedOnLabel, {0, 50, 80, 50}},
                          {D::IdReferences, {0, 50, 80, 50}},
                          {D::IdSettings, {80, 50, 80, 50}},
                          {D::IdOnlyWithReferences, {0, 50, 80, 50}},
                          {D::IdShowOnlyThese, {80, 50, 80, 50}},
                          {IDCANCEL, {0, 50, 0, 50}},
                          {IDOK, {80, 50, 80, 50}}});
    dialog.DestroyWindow();
}

TEST_F(NaviPaneTest, TheWizardWindowListsChecksAndCreates) {
    Open("wizard");
    CIndividPolyWizard& wizard = m_document->IndividualWizard();
    // The candidates are set by hand to the entries with limit type 0. This has to happen before
    // the dialog is created, since its list and its headline with the number 5 come from them.
    wizard.Candidates().clear();
    for (const auto& [key, value] : m_document->LimCValueTable().GetTableMap())
        if (value.LimitType == 0)
            wizard.Candidates().push_back(key);
    ASSERT_EQ(wizard.Candidates().size(), 5u);
    CCreateIndividPolyDialog dialog(wizard);
    ASSERT_TRUE(dialog.CreateModeless(m_frame));
    auto text = [&](UINT id) {
        CString value;
        dialog.GetDlgItemText(id, value);
        return Narrow(value);
    };
    ASSERT_EQ(dialog.List().GetItemCount(), 5);
    for (int item = 0; item < 5; ++item)
        EXPECT_TRUE(dialog.List().GetCheck(item));
    EXPECT_EQ(text(CCreateIndividPolyDialog::IdHeader),
              "This assistant creates individual polygones as fixed limits for the following 5 measurements:");
    EXPECT_EQ(text(CCreateIndividPolyDialog::IdStatus), "");
    EXPECT_FALSE(dialog.GetDlgItem(CCreateIndividPolyDialog::IdSettings)->IsWindowEnabled());
    // "Settings..." asks for the polygon wizard's modal run, though no polygon is open.
    m_calls.clear();
    // The handler is called directly because the button is disabled at this point and would not
    // react to a click.
    dialog.OnSettings();
    EXPECT_EQ(m_calls, std::vector<std::string>{"EditGeneratorSettings 0"});
    // Check boxes, one-click activation and flat scroll bars on the list.
    EXPECT_EQ(dialog.List().GetExtendedStyle() & (LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE | LVS_EX_FLATSB),
              LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE | LVS_EX_FLATSB);
    // Starts at a value different from the expected mode, so the check cannot pass unless the call
    // has written it.
    int barMode = -1;
    EXPECT_TRUE(FlatSB_GetScrollProp(dialog.List().GetSafeHwnd(), WSB_PROP_VSTYLE, &barMode));
    EXPECT_EQ(barMode, FSB_FLAT_MODE);
    const std::string folder = platform::testing::PictureFolder("kestrim").string();
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, Wide(folder + "/individual-polygons-wizard.png")));
    // "Show only these" without reference measurements empties the list.
    static_cast<CButton*>(dialog.GetDlgItem(CCreateIndividPolyDialog::IdShowOnlyThese))->SetCheck(BST_CHECKED);
    dialog.OnShowOnlyThese();
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    EXPECT_EQ(text(CCreateIndividPolyDialog::IdStatus), "(No reference measurements loaded.)");
    static_cast<CButton*>(dialog.GetDlgItem(CCreateIndividPolyDialog::IdShowOnlyThese))->SetCheck(BST_UNCHECKED);
    // A limit of 5 is raised to 10.
    dialog.SetDlgItemText(CCreateIndividPolyDialog::IdLimit, L"5");
    // This one call does two things: it fills the list again after the box was cleared above, and
    // it raises the limit just entered from 5 to the minimum of 10.
    dialog.OnShowOnlyThese();
    EXPECT_EQ(text(CCreateIndividPolyDialog::IdLimit), "10");
    ASSERT_EQ(dialog.List().GetItemCount(), 5);
    // Only the first row stays checked: only it is created.
    for (int item = 1; item < 5; ++item)
        dialog.List().SetCheck(item, FALSE);
    dialog.OnOK();
    EXPECT_EQ(wizard.Chosen().size(), 1u);
    EXPECT_EQ(wizard.LastOutcome().done, 1u);
    // One fixed limit was created by this run, as the outcome shows, so the other one was in the
    // fixture already.
    EXPECT_EQ(One(m_database, "SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1"), "2");
    if (::IsWindow(dialog.GetSafeHwnd()))
        dialog.DestroyWindow();
}

// Every text of the wizard's window shows whole in either language: the check boxes' texts
// within their width (wrapped over their height where they are multi-line, by the button's own
// measure), the labels' wrapped lines within their height by the font's metrics.
TEST_F(NaviPaneTest, TheWizardWindowsTextsFitTheirControls) {
    Open("wizard");
    CIndividPolyWizard& wizard = m_document->IndividualWizard();
    // One candidate is enough as only the window's texts matter. Taking the first entry requires
    // that the table is not empty.
    wizard.Candidates().assign(1, m_document->LimCValueTable().GetTableMap().begin()->first);
    using D = CCreateIndividPolyDialog;
    for (LANGID language : {LANGID(0x0409), LANGID(0x0407)}) {
        SCOPED_TRACE(language);
        ::SetThreadUILanguage(language);
        // A new dialog for each language, created after the switch, so that its texts are loaded
        // in that language.
        CCreateIndividPolyDialog dialog(wizard);
        ASSERT_TRUE(dialog.CreateModeless(m_frame));
        for (UINT id : {UINT(D::IdReferences), UINT(D::IdOnlyWithReferences), UINT(D::IdShowOnlyThese)}) {
            SCOPED_TRACE(id);
            auto* box = static_cast<CButton*>(dialog.GetDlgItem(id));
            ASSERT_NE(box, nullptr);
            CRect client;
            box->GetClientRect(&client);
            CString text;
            box->GetWindowText(text);
            ASSERT_FALSE(text.IsEmpty());
            // For a multi-line button a given width asks for the height the wrapped text needs. A
            // width of 0 asks for the size of the text on one line. That is why the first kind is
            // compared by height and the second by width.
            SIZE needed{(box->GetStyle() & BS_MULTILINE) ? client.Width() : 0, 0};
            ASSERT_TRUE(box->GetIdealSize(&needed));
            if (box->GetStyle() & BS_MULTILINE)
                EXPECT_LE(needed.cy, client.Height()) << Narrow(text);
            else
                EXPECT_LE(needed.cx, client.Width()) << Narrow(text);
        }
        for (UINT id :
             {UINT(D::IdContentLabel), UINT(D::IdLimitLabel), UINT(D::IdLimitUnit), UINT(D::IdBasedOnLabel)}) {
            SCOPED_TRACE(id);
            CWnd* label = dialog.GetDlgItem(id);
            ASSERT_NE(label, nullptr);
            CRect client;
            label->GetClientRect(&client);
            CString text;
            label->GetWindowText(text);
            CClientDC dc(label);
            // A new device context has the system font, whose measures differ from the label's, so
            // the label's own font is selected for measuring and the old one put back before the
            // context is released.
            CFont* old = dc.SelectObject(label->GetFont());
            CRect lines(0, 0, client.Width(), 0);
            // DT_CALCRECT draws nothing but adjusts the rectangle: its height grows with the
            // wrapped lines, and its width grows only when a single word is wider than the label.
            // The width check below therefore finds a word that cannot be wrapped.
            dc.DrawText(text, -1, &lines, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
            dc.SelectObject(old);
            EXPECT_LE(lines.Width(), client.Width()) << Narrow(text);
            EXPECT_LE(lines.Height(), client.Height()) << Narrow(text);
        }
        const std::string folder = platform::testing::PictureFolder("kestrim").string();
        EXPECT_TRUE(platform::ui::RenderToPng(
            dialog, Wide(folder + (language == 0x0407 ? "/individual-polygons-wizard-de.png"
                                                      : "/individual-polygons-wizard-en.png"))));
        dialog.DestroyWindow();
    }
}

// State shared with the progress observer: how many progress windows have appeared and whether the
// cancel request was noticed. The observer writes it on the progress window's thread; the test
// reads it after OnOK has returned.
struct WizardCancel {
    int windows = 0;
    bool seen = false;
};

TEST_F(NaviPaneTest, FiveHundredPolygonsWithTheProgressWindowOnItsThreadAndACancel) {
    Open("learned", 500);
    CIndividPolyWizard& wizard = m_document->IndividualWizard();
    wizard.Candidates().clear();
    // Here each entry of the table becomes a candidate, with no filter on the limit type, which
    // gives the 500 rows checked below.
    for (const auto& [key, value] : m_document->LimCValueTable().GetTableMap())
        wizard.Candidates().push_back(key);
    CCreateIndividPolyDialog dialog(wizard);
    WizardCancel probe;
    // The lambda captures nothing and gets its state through the context pointer, so the probe has
    // to live until the dialog is finished with it.
    dialog.SetProgressObserver(
        [](CFortschrittAnzeiger2& progress, void* context) {
            auto* probe = static_cast<WizardCancel*>(context);
            // The list's window is left alone; the creation's is cancelled from its own thread.
            if (++probe->windows < 2)
                return;
            const HWND button = ::GetDlgItem(progress.DialogWindow(), 1059);
            CRect r;
            ::GetClientRect(button, &r);
            // The click is sent to the middle of the button through the normal mouse input, so the
            // window's own handling of the cancel is tested and not just a flag.
            platform::ui::SendClick(button, r.Width() / 2, r.Height() / 2);
            // Waits until the progress object reports the cancel before it returns, so the result
            // does not depend on how quickly the click is processed.
            probe->seen = platform::testing::Eventually([&] { return progress.AbbruchGewuenscht(); });
        },
        &probe);
    ASSERT_TRUE(dialog.CreateModeless(m_frame));
    ASSERT_EQ(dialog.List().GetItemCount(), 500);
    dialog.OnOK();
    // Exactly two windows: one while the list is filled in CreateModeless and one for the creation
    // in OnOK.
    EXPECT_EQ(probe.windows, 2);
    EXPECT_TRUE(probe.seen);
    const CIndividPolyWizard::Outcome& outcome = wizard.LastOutcome();
    EXPECT_TRUE(outcome.cancelled);
    // The exact number depends on timing, so the test requires only that the run stopped early and
    // compares the database with whatever number was reached.
    EXPECT_LT(outcome.done, 500u);
    // What was made before the cancel is stored: as many fixed limits as new polygons.
    EXPECT_EQ(One(m_database, "SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1"), std::to_string(outcome.done));
    // The fixture has three polygons of usage 2 from the start and no fixed limits. After 40
    // created polygons there would be 40 fixed limits and 43 such properties; any other difference
    // would mean that a polygon was stored without its limit or the reverse.
    EXPECT_EQ(One(m_database, "SELECT COUNT(*) FROM IpPolygonProperty WHERE Usage = 2"),
              std::to_string(outcome.done + 3));
    if (::IsWindow(dialog.GetSafeHwnd()))
        dialog.DestroyWindow();
}

}  // namespace
}  // namespace kestrimtest
