// The measurements pane and the archive content pane offscreen over archives that the archive
// library's own tool writes: the rows against the tool's catalogue, the count row from five on,
// the archive dialog's files and the remembered folder, archives that cannot be read, unloading,
// the sort commands, and the key lists of the content pane.

#include "KestrimTestSupport.h"

#include "limit-editor/ui/ClavisPane.h"
#include "limit-editor/ui/MeasurementsPane.h"

#include "archive/ArchiveDialogs.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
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
    bool AskArchives(CString const& folder, CString const&, CString const&, bool multiple,
                     std::vector<CString>& chosen) override {
        folders.push_back(Narrow(folder));
        EXPECT_TRUE(multiple);
        chosen = answer;
        return !answer.empty();
    }
    std::vector<std::string> folders;
    std::vector<CString> answer;
};

std::string ArchiveTool() { return std::string(KESTRIM_TESTDATA) + "/../../archive/testdata/archive_tool.py"; }

class MeasurementsPaneTest : public kestrimtest::KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        std::filesystem::create_directories(m_archives);
        std::string output;
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(ArchiveTool()) + " fixtures " + ShellQuoted(m_archives.string()),
                             output),
                  0)
            << output;
        cairnel::RegisterArchiveDialogs(&m_dialogs);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
        constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        ASSERT_TRUE(m_pane.Create(L"Measurements", m_frame, CRect(0, 0, 500, 300), TRUE, 134, kStyle));
        ASSERT_TRUE(m_content.Create(L"Archive Content", m_frame, CRect(0, 300, 880, 480), TRUE, 160, kStyle));
        m_content.SetDocument(&m_document);
        m_pane.SetArchiveContentPane(&m_content);
    }
    void TearDown() override {
        cairnel::RegisterArchiveDialogs(nullptr);
        m_frame->DestroyWindow();
        KestrimTest::TearDown();
    }
    CString Archive(const char* name) { return Wide((m_archives / name).string()); }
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
        std::string output;
        RunCommand("python3 " + ShellQuoted(ArchiveTool()) + " catalogue " + ShellQuoted((m_archives / name).string()),
                   output);
        std::vector<std::string> rows;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("entry@", 0) != 0)
                continue;
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, '|');)
                fields.push_back(field);
            rows.push_back(fields[3] + "|" + fields[1] + "|" + fields[4]);
        }
        return rows;
    }
    // A stored folder as a path: "\\" read as "/", without the closing separator.
    static std::string Folder(const CString& stored) {
        std::string text = Narrow(stored);
        for (char& c : text)
            if (c == '\\')
                c = '/';
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    }
    std::vector<std::string> ContentRows(int list) {
        std::vector<std::string> rows;
        CViewList& view = m_content.ListAt(list);
        for (int r = 0; r < view.GetItemCount(); ++r)
            rows.push_back(Narrow(view.GetItemText(r, 0)) + "=" + std::to_string(view.GetCheckbox(r, 1)));
        return rows;
    }

    seatest::ScopedSeas m_seas;
    std::filesystem::path m_archives = m_folder / "archives";
    ScriptedArchiveDialogs m_dialogs;
    CKestrimDoc m_document;
    CFrameWnd* m_frame = nullptr;
    CMeasurementsPane m_pane;
    CArchivContentPane m_content;
};

TEST_F(MeasurementsPaneTest, RowsFollowTheCollectionWithACountRowFromFive) {
    CViewList& list = m_pane.List();
    EXPECT_EQ(list.GetDlgCtrlID(), static_cast<int>(CMeasurementsPane::kListId));
    // Without a document nothing happens.
    EXPECT_FALSE(m_pane.AddArchive(Archive("v1-three.mzq")));
    EXPECT_EQ(list.GetItemCount(), 0);
    m_pane.AttachDocument(&m_document);
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1-three.mzq")));
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1.mzq")));
    std::vector<std::string> expected = ToolRows("v1-three.mzq");
    for (const std::string& row : ToolRows("v1.mzq"))
        expected.push_back(row);
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(Rows(), expected);
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(list.GetItemText(r, 0).IsEmpty()) << r;
        EXPECT_EQ(list.GetItemDataPtr(r), m_document.References().Messung(static_cast<unsigned>(r)));
    }
    // The fifth measurement brings the count row.
    ASSERT_TRUE(m_pane.AddArchive(Archive("v0.mzq")));
    ASSERT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(list.GetItemText(5, 0), L"5");
    EXPECT_EQ(list.GetItemText(5, 1), L"entries");
    EXPECT_EQ(list.GetItemData(5), -1);
    EXPECT_EQ(Rows()[4], ToolRows("v0.mzq")[0]);
    EXPECT_TRUE(platform::ui::RenderToPng(
        m_pane, Wide((platform::testing::PictureFolder("kestrim") / "kestrim-measurements.png").string())));
}

TEST_F(MeasurementsPaneTest, LoadingRemembersTheFolderOfTheLastArchiveThatLoaded) {
    m_pane.AttachDocument(&m_document);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    const CString start = Wide(m_folder.Path().string());
    CString folder = start;
    sea->LookupString(lookup::write, CMeasurementsPane::kFolderKey, folder);
    // Several files: the folder and the names, loaded in their order.
    m_dialogs.answer = {Wide(m_archives.string()), L"v0.mzq", L"v1-three.mzq"};
    ASSERT_TRUE(m_pane.PaneCommand(CMeasurementsPane::CmdLoadArchive));
    ASSERT_EQ(m_dialogs.folders, std::vector<std::string>{Narrow(start)});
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
    m_dialogs.answer = {Wide((other / "garbage.mzq").string())};
    m_pane.LoadArchives();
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
    bool enabled = true, checked = true;
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdUnloadArchives, enabled, checked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(m_pane.AddArchive(Archive("curves.mzq")));
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdUnloadArchives, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Rows().size(), 1u);
    m_pane.PaneCommand(CMeasurementsPane::CmdUnloadArchives);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_document.References().Anzahl(), 0u);
    EXPECT_FALSE(m_document.ArchiveContents().GeladeneReferenzIds().valid());
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdUnloadArchives, enabled, checked));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(ContentRows(CClavisPaneBase::ListInstrumentParameter), std::vector<std::string>{"(no entries)=-1"});
    EXPECT_TRUE(m_content.ListVisible(CClavisPaneBase::ListInstrumentParameter));
    for (int list : {CClavisPaneBase::ListBench, CClavisPaneBase::ListType, CClavisPaneBase::ListMode,
                     CClavisPaneBase::ListLocationChannel, CClavisPaneBase::ListSensor})
        EXPECT_EQ(m_content.ListAt(list).GetItemCount(), 0) << list;
    // The query needs complete connection settings.
    ASSERT_TRUE(m_pane.PaneCommandState(CMeasurementsPane::CmdQueryResultDb, enabled, checked));
    EXPECT_FALSE(enabled);
}

TEST_F(MeasurementsPaneTest, SortingChangesTheCheckedCommandButNotTheRows) {
    m_pane.AttachDocument(&m_document);
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1-three.mzq")));
    ASSERT_TRUE(m_pane.AddArchive(Archive("v0.mzq")));
    const std::vector<std::string> before = Rows();
    EXPECT_EQ(m_pane.SortCommand(), static_cast<UINT>(CMeasurementsPane::CmdGroupByType));
    for (UINT id : {146u, 147u, 148u, 145u}) {
        m_pane.PaneCommand(id);
        EXPECT_EQ(m_pane.SortCommand(), id);
        for (UINT other = 145; other <= 148; ++other) {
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
    if (!bitmap || !::GetObjectW(bitmap, sizeof(header), &header))
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = header.bmWidth;
    info.bmiHeader.biHeight = -header.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(header.bmWidth) * static_cast<size_t>(header.bmHeight));
    HDC screen = ::GetDC(nullptr);
    const int lines =
        ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return lines == header.bmHeight ? pixels : std::vector<uint32_t>{};
}

}  // namespace

// Tool bar 171: the sort button over its first place, then load, query and unload; the sort
// menu 173 chosen on the button or on the list sets the command and the button's image.
TEST_F(MeasurementsPaneTest, TheToolBarCarriesTheSortMenuButtonAndThePanesCommands) {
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
    bar.ScreenToClient(&button);
    EXPECT_EQ(button, first);
    bar.GetWindowRect(&barRect);
    m_pane.List().GetWindowRect(&list);
    EXPECT_GE(list.top, barRect.bottom);
    // Its menu: the four sort commands in the menu's order.
    CMenu* popup = CMenu::FromHandle(m_pane.SortButton().m_hMenu);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        wchar_t text[64] = {};
        popup->GetMenuString(static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        items.push_back(std::to_string(popup->GetMenuItemID(i)) + " " + Narrow(text));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"146 &Sort Alphabeticaly", "147 Sort by &Type", "148 Sort by Acc&ess",
                                               "145 Group by t&ype"}));
    const auto image = [this](UINT id) {
        HBITMAP bitmap = ::LoadBitmapW(platform::ModuleFromAddress(m_pane.GetRuntimeClass()), MAKEINTRESOURCEW(id));
        std::vector<uint32_t> pixels = Pixels(bitmap);
        ::DeleteObject(bitmap);
        return pixels;
    };
    ASSERT_FALSE(image(145).empty());
    EXPECT_NE(image(145), image(147));
    EXPECT_EQ(Pixels(m_pane.SortButton().GetImage()), image(145));
    // Chosen on the button.
    QTimer::singleShot(50, [] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(147)); });
    m_pane.SortButton().Click();
    platform::ui::PumpPending();
    EXPECT_EQ(m_pane.SortCommand(), 147u);
    EXPECT_EQ(Pixels(m_pane.SortButton().GetImage()), image(147));
    // Chosen on a row of the list, whose mark it becomes; the current command is checked.
    m_pane.AttachDocument(&m_document);
    ASSERT_TRUE(m_pane.AddArchive(Archive("v1-three.mzq")));
    CRect row;
    ASSERT_TRUE(m_pane.List().GetItemRect(1, &row, LVIR_BOUNDS));
    UINT checked = 0;
    QTimer::singleShot(50, [&] {
        for (UINT id = 145; id <= 148; ++id)
            if (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)
                checked = id;
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(146));
    });
    platform::ui::SendRightClick(m_pane.List().GetSafeHwnd(), row.left + 5, row.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(checked, 147u);
    EXPECT_EQ(m_pane.SortCommand(), 146u);
    EXPECT_EQ(m_pane.List().GetSelectionMark(), 1);
    EXPECT_EQ(Pixels(m_pane.SortButton().GetImage()), image(146));
    // The bar's buttons reach the pane: unloading empties the list.
    ASSERT_GT(m_pane.List().GetItemCount(), 0);
    EXPECT_TRUE(bar.ClickButton(32827));
    platform::ui::PumpPending();
    EXPECT_EQ(m_pane.List().GetItemCount(), 0);
}

TEST_F(MeasurementsPaneTest, TheContentPaneShowsTheWildcardLevelsAndTheLoadedKeySet) {
    m_pane.AttachDocument(&m_document);
    m_content.Refill();
    EXPECT_EQ(ContentRows(CClavisPaneBase::ListInstrumentParameter), std::vector<std::string>{"(no entries)=-1"});
    ASSERT_TRUE(m_pane.AddArchive(Archive("curves.mzq")));
    // Bench and type: the wildcard, checked, hidden.
    for (int list : {CClavisPaneBase::ListBench, CClavisPaneBase::ListType}) {
        EXPECT_EQ(ContentRows(list), std::vector<std::string>{"(all)=1"}) << list;
        EXPECT_EQ(m_content.ListAt(list).GetItemData(0), -1);
        EXPECT_FALSE(m_content.ListVisible(list));
    }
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
            EXPECT_EQ(m_content.ListVisible(level.list), level.count > 1) << level.list;
        }
    }
    // The modes ascending by id.
    std::vector<int> modes(keys.ElementSet(0).begin(), keys.ElementSet(0).end());
    for (size_t r = 0; r < modes.size(); ++r)
        EXPECT_EQ(m_content.ListAt(CClavisPaneBase::ListMode).GetItemData(static_cast<int>(r)), modes[r]);
    EXPECT_TRUE(platform::ui::RenderToPng(
        m_content, Wide((platform::testing::PictureFolder("kestrim") / "kestrim-archive-content.png").string())));
}

}  // namespace
