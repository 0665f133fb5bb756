// The output window dialog (lines kept with and without a window, the 1201-line limit,
// separator, clipboard text), the picture dialog, and the text view with its automatic printing
// switch in a sea.

#include "PdfText.h"
#include "RavelinTestSupport.h"

#include <QImage>

#include "result-views/ui/PrWinOutputDialog.h"
#include "result-views/ui/ShowUserInfo.h"
#include "result-views/ui/TextView.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using Lines = std::vector<CString>;

// The lines the dialog keeps itself, whether or not it has a window. Shown reads the list box
// instead, and comparing the two proves that the window follows the stored lines.
Lines Stored(const CPrWinOutputDialog& d) { return Lines(d.Lines().begin(), d.Lines().end()); }

Lines Shown(CPrWinOutputDialog& d) {
    Lines z;
    for (int i = 0; i < d.Liste().GetCount(); ++i) {
        CString text;
        d.Liste().GetText(i, text);
        z.push_back(text);
    }
    return z;
}

// The dialog is a plain member and has no window until a test calls AufDenSchirm, so texts can be
// taken in before that.
class OutputDialog : public ::testing::Test {
protected:
    void SetUp() override { ravelintest::StartWindowsAndSeas(); }
    void Take(const wchar_t* text) { dialog.TextAufnehmen(text, PrWin::CatInternal, PrWin::StyleLine); }
    CPrWinOutputDialog dialog;
};

TEST_F(OutputDialog, TextsAreSplitIntoLinesThatContinue) {
    struct Case {
        std::vector<const wchar_t*> texts;
        Lines lines;
    };
    // A text without a line break at its end leaves its line open, and the next text continues it:
    // "b" and "c" become "bc". Several breaks after a line count as one, while breaks at the very
    // start leave a single line with one space.
    const Case cases[] = {
        {{L"a\nb"}, {L"a", L"b"}},
        {{L"a\nb", L"c\n"}, {L"a", L"bc"}},
        {{L"\n\nx"}, {L" ", L"x"}},
        {{L""}, {L""}},
        {{L"\n\n"}, {L" ", L""}},
        {{L"a", L"b", L"c"}, {L"abc"}},
        {{L"a\n\n\nb\n", L"c"}, {L"a", L"b", L"c"}},
    };
    for (const Case& c : cases) {
        // Lines stay in a dialog for its whole life, so every case needs a new one.
        CPrWinOutputDialog d;
        for (const wchar_t* t : c.texts)
            d.TextAufnehmen(t, PrWin::CatInternal, PrWin::StyleLine);
        EXPECT_EQ(c.lines, Stored(d)) << CString(c.texts[0]).GetString();
    }
}

TEST_F(OutputDialog, TheWindowMirrorsTheLinesAndKeepsAtMost1201) {
    // Taken in before the window exists, this line must appear in the list as soon as it opens.
    Take(L"vorher\n");
    dialog.AufDenSchirm();
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(Lines{L"vorher"}, Shown(dialog));
    Take(L"offen");
    Take(L" weiter");
    EXPECT_EQ((Lines{L"vorher", L"offen weiter"}), Shown(dialog));
    dialog.ZeileAufnehmen(L"", true);
    // The last 1201 of these 1205 lines are numbers 4 to 1204. Everything older, including the
    // lines from before the loop, is dropped from the front, in the store and in the list alike.
    for (int i = 0; i < 1205; ++i) {
        CString line;
        line.Format(L"Zeile %d\n", i);
        Take(line);
    }
    EXPECT_EQ(1201u, dialog.Lines().size());
    EXPECT_EQ(1201, dialog.Liste().GetCount());
    EXPECT_EQ(CString(L"Zeile 1204"), dialog.Lines().back());
    EXPECT_EQ(CString(L"Zeile 4"), dialog.Lines().front());
    EXPECT_EQ(Shown(dialog), Stored(dialog));
    ravelintest::Grab(dialog).save(QString::fromStdString(ravelintest::PictureFolder() + "/output-dialog.png"));

    dialog.FensterSchliessen();
    EXPECT_FALSE(dialog.IsOpen());
    // Closing a window that is already closed must do nothing. The dialog goes on collecting lines
    // and shows them when it is opened again.
    dialog.FensterSchliessen();
    Take(L"zu\n");
    dialog.AufDenSchirm();
    EXPECT_EQ(CString(L"zu"), Shown(dialog).back());
    dialog.FensterSchliessen();
}

TEST_F(OutputDialog, SeparatorClearAndClipboard) {
    dialog.AufDenSchirm();
    Take(L"eins\nzwei");
    // The separator ends the open line "zwei", which gains a space by it, and adds a line of 74
    // dashes. That makes three lines.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CPrWinOutputDialog::kSeparatorId, BN_CLICKED), 0);
    const Lines lines = Stored(dialog);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(CString(L"zwei "), lines[1]);
    EXPECT_EQ(CString(L'\u2014', 74), lines[2]);

    // Nothing is selected, so all lines are copied, each one ended by a carriage return and a line
    // feed, the last included.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CPrWinOutputDialog::kClipboardId, BN_CLICKED), 0);
    CString text;
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(CString(L"eins\r\nzwei \r\n") + CString(L'\u2014', 74) + L"\r\n", text);
    // With a selection only the selected lines go to the clipboard. Index 1 is "zwei ".
    dialog.Liste().SetSel(1, TRUE);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CPrWinOutputDialog::kClipboardId, BN_CLICKED), 0);
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(CString(L"zwei \r\n"), text);

    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CPrWinOutputDialog::kClearId, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.Lines().empty());
    EXPECT_EQ(0, dialog.Liste().GetCount());
    tagMINMAXINFO limits{};
    // The system fills in the maximum before it asks. The handler may only set the minimum, which
    // must not exceed the present window, and has to leave the 5000 untouched.
    limits.ptMaxTrackSize = {5000, 5000};
    dialog.OnGetMinMaxInfo(&limits);
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_GT(limits.ptMinTrackSize.x, 0);
    EXPECT_LE(limits.ptMinTrackSize.x, window.Width());
    EXPECT_EQ(5000, limits.ptMaxTrackSize.x);
    EXPECT_EQ(5000, limits.ptMaxTrackSize.y);
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);  // Escape closes, the lines stay
    EXPECT_FALSE(dialog.IsOpen());
}

// ---- Picture dialog ----

std::string PictureFile(const platform::testing::TempFolder& folder, const char* name, QColor colour) {
    // A single plain colour lets the tests recognise the picture in a grabbed window by counting
    // pixels.
    const std::string path = (folder / (std::string(name) + ".bmp")).string();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    image.save(QString::fromStdString(path), "BMP");
    return path;
}

// Counts exact matches only, so a scaled or blended picture would give a different number. The
// comparison yields 0 or 1, which is added up.
int PixelsOf(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST(ShowUserInfo, ANewPictureReplacesTheShownOne) {
    ravelintest::StartWindowsAndSeas();
    platform::testing::TempFolder folder;
    const std::string red = PictureFile(folder, "rot", Qt::red), blue = PictureFile(folder, "blau", Qt::blue);
    CShowUserInfo dialog;
    dialog.AufDenSchirm(platform::FromNativePath(red));
    ASSERT_TRUE(dialog.IsShown());
    ASSERT_NE(nullptr, dialog.Picture());
    BITMAP info{};
    ASSERT_TRUE(::GetObject(dialog.Picture(), sizeof info, &info));
    EXPECT_EQ(40, info.bmWidth);
    EXPECT_EQ(30, info.bmHeight);
    // The handle is kept to show that the second picture gets a bitmap of its own.
    const HBITMAP first = dialog.Picture();
    // All 1200 pixels must be there, so the picture is drawn in its own size and nothing covers
    // it.
    EXPECT_EQ(40 * 30, PixelsOf(ravelintest::Grab(dialog), Qt::red)) << "the picture is shown";
    dialog.AufDenSchirm(platform::FromNativePath(blue));
    EXPECT_NE(first, dialog.Picture());
    const QImage shown = ravelintest::Grab(dialog);
    shown.save(QString::fromStdString(ravelintest::PictureFolder() + "/user-info.png"));
    EXPECT_EQ(40 * 30, PixelsOf(shown, Qt::blue));
    EXPECT_EQ(0, PixelsOf(shown, Qt::red));

    std::vector<CString> lines;
    // The handler writes to the local `lines`, so the previous one is put back right after the
    // load that fails and before `lines` goes out of scope.
    PrWin::OutputHandler previous =
        PrWin::InstallOutputHandler([&](PrWin::Category, PrWin::Style, const wchar_t* text) { lines.push_back(text); });
    dialog.AufDenSchirm(L"/no/such/picture.bmp");
    PrWin::InstallOutputHandler(previous);
    // A failed load still removes the picture shown before, but the dialog stays open.
    EXPECT_EQ(nullptr, dialog.Picture());
    EXPECT_TRUE(lines.empty()) << "a picture that cannot be loaded is not reported";
    EXPECT_TRUE(dialog.IsShown());
    dialog.FensterSchliessen();
    EXPECT_FALSE(dialog.IsShown());
    dialog.AufDenSchirm(L"");  // an empty path shows an empty dialog
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(nullptr, dialog.Picture());
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.IsShown());
}

// ---- Text view ----

class TextViewTest : public ::testing::Test {
protected:
    // The sea and the folder are members, so they still exist when TearDown destroys a view that
    // was bound to the sea.
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(700, 500));
        view = static_cast<CTextView*>(RUNTIME_CLASS(CTextView)->CreateObject());
        ASSERT_TRUE(host.Place(view, 600, 400));
    }
    void TearDown() override {
        // Tests send the printer output to a file of their own and leave it so. The reset stands
        // here so that it happens even after a failed assertion.
        platform::ui::SetDefaultPrinterOutput(L"");
        view->DestroyWindow();
        host.DestroyWindow();
    }
    // Prints nothing itself: it only directs the next print to this file and returns the path.
    std::string PrintToPdf(const char* name) {
        const std::string pdf = (m_folder / (std::string(name) + ".pdf")).string();
        platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
        return pdf;
    }
    bool AutoPrintChecked() {
        return (view->ContextMenu().GetMenuState(CTextView::ID_AUTODRUCK, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    ravelintest::Host host;
    CTextView* view = nullptr;
    CResourceSea sea;
    platform::testing::TempFolder m_folder;
};

TEST_F(TextViewTest, AutomaticPrintingFollowsTheSea) {
    view->ParamSeeAnbinden(&sea);
    EXPECT_TRUE(view->PrintsAutomatically());
    // Binding writes the switch into the sea when it has no entry. The fallback passed here is the
    // opposite of what is expected, so a missing entry would fail the test; the later lookups do
    // the same.
    EXPECT_TRUE(sea.LookupGetBool(L"TextViewSollDrucken", 0, false));
    ASSERT_EQ(3, view->ContextMenu().GetMenuItemCount());
    const UINT ids[] = {32772, 32771, 34007};
    const wchar_t* texts[] = {L"Print...", L"Auto-Print", L"Comment..."};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], view->ContextMenu().GetMenuItemID(i));
        CString text;
        view->ContextMenu().GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        EXPECT_EQ(CString(texts[i]), text);
    }
    EXPECT_TRUE(AutoPrintChecked());
    // The menu command has to change three things together: the switch in the view, the check mark
    // and the stored entry.
    view->SendMessage(WM_COMMAND, CTextView::ID_AUTODRUCK, 0);
    EXPECT_FALSE(view->PrintsAutomatically());
    EXPECT_FALSE(AutoPrintChecked());
    EXPECT_FALSE(sea.LookupGetBool(L"TextViewSollDrucken", 0, true));

    view->SetText(L"Zeile eins\r\nZeile zwei");
    const std::string off = PrintToPdf("autooff");
    // DirektDrucken obeys the switch and must not create the file while it is off. OnDruckeJetzt
    // prints regardless, into the same file.
    view->DirektDrucken();
    EXPECT_FALSE(std::filesystem::exists(off));
    view->OnDruckeJetzt();
    EXPECT_NE(std::string::npos, ravelintest::PdfText(off).find("Zeile zwei"));

    view->SendMessage(WM_COMMAND, CTextView::ID_AUTODRUCK, 0);
    EXPECT_TRUE(view->PrintsAutomatically());
    EXPECT_TRUE(AutoPrintChecked());
    EXPECT_TRUE(sea.LookupGetBool(L"TextViewSollDrucken", 0, false));
    // A stored "off" is read by the next view that binds the sea.
    sea.LookupSetBool(L"TextViewSollDrucken", false, 0);
    // Binding again must take over the stored value, not overwrite it with the default.
    view->ParamSeeAnbinden(&sea);
    EXPECT_FALSE(view->PrintsAutomatically());
}

TEST_F(TextViewTest, LongTextsPrintOnSeveralPages) {
    CString text;
    for (int i = 0; i < 300; ++i)
        text.AppendFormat(L"Messwert %03d  12.5 dB\r\n", i);
    view->SetText(text);
    view->SetFontSize(120);
    EXPECT_EQ(120, view->FontSize());
    // A size of 0 is ignored and the last valid one stays.
    view->SetFontSize(0);
    EXPECT_EQ(120, view->FontSize());
    const std::string pdf = PrintToPdf("pages");
    view->OnDruckeJetzt();
    const std::string printed = ravelintest::PdfText(pdf);
    // The numbers are padded to three digits, so 0 is looked up as "Messwert 000". First, middle
    // and last line show that no page is missing.
    for (int i : {0, 150, 299}) {
        CStringA line;
        line.Format("Messwert %03d", i);
        EXPECT_NE(std::string::npos, printed.find(line.GetString())) << i;
    }
    EXPECT_GE(ravelintest::PdfPages(pdf), 2);
    struct User : CStandaloneFrameUser {
        std::vector<int> c;
        void MenueKommando(int x) override { c.push_back(x); }
    } user;
    // Sent once without a frame user, where nothing can receive it, and once with one. Exactly one
    // command 1 may be recorded.
    view->SendMessage(WM_COMMAND, CTextView::ID_KOMMENTAR, 0);
    view->BenutzerAnbinden(&user);
    view->SendMessage(WM_COMMAND, CTextView::ID_KOMMENTAR, 0);
    EXPECT_EQ(std::vector<int>{1}, user.c);
}

}  // namespace
