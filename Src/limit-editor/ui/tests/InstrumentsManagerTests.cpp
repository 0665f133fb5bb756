// The instruments and parameters dialog: its German texts, every control's anchoring when the
// dialog grows, the disabled create buttons, OK and "Abbrechen" modal, a picture.
#include "limit-editor/ui/InstrumentsManager.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Manager = CInstrumentsManager;

// Holds one document and one dialog on it, both new for each test. Constructing the dialog opens
// no window: a test does that itself, with DisplayDialog for a modeless look at the controls or
// with DoModal for the answers. Item, Place and Click all reach a control by its id through the
// open dialog, so they may be called only between the opening and the end of its window.
class InstrumentsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
    void TearDown() override {
        // The modal test ends with the window already gone, so only a window that is still open is
        // destroyed here, before the dialog object itself goes.
        if (m_dialog.IsWindow())
            m_dialog.DestroyWindow();
    }
    CString Item(UINT id) {
        CString text;
        m_dialog.GetDlgItemText(id, text);
        return text;
    }
    // GetWindowRect answers in screen coordinates. Turned into the dialog's client coordinates,
    // two places can be compared even if the dialog itself has moved between them.
    CRect Place(UINT id) {
        CRect rect;
        m_dialog.GetDlgItem(id)->GetWindowRect(&rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    }
    // Sends the dialog the notification a pressed button would send, without any mouse event on
    // the button. The command therefore arrives for a disabled button too, which the modal test
    // uses. Pending events are worked off before the caller looks at the result.
    void Click(UINT id) {
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(m_dialog.GetDlgItem(id)->GetSafeHwnd()));
        platform::ui::PumpPending();
    }

    // Declared before the dialog, which takes its address: members are built in this order and
    // destroyed in reverse, so the document outlives the dialog.
    CKestrimDoc m_document;
    CInstrumentsManager m_dialog{&m_document};
};

TEST_F(InstrumentsManagerTest, ShowsTheGermanTextsWithEmptyFieldsAndDisabledCreateButtons) {
    EXPECT_TRUE(m_dialog.IsKindOf(RUNTIME_CLASS(CDialog3d)));
    EXPECT_EQ(m_dialog.Document(), &m_document);
    ASSERT_TRUE(m_dialog.DisplayDialog());
    m_dialog.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    CString caption;
    m_dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Instrumente und Parameter"));
    struct Case {
        UINT id;
        const wchar_t* text;
    } texts[] = {{Manager::IdGroup, L"Standard-Instrumente"},
                 {Manager::IdSystemErrorsLabel, L"F\u00fcr Systemfehler:"},
                 {Manager::IdBenchDataLabel, L"F\u00fcr Daten vom Pr\u00fcfstand:"},
                 {Manager::IdArchivingLabel, L"F\u00fcr Parameter-Archivierung:"},
                 {Manager::IdSystemErrorsCreate, L"Erzeugen"},
                 {Manager::IdBenchDataCreate, L"Erzeugen"},
                 {Manager::IdArchivingCreate, L"Erzeugen"},
                 {IDOK, L"OK"},
                 {IDCANCEL, L"Abbrechen"}};
    for (const Case& c : texts)
        EXPECT_EQ(Item(c.id), CString(c.text)) << c.id;
    // Both fields of each row start empty but can be typed in; only the create buttons are
    // disabled.
    for (UINT id : {Manager::IdSystemErrorsFirst, Manager::IdSystemErrorsSecond, Manager::IdBenchDataFirst,
                    Manager::IdBenchDataSecond, Manager::IdArchivingFirst, Manager::IdArchivingSecond}) {
        EXPECT_TRUE(Item(id).IsEmpty()) << id;
        EXPECT_TRUE(m_dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    for (UINT id : {Manager::IdSystemErrorsCreate, Manager::IdBenchDataCreate, Manager::IdArchivingCreate})
        EXPECT_FALSE(m_dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    // The first field of a row is 78 dialog units wide, the second 44.
    const CRect first = Place(Manager::IdBenchDataFirst);
    const CRect second = Place(Manager::IdBenchDataSecond);
    // Dialog units depend on the dialog's font, so the expected widths are converted by the dialog
    // itself. The rectangles start at 0, so after the mapping "right" is the width in pixels.
    CRect firstUnits(0, 0, 78, 0), secondUnits(0, 0, 44, 0);
    m_dialog.MapDialogRect(&firstUnits);
    m_dialog.MapDialogRect(&secondUnits);
    EXPECT_EQ(first.Width(), firstUnits.right);
    EXPECT_EQ(second.Width(), secondUnits.right);
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, kestrimtest::Picture(L"kestrim-instruments.png").c_str()));
}

// Grown by 200 x 80 pixels: the group box widens, labels stay, the first field takes the left
// half of the growth, the second moves by it and takes the other half, buttons follow their sides.
TEST_F(InstrumentsManagerTest, ControlsFollowTheirAnchorsWhenTheDialogGrows) {
    ASSERT_TRUE(m_dialog.DisplayDialog());
    m_dialog.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    // Every control that is measured. Each id needs an entry in "moves" below as well, because the
    // lookup there throws for an id it does not know.
    const UINT ids[] = {Manager::IdGroup,
                        Manager::IdSystemErrorsLabel,
                        Manager::IdSystemErrorsFirst,
                        Manager::IdSystemErrorsSecond,
                        Manager::IdSystemErrorsCreate,
                        Manager::IdBenchDataLabel,
                        Manager::IdBenchDataFirst,
                        Manager::IdBenchDataSecond,
                        Manager::IdBenchDataCreate,
                        Manager::IdArchivingLabel,
                        Manager::IdArchivingFirst,
                        Manager::IdArchivingSecond,
                        Manager::IdArchivingCreate,
                        IDOK,
                        IDCANCEL};
    // The places before the growth; the expectations are differences to these, so the test does
    // not depend on the absolute layout.
    std::map<UINT, CRect> before;
    for (UINT id : ids)
        before[id] = Place(id);
    CRect window;
    m_dialog.GetWindowRect(&window);
    // The position 0, 0 is ignored because of SWP_NOMOVE. The frame around the client area keeps
    // its thickness, so adding 200 x 80 to the window adds the same to the client area.
    m_dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 200, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    // left, top, right, bottom moves per anchor
    const CRect stay(0, 0, 0, 0), widen(0, 0, 200, 0), leftHalf(0, 0, 100, 0), rightHalf(100, 0, 200, 0),
        right(200, 0, 200, 0), bottomLeft(0, 80, 0, 80), bottomRight(200, 80, 200, 80);
    const std::map<UINT, CRect> moves = {{Manager::IdGroup, widen},
                                         {Manager::IdSystemErrorsLabel, stay},
                                         {Manager::IdBenchDataLabel, stay},
                                         {Manager::IdArchivingLabel, stay},
                                         {Manager::IdSystemErrorsFirst, leftHalf},
                                         {Manager::IdBenchDataFirst, leftHalf},
                                         {Manager::IdArchivingFirst, leftHalf},
                                         {Manager::IdSystemErrorsSecond, rightHalf},
                                         {Manager::IdBenchDataSecond, rightHalf},
                                         {Manager::IdArchivingSecond, rightHalf},
                                         {Manager::IdSystemErrorsCreate, right},
                                         {Manager::IdBenchDataCreate, right},
                                         {Manager::IdArchivingCreate, right},
                                         {IDOK, bottomRight},
                                         {IDCANCEL, bottomLeft}};
    for (UINT id : ids) {
        const CRect now = Place(id);
        const CRect& was = before[id];
        const CRect& move = moves.at(id);
        // One pixel of tolerance leaves room for rounding: an OK button whose left edge was at 300
        // may now be at 499 to 501.
        EXPECT_NEAR(now.left - was.left, move.left, 1) << id;
        EXPECT_NEAR(now.top - was.top, move.top, 1) << id;
        EXPECT_NEAR(now.right - was.right, move.right, 1) << id;
        EXPECT_NEAR(now.bottom - was.bottom, move.bottom, 1) << id;
    }
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, kestrimtest::Picture(L"kestrim-instruments-grown.png").c_str()));
}

// Modal: OK and "Abbrechen" end with their results; typed texts change nothing of the document.
TEST_F(InstrumentsManagerTest, OkAndCancelEndTheModalDialog) {
    // The same dialog object runs twice, so the second round also shows that it can be opened
    // again after its window was destroyed.
    for (UINT button : {UINT(IDOK), UINT(IDCANCEL)}) {
        INT_PTR answer = 0;
        // DoModal does not return until the dialog ends, so the two steps are handed over to run
        // while it is open. The first must leave it open, the second ends it.
        const size_t steps = facettatest::DuringModal(
            [&] { answer = m_dialog.DoModal(); }, {[&] {
                                                       m_dialog.SetDlgItemText(Manager::IdSystemErrorsFirst, L"Fehler");
                                                       // The create command is sent although the button is
                                                       // disabled; it must neither end the dialog nor mark
                                                       // the document as modified.
                                                       Click(Manager::IdSystemErrorsCreate);
                                                   },
                                                   [&] { Click(button); }});
        EXPECT_EQ(steps, 2u);
        EXPECT_EQ(answer, static_cast<INT_PTR>(button));
        EXPECT_FALSE(m_dialog.IsWindow());
        EXPECT_FALSE(m_document.IsModified());
    }
}

}  // namespace
