// The progress window of the archive index on Qt's offscreen platform: the index assistant
// indexing an archive of twelve tests shows the result views' indicator with its caption, and a
// click on its Cancel button ends the indexing. Pictured.

#include "CairnelTestSupport.h"

#include "archive/ArchivFortschritt.h"
#include "archive/ArchivIndexAssistent.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace cairnel_test;

namespace {

// Passes every call to the window library's progress window and, after `cancelAfter` steps,
// clicks its Cancel button.
class ClickingProgress : public cairnel::FortschrittFenster {
public:
    // Registers itself in place of the real progress window; the destructor puts that one back.
    // The real one must therefore be fetched beforehand and outlive this object.
    explicit ClickingProgress(cairnel::FortschrittFenster& real) : m_real(real) {
        cairnel::RegisterFortschrittFenster(this);
    }
    ~ClickingProgress() override { cairnel::RegisterFortschrittFenster(&m_real); }

    struct Window : cairnel::Fortschritt {
        Window(std::unique_ptr<cairnel::Fortschritt> inner, ClickingProgress& owner)
            : inner(std::move(inner)), owner(owner) {}
        void Beschriftung(CString const& text) override { inner->Beschriftung(text); }
        void BereichIst(int maximum) override { inner->BereichIst(maximum); }
        void AufDenSchirm() override {
            inner->AufDenSchirm();
            // Asked for after the window has been shown, so that Inkrement has a handle to work
            // with.
            owner.dialog = inner->Fenster();
        }
        void Verschwinden() override { inner->Verschwinden(); }
        bool AbbruchGewuenscht() const override { return inner->AbbruchGewuenscht(); }
        void Inkrement(int steps) override {
            // The real window steps first, so the picture shows the step at which the indexing is
            // cancelled.
            inner->Inkrement(steps);
            // Acts when the running total equals cancelAfter exactly. Single steps reach 5 on the
            // fifth call; a step that jumps over it, say from 4 to 6, would not click.
            if ((owner.steps += steps) != owner.cancelAfter || owner.dialog == nullptr)
                return;
            wchar_t label[200] = {};
            ::GetWindowTextW(::GetDlgItem(owner.dialog, 1027), label, 200);
            owner.label = label;
            owner.picture = facettatest::RenderPicture(*CWnd::FromHandle(owner.dialog), "archive-index-progress.png");
            const HWND cancel = ::GetDlgItem(owner.dialog, 1059);
            CRect r;
            ::GetClientRect(cancel, &r);
            // The click goes to the middle of the button, in the button's own client coordinates.
            platform::ui::SendClick(cancel, r.Width() / 2, r.Height() / 2);
        }
        std::unique_ptr<cairnel::Fortschritt> inner;
        ClickingProgress& owner;
    };
    // The wrapper refers back to this object, so the object must outlive the windows it hands out.
    std::unique_ptr<cairnel::Fortschritt> Neu(bool cancellable) override {
        return std::make_unique<Window>(m_real.Neu(cancellable), *this);
    }

    HWND dialog = nullptr;
    std::wstring label;
    std::uintmax_t picture = 0;
    int steps = 0;
    int cancelAfter = 5;

private:
    cairnel::FortschrittFenster& m_real;
};

}  // namespace

TEST(ArchivFortschrittUi, IndexingShowsTheIndicatorAndItsCancelEndsIt) {
    facettatest::StartWindowsAndSeas();
    cairnel::FortschrittFenster* real = cairnel::GetFortschrittFenster();
    ASSERT_NE(real, nullptr);
    const auto path = TempPath("index-progress.mzq");
    {
        // The block closes the file before the indexing reads it. The twelve tests differ only in
        // their first value, which rises by one.
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        for (int i = 0; i < 12; ++i) {
            ArchiveTree tree;
            tree.main->MessungDatenSetzen(1700000000 + i, L"GBX-1", L"", L"PS1", L"SN");
            WriteTree(tree, file);
        }
    }
    ClickingProgress progress(*real);
    CArchivIndexAssistent assistant;
    // GBX-1 and PS1 are the names written into the archive above; here they get their ids.
    assistant.InitIdNameMap(6, {{1, L"GBX-1"}});
    assistant.InitIdNameMap(7, {{1, L"PS1"}});
    EXPECT_TRUE(assistant.ArchivIndizieren(CString(path.c_str())));
    ASSERT_NE(progress.dialog, nullptr);
    EXPECT_EQ(progress.label, L"index-progress.mzq: Building archive index...");
    EXPECT_GT(progress.picture, 1000u);
    // Cancelling still returns true and keeps what was read: the click falls on the fifth step, so
    // five of the twelve tests are in the index.
    EXPECT_EQ(assistant.AnzahlMessungen(), 5u);
}
