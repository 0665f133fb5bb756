// The pop-up scope of a curve chunk on Qt's offscreen platform: opened from the chunk's information
// box on chunks written and read back by the tests, with the curves held in memory as vectors and
// polygons in their display colours, titled with the chunk's name, and pictured.

#include "CairnelTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/CurveWindows.h"
#include "archive/ValMonStore.h"
#include "archive/ui/CairnelUiLibrary.h"

#include "plot/ui/ScopeContainer.h"
#include "plot/ScopeCurve.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cairnel_test;

namespace {

// Answers every message box with `answer` and records its text and type.
class CurveWindowsBoxes {
public:
    // The hook captures this object's address, which is why copying is deleted. The hook found in
    // place is kept, so nested objects must end in reverse order, as they do when they are locals.
    explicit CurveWindowsBoxes(int answer) {
        m_previous = platform::SetMessageBoxHook([this, answer](CString const& text, CString const&, UINT type) {
            texts.emplace_back(text.GetString());
            types.push_back(type);
            return answer;
        });
    }
    ~CurveWindowsBoxes() { platform::SetMessageBoxHook(m_previous); }
    CurveWindowsBoxes(CurveWindowsBoxes const&) = delete;
    CurveWindowsBoxes& operator=(CurveWindowsBoxes const&) = delete;
    // Both vectors grow by one entry per box, so the same index in each belongs to the same box.
    std::vector<std::wstring> texts;
    std::vector<UINT> types;

private:
    platform::MessageBoxHook m_previous;
};

// One curve of a scope: its colour, its kind (vector 'v', polygon 'p') and its length.
struct ShownCurve {
    int colour;
    char kind;
    unsigned length;
    bool operator==(ShownCurve const&) const = default;
};

// gtest finds this function through the argument's namespace and uses it when a comparison fails,
// printing for example {3, v, 400}.
void PrintTo(ShownCurve const& curve, std::ostream* out) {
    *out << "{" << curve.colour << ", " << curve.kind << ", " << curve.length << "}";
}

// Walks the scope's list from its head, so the result keeps the list's order and the tests compare
// that order too.
std::vector<ShownCurve> ShownCurves(CnScope& scope) {
    std::vector<ShownCurve> shown;
    for (CnScopeCurve* curve = scope.DieKurvenListe().Head(); curve; curve = CnScopeCurveList::Next(curve)) {
        // The concrete data type decides the kind. Data of another type, or a null pointer, fails
        // both casts and is listed as '?' with length 0, so it shows up in a comparison instead of
        // being skipped.
        if (auto const* vector = dynamic_cast<CVisDataVector const*>(curve->Daten))
            shown.push_back({int(curve->FarbIndex), 'v', vector->DLen()});
        else if (auto const* polygon = dynamic_cast<CVisDataPolygon const*>(curve->Daten))
            shown.push_back({int(curve->FarbIndex), 'p', polygon->NPoints()});
        else
            shown.push_back({int(curve->FarbIndex), '?', 0});
    }
    return shown;
}

// The values climb from 1 to 37 times the scale and start again, so from 37 lines on the maximum
// is 37 * scale. The x axis runs in steps of 2: 400 lines end at 399 * 2 = 798. At least one line
// is needed, since lines - 1 is unsigned.
CSigCurveExt CurveWindowsSpectrum(unsigned lines, float scale) {
    CSigCurveExt curve(lines);
    for (unsigned i = 0; i < lines; ++i)
        curve.FData()[i] = scale * float(1 + i % 37);
    // Both index limits are inclusive, hence lines - 1 for the last value.
    curve.SetVIMinMax(0, int(lines) - 1);
    curve.SetXMinMax(0.0f, float(lines - 1) * 2.0f);
    curve.SetName(L"Spektrum");
    curve.SetXUnit(CString(L"Hz"));
    curve.SetYUnit(CString(L"dB"));
    return curve;
}

// Six points with x from 1000 to 3500 in steps of 500 and y as offset plus 0, 1, 4, 9, 16, 25.
// Offsets 10 and 30 thus give two curves that are 20 apart at each x.
CSigPairs CurveWindowsPairs(float offset) {
    CSigPairs pairs;
    for (unsigned i = 0; i < 6; ++i)
        pairs.NeuesPaar(float(1000 + 500 * i), offset + float(i * i));
    return pairs;
}

// Goes from the scope to its parent view and on to the frame around it. A missing link on the way
// gives a null handle instead of a crash.
HWND CurveWindowsFrameOf(CnScopeBalloon& balloon) {
    CWnd* view = balloon.DasScope() ? balloon.DasScope()->Parent() : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

class CurveWindows : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        m_main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700)));
        AfxSetMainWnd(m_main);
    }
    // The balloon is closed first, while the main window that holds its frame still exists. The
    // main window pointer is cleared before DestroyWindow, because the window object deletes
    // itself there and must not be used afterwards.
    void TearDown() override {
        if (CnScopeBalloon* balloon = cairnelui::LastCurveBalloon())
            balloon->Close();
        AfxSetMainWnd(nullptr);
        m_main->DestroyWindow();
    }

    // Writes the tree to a file and reads it into `read`.
    static void WriteAndRead(ArchiveTree& written, ArchiveTree& read, char const* name) {
        // The inner block ends the writing CFile, whose destructor closes the file, before the
        // same path is opened for reading. Settings on `read` that affect loading must be made
        // before this call. A failed assertion returns only from this function, not from the test.
        auto const path = TempPath(name);
        {
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            WriteTree(written, file);
        }
        CFile file(CString(path.c_str()), CFile::modeRead);
        ASSERT_EQ(read.main->ReadChunk(file), 1);
    }

    // Pending messages are handled first, so that the frame is laid out and painted before it is
    // rendered.
    static void Picture(CnScopeBalloon& balloon, char const* name) {
        platform::ui::PumpPending();
        EXPECT_TRUE(platform::ui::RenderToPng(CurveWindowsFrameOf(balloon), facettatest::PicturePath(name)));
    }

    CMDIFrameWnd* m_main = nullptr;
};

}  // namespace

// The test registers nothing itself; the popup tests below depend on this hook being set.
TEST_F(CurveWindows, TheLibraryFillsTheHook) { EXPECT_NE(cairnel::GetCurveWindows(), nullptr); }

TEST_F(CurveWindows, EndSpectrumWithLimitOpensAScopeOfBothCurvesOnYes) {
    ArchiveTree written;
    CSigCurveExt const spectrum = CurveWindowsSpectrum(400, 1.0f);
    CSigCurveExt const limit = CurveWindowsSpectrum(400, 1.5f);
    // The second argument is the limit curve. At 1.5 times the spectrum it peaks at 55.5 instead
    // of 37, which lets the scale check below tell whether the limit was taken into account.
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"")->FillDataContent(&spectrum, &limit);
    ArchiveTree read;
    WriteAndRead(written, read, "popup-spectrum.mzq");
    CCurveStore* chunk = read.spectra->FindeKurve(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(chunk, nullptr);
    // Bits 0 and 1: the spectrum and its limit are both in memory, which the question in the box
    // depends on.
    ASSERT_EQ(chunk->LoadedMask(), 3u);

    CurveWindowsBoxes boxes(IDYES);
    chunk->OnPopupDialog();
    // An ASSERT, because the lines after it index the first box.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.types[0], UINT(MB_YESNO | MB_ICONINFORMATION));
    std::wstring const& text = boxes.texts[0];
    // rfind with position 0 matches only at the very start, so this checks that the text begins
    // with the curve kind and the chunk's name.
    EXPECT_EQ(text.rfind(std::wstring(chunk->MeineKurvenSind().GetString()) + L" zu " +
                             chunk->UserIfName().GetString() + L":\nChunkänge: ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(L"\nSigCurveExt-Daten 'Spektrum', Länge 400"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"\nSigCurveExt-Grenze 'Spektrum', Länge 400"), std::wstring::npos) << text;
    // The closing question with its two line breaks is 15 characters long, so this compares
    // exactly the end of the text.
    EXPECT_EQ(text.substr(text.size() - 15), L"\n\nKurve zeigen?");

    CnScopeBalloon* balloon = cairnelui::LastCurveBalloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(balloon->OnScreen());
    CnScope* scope = balloon->DasScope();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Titel, chunk->UserIfName());
    CString frameText;
    CWnd::FromHandle(CurveWindowsFrameOf(*balloon))->GetWindowText(frameText);
    EXPECT_EQ(frameText, chunk->UserIfName());
    // Both curves have length 400, so only the colours and their order tell them apart: 3 comes
    // before 2.
    EXPECT_EQ(ShownCurves(*scope), (std::vector<ShownCurve>{{3, 'v', 400}, {2, 'v', 400}}));
    // Scaled to the data: the whole frequency range and both curves' values are in view.
    EXPECT_LE(scope->XSkalaMin, 0.0);
    // 798 is the last x value of 400 lines. The top y value is 1.5 * 37 = 55.5, and the 1 taken
    // off lets the scale end slightly below it, at 54.5.
    EXPECT_GE(scope->XSkalaMax, 798.0);
    EXPECT_GE(scope->YSkalaMax, 1.5 * 37.0 - 1.0);
    Picture(*balloon, "cairnel-curve-spectrum.png");
}

TEST_F(CurveWindows, TrackOfPairsWithLimitPolygonShowsPolygons) {
    ArchiveTree written;
    CSigPairs const pairs = CurveWindowsPairs(10.0f);
    CSigPairs const limitPairs = CurveWindowsPairs(30.0f);
    // Pairs go into the first two arguments as data and limit; the other two stay null.
    written.tracks->LiefereVmcZu(L"Run-up", L"Ch2", L"Loc", L"Pegel", L"RMS", L"")
        ->FillDataContent(&pairs, &limitPairs, nullptr, nullptr);
    ArchiveTree read;
    WriteAndRead(written, read, "popup-track.mzq");
    CGtrVMCStore* chunk = read.tracks->FindeVmc(L"Run-up", L"Ch2", L"Loc", L"Pegel", L"RMS");
    ASSERT_NE(chunk, nullptr);
    // Bits 2 and 3 stand for pairs and their limit, where the spectrum test has bits 0 and 1.
    ASSERT_EQ(chunk->LoadedMask(), 12u);

    CurveWindowsBoxes boxes(IDYES);
    chunk->OnPopupDialog();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"\nSigPairs-Daten '"), std::wstring::npos) << boxes.texts[0];
    // One search string spans the line break, so it proves both that the data has length 6 and
    // that the limit's line follows directly.
    EXPECT_NE(boxes.texts[0].find(L"', Länge 6\nSigPairs-Grenze '"), std::wstring::npos) << boxes.texts[0];

    CnScopeBalloon* balloon = cairnelui::LastCurveBalloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(balloon->OnScreen());
    EXPECT_EQ(ShownCurves(*balloon->DasScope()), (std::vector<ShownCurve>{{6, 'p', 6}, {5, 'p', 6}}));
    Picture(*balloon, "cairnel-curve-track.png");
}

TEST_F(CurveWindows, NoScopeOnNoOrWithoutCurvesInMemory) {
    ArchiveTree written;
    CSigCurveExt const spectrum = CurveWindowsSpectrum(64, 1.0f);
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"")->FillDataContent(&spectrum, nullptr);
    // Created but never filled, so this chunk is written without curves for the last case below.
    written.spectra->LiefereMccZu(L"Drive", L"Ch3", L"Loc", L"Spec", L"Max", L"");
    // A balloon from an earlier test may still be known here, so the test compares with the state
    // before instead of expecting null. The frame is kept too, since the same balloon could be
    // opened again in a new frame.
    CnScopeBalloon* before = cairnelui::LastCurveBalloon();
    HWND const beforeFrame = before && before->OnScreen() ? CurveWindowsFrameOf(*before) : nullptr;

    // Answered with no: the box only.
    {
        ArchiveTree read;
        WriteAndRead(written, read, "popup-no.mzq");
        CurveWindowsBoxes boxes(IDNO);
        read.spectra->FindeKurve(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr)->OnPopupDialog();
        ASSERT_EQ(boxes.types.size(), 1u);
        EXPECT_EQ(boxes.types[0], UINT(MB_YESNO | MB_ICONINFORMATION));
    }
    // Read without curve data, and a chunk without curves: an information box, no question.
    {
        ArchiveTree read;
        // Must be set before the file is read: the chunk then knows that the archive has curves
        // but doesn't load them.
        read.spectra->SollKurvenDatenLesen(false);
        WriteAndRead(written, read, "popup-lazy.mzq");
        // Yes is the answer here as well, so a scope opened by mistake would be noticed in the
        // comparison at the end.
        CurveWindowsBoxes boxes(IDYES);
        read.spectra->FindeKurve(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr)->OnPopupDialog();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.types[0], UINT(MB_ICONINFORMATION));
        // The inner search finds the "Start: " line and the outer one its line break. What follows
        // must be exactly this sentence, while the start time itself isn't compared.
        EXPECT_EQ(boxes.texts[0].substr(boxes.texts[0].find(L'\n', boxes.texts[0].find(L"Start: "))),
                  L"\nKurven im Archiv vorhanden, aber nicht in den Speicher gelesen.");
    }
    {
        ArchiveTree read;
        WriteAndRead(written, read, "popup-empty.mzq");
        CurveWindowsBoxes boxes(IDYES);
        CCurveStore* empty = read.spectra->FindeKurve(L"Drive", L"Ch3", nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(empty, nullptr);
        empty->OnPopupDialog();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.types[0], UINT(MB_ICONINFORMATION));
        EXPECT_NE(boxes.texts[0].find(L"Keine Kurven vorhanden."), std::wstring::npos) << boxes.texts[0];
    }
    CnScopeBalloon* after = cairnelui::LastCurveBalloon();
    EXPECT_EQ(after, before);
    if (after != nullptr) {
        EXPECT_EQ(after->OnScreen() ? CurveWindowsFrameOf(*after) : nullptr, beforeFrame);
    }
}

TEST_F(CurveWindows, WithoutTheHookYesOpensNothing) {
    ArchiveTree written;
    CSigCurveExt const spectrum = CurveWindowsSpectrum(32, 1.0f);
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"")->FillDataContent(&spectrum, nullptr);
    ArchiveTree read;
    WriteAndRead(written, read, "popup-unhooked.mzq");
    // The hook is shared by all tests in the process, so it is put back right after the call and
    // before the checks. An ASSERT placed between the two registrations could return early and
    // leave the other tests without it.
    cairnel::CurveWindows* const windows = cairnel::GetCurveWindows();
    cairnel::RegisterCurveWindows(nullptr);
    CnScopeBalloon* before = cairnelui::LastCurveBalloon();
    CurveWindowsBoxes boxes(IDYES);
    read.spectra->FindeKurve(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr)->OnPopupDialog();
    cairnel::RegisterCurveWindows(windows);
    // The box still appears once and is answered with yes; only the opening of the scope depends
    // on the hook.
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(cairnelui::LastCurveBalloon(), before);
}
