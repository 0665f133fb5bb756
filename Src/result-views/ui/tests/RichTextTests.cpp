// The rich-text view: formats shown, plain text, landscape printing on the job only, double click;
// the print preview command of every printing view.

#include "PdfText.h"
#include "RavelinTestSupport.h"
#include "result-views/tests/RichTextDocument.h"

#include <QImage>

#include "result-views/RichTextAssistent.h"
#include "result-views/ui/RichTextView.h"
#include "result-views/ui/BerichtsView.h"
#include "result-views/ui/TabellenView.h"
#include "result-views/ui/TextView.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test a fresh view in a visible host. The view is made through its runtime class, as a
// framework would make it, and is never deleted here: destroying its window ends it, and that
// happens before the host goes.
class RichTextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(900, 600));
        view = static_cast<CRichTextView*>(RUNTIME_CLASS(CRichTextView)->CreateObject());
        ASSERT_TRUE(host.Place(view, 800, 500));
    }
    void TearDown() override {
        view->DestroyWindow();
        host.DestroyWindow();
    }
    ravelintest::Host host;
    CRichTextView* view = nullptr;
};

TEST(RichTextViewPieces, HeaderFooterAndHeadlinesAreTheExactStrings) {
    EXPECT_EQ(
        CString(
            L"{\\rtf1\\ansi\n"
            L"{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}"
            L"{\\f2\\fswiss\\fcharset0\\fprq2 Tahoma;}{\\f3\\fmodern\\fcharset0\\fprq1 Lucida Console;}"
            L"{\\f4\\fmodern\\fcharset0\\fprq1 Courier New;}{\\f5\\froman\\fcharset2\\fprq2 Symbol;}}\\deff11\n"
            L"{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red110\\green110\\blue110;"
            L"\\red192\\green192\\blue192;\\red0\\green180\\blue0;\\red0\\green255\\blue0;\\red192\\green192\\blue0;"
            L"\\red255\\green255\\blue0;\\red240\\green128\\blue0;\\red255\\green180\\blue64;\\red210\\green0\\blue0;"
            L"\\red255\\green0\\blue0;\\red200\\green0\\blue128;\\red255\\green0\\blue200;\\red0\\green0\\blue160;"
            L"\\red100\\green100\\blue255;}\n"
            L"{\\stylesheet\n"
            L"{\\s0\\fs20\\snext0 Normal;}\n"
            L"{\\s1\\qc\\sb240\\sa60\\keepn\\f0\\b\\fs40 \\sbasedon0\\snext2 part;}\n"
            L"{\\s2\\ql\\sb240\\sa60\\keepn\\f2\\b\\fs40 \\sbasedon0\\snext3 heading 1;}\n"
            L"{\\s3\\ql\\sb240\\sa60\\keepn\\f2\\b\\fs32 \\sbasedon0\\snext0 heading 2;}}\n"),
        CRichTextView::GenerateRtfHeader());
    // Closes the group that the header opens with "{\\rtf1" and leaves open. A complete document
    // is therefore header, paragraphs, footer, in this order.
    EXPECT_EQ(CString(L"\n\\par}\n"), CRichTextView::GenerateRtfFooter());
    // \\fs counts half-points, so 30 means 15 point; it overrides the 40 of style 2 in the
    // header's style sheet.
    EXPECT_EQ(CString(L"{\\s2\\sb0\\f2\\b\\fs30 Bericht}\\par\n"), CRichTextView::FormatHeadline(L"Bericht"));
    // The two tab stops, at 2000 and 5000 twips, place the second and third text.
    EXPECT_EQ(CString(L"{\\s2\\sb0\\f2\\b\\fs30\\tx2000\\tx5000 A\\tab B\\tab C}\\par\n"),
              CRichTextView::FormatTabbedHeadline(L"A", L"B", L"C"));
}

TEST_F(RichTextViewTest, ShowsTheFormatsOfTheDocument) {
    CRichTextAssistent builder;
    // Backslash, braces and the umlaut all need escaping in RTF. The text has to come back
    // unchanged from the control, which is checked below through its plain text.
    view->SetRtfContent(Dokument(builder, L"a\\b{c}d \u00fc"));
    const std::vector<RichTextRun> runs = view->GetRichEditCtrl().GetRuns();
    // Gives the first run that contains the text. If there is none, a default run comes back, and
    // the expectations on it fail instead of reading past the list.
    const auto find = [&](const wchar_t* text) {
        for (const RichTextRun& run : runs)
            if (run.text.Find(text) >= 0)
                return run;
        return RichTextRun{};
    };
    const RichTextRun headline = find(L"Getriebe 4711");
    EXPECT_TRUE(headline.bold);
    EXPECT_EQ(30, headline.halfPoints);
    EXPECT_EQ(CString(L"Tahoma"), headline.face);
    const RichTextRun mode = find(L"Hochlauf");
    // In the colour table of GenerateRtfHeader this green is entry 6 and the grey of the titles
    // below is entry 3, counted after the empty default entry.
    EXPECT_EQ(RGB(0, 255, 0), mode.highlight);
    const RichTextRun pos = find(L"0.25");
    EXPECT_TRUE(pos.italic);
    const RichTextRun titles = find(L"Description");
    EXPECT_EQ(RGB(110, 110, 110), titles.colour);
    EXPECT_NE(-1, view->GetRichEditCtrl().GetPlainText().Find(L"a\\b{c}d \u00fc"));
    ravelintest::Grab(*view).save(QString::fromStdString(ravelintest::PictureFolder() + "/richtext.png"));

    // Content that does not start as RTF is shown literally: the braces and the "\\b" stay visible
    // and format nothing.
    view->SetRtfContent(L"{not rtf} \\b plain");
    EXPECT_EQ(CString(L"{not rtf} \\b plain"), view->GetRichEditCtrl().GetPlainText());
    view->EmptyContent();
    EXPECT_EQ(CString(L""), view->GetRichEditCtrl().GetPlainText());
}

TEST_F(RichTextViewTest, PrintsOneLandscapePageAndTurnsThePrinterDefaultsLandscape) {
    view->SetRtfContent(CRichTextView::GenerateRtfHeader() + CRichTextView::FormatHeadline(L"Bericht {1}") +
                        CRichTextView::FormatTabbedHeadline(L"A", L"B", L"C") + CRichTextView::GenerateRtfFooter());
    platform::testing::TempFolder temp;
    const std::string pdf = (temp / "rich.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    // SendMessage returns only after the command has been handled, so the PDF can be examined
    // straight away.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    // Twips, 1440 to the inch: A4 lying on its side, 297 mm by 210 mm. The margins of 720 are half
    // an inch on each side.
    EXPECT_EQ(CSize(16838, 11906), view->GetPaperSize());
    EXPECT_EQ(CRect(720, 720, 720, 720), view->GetMargins());
    EXPECT_EQ(DMORIENT_LANDSCAPE, platform::ui::DefaultPrinterOrientation());
    const std::string info = ravelintest::CommandOutput("pdfinfo '" + pdf + "'");
    // pdfinfo gives points, 20 twips each: 16838 / 20 is about 842 and 11906 / 20 about 595.
    EXPECT_NE(std::string::npos, info.find("842 x 595")) << info;
    EXPECT_EQ(1, ravelintest::PdfPages(pdf));
    EXPECT_NE(std::string::npos, ravelintest::PdfText(pdf).find("Bericht {1}"));
    // A later job of another view is landscape too.
    HDC other = platform::ui::CreateDefaultPrinterDC(0);
    const CSize paper = other != nullptr ? platform::ui::PrinterPaperSize(other) : CSize();
    if (other != nullptr)
        ::DeleteDC(other);
    // Orientation and output belong to the default printer, which other tests share. They are put
    // back before the ASSERT below, because a failing ASSERT leaves the test at once and would
    // skip the reset.
    platform::ui::SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
    platform::ui::SetDefaultPrinterOutput(L"");
    ASSERT_NE(CSize(), paper);
    EXPECT_GT(paper.cx, paper.cy);
}

TEST_F(RichTextViewTest, DoubleClickAsksTheUserForSettings) {
    struct User : CStandaloneFrameUser {
        std::vector<int> commands;
        void MenueKommando(int c) override { commands.push_back(c); }
    } user;
    view->BenutzerAnbinden(&user);
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    // One double click sends exactly one command, -1, to the user connected by BenutzerAnbinden.
    EXPECT_EQ(std::vector<int>{-1}, user.commands);
}

TEST(PrintingViews, PrintPreviewOpensThePreviewOfTheirPages) {
    ravelintest::StartWindowsAndSeas();
    for (CRuntimeClass* kind : {RUNTIME_CLASS(CBerichtsView), RUNTIME_CLASS(CRichTextView),
                                RUNTIME_CLASS(CTabellenView), RUNTIME_CLASS(CTextView)}) {
        // Names the view class in the message of a failure; without it the rounds of the loop
        // could not be told apart.
        SCOPED_TRACE(kind->m_lpszClassName);
        ravelintest::Host host;
        ASSERT_TRUE(host.Make(700, 500));
        auto* view = static_cast<CView*>(kind->CreateObject());
        ASSERT_TRUE(host.Place(view, 600, 400));
        // Closes a preview that is still open, so that the window found after the command is the
        // one this view has opened.
        if (HWND old = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(old);
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        EXPECT_TRUE(::IsWindow(platform::ui::PrintPreviewWindow()));
        EXPECT_GE(platform::ui::PrintPreviewPageCount(), 1);
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        view->DestroyWindow();
        host.DestroyWindow();
    }
}

}  // namespace
