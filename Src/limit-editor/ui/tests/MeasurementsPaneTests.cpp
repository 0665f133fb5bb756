// The measurements pane and the archive content pane offscreen over archives that the archive
// library's own tool writes: the rows against the tool's catalogue, the count row from five on,
// the archive dialog's files and the remembered folder, archives that cannot be read, unloading,
// the sort commands, and the key lists of the content pane; the result-database query over a
// fixture database on SQLite and PostgreSQL, with a server that stops.

#include "KestrimTestSupport.h"

#include "limit-editor/ui/ClavisPane.h"
#include "limit-editor/ui/MeasurementsPane.h"

#include "archive/ArchiveDialogs.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/MessungReferenz.h"
#include "databases/FenmarkWindows.h"
#include "databases/ui/ResultDbQueryDialog.h"

#include "result-views/FortschrittAnzeiger.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/UiLanguage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/db/testing/StoppableCluster.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Menu.h"
#include "platform/ui/DibTransfer.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kestrimtest::Narrow;
using kestrimtest::Wide;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

// The archive dialog, answered by the test: the folder it was opened in is kept.
class ScriptedArchiveDialogs : public cairnel::ArchiveDialogs {
public:
    // An empty answer plays the user's cancel: the call returns false. Tests therefore set the
    // answer before each load, and the folders list grows by one for each time the dialog is
    // asked.
    bool AskArchives(CString const& folder, CString const&, CString const&, bool multiple,
                     std::vector<CString>& chosen) override {
        folders.push_back(Narrow(folder));
        EXPECT_TRUE(multiple);
        chosen = answer;
        return !answer.empty();
    }
    std::vector<std::string> folders;
    // Takes either one full path or, for several files, the folder first and then the bare file
    // names, which is the shape the loading code is tested with.
    std::vector<CString> answer;
};

std::string ArchiveTool() { return platform::testing::TreePath("Src/archive/testdata/archive_tool.py"); }

class MeasurementsPaneTest : public kestrimtest::KestrimTest {
protected:
    // The pane gets its dialogs, its window and its content pane here, but no document. Each test
    // calls AttachDocument itself, so the behaviour without a document can be tested too.
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        std::filesystem::create_directories(m_archives);
        std::string output;
        // The tool writes the .mzq files that the tests name into the test's own folder. A
        // non-zero exit code ends the setup with the tool's output as the message.
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(ArchiveTool()) + " fixtures " + ShellQuoted(m_archives.string()),
                             output),
                  0)
            << output;
        cairnel::RegisterArchiveDialogs(&m_dialogs);
        // Created with new but not deleted by the fixture: TearDown destroys the window, and an
        // MFC frame window deletes its own object after that.
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
        constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        ASSERT_TRUE(m_pane.Create(L"Measurements", m_frame, CRect(0, 0, 500, 300), TRUE, 134, kStyle));
        ASSERT_TRUE(m_content.Create(L"Archive Content", m_frame, CRect(0, 300, 880, 480), TRUE, 160, kStyle));
        // The content pane has its document before the measurements pane learns of it, so an
        // archive added later finds a content pane that is ready to be refilled.
        m_content.SetDocument(&m_document);
        m_pane.SetArchiveContentPane(&m_content);
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture goes.
        cairnel::RegisterArchiveDialogs(nullptr);
        // Destroying the frame takes the child windows of both panes with it while the pane
        // objects, members of the fixture, still exist.
        m_frame->DestroyWindow();
        KestrimTest::TearDown();
    }
    CString Archive(const char* name) { return Wide((m_archives / name).string()); }
    // Joins columns 1 to 3 with "|". Column 0 is left out because the tool's catalogue rows have
    // no counterpart for it. The count row, with its number in column 0 and "entries" in column 1,
    // comes out as "entries||".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        CViewList& list = m_pane.List();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            for (int c = 1; c < 4; ++c)
                row += (c > 1 ? "|" : "") + Narrow(list.GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    // Serial, type and bench of every test in the archive, as the tool's catalogue lists them.
    std::vector<std::string> ToolRows(const char* name) {
        // Runs the tool's own reading of the archive, so the expected rows come from a second
        // implementation and not from the code under test.
        std::string output;
        RunCommand("python3 " + ShellQuoted(ArchiveTool()) + " catalogue " + ShellQuoted((m_archives / name).string()),
                   output);
        std::vector<std::string> rows;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            // The catalogue prints other lines as well; a test's line is recognised by its
            // "entry@" prefix.
            if (line.rfind("entry@", 0) != 0)
                continue;
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, '|');)
                fields.push_back(field);
            // Puts the tool's fields into the order of the pane's columns: serial from field 3,
            // type from field 1, bench from field 4. An entry line must therefore split into at
            // least five fields.
            rows.push_back(fields[3] + "|" + fields[1] + "|" + fields[4]);
        }
        return rows;
    }
    // A stored folder as a path: "\\" read as "/", without the closing separator.
    static std::string Folder(const CString& stored) {
        // A stored "/tmp/t/archives\" becomes "/tmp/t/archives" and can be compared with a
        // std::filesystem path. The size check in the loop keeps a lone "/" from being emptied.
        std::string text = Narrow(stored);
        for (char& c : text)
            if (c == '\\')
                c = '/';
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    }
    // One string per row, the text and the checkbox state of column 1: "=1" is checked, "=0"
    // unchecked, and "=-1" is what the placeholder row "(no entries)" gives.
    std::vector<std::string> ContentRows(int list) {
        std::vector<std::string> rows;
        CViewList& view = m_content.ListAt(list);
        for (int r = 0; r < view.GetItemCount(); ++r)
            rows.push_back(Narrow(view.GetItemText(r, 0)) + "=" + std::to_string(view.GetCheckbox(r, 1)));
        return rows;
    }

    seatest::ScopedSeas m_seas;
    // m_folder belongs to the base class, so it is already constructed when this initialiser uses
    // it.
    std::filesystem::path m_archives = m_folder / "archives";
    ScriptedArchiveDialogs m_dialogs;
    // Declared before the panes and so destroyed after them; both panes are given its address.
    CKestrimDoc m_document;
    CFrameWnd* m_frame = nullptr;
    CMeasurementsPane m_pane;
    CArchivContentPane m_content;
};

// Adds archives one at a time across the threshold: three measurements, then four without a count
// row, then five with one.
TEST_F(MeasurementsPaneTest, RowsFollowTheCollectionWithACountRowFromFive) {
    CViewList& list = m_pane.List();
    EXPECT_EQ(list.GetDlgCtrlID(), static_cast<int>(CMeasurementsPane::kListId));
    // Without a document nothing happens.
    EXPECT_FALSE(m_pane.AddArchive(Archive("v1-three.mzq")));
    // The refused call must also leave no row behind, not even a placeholder.
    EXPECT_EQ(list.GetItemCount(), 0);
    m_pane.AttachDocument(&m_document);
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1-three.mzq")));
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1.mzq")));
    std::vector<std::string> expected = ToolRows("v1-three.mzq");
    for (const std::string& row : ToolRows("v1.mzq"))
        expected.push_back(row);
    // Three tests from the first archive and one from the second. Four is the largest number
    // without a count row, so the comparison below also shows that none was added.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(Rows(), expected);
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(list.GetItemText(r, 0).IsEmpty()) << r;
        // Each row carries a pointer to its measurement in the document's collection, and row r
        // belongs to measurement r. Code that reorders one side has to keep the other in step.
        EXPECT_EQ(list.GetItemDataPtr(r), m_document.References().Messung(static_cast<unsigned>(r)));
    }
    // The fifth measurement brings the count row.
    ASSERT_TRUE(m_pane.AddArchive(Archive("v0.mzq")));
    // Five measurements and the count row after them.
    ASSERT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(list.GetItemText(5, 0), L"5");
    EXPECT_EQ(list.GetItemText(5, 1), L"entries");
    // The count row stands for no measurement, so it carries -1 where the others carry a pointer.
    // Code that reads the item data has to tell the two apart.
    EXPECT_EQ(list.GetItemData(5), -1);
    EXPECT_EQ(Rows()[4], ToolRows("v0.mzq")[0]);
    // Checks that the pane can be drawn and written as a picture; the picture's content is not
    // compared.
    EXPECT_TRUE(platform::ui::RenderToPng(
        m_pane, Wide((platform::testing::PictureFolder("kestrim") / "kestrim-measurements.png").string())));
}

// The folder key is read when the dialog opens and written after a load. The test sets it first,
// then loads two good archives, then a file that is no archive, then cancels.
TEST_F(MeasurementsPaneTest, LoadingRemembersTheFolderOfTheLastArchiveThatLoaded) {
    m_pane.AttachDocument(&m_document);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    const CString start = Wide(m_folder.Path().string());
    CString folder = start;
    // Stores the test folder as the remembered one, so the first dialog has a known folder to open
    // in.
    sea->LookupString(lookup::write, CMeasurementsPane::kFolderKey, folder);
    // Several files: the folder and the names, loaded in their order.
    m_dialogs.answer = {Wide(m_archives.string()), L"v0.mzq", L"v1-three.mzq"};
    ASSERT_TRUE(m_pane.PaneCommand(CMeasurementsPane::CmdLoadArchive));
    // The dialog was asked once, and in the stored folder rather than in the one the answer names.
    ASSERT_EQ(m_dialogs.folders, std::vector<std::string>{Narrow(start)});
    // One measurement from v0 and three from v1-three, in the order of the names in the answer. At
    // four rows there is no count row to allow for.
    std::vector<std::string> expected = ToolRows("v0.mzq");
    for (const std::string& row : ToolRows("v1-three.mzq"))
        expected.push_back(row);
    EXPECT_EQ(Rows(), expected);
    sea->LookupString(lookup::readonly, CMeasurementsPane::kFolderKey, folder);
    EXPECT_EQ(Folder(folder), m_archives.string());

    // A cut archive and a file that is none: what can be read stays; the folder of a failed
    // last archive is not remembered.
    const std::filesystem::path other = m_folder / "other";
    std::filesystem::create_directories(other);
    std::ofstream(other / "garbage.mzq") << "not an archive";
    // A single file comes as its full path, in a folder that differs from the remembered one. Were
    // the folder stored for a failed load, the check below would see "other".
    m_dialogs.answer = {Wide((other / "garbage.mzq").string())};
    m_pane.LoadArchives();
    // The unreadable file adds no row and takes none of the four away.
    EXPECT_EQ(Rows().size(), 4u);
    sea->LookupString(lookup::readonly, CMeasurementsPane::kFolderKey, folder);
    EXPECT_EQ(Folder(folder), m_archives.string());
    // Cancelled: nothing changes.
    m_dialogs.answer.clear();
    m_pane.LoadArchives();
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(MeasurementsPaneTest, UnloadingEmptiesBothPanesAndDisablesItself) {
    m_pane.AttachDocument(&m_document);
    // Starts as true so that the false expected below must have been written by PaneCommandState.
    bool enabled = true, checked = true;
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdUnloadArchives, enabled, checked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(m_pane.AddArchive(Archive("curves.mzq")));
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdUnloadArchives, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Rows().size(), 1u);
    // Unloading has to reach four places, each checked below: the rows, the document's references,
    // the loaded key set and the lists of the content pane.
    m_pane.PaneCommand(CMeasurementsPane::CmdUnloadArchives);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_document.References().Anzahl(), 0u);
    // After unloading, the set of loaded keys is invalid rather than valid and empty, and the
    // content pane answers with its placeholder row.
    EXPECT_FALSE(m_document.ArchiveContents().GeladeneReferenzIds().valid());
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdUnloadArchives, enabled, checked));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(ContentRows(CClavisPaneBase::ListInstrumentParameter), std::vector<std::string>{"(no entries)=-1"});
    // The instrument/parameter list stays visible to carry the placeholder, while the other five
    // lists hold no row at all.
    EXPECT_TRUE(m_content.ListVisible(CClavisPaneBase::ListInstrumentParameter));
    for (int list : {CClavisPaneBase::ListBench, CClavisPaneBase::ListType, CClavisPaneBase::ListMode,
                     CClavisPaneBase::ListLocationChannel, CClavisPaneBase::ListSensor})
        EXPECT_EQ(m_content.ListAt(list).GetItemCount(), 0) << list;
    // The query needs complete connection settings.
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdQueryResultDb, enabled, checked));
    // This test gives the pane no connection settings, so the command stays disabled although a
    // document is attached.
    EXPECT_FALSE(enabled);
}

// The sort commands behave like radio buttons: one of the four is checked at a time. The rows keep
// the order in which the archives were added.
TEST_F(MeasurementsPaneTest, SortingChangesTheCheckedCommandButNotTheRows) {
    m_pane.AttachDocument(&m_document);
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1-three.mzq")));
    ASSERT_TRUE(m_pane.AddArchive(Archive("v0.mzq")));
    const std::vector<std::string> before = Rows();
    EXPECT_EQ(m_pane.SortCommand(), static_cast<UINT>(CMeasurementsPane::CmdGroupByType));
    // 145 is the initial command and comes last, so each step is a real change: 145 to 146, 147,
    // 148 and back to 145.
    for (UINT id : {146u, 147u, 148u, 145u}) {
        m_pane.PaneCommand(id);
        EXPECT_EQ(m_pane.SortCommand(), id);
        for (UINT other = 145; other <= 148; ++other) {
            // Reset for each command, so a true value can only come from the call below.
            bool enabled = false, checked = false;
            ASSERT_TRUE(m_pane.PaneCommandState(other, enabled, checked));
            EXPECT_TRUE(enabled);
            EXPECT_EQ(checked, other == id) << id << " " << other;
        }
        EXPECT_EQ(Rows(), before);
    }
}

namespace {

// The pixels of a bitmap, 32 bits each, top row first.
std::vector<uint32_t> Pixels(HBITMAP bitmap) {
    BITMAP header{};
    // A missing or unreadable bitmap gives an empty vector. Two such results compare equal, so a
    // caller should check one image for content before relying on equality.
    if (!bitmap || !::GetObjectW(bitmap, sizeof(header), &header))
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = header.bmWidth;
    // A negative height asks GetDIBits for the rows from the top down; a positive one would
    // deliver them from the bottom up.
    info.bmiHeader.biHeight = -header.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(header.bmWidth) * static_cast<size_t>(header.bmHeight));
    HDC screen = ::GetDC(nullptr);
    const int lines =
        ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // GetDIBits returns the number of lines it copied. A partial copy counts as a failure, as the
    // remaining pixels would still be zero.
    return lines == header.bmHeight ? pixels : std::vector<uint32_t>{};
}

}  // namespace

// Tool bar 171: the sort button over its first place, then load, query and unload; the sort
// menu 173 chosen on the button or on the list sets the command and the button's image.
TEST_F(MeasurementsPaneTest, TheToolBarCarriesTheSortMenuButtonAndThePanesCommands) {
    // The frame is shown and its messages are handled first, so that the window rectangles
    // compared below are those of a finished layout.
    m_frame->ShowWindow(SW_SHOW);
    m_frame->UpdateWindow();
    platform::ui::PumpPending();
    CPaneToolBar& bar = m_pane.ToolBar();
    ASSERT_TRUE(bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetDlgCtrlID(), 171);
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetButtonCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{144, 143, 32811, 32827}));
    // The sort button lies over the first place; the list below the bar.
    CRect first, button, list, barRect;
    bar.GetItemRect(0, &first);
    m_pane.SortButton().GetWindowRect(&button);
    // GetItemRect answers in the bar's client coordinates and GetWindowRect in screen coordinates,
    // so the button's rectangle is converted before the two are compared.
    bar.ScreenToClient(&button);
    EXPECT_EQ(button, first);
    bar.GetWindowRect(&barRect);
    m_pane.List().GetWindowRect(&list);
    // Both rectangles are in screen coordinates here and need no conversion.
    EXPECT_GE(list.top, barRect.bottom);
    // Its menu: the four sort commands in the menu's order.
    CMenu* popup = CMenu::FromHandle(m_pane.SortButton().m_hMenu);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        wchar_t text[64] = {};
        popup->GetMenuString(static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        // The command id and the text together, for example "147 Sort by &Type", so that a wrong
        // id and a wrong caption both show.
        items.push_back(std::to_string(popup->GetMenuItemID(i)) + " " + Narrow(text));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"146 &Sort Alphabeticaly", "147 Sort by &Type", "148 Sort by Acc&ess",
                                               "145 Group by t&ype"}));
    // The image for a sort command is the bitmap resource with the command's own number, taken
    // from the module that holds the pane's class. Each call loads a new bitmap and deletes it
    // once the pixels are copied.
    const auto image = [this](UINT id) {
        HBITMAP bitmap = ::LoadBitmapW(platform::ModuleFromAddress(m_pane.GetRuntimeClass()), MAKEINTRESOURCEW(id));
        std::vector<uint32_t> pixels = Pixels(bitmap);
        ::DeleteObject(bitmap);
        return pixels;
    };
    // Without these two checks the comparisons with the button's image would prove little: empty
    // or identical pictures would match whichever command was set.
    ASSERT_FALSE(image(145).empty());
    EXPECT_NE(image(145), image(147));
    // The list's small images come from bitmap 178 in tiles of 16 pixels, loaded again on a change
    // of style; without the bitmap the list has none.
    EXPECT_EQ(m_pane.List().GetImageList(LVSIL_SMALL), nullptr);
    {
        // An XPM picture 48 pixels wide and 16 high, with two colours and one character per pixel.
        // Each line has 16 dots, 16 hashes and 16 of one kind alternating by line, so it cuts into
        // three different tiles of 16 pixels.
        std::string xpm = "/* XPM */\nstatic char* strip[] = {\n\"48 16 2 1\",\n\". c #FF0000\",\n\"# c #204080\",\n";
        for (int y = 0; y < 16; ++y)
            xpm += "\"" + std::string(16, '.') + std::string(16, '#') + std::string(16, y % 2 ? '#' : '.') + "\",\n";
        xpm += "};\n";
        // The registration is limited to this block. The text is declared before it and so
        // outlives it, which matters if the registration refers to the data by address.
        const platform::ui::ImageResourceRegistration strip(platform::ui::ImageResourceKind::Bitmap,
                                                            CMeasurementsPane::ImagesBitmap, xpm.data(), xpm.size());
        // The list had no images before, because the bitmap was not registered; the change of
        // style makes the pane look for it again.
        m_pane.OnChangeVisualStyle();
        CImageList* small = m_pane.List().GetImageList(LVSIL_SMALL);
        ASSERT_NE(small, nullptr);
        // 48 pixels divided by tiles of 16 give 3 images.
        EXPECT_EQ(small->GetImageCount(), 3);
    }
    EXPECT_EQ(Pixels(m_pane.SortButton().GetImage()), image(145));
    // Chosen on the button.
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(147)); });
    m_pane.SortButton().Click();
    platform::ui::PumpPending();
    EXPECT_EQ(m_pane.SortCommand(), 147u);
    EXPECT_EQ(Pixels(m_pane.SortButton().GetImage()), image(147));
    // Chosen on a row of the list, whose mark it becomes; the current command is checked.
    m_pane.AttachDocument(&m_document);
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1-three.mzq")));
    CRect row;
    // Row 1 and not row 0, so that the selection mark checked below is recognisably the one the
    // right click set.
    ASSERT_TRUE(m_pane.List().GetItemRect(1, &row, LVIR_BOUNDS));
    UINT checked = 0;
    // The check marks are read while the menu is open, before the choice changes the command. 147,
    // chosen on the button just before, has to be the one checked.
    platform::ui::WhenPopupMenuOpens([&] {
        for (UINT id = 145; id <= 148; ++id)
            if (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)
                checked = id;
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(146));
    });
    // Five pixels in from the left edge and halfway down, in the list's client coordinates, so the
    // click falls inside the row.
    platform::ui::SendRightClick(m_pane.List().GetSafeHwnd(), row.left + 5, row.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(checked, 147u);
    EXPECT_EQ(m_pane.SortCommand(), 146u);
    EXPECT_EQ(m_pane.List().GetSelectionMark(), 1);
    EXPECT_EQ(Pixels(m_pane.SortButton().GetImage()), image(146));
    // The bar's buttons reach the pane: unloading empties the list.
    ASSERT_GT(m_pane.List().GetItemCount(), 0);
    // 32827 is the last of the four ids on the bar. The click has to travel from the bar to the
    // pane's command to empty the list.
    EXPECT_TRUE(bar.ClickButton(32827));
    platform::ui::PumpPending();
    EXPECT_EQ(m_pane.List().GetItemCount(), 0);
}

// The expected counts are taken from the key set the document reports after loading, so the test
// follows the archive's content and has no fixed numbers to maintain.
TEST_F(MeasurementsPaneTest, TheContentPaneShowsTheWildcardLevelsAndTheLoadedKeySet) {
    m_pane.AttachDocument(&m_document);
    // Filled with a document but without an archive, the pane shows the same placeholder as after
    // unloading.
    m_content.Refill();
    EXPECT_EQ(ContentRows(CClavisPaneBase::ListInstrumentParameter), std::vector<std::string>{"(no entries)=-1"});
    ASSERT_TRUE(m_pane.AddArchive(Archive("curves.mzq")));
    // Bench and type: the wildcard, checked, hidden.
    for (int list : {CClavisPaneBase::ListBench, CClavisPaneBase::ListType}) {
        EXPECT_EQ(ContentRows(list), std::vector<std::string>{"(all)=1"}) << list;
        // The wildcard stands for no particular key, so its item data is -1 and not an id.
        EXPECT_EQ(m_content.ListAt(list).GetItemData(0), -1);
        EXPECT_FALSE(m_content.ListVisible(list));
    }
    // Read after the archive is added, as the set is not valid while nothing is loaded.
    const CQIdx8Set keys = m_document.ArchiveContents().GeladeneReferenzIds();
    // One row per id or pair of the loaded keys, ascending; a single row checked and hidden.
    const struct {
        int list;
        size_t count;
    } levels[] = {{CClavisPaneBase::ListMode, keys.ElementSet(0).size()},
                  {CClavisPaneBase::ListSensor, keys.ElementSet(5).size()},
                  {CClavisPaneBase::ListLocationChannel, keys.LocaChanSet().size()},
                  {CClavisPaneBase::ListInstrumentParameter, keys.InstrParamSet().size()}};
    for (const auto& level : levels) {
        CViewList& view = m_content.ListAt(level.list);
        ASSERT_EQ(static_cast<size_t>(view.GetItemCount()), level.count) << level.list;
        for (int r = 0; r < view.GetItemCount(); ++r)
            EXPECT_EQ(view.GetCheckbox(r, 1), level.count == 1 ? 1 : 0) << level.list;
        // The instrument/parameter list shows when no other does.
        if (level.list != CClavisPaneBase::ListInstrumentParameter) {
            // A level with one entry leaves nothing to choose: its row is checked and its list
            // hidden. With two or more entries the rows start unchecked and the list is shown.
            EXPECT_EQ(m_content.ListVisible(level.list), level.count > 1) << level.list;
        }
    }
    // The modes ascending by id.
    std::vector<int> modes(keys.ElementSet(0).begin(), keys.ElementSet(0).end());
    // The item data of a mode row is the mode's id, compared row by row against the ids in the
    // set's order.
    for (size_t r = 0; r < modes.size(); ++r)
        EXPECT_EQ(m_content.ListAt(CClavisPaneBase::ListMode).GetItemData(static_cast<int>(r)), modes[r]);
    EXPECT_TRUE(platform::ui::RenderToPng(
        m_content, Wide((platform::testing::PictureFolder("kestrim") / "kestrim-archive-content.png").string())));
}

// The folder picker of the archive lookup: the user finds nothing and cancels.
class CancellingPicker : public FenmarkWindows {
public:
    bool AskConnectionSettings(CResultDbConnectionInfo&) override { return false; }
    bool OrganiseSearchPaths(CStringList&) override { return false; }
    // Counts the question and declines it. The counter lets the tests tell an archive that was
    // searched for in vain from one that was left out without asking.
    bool PickFolder(const CString&, const CString&, CString&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

// FENMARK_FIXTURES is a path in the source tree, and the scripts lie next to what it names: the
// last part is dropped and the script's name put in its place.
std::string FenmarkScript(const char* name) {
    return std::filesystem::path(platform::testing::TreePath(FENMARK_FIXTURES)).parent_path().append(name).string();
}

// The pane's query over a result database written by Fenmark's fixture script, its measurements
// pointed at the tool's archives below the search path.
class MeasurementsQueryTest : public MeasurementsPaneTest, public ::testing::WithParamInterface<platform::db::Backend> {
protected:
    void SetUp() override {
        MeasurementsPaneTest::SetUp();
        // The archive lookup takes its windows from one current pointer. The previous one is kept
        // and put back in TearDown, before m_picker is destroyed.
        m_previousWindows = CurrentFenmarkWindows();
        SetFenmarkWindows(&m_picker);
        // The search path is the parent of the "archives" folder, so a stored name such as
        // "archives\v1.mzq" resolves to a file the tool has written.
        m_document.ArchiveFiles().ArchivSuchpfadHinzunehmen(Wide(m_folder.Path().string()));
        m_pane.AttachDocument(&m_document);
    }
    void TearDown() override {
        SetFenmarkWindows(m_previousWindows);
        MeasurementsPaneTest::TearDown();
    }
    // Writes the database with one measurement per archive ("name@offset") and returns the rows the
    // pane is to list.
    std::vector<std::string> Load(const std::vector<std::string>& archives) {
        // The checks in this function are EXPECT and not ASSERT because it returns a value, and a
        // fatal gtest assertion may only stand in a void function. Callers check the number of
        // rows they get back.
        EXPECT_TRUE(m_database.Ready()) << m_database.Failure();
        const std::string file = (m_database.Folder() / "results.db").string();
        const std::string csv = (m_database.Folder() / "results.csv").string();
        // The first script writes a SQLite file with as many measurements as archives were named.
        // The second then points those measurements at the archives and prints the rows the pane
        // should list.
        std::string command = "python3 " + ShellQuoted(FenmarkScript("make_results.py")) + " " + ShellQuoted(file) +
                              " " + ShellQuoted(csv) + " " + std::to_string(m_now) + " " +
                              std::to_string(archives.size()) + " 2>&1 && python3 " +
                              ShellQuoted(platform::testing::TreePath(KESTRIM_TESTDATA "/query_fixture.py")) + " " +
                              ShellQuoted(file) + " " + ShellQuoted(m_folder.Path().string());
        for (const std::string& archive : archives)
            command += " " + ShellQuoted(archive);
        std::string output;
        EXPECT_EQ(RunCommand(command + " 2>&1", output), 0) << output;
        std::string failure;
        // Both backends start from the same SQLite file; the copy brings it into the database of
        // the backend under test.
        EXPECT_TRUE(m_database.CopyFrom(platform::Utf8ToWide(file), failure)) << failure;
        std::vector<std::string> rows;
        std::istringstream lines(output);
        // Each output line becomes an expected row, so the scripts must print nothing but those
        // rows when they succeed.
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
        if (GetParam() == platform::db::Backend::Sqlite) {
            const std::wstring path = m_database.Database();
            // SQLite has no server to connect to, so the opener opens the file itself and ignores
            // the settings. The path is captured by value because the opener is called after this
            // function has returned.
            m_pane.SetResultDbOpener([path](CVyrResultDbConnection& connection, const CResultDbConnectionInfo&) {
                return connection.OpenAccessDb(path.c_str());
            });
            // The opener does not use these values, but the settings have to be complete or the
            // query command would be disabled.
            m_info.Set(L"local", L"results", L"reader", L"unused");
        } else {
            // The result tables live in the schema "dbo"; the server connection is the pane's own.
            platform::db::Connection connection;
            EXPECT_TRUE(m_database.Open(connection)) << platform::db::testing::Diagnosis();
            std::vector<std::wstring> tables;
            // The names are collected before the schema is created, then each table is moved into
            // it. They are quoted because PostgreSQL would otherwise fold them to lower case.
            EXPECT_TRUE(connection.Tables(tables));
            EXPECT_TRUE(connection.Execute(L"CREATE SCHEMA dbo"));
            for (const std::wstring& table : tables)
                EXPECT_TRUE(connection.Execute(L"ALTER TABLE \"" + table + L"\" SET SCHEMA dbo"));
            const auto& cluster = platform::db::testing::PostgresCluster::Instance();
            // The server is given as the socket folder, a colon and the port.
            m_info.Set((cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port())).c_str(),
                       m_database.Database().c_str(), cluster.User().c_str(), L"unused");
        }
        m_pane.SetResultDbConnection(m_info);
        CResultDbQueryInfo query;
        query.m_timeSelection = 9;
        // The time window runs from 40 days before now (40 times 86400 seconds) up to now. m_now
        // also went to the fixture script, so the data and the window refer to the same moment.
        query.m_firstTime = m_now - 40 * 86400;
        query.m_secondTime = m_now;
        m_pane.SetQueryInfo(query);
        return rows;
    }
    // Runs command 32811 with OK in the query dialog.
    void Query() {
        CResultDbQueryDialog& dialog = m_pane.QueryDialog();
        // The dialog runs modally inside PaneCommand, so OK has to be pressed from a timer started
        // beforehand. If the dialog has no window after 100 ms, the timer does nothing.
        QTimer::singleShot(100, [&dialog] {
            if (dialog.GetSafeHwnd())
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        // A fatal failure here ends only this function, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_pane.PaneCommand(CMeasurementsPane::CmdQueryResultDb));
    }
    // The temporary ident tables the open connection sees.
    static int IdentTables(CVyrDbConnection& connection) {
        // The pane's own connection is needed, as SQLite shows temporary tables only to the
        // connection that made them. For PostgreSQL the catalogue is asked for temporary ordinary
        // tables, which leaves out their indexes. A failed query gives -1, which no real count can
        // be.
        const bool sqlite = connection.Dialect().Name() == std::wstring(L"SQLite");
        platform::db::Statement rows;
        const wchar_t* sql = sqlite ? L"SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE "
                                      L"'%TmpIdentCollection%'"
                                    : L"SELECT count(*) FROM pg_class WHERE relname ILIKE '%tmpidentcollection%' AND "
                                      L"relpersistence = 't' AND relkind = 'r'";
        if (!connection.Database().Query(rows, sql) || rows.Fetch() != platform::db::FetchResult::Row)
            return -1;
        int32_t count = -1;
        rows.Cell(0).ToInt32(count);
        return count;
    }
    std::vector<std::string> ArchiveLines() {
        std::vector<std::string> lines;
        // Matches the English wording, so it finds these lines only while the user interface
        // language is English.
        for (const auto& report : m_reports.Containing(L"was not found; it is left out"))
            lines.push_back(Narrow(CString(report.text.c_str())));
        return lines;
    }

    platform::db::testing::TestDatabase m_database{GetParam()};
    CResultDbConnectionInfo m_info;
    CancellingPicker m_picker;
    FenmarkWindows* m_previousWindows = nullptr;
    // Taken once per test, so the fixture data and the query's time window cannot drift apart
    // while the test runs.
    std::time_t m_now = std::time(nullptr);
};

TEST_P(MeasurementsQueryTest, AQueryLoadsTheFoundArchivesSortedAndSkipsTheOthers) {
    // Measurements 1, 3 and 6 can be loaded. 2 and 5 name an archive that does not exist, and 4
    // leads out of the search path. The sixth name uses "/" where the others use "\", and both
    // have to work.
    const std::vector<std::string> loadable =
        Load({"archives\\v1-three.mzq@0", "archives\\gone.mzq@0", "archives\\v1-three.mzq@258", "..\\..\\etc\\passwd@0",
              "archives\\gone.mzq@258", "archives/v0-three.mzq@132"});
    ASSERT_EQ(loadable.size(), 3u);
    bool enabled = false, checked = false;
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdQueryResultDb, enabled, checked));
    EXPECT_TRUE(enabled);
    CVyrResultDbConnection* open = nullptr;
    // Does what the usual opening does for each backend, but also keeps the connection's address,
    // so the progress observer can look at the temporary tables while the query is running.
    auto opener = [&open, this](CVyrResultDbConnection& connection, const CResultDbConnectionInfo& info) {
        open = &connection;
        if (GetParam() == platform::db::Backend::Sqlite)
            return connection.OpenAccessDb(m_database.Database().c_str());
        return connection.OpenResultDb(&info);
    };
    m_pane.SetResultDbOpener(opener);
    // This value and the next start at what the test does not expect, so the checks fail if the
    // observer is never called.
    int tablesDuring = -1;
    bool shown = true;
    m_pane.SetProgressObserver([&](CFortschrittAnzeiger2& progress) {
        tablesDuring = open ? IdentTables(*open) : -1;
        shown = ::IsWindowVisible(progress.DialogWindow());
    });
    ASSERT_NO_FATAL_FAILURE(Query());
    // The archive lookup asks once for the folder of the one it does not find, though two
    // measurements lie in it.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(Narrow(m_boxes[0]).find("archives/gone.mzq"), std::string::npos) << Narrow(m_boxes[0]);
    EXPECT_EQ(m_picker.asked, 1);
    EXPECT_EQ(tablesDuring, 1);
    EXPECT_FALSE(shown) << "six rows load without the progress indicator";
    // Sorted by serial number; a measurement whose archive the user did not find, or whose
    // archive name leaves the search path, is left out with a line, and the ones after it load.
    EXPECT_EQ(Rows(), loadable);
    const std::vector<std::string> lines = ArchiveLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Measurement 2 (S-18): its archive 'archives/gone.mzq' was not found"), std::string::npos)
        << lines[0];
    // For a name that leads out of the search path the line gives no archive name, unlike the
    // lines for measurements 2 and 5.
    EXPECT_NE(lines[1].find("Measurement 4 (S-16): its archive was not found"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Measurement 5 (S-15): its archive 'archives/gone.mzq' was not found"), std::string::npos)
        << lines[2];
    // The loaded ones carry their idents in the result database as their origin.
    std::vector<std::string> origins;
    for (unsigned i = 0; i < m_document.References().Anzahl(); ++i) {
        const std::string origin = Narrow(m_document.References().Messung(i)->HerkunftText());
        // The ident is the last word of the origin text. Without a space, rfind gives npos, adding
        // 1 wraps to 0, and the whole text is compared.
        origins.push_back(origin.substr(origin.rfind(' ') + 1));
    }
    // Measurement 2 is S-18, 4 is S-16 and 5 is S-15, so the serials fall as the idents rise.
    // Sorted by serial, ident 6 comes first, then 3, then 1.
    EXPECT_EQ(origins, (std::vector<std::string>{"6", "3", "1"}));
    if (GetParam() == platform::db::Backend::Postgres) {
        // Asked over a connection of its own, so it shows that the ident table did not outlive the
        // query. The check is for PostgreSQL only, as another connection could not see SQLite's
        // temporary tables.
        const std::vector<std::wstring> left = platform::db::testing::ClientRows(
            m_database, L"SELECT count(*) FROM pg_class WHERE relname ILIKE '%tmpidentcollection%'");
        EXPECT_EQ(left, std::vector<std::wstring>{L"0"});
    }
    // A second query adds the same rows again; unloading empties the pane.
    m_pane.SetResultDbOpener(opener);
    ASSERT_NO_FATAL_FAILURE(Query());
    // Three measurements from each query; those already loaded are not recognised as duplicates.
    EXPECT_EQ(m_document.References().Anzahl(), 6u);
    m_pane.PaneCommand(CMeasurementsPane::CmdUnloadArchives);
    EXPECT_TRUE(Rows().empty());
}

TEST_P(MeasurementsQueryTest, AnArchivePathLeadingOutOfTheArchiveFolderIsRefusedUnasked) {
    // The refused name lies between two good ones, so the test shows that the load goes on after
    // it.
    const std::vector<std::string> loadable =
        Load({"archives\\v1-three.mzq@0", "..\\..\\etc\\passwd@0", "archives\\v1-three.mzq@258"});
    ASSERT_EQ(loadable.size(), 2u);
    ::SetThreadUILanguage(0x0407);
    ASSERT_NO_FATAL_FAILURE(Query());
    // Refused like an archive not found, without asking: that measurement is left out with a
    // line in the user's language, the one after it loads.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_picker.asked, 0);
    // Searched for directly, since ArchiveLines looks for the English wording. Serial S-18 again
    // belongs to measurement 2.
    EXPECT_EQ(m_reports.Containing(L"Messung 2 (S-18): ihr Archiv wurde nicht gefunden; sie wird ausgelassen.").size(),
              1u);
    ASSERT_EQ(m_document.References().Anzahl(), 2u);
    std::vector<std::string> origins;
    for (unsigned i = 0; i < m_document.References().Anzahl(); ++i) {
        const std::string origin = Narrow(m_document.References().Messung(i)->HerkunftText());
        origins.push_back(origin.substr(origin.rfind(' ') + 1));
    }
    EXPECT_EQ(origins, (std::vector<std::string>{"3", "1"}));
}

TEST_P(MeasurementsQueryTest, MoreThanTenRowsShowTheProgressAndCancelLoadsNothing) {
    // Eleven entries, the smallest number above ten. The test with six rows shows the other side,
    // where the progress indicator stays hidden.
    std::vector<std::string> archives;
    for (const char* entry :
         {"v1-three.mzq@0", "v1-three.mzq@258", "v1-three.mzq@516", "v0-three.mzq@0", "v0-three.mzq@132",
          "v0-three.mzq@264", "plain.mzq@0", "plain.mzq@810", "v0.mzq@0", "v1.mzq@0", "curves.mzq@0"})
        archives.push_back(std::string("archives\\") + entry);
    const std::vector<std::string> expected = Load(archives);
    ASSERT_EQ(expected.size(), 11u);
    // Cancel in the dialog: nothing is asked of the database.
    CResultDbQueryDialog& dialog = m_pane.QueryDialog();
    // The same timer as in Query, but with Cancel, which is why Query cannot be used here.
    QTimer::singleShot(100, [&dialog] {
        if (dialog.GetSafeHwnd())
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    bool observed = false;
    m_pane.SetProgressObserver([&](CFortschrittAnzeiger2&) { observed = true; });
    m_pane.OnQueryResultDb();
    // The observer runs once a query is under way, so its silence shows that Cancel ended the
    // command before that.
    EXPECT_FALSE(observed);
    EXPECT_TRUE(Rows().empty());

    bool shown = false;
    m_pane.SetProgressObserver(
        [&](CFortschrittAnzeiger2& progress) { shown = ::IsWindowVisible(progress.DialogWindow()); });
    ASSERT_NO_FATAL_FAILURE(Query());
    EXPECT_TRUE(shown);
    std::vector<std::string> rows = Rows();
    // Eleven is past the threshold of five, so the count row is there as well. It is checked and
    // removed before the comparison, as the fixture script does not print it.
    ASSERT_EQ(rows.size(), 12u) << "eleven measurements and the count row";
    EXPECT_EQ(rows.back(), "entries||");
    rows.pop_back();
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(ArchiveLines().empty());
    EXPECT_EQ(m_picker.asked, 0);
}

TEST_P(MeasurementsQueryTest, AnUnreachableDatabaseGivesMessage109AndChangesNothing) {
    Load({"archives\\v1-three.mzq@0"});
    // One measurement is loaded beforehand, so that "changes nothing" is tested on a collection
    // that has something to lose.
    ASSERT_TRUE(m_pane.AddArchive(Archive("v0.mzq")));
    const std::vector<std::string> before = Rows();
    m_pane.SetResultDbOpener([](CVyrResultDbConnection& connection, const CResultDbConnectionInfo&) {
        return connection.OpenAccessDb(L"/nonexistent/folder/results.db");
    });
    if (GetParam() == platform::db::Backend::Postgres) {
        // Server and user stay correct and only the database name is wrong: the server can be
        // reached and the failure comes from opening the database.
        CResultDbConnectionInfo wrong = m_info;
        wrong.Set(m_info.Server(), L"no_such_database", m_info.User(), L"unused");
        m_pane.SetResultDbOpener([](CVyrResultDbConnection& connection, const CResultDbConnectionInfo& info) {
            return connection.OpenResultDb(&info);
        });
        m_pane.SetResultDbConnection(wrong);
    }
    ASSERT_NO_FATAL_FAILURE(Query());
    // One message in all: the failed opening ends the query, and no archive is looked for
    // afterwards.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Access to result data base failed!");
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(m_document.References().Anzahl(), 1u);
}

// Runs each query test once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, MeasurementsQueryTest,
                         ::testing::Values(platform::db::Backend::Sqlite, platform::db::Backend::Postgres),
                         platform::db::testing::BackendName);

// The query against a server of the test's own that stops: the fixture is copied there with the
// server's own tools.
class MeasurementsQueryStopTest : public MeasurementsQueryTest {
protected:
    // Call this after Load: it copies the database that Load filled, including the move into the
    // schema, and replaces the connection settings that Load gave the pane.
    void CopyToOwnServer() {
        ASSERT_TRUE(m_server.Ready()) << m_server.Failure();
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        // The dump is piped straight into psql. Owners are left out because the other server has
        // its own user.
        const std::string dump = ShellQuoted(platform::db::testing::PostgresCluster::Program("pg_dump")) +
                                 " --no-owner -h " + ShellQuoted(Narrow(cluster.SocketFolder().c_str())) + " -p " +
                                 std::to_string(cluster.Port()) + " -U " + ShellQuoted(Narrow(cluster.User().c_str())) +
                                 " -d " + ShellQuoted(Narrow(m_database.Database().c_str()));
        const std::wstring server = m_server.Server();
        // The server text ends in a colon and the port. Cutting at the last colon leaves the
        // socket folder, which psql takes separately from the port.
        const std::string folder = Narrow(server.substr(0, server.rfind(L':')).c_str());
        // ON_ERROR_STOP makes psql end with an error at the first failing statement. A shell pipe
        // reports the status of its last command, so the check below sees such a failure. -X keeps
        // a user's psqlrc from changing the run.
        const std::string restore = ShellQuoted(platform::db::testing::PostgresCluster::Program("psql")) +
                                    " -X -q -v ON_ERROR_STOP=1 -h " + ShellQuoted(folder) + " -p " +
                                    std::to_string(m_server.kPort) + " -U sonvara -d results";
        std::string output;
        ASSERT_EQ(RunCommand(dump + " | " + restore + " 2>&1", output), 0) << output;
        m_info.Set(server.c_str(), L"results", m_server.User(), L"unused");
        m_pane.SetResultDbConnection(m_info);
    }
    // A server of this test's own, as the shared PostgresCluster instance is also used by other
    // tests and must keep running.
    platform::db::testing::StoppableCluster m_server{"results"};
};

// One pane goes through three states in turn: the server stops during the query, is down before
// the next one, and is up again for the last.
TEST_P(MeasurementsQueryStopTest, AServerStoppedMidQueryOrBeforeLeavesTheCollectionAsItWas) {
    const std::vector<std::string> expected =
        Load({"archives\\v1-three.mzq@0", "archives\\v1-three.mzq@258", "archives\\v0-three.mzq@132"});
    ASSERT_NO_FATAL_FAILURE(CopyToOwnServer());
    ASSERT_TRUE(m_pane.AddArchive(Archive("v0.mzq")));
    const std::vector<std::string> before = Rows();
    ASSERT_EQ(before.size(), 1u);

    // Stopped once the rows are read: no measurement's archive is found, each is named and none
    // stays.
    m_pane.SetProgressObserver([this](CFortschrittAnzeiger2&) { m_server.StopImmediately(); });
    ASSERT_NO_FATAL_FAILURE(Query());
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(m_document.References().Anzahl(), 1u);
    // One line for each of the three measurements. Neither the folder picker nor a message box
    // appears, unlike with a database that cannot be opened.
    EXPECT_EQ(ArchiveLines().size(), 3u);
    EXPECT_EQ(m_picker.asked, 0);
    EXPECT_TRUE(m_boxes.empty());

    // Stopped before: message 109.
    m_pane.SetProgressObserver({});
    ASSERT_NO_FATAL_FAILURE(Query());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Access to result data base failed!");
    EXPECT_EQ(Rows(), before);

    // Back up: the same query loads.
    ASSERT_TRUE(m_server.Start()) << m_server.Failure();
    // Shows that the two failed queries left nothing in the pane that would hinder a new one.
    ASSERT_NO_FATAL_FAILURE(Query());
    std::vector<std::string> rows = Rows();
    // Three queried measurements and the one added before; four rows are too few for a count row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), expected) << "sorted by serial number";
    // The measurement that was there first now stands last: the query's sorting covers the whole
    // collection and does not just append.
    EXPECT_EQ(rows[3], before[0]);
}

// PostgreSQL only, as SQLite has no server to stop. The tests of the base fixture are not repeated
// here, since gtest registers them for their own suite.
INSTANTIATE_TEST_SUITE_P(Server, MeasurementsQueryStopTest, ::testing::Values(platform::db::Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
