// The windows' dump: texts, places and states of a frame's menu and a dialog's controls as the
// program holds them, and the dump written on request through the FIFO the environment names.

#include "platform/ui/WindowDump.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace window_dump_tests {

// Fills a frame's menu and a dialog's controls with known texts and states, then checks the JSON
// dump of them node by node. Small finders walk the nested nodes by id, title or widget and return
// an empty object when nothing fits. The request test takes the other path: a folder named in the
// environment, a FIFO started in it, request lines written to it, and the answer file polled until
// it carries the same request. The message loop has to run in between, both for window changes to
// settle and for requests to be answered.
constexpr UINT IDD_DUMP = 32051;
constexpr UINT kOpen = 57601;
constexpr UINT kExit = 57665;

// The ids 1001 to 1007 are what the tests look controls up by. Button 1007 lacks WS_VISIBLE on
// purpose: a hidden child is still listed, marked as not visible.
const DialogTemplate kDump{WS_POPUP | WS_CAPTION,
                           0,
                           10,
                           10,
                           300,
                           220,
                           L"Dumped dialog",
                           nullptr,
                           8,
                           {
                               {WC_STATIC, 1001, L"A label", WS_VISIBLE, 5, 5, 100, 10},
                               {WC_BUTTON, 1002, L"&Ticked", WS_VISIBLE | BS_AUTOCHECKBOX, 5, 20, 80, 10},
                               {WC_LISTBOX, 1003, L"", WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 5, 35, 100, 40},
                               {WC_COMBOBOX, 1004, L"", WS_VISIBLE | CBS_DROPDOWNLIST, 120, 5, 100, 60},
                               {WC_LISTVIEW, 1005, L"", WS_VISIBLE | WS_BORDER | LVS_REPORT, 5, 80, 200, 50},
                               {WC_TREEVIEW, 1006, L"", WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS, 5, 135, 200, 50},
                               {WC_BUTTON, 1007, L"Hidden", BS_PUSHBUTTON, 220, 190, 60, 14},
                           }};
// Registers the template while statics are initialised, before any test creates the dialog. It
// must stay below kDump, because statics of one file are initialised in the order written.
platform::ui::DialogTemplateRegistration g_dump(IDD_DUMP, kDump);

// The first node, depth first, for which the test holds.
template <typename Test>
QJsonObject Find(const QJsonArray& nodes, Test&& test) {
    for (const QJsonValue& value : nodes) {
        const QJsonObject node = value.toObject();
        if (test(node))
            return node;
        // A node without children yields an empty array, which ends the recursion. The test is
        // passed on as it is, not forwarded, because it is called again for later nodes.
        QJsonObject inner = Find(node[QStringLiteral("children")].toArray(), test);
        // Empty means not found below this node, so the search goes on with the next sibling.
        if (!inner.isEmpty())
            return inner;
    }
    return {};
}

// A node without an id reads as 0, so it cannot match a control's id, but a search for id 0 would
// find it.
QJsonObject ById(const QJsonObject& window, int id) {
    return Find(window[QStringLiteral("children")].toArray(),
                [id](const QJsonObject& node) { return node[QStringLiteral("id")].toInt() == id; });
}

QJsonObject Window(const QJsonObject& dump, const QString& title) {
    return Find(dump[QStringLiteral("windows")].toArray(), [&title](const QJsonObject& node) {
        // The handle must be set too, so a node that merely carries the same title without a
        // window handle is passed over.
        return node[QStringLiteral("title")].toString() == title && node[QStringLiteral("handle")].toInteger() != 0;
    });
}

// Turns edges into the dump's form of left, top, width and height: edges 40, 40, 400, 300 become
// 40, 40, 360, 260.
QJsonArray Rect(const RECT& rect) {
    return QJsonArray{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// A row without texts gives an empty list, so a comparison fails cleanly instead of reading past
// an end.
QStringList Texts(const QJsonValue& row) {
    QStringList texts;
    for (const QJsonValue& text : row[QStringLiteral("texts")].toArray())
        texts << text.toString();
    return texts;
}

QJsonObject Parse(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // ASSERT cannot be used in a function that returns a value, so after a parse error the test
    // goes on with an empty object and its later checks fail as well.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// Sets up both windows anew for each test, so one that hides the dialog or adds a row does not
// affect the next.
class WindowDump : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, L"Dumped frame", WS_OVERLAPPEDWINDOW, CRect(40, 40, 400, 300)));
        CMenu bar;
        ASSERT_TRUE(bar.CreateMenu());
        CMenu file;
        ASSERT_TRUE(file.CreatePopupMenu());
        file.AppendMenu(MF_STRING, kOpen, L"&Open...");
        file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING | MF_GRAYED, kExit, L"E&xit");
        // The bar takes over the popup. Without Detach, file's destructor would destroy a menu
        // that the bar still uses.
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
        ASSERT_TRUE(m_frame->SetMenu(&bar));
        // The same for the bar: the frame holds it from SetMenu on, so the local object must let
        // go of it.
        bar.Detach();
        m_frame->ShowWindow(SW_SHOW);

        ASSERT_TRUE(m_dialog.Create(IDD_DUMP));
        // Each cast here has to match the window class the template gives that id, since
        // static_cast checks nothing at run time.
        static_cast<CButton*>(m_dialog.GetDlgItem(1002))->SetCheck(BST_CHECKED);
        auto* list = static_cast<CListBox*>(m_dialog.GetDlgItem(1003));
        list->AddString(L"first line");
        list->AddString(L"second line");
        // Selects the second line, so the test sees one row selected and one not.
        list->SetCurSel(1);
        auto* combo = static_cast<CComboBox*>(m_dialog.GetDlgItem(1004));
        combo->AddString(L"Order spectrum");
        combo->AddString(L"Level");
        combo->SetCurSel(1);
        auto* table = static_cast<CListCtrl*>(m_dialog.GetDlgItem(1005));
        // The test uses this width of 90 to work out where the second column starts.
        table->InsertColumn(0, L"Serial number", LVCFMT_LEFT, 90);
        table->InsertColumn(1, L"Verdict", LVCFMT_LEFT, 60);
        table->InsertItem(0, L"SN0001");
        table->SetItemText(0, 1, L"O.K.");
        table->InsertItem(1, L"SN0002");
        table->SetItemText(1, 1, L"n.OK");
        // The header as a window of its own, as a list that draws its header itself has it.
        ASSERT_NE(table->GetHeaderCtrl(), nullptr);
        auto* tree = static_cast<CTreeCtrl*>(m_dialog.GetDlgItem(1006));
        HTREEITEM group = tree->InsertItem(L"Order spectrum");
        tree->InsertItem(L"GBX-FAIL", group);
        // Comes after the child is inserted, since an item without children has nothing to expand.
        tree->Expand(group, TVE_EXPAND);
        m_dialog.ShowWindow(SW_SHOW);
        // Handles what showing and filling left pending, so the dump sees settled windows.
        platform::ui::PumpPending();
    }
    void TearDown() override {
        m_dialog.DestroyWindow();
        if (::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        // Handles what the destruction left pending here rather than in the next test.
        platform::ui::PumpPending();
    }

    CFrameWnd* m_frame = nullptr;  // deletes itself
    CDialog m_dialog;
};

TEST_F(WindowDump, GivesEachWindowsClassTitlePlaceStateAndTexts) {
    const QJsonObject dump = Parse(platform::ui::WindowDumpJson("first"));
    EXPECT_EQ(dump[QStringLiteral("request")].toString(), QStringLiteral("first"));
    EXPECT_EQ(dump[QStringLiteral("pid")].toInteger(), ::getpid());

    const QJsonObject dialog = Window(dump, QStringLiteral("Dumped dialog"));
    ASSERT_FALSE(dialog.isEmpty());
    // The handle is written as a plain number, so the pointer is converted before comparing.
    EXPECT_EQ(dialog[QStringLiteral("handle")].toInteger(), reinterpret_cast<qint64>(m_dialog.m_hWnd));
    EXPECT_TRUE(dialog[QStringLiteral("visible")].toBool());
    EXPECT_TRUE(dialog[QStringLiteral("cut")].isArray());

    const QJsonObject label = ById(dialog, 1001);
    EXPECT_EQ(label[QStringLiteral("class")].toString(), QStringLiteral("CStatic"));
    EXPECT_EQ(label[QStringLiteral("text")].toString(), QStringLiteral("A label"));
    EXPECT_EQ(label[QStringLiteral("title")].toString(), QStringLiteral("A label"));
    RECT place{};
    ::GetWindowRect(m_dialog.GetDlgItem(1001)->m_hWnd, &place);
    // GetWindowRect gives screen coordinates, so the dump's places are on the screen and not
    // relative to the dialog.
    EXPECT_EQ(label[QStringLiteral("rect")].toArray(), Rect(place));

    const QJsonObject check = ById(dialog, 1002);
    // The template says "&Ticked"; the dump gives the text without the mnemonic mark.
    EXPECT_EQ(check[QStringLiteral("text")].toString(), QStringLiteral("Ticked"));
    EXPECT_TRUE(check[QStringLiteral("checked")].toBool());

    const QJsonArray lines = ById(dialog, 1003)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(Texts(lines[0]), QStringList{QStringLiteral("first line")});
    EXPECT_FALSE(lines[0][QStringLiteral("selected")].toBool());
    EXPECT_EQ(Texts(lines[1]), QStringList{QStringLiteral("second line")});
    EXPECT_TRUE(lines[1][QStringLiteral("selected")].toBool());
    // The rows lie in the list, one below the other.
    const QJsonArray list = ById(dialog, 1003)[QStringLiteral("rect")].toArray();
    const QJsonArray first = lines[0][QStringLiteral("rect")].toArray();
    const QJsonArray second = lines[1][QStringLiteral("rect")].toArray();
    EXPECT_GE(first[1].toInt(), list[1].toInt());
    // Index 1 is the top and 3 the height, so the second row starts at or below the first one's
    // bottom edge.
    EXPECT_GE(second[1].toInt(), first[1].toInt() + first[3].toInt());

    const QJsonObject combo = ById(dialog, 1004);
    EXPECT_EQ(combo[QStringLiteral("items")].toArray(),
              (QJsonArray{QStringLiteral("Order spectrum"), QStringLiteral("Level")}));
    EXPECT_EQ(combo[QStringLiteral("current")].toString(), QStringLiteral("Level"));

    const QJsonObject table = ById(dialog, 1005);
    EXPECT_EQ(table[QStringLiteral("columns")].toArray(),
              (QJsonArray{QStringLiteral("Serial number"), QStringLiteral("Verdict")}));
    const QJsonArray cells = table[QStringLiteral("rows")].toArray();
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(Texts(cells[0]), (QStringList{QStringLiteral("SN0001"), QStringLiteral("O.K.")}));
    EXPECT_EQ(Texts(cells[1]), (QStringList{QStringLiteral("SN0002"), QStringLiteral("n.OK")}));
    // Each cell's place: the verdict right of the serial, in the same row.
    const QJsonArray serial = cells[0][QStringLiteral("cells")][0].toArray();
    const QJsonArray verdict = cells[0][QStringLiteral("cells")][1].toArray();
    EXPECT_EQ(serial[2].toInt(), 90);
    // Columns lie side by side: a serial cell starting at x 100 and 90 wide puts the verdict at x
    // 190.
    EXPECT_EQ(verdict[0].toInt(), serial[0].toInt() + 90);
    EXPECT_EQ(verdict[1].toInt(), serial[1].toInt());
    // The header tells its columns, not the table's rows again.
    const QJsonObject header = Find(table[QStringLiteral("children")].toArray(), [](const QJsonObject& node) {
        return node[QStringLiteral("widget")].toString() == QStringLiteral("QHeaderView");
    });
    EXPECT_EQ(header[QStringLiteral("columns")].toArray(), table[QStringLiteral("columns")].toArray());
    EXPECT_FALSE(header.contains(QStringLiteral("rows")));

    const QJsonArray tree = ById(dialog, 1006)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(tree.size(), 1);
    EXPECT_EQ(Texts(tree[0]), QStringList{QStringLiteral("Order spectrum")});
    EXPECT_TRUE(tree[0][QStringLiteral("expanded")].toBool());
    // A tree item's children are nested in its own rows, so the outer array holds just the one
    // group.
    ASSERT_EQ(tree[0][QStringLiteral("rows")].toArray().size(), 1);
    EXPECT_EQ(Texts(tree[0][QStringLiteral("rows")][0]), QStringList{QStringLiteral("GBX-FAIL")});

    const QJsonObject hidden = ById(dialog, 1007);
    EXPECT_EQ(hidden[QStringLiteral("text")].toString(), QStringLiteral("Hidden"));
    EXPECT_FALSE(hidden[QStringLiteral("visible")].toBool());

    // The frame's menu bar: its popup's items with their states, the bar's entry where it shows.
    const QJsonObject frame = Window(dump, QStringLiteral("Dumped frame"));
    ASSERT_FALSE(frame.isEmpty());
    const QJsonObject bar = Find(frame[QStringLiteral("children")].toArray(), [](const QJsonObject& node) {
        return node[QStringLiteral("widget")].toString() == QStringLiteral("QMenuBar");
    });
    const QJsonArray menus = bar[QStringLiteral("actions")].toArray();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0][QStringLiteral("text")].toString(), QStringLiteral("File"));
    // Only the four numbers of a rectangle are checked, since the place itself depends on style
    // and font.
    EXPECT_EQ(menus[0][QStringLiteral("rect")].toArray().size(), 4);
    const QJsonArray items = menus[0][QStringLiteral("actions")].toArray();
    // The separator counts as an item of its own, which puts Exit at index 2.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0][QStringLiteral("text")].toString(), QStringLiteral("Open..."));
    EXPECT_TRUE(items[0][QStringLiteral("enabled")].toBool());
    EXPECT_TRUE(items[1][QStringLiteral("separator")].toBool());
    EXPECT_EQ(items[2][QStringLiteral("text")].toString(), QStringLiteral("Exit"));
    // Appended with MF_GRAYED.
    EXPECT_FALSE(items[2][QStringLiteral("enabled")].toBool());
}

TEST_F(WindowDump, ListsNoHiddenTopLevelWindow) {
    // A hidden top-level window is left out altogether, unlike the hidden child button, which is
    // listed as not visible.
    m_dialog.ShowWindow(SW_HIDE);
    platform::ui::PumpPending();
    const QJsonObject dump = Parse(platform::ui::WindowDumpJson());
    EXPECT_TRUE(Window(dump, QStringLiteral("Dumped dialog")).isEmpty());
    // Shows that the dump still lists other windows, so the missing dialog is not due to an empty
    // dump.
    EXPECT_FALSE(Window(dump, QStringLiteral("Dumped frame")).isEmpty());
}

// The environment's folder for the time of a test, removed after it.
class DumpFolder {
public:
    DumpFolder() {
        // mkdtemp writes the unique ending over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/window-dump-XXXXXX";
        m_path = ::mkdtemp(pattern);
        ::setenv("SONVARA_WINDOW_DUMP", m_path.c_str(), 1);
    }
    // Clears the variable as well, so that tests running later in this process do not find a
    // folder that is gone.
    ~DumpFolder() {
        ::unsetenv("SONVARA_WINDOW_DUMP");
        std::filesystem::remove_all(m_path);
    }
    // Files are named after the process: for process 4242 the ending ".json" gives 4242.json in
    // the folder.
    std::string Path(const char* ending) const { return m_path + "/" + std::to_string(::getpid()) + ending; }

private:
    std::string m_path;
};

// The dump's request once the file holds one (the loop runs meanwhile), or "" after two seconds.
QJsonObject Answer(const std::string& path, const QString& request) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        // The request is served while this loop runs, so a plain sleep here would wait in vain.
        platform::ui::RunMessageLoop(20);
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject dump = QJsonDocument::fromJson(file.readAll()).object();
            // The file may be absent, incomplete or still hold the previous answer; none of these
            // carries the wanted request, so the next round tries again. The request must not be
            // empty, since unreadable content also reads as an empty one.
            if (dump[QStringLiteral("request")].toString() == request)
                return dump;
        }
    }
    return {};
}

TEST_F(WindowDump, AnswersEachRequestLineOnTheFifoWithADumpInTheFolder) {
    // Must exist before the start below, which looks for the folder in the environment.
    DumpFolder folder;
    ASSERT_TRUE(platform::ui::StartWindowDumpOnRequest());
    struct stat fifo {};
    ASSERT_EQ(::stat(folder.Path(".request").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));

    // Without a reader, a non-blocking open for writing fails at once instead of hanging, so
    // success also shows that the program holds the reading end open.
    const int writer = ::open(folder.Path(".request").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // A request may come in pieces; each whole line is answered.
    ASSERT_EQ(::write(writer, "1", 1), 1);
    // Completes the line begun above: "1" and "7" make request 17, and the line break ends it.
    ASSERT_EQ(::write(writer, "7\n", 2), 2);
    const QJsonObject dump = Answer(folder.Path(".json"), QStringLiteral("17"));
    ASSERT_FALSE(dump.isEmpty());
    EXPECT_EQ(Texts(ById(Window(dump, QStringLiteral("Dumped dialog")), 1003)[QStringLiteral("rows")][1]),
              QStringList{QStringLiteral("second line")});

    // A later request sees what changed since.
    static_cast<CListBox*>(m_dialog.GetDlgItem(1003))->AddString(L"third line");
    // A new number, because the answer to 17 is still in the folder and must not be taken for this
    // one.
    ASSERT_EQ(::write(writer, "18\n", 3), 3);
    const QJsonObject later = Answer(folder.Path(".json"), QStringLiteral("18"));
    // The two lines from SetUp and the one just added.
    EXPECT_EQ(ById(Window(later, QStringLiteral("Dumped dialog")), 1003)[QStringLiteral("rows")].toArray().size(), 3);
    ::close(writer);
}

TEST(WindowDumpOff, WithoutTheEnvironmentNothingStarts) {
    platform::ui::StartForTests();
    ::unsetenv("SONVARA_WINDOW_DUMP");
    // The variable is removed first, since it could be set where the tests are run.
    EXPECT_FALSE(platform::ui::StartWindowDumpOnRequest());
}

TEST(WindowDumpOff, AFolderThatCannotHoldTheFifoIsSaidAndNothingStarts) {
    platform::ui::StartForTests();
    ::setenv("SONVARA_WINDOW_DUMP", "/nonexistent/window-dump", 1);
    // The folder is missing, so no FIFO can be created in it, and the start has to report that by
    // its result.
    EXPECT_FALSE(platform::ui::StartWindowDumpOnRequest());
    ::unsetenv("SONVARA_WINDOW_DUMP");
}

}  // namespace window_dump_tests
