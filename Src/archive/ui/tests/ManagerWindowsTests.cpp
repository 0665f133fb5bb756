// The content manager's and the reloader's windows on Qt's offscreen platform: the progress
// window while a folder of archives is indexed, the key dialog answered while the manager aligns
// its keys, the reloader's dialog with its outcome and the file search dialog. Each is pictured.

#include "ReloaderTestSupport.h"
#include "StorageTestSupport.h"

#include "archive/ArchivFortschritt.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/ArchiveReloader.h"
#include "archive/ManagerDialogs.h"
#include "archive/MessungReferenz.h"
#include "archive/StorageModule.h"
#include "archive/ui/ArchivInhaltDialog.h"
#include "archive/ui/AssignDialogsUi.h"
#include "archive/ui/FileSucheDialog.h"
#include "archive/ui/ReloaderDialog.h"

#include "module-framework/CommandNames.h"

#include "FacettaTestSupport.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace cairnel_test;

namespace {

namespace fs = std::filesystem;

// An archive of `tests` tests, each with the end spectra of the named keys (mode, channel,
// location, instrument, parameter, sensor).
fs::path SpectraArchive(fs::path const& path, int tests, std::vector<std::vector<wchar_t const*>> const& keys) {
    // The ramp 0 to 15 fills all 16 points and matches the limits given to SetVIMinMax below. The
    // same curve serves each key of each test, so the archives differ only in their names and in
    // the data of their tests.
    CSigCurveExt spectrum(16);
    for (unsigned i = 0; i < 16; ++i)
        spectrum.FData()[i] = float(i);
    spectrum.SetVIMinMax(0, 15);
    // Any older file of that name is emptied. The file stays open over the whole loop, so the
    // trees follow one another in it, and it is closed when the function returns, before the
    // caller can use the path.
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    for (int i = 0; i < tests; ++i) {
        // A fresh tree for each test, so that no spectra of the test before are written again.
        ArchiveTree tree;
        // The first argument rises by one and the last is the running number, so no two tests of
        // one archive carry the same data.
        tree.main->MessungDatenSetzen(1707130800 + i, L"T7", L"", L"PS1", std::to_wstring(i).c_str());
        // With no keys this loop does nothing and the tests are written without spectra, which is
        // enough where only the file itself is wanted.
        for (auto const& key : keys)
            tree.spectra->LiefereMccZu(key[0], key[1], key[2], key[3], key[4], key[5])
                ->FillDataContent(&spectrum, nullptr);
        WriteTree(tree, file);
    }
    return path;
}

// Runs `step` from the event loop until it returns true.
void Retrying(std::function<bool()> step) {
    // Returns at once; the step first runs about 20 ms later, when an event loop spins. A test
    // therefore queues its step before the call that opens a modal dialog, since that call blocks
    // until the dialog closes. The step is copied into each new timer, but what it captures by
    // reference must live until it has returned true.
    QTimer::singleShot(20, [step] {
        if (!step())
            Retrying(step);
    });
}

// Forwards to the window library's progress hook and pictures the progress window at its sixth
// step.
class PicturedProgress : public cairnel::FortschrittFenster {
public:
    // One object for each progress the manager starts. It passes every call on to the real
    // progress and leaves its records in the owner, so that they can be read after the progress is
    // gone. The owner has to outlive it.
    class Shown : public cairnel::Fortschritt {
    public:
        Shown(PicturedProgress& owner, std::unique_ptr<cairnel::Fortschritt> real)
            : m_owner(owner), m_real(std::move(real)) {}
        void Beschriftung(CString const& text) override {
            m_owner.captions.push_back(std::wstring(text));
            m_real->Beschriftung(text);
        }
        void BereichIst(int maximum) override { m_real->BereichIst(maximum); }
        void AufDenSchirm() override { m_real->AufDenSchirm(); }
        // The real progress steps first, so that the picture shows the new state. The sum has to
        // hit 6 exactly: six single steps do, a jump from 5 to 7 would pass it by. The addition
        // stands first in the condition because it must happen on every call, whatever the other
        // tests say. Once a picture has succeeded, later windows take none.
        void Inkrement(int steps) override {
            m_real->Inkrement(steps);
            if ((m_steps += steps) == 6 && m_owner.picture == 0 && Fenster() != nullptr) {
                m_owner.visible = IsWindowVisible(Fenster()) != FALSE;
                m_owner.picture =
                    facettatest::RenderPicture(*CWnd::FromHandle(Fenster()), "manager-index-progress.png");
            }
        }
        bool AbbruchGewuenscht() const override { return m_real->AbbruchGewuenscht(); }
        // Counted after the real window was told to hide; the test compares the count with the
        // number of captions.
        void Verschwinden() override {
            m_real->Verschwinden();
            ++m_owner.hidden;
        }
        HWND Fenster() const override { return m_real->Fenster(); }

    private:
        PicturedProgress& m_owner;
        std::unique_ptr<cairnel::Fortschritt> m_real;
        int m_steps = 0;
    };

    // The present hook is read before this object takes its place. The other way round m_real
    // would point to this object, and Neu would call itself without end. The destructor puts the
    // former hook back, so such objects must be destroyed in the reverse order of their making.
    PicturedProgress() : m_real(cairnel::GetFortschrittFenster()) { cairnel::RegisterFortschrittFenster(this); }
    ~PicturedProgress() override { cairnel::RegisterFortschrittFenster(m_real); }
    // Needs a registered hook, as m_real is used without a check; the test asserts that before it
    // creates this object.
    std::unique_ptr<cairnel::Fortschritt> Neu(bool cancellable) override {
        return std::make_unique<Shown>(*this, m_real->Neu(cancellable));
    }

    std::vector<std::wstring> captions;
    std::uintmax_t picture = 0;
    bool visible = false;
    int hidden = 0;

private:
    // Not owned, only kept for forwarding and for putting back.
    cairnel::FortschrittFenster* m_real;
};

// The key dialog as the window library shows it, held for the test's steps.
class HeldKeyDialogs : public cairnel::AssignDialogs {
public:
    HeldKeyDialogs() : m_real(cairnel::GetAssignDialogs()) { cairnel::RegisterAssignDialogs(this); }
    ~HeldKeyDialogs() override { cairnel::RegisterAssignDialogs(m_real); }
    // The dialog is made here and not through m_real, so that its address can be published.
    // DoModal runs its own event loop, in which the queued steps find the dialog through shown.
    // The pointer is cleared before the return because the dialog lives on this stack frame.
    int AssignClavis(CClavisZuordnung& assignment) override {
        CAssignClavisIdsDlg dialog(assignment);
        shown = &dialog;
        const int result = int(dialog.DoModal());
        shown = nullptr;
        return result;
    }
    int AssignTypeBench(CArchivIdNameService& service, cairnel::TypBankZuordnung& choice) override {
        return m_real->AssignTypeBench(service, choice);
    }
    int ShowManager(CArchivIdNameService& service) override { return m_real->ShowManager(service); }

    // Set only while AssignClavis runs. It is set before DoModal, so it can point to a dialog that
    // has no window yet; Up filters that case out.
    CAssignClavisIdsDlg* shown = nullptr;

private:
    cairnel::AssignDialogs* m_real;
};

// The dialog when it is up with its controls, else null.
template <class Dialog>
Dialog* Up(Dialog* dialog) {
    // The order matters: the pointer is tested first, then the window's existence, and only then
    // its visibility.
    return dialog != nullptr && dialog->IsWindow() && dialog->IsWindowVisible() ? dialog : nullptr;
}

class ManagerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The counter is shared by all tests of this fixture in the process, so each gets a folder
        // of its own: "manager-windows-1", then "manager-windows-2" and so on.
        m_folder = TempPath("manager-windows-" + std::to_string(++s_count));
        fs::create_directories(m_folder);
    }

    static inline int s_count = 0;
    fs::path m_folder;
    // A member, so that it outlives the managers, which the tests create as locals on top of it.
    CMessungReferenzSammlung m_collection;
};

TEST_F(ManagerWindowsTest, ProgressWhileIndexingAFolder) {
    ASSERT_NE(cairnel::GetFortschrittFenster(), nullptr);
    for (char const* name : {"a.mzq", "b.mzq", "c.mzq"})
        SpectraArchive(m_folder / name, 12, {{L"Drive", L"Mic", L"Gear", L"Spectrum", L"RMS", L""}});
    // Nine tests show no window.
    SpectraArchive(m_folder / "small.mzq", 9, {{L"Drive", L"Mic", L"Gear", L"Spectrum", L"RMS", L""}});
    // Has to be in place before the first archive is indexed, or the real windows would come up
    // unrecorded. Declared before the manager, it is also destroyed after it.
    PicturedProgress windows;
    CArchivInhaltsManager manager(m_collection, true);
    // Indexes whatever lies in the folder, so the counts below hold only if nothing but the four
    // archives is there.
    for (auto const& entry : fs::directory_iterator(m_folder))
        EXPECT_TRUE(manager.ArchivIndizieren(CString(entry.path().c_str()))) << entry.path();
    // Three archives of 12 tests and one of 9: 3 * 12 + 9 = 45. The small one is indexed as well,
    // it merely adds no caption.
    EXPECT_EQ(m_collection.Anzahl(), 45u);
    ASSERT_EQ(windows.captions.size(), 3u);
    // A directory iterator promises no order. The captions begin with the file name, so sorting
    // puts a.mzq first.
    std::sort(windows.captions.begin(), windows.captions.end());
    EXPECT_EQ(windows.captions[0], L"a.mzq: Building archive index...");
    EXPECT_EQ(windows.hidden, 3);
    EXPECT_TRUE(windows.visible);
    EXPECT_GT(windows.picture, 1000u);
}

TEST_F(ManagerWindowsTest, KeyDialogAnsweredWhileAligning) {
    // The database calls the instrument "Spectrum" and has no channel "Mik".
    SpectraArchive(m_folder / "keys.mzq", 1,
                   {{L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"Time"},
                    {L"Drive", L"Mik", L"Gear", L"Spektrum", L"RMS", L"Time"}});
    CArchivInhaltsManager manager(m_collection, false);
    manager.AddInfosEinlesen(false);
    ASSERT_TRUE(manager.ArchivIndizieren(CString((m_folder / "keys.mzq").c_str())));
    // The tables are filled before ReferenzIdsAbgleichen runs, because the archive's names are
    // matched against them there.
    CArchivIdNameService& service = manager.ReferenzIdNameService();
    // The first argument selects the kind of name, and its order is not that of the keys above: 0
    // is the mode, 1 the instrument, 2 the channel, 3 the location and 5 the sensor.
    service.InitIdNameMap(0, {{1, L"Drive"}});
    service.InitIdNameMap(1, {{2500, L"Spectrum"}, {10, L"Level"}});
    service.InitIdNameMap(2, {{3, L"Mic"}});
    service.InitIdNameMap(3, {{5, L"Gear"}});
    service.InitIdNameMap(5, {{6, L"Time"}});
    // A parameter belongs to an instrument: 100 is "RMS" of instrument 2500. "Level" has none
    // here, so the parameter found selected in the dialog can only come with "Spectrum".
    service.InitInstParamMap({{100, {2500, L"RMS"}}});

    HeldKeyDialogs dialogs;
    std::vector<std::wstring> channels;
    std::wstring instrument;
    std::uintmax_t picture = 0;
    // Captures the locals by reference, which holds because ReferenzIdsAbgleichen below blocks
    // while the dialogs are up. Inside the step only EXPECT checks are possible: ASSERT returns
    // without a value, which a function returning bool does not allow.
    Retrying([&] {
        CWnd* dialog = Up(dialogs.shown);
        if (dialog == nullptr)
            return false;
        channels.push_back(std::wstring(facettatest::ControlText(*dialog, CAssignClavisIdsDlg::IdNameChannel)));
        if (channels.size() == 1) {
            // An end spectrum opens on instrument 2500 with its one parameter.
            instrument = std::wstring(facettatest::SelectedComboText(*dialog, CAssignClavisIdsDlg::IdInstrument));
            EXPECT_EQ(facettatest::SelectedComboText(*dialog, CAssignClavisIdsDlg::IdParameter), CString(L"RMS"));
            picture = facettatest::RenderPicture(*dialog, "archive-align-key.png");
            // Accepts the preselected names as they stand, which ties the archive's "Spektrum" to
            // instrument 2500.
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // The second dialog comes up only after this step has returned and the first DoModal
            // has ended, so it needs a step of its own. Waiting for "Mik" keeps that step from
            // acting on the first dialog while it is still up.
            Retrying([&] {
                CWnd* next = Up(dialogs.shown);
                if (next == nullptr || facettatest::ControlText(*next, CAssignClavisIdsDlg::IdNameChannel) != L"Mik")
                    return false;
                channels.push_back(L"Mik");
                next->SendMessage(WM_COMMAND, MAKEWPARAM(CAssignClavisIdsDlg::IdAbort, BN_CLICKED), 0);
                return true;
            });
        }
        return true;
    });
    // The second key's channel is unknown; reading is cancelled there.
    EXPECT_FALSE(manager.ReferenzIdsAbgleichen());
    // Exactly two dialogs, in the order of the keys in the archive.
    EXPECT_EQ(channels, (std::vector<std::wstring>{L"Mic", L"Mik"}));
    EXPECT_EQ(instrument, L"Spectrum");
    EXPECT_GT(picture, 1000u);
    // The answer to the first dialog stays in force although the second was aborted: the tables
    // were given only "Spectrum", yet the archive's spelling now finds 2500.
    EXPECT_EQ(service.GetId(1, L"Spektrum"), 2500);
    EXPECT_EQ(manager.GeladeneReferenzIds().ElementSet(1), (std::set<int>{2500}));
    // Only "Mic" with id 3; the aborted "Mik" left nothing behind. The index is the one used for
    // InitIdNameMap.
    EXPECT_EQ(manager.GeladeneReferenzIds().ElementSet(2), (std::set<int>{3}));
}

TEST_F(ManagerWindowsTest, FileSearchTakesTheFolderOfTheChosenFile) {
    ASSERT_NE(cairnel::GetManagerWindows(), nullptr);
    fs::create_directories(m_folder / "found");
    // Without keys, as this test needs nothing but a file of that name in the folder.
    SpectraArchive(m_folder / "found" / "wanted.mzq", 1, {});
    std::uintmax_t picture = 0;
    CString shownFile;
    Retrying([&] {
        CFileSucheDialog* dialog = Up(CFileSucheDialog::Shown());
        if (dialog == nullptr)
            return false;
        CString title;
        dialog->GetWindowText(title);
        EXPECT_EQ(title, L"File Wanted");
        // Copied out while the dialog is up, because the checks on it come after AskSearchFolder
        // has returned.
        shownFile = facettatest::ControlText(*dialog, CFileSucheDialog::IdFile);
        picture = facettatest::RenderPicture(*dialog, "archive-file-search.png");
        // "Suchen..." in the folder that holds the file: the offscreen dialog takes it.
        dialog->SetDlgItemText(CFileSucheDialog::IdFolder, CString((m_folder / "found").c_str()));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CFileSucheDialog::IdSearch, BN_CLICKED), 0);
        return true;
    });
    // A folder other than the one searched, so that the check below shows that the call replaced
    // it.
    CString folder = CString((m_folder / "elsewhere").c_str());
    EXPECT_EQ(cairnel::GetManagerWindows()->AskSearchFolder(L"wanted.mzq", folder), IDOK);
    EXPECT_EQ(shownFile, L"wanted.mzq");
    EXPECT_GT(picture, 1000u);
    // The appended empty part gives the expected path a trailing separator. Paths compare element
    // by element, so "found" without it would not equal the folder the dialog returns.
    EXPECT_EQ(fs::path(std::wstring(folder.GetString())), m_folder / "found" / "");
    // Cancelled: the folder stays.
    Retrying([&] {
        CFileSucheDialog* dialog = Up(CFileSucheDialog::Shown());
        if (dialog == nullptr)
            return false;
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    CString kept = L"kept";
    EXPECT_EQ(cairnel::GetManagerWindows()->AskSearchFolder(L"wanted.mzq", kept), IDCANCEL);
    EXPECT_EQ(kept, L"kept");
    // The folder is everything up to and including the last separator, of either kind. For
    // "/srv/a.mzq" that is the slash at index 4, so the five characters "/srv/" remain; a bare
    // name has no separator and gives an empty text.
    EXPECT_EQ(CFileSucheDialog::OrdnerVon(L"C:\\Archive\\a.mzq"), L"C:\\Archive\\");
    EXPECT_EQ(CFileSucheDialog::OrdnerVon(L"\\a.mzq"), L"\\");
    // A file in the root folder: the root is its folder.
    EXPECT_EQ(CFileSucheDialog::OrdnerVon(L"/a.mzq"), L"/");
    EXPECT_EQ(CFileSucheDialog::OrdnerVon(L"/srv/a.mzq"), L"/srv/");
    EXPECT_EQ(CFileSucheDialog::OrdnerVon(L"a.mzq"), L"");

    // A file chosen by its name alone (no folder typed, the name found in the working folder):
    // the folder stays as typed and the dialog closes with OK.
    const fs::path working = fs::current_path();
    // The working folder belongs to the whole process. No ASSERT stands between here and the line
    // that restores it, since an early return would leave later tests in the wrong folder.
    fs::current_path(m_folder / "found");
    Retrying([&] {
        CFileSucheDialog* dialog = Up(CFileSucheDialog::Shown());
        if (dialog == nullptr)
            return false;
        // Emptied on purpose: the name alone must then be found through the working folder, and
        // the caller's "typed" has to come back as an empty text.
        dialog->SetDlgItemText(CFileSucheDialog::IdFolder, L"");
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CFileSucheDialog::IdSearch, BN_CLICKED), 0);
        // A dialog left open is cancelled.
        if (Up(dialog) != nullptr)
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    CString typed = L"typed";
    // The answer is kept and checked only after the working folder has been restored.
    const int answer = cairnel::GetManagerWindows()->AskSearchFolder(L"wanted.mzq", typed);
    fs::current_path(working);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(typed, L"");
}

// The reloader in the storage module's tree, its dialog open.
class ReloaderDialogTest : public StorageTest {
protected:
    // Build comes before AddReloader, which hangs the reloader into the tree under m_root.
    void SetUp() override {
        StorageTest::SetUp();
        platform::ui::StartForTests();
        Build();
        m_reloader = AddReloader(*m_root);
    }
    // Two single values and one spectrum make the three data the reload reports. The serial number
    // given to Run appears in the name of the returned file, so the two must be changed together.
    std::string WriteArchive() {
        SingleValue(SingleKey(3), 1.5f);
        SingleValue(SingleKey(5, 4), 2.5f);
        Spectrum(SpectrumKey(3), {1, 2, 3, 4}, true);
        Run(L"4711", L"GBX-1");
        Command(mcRemoveCandidate);
        return Path("Archive 4711.mzq");
    }
    // Purging first makes sure that the values present afterwards come from the archive. The
    // reloader is moved on by hand with Tick, so the order counts: load, tick, insert the
    // candidate, two ticks, remove it. The dialog must be open, as its pointer is used unchecked.
    void Reload() {
        m_values.PurgeStore();
        Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(CArchiveReloaderDialog::IdLoad, BN_CLICKED), 0);
        m_reloader->Tick();
        Command(mcInsertCandidate, 0, L"GBX-1");
        m_reloader->Tick();
        m_reloader->Tick();
        Command(mcRemoveCandidate);
    }
    // Looked up anew on each call, so it turns null as soon as the dialog is closed or hidden.
    CWnd* Dialog() { return Up(CArchiveReloaderDialog::LastShown()); }
    // Needs the open dialog. The cast is unchecked and relies on IdList being a CXListCtrl; the
    // six columns are those named in the test on unknown keys.
    std::vector<std::vector<std::wstring>> Rows() {
        std::vector<std::vector<std::wstring>> rows;
        CXListCtrl& list = *static_cast<CXListCtrl*>(Dialog()->GetDlgItem(CArchiveReloaderDialog::IdList));
        for (int row = 0; row < list.GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < 6; ++column)
                rows.back().push_back(std::wstring(list.GetItemText(row, column)));
        }
        return rows;
    }
    // Reads the colours of column 0 to stand for the row and drops the text colour.
    COLORREF Background(int row) {
        CXListCtrl& list = *static_cast<CXListCtrl*>(Dialog()->GetDlgItem(CArchiveReloaderDialog::IdList));
        COLORREF text = 0, back = 0;
        list.GetItemColors(row, 0, text, back);
        return back;
    }

    CArchiveReloader* m_reloader = nullptr;
};

TEST_F(ReloaderDialogTest, TheDialogShowsTheArchiveAndTheOutcome) {
    const std::string path = WriteArchive();
    m_reloader->OnPopupDialog();
    ASSERT_NE(Dialog(), nullptr);
    CString title;
    Dialog()->GetWindowText(title);
    EXPECT_EQ(title, L"Reloader");
    EXPECT_TRUE(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdInformation).IsEmpty());
    // A path typed into the edit shows the archive.
    Dialog()->SetDlgItemText(CArchiveReloaderDialog::IdPath, CString(path.c_str()));
    // Setting the text is enough, no button is pressed. Find returns a position, or -1 when the
    // text is missing, so 0 or more means it is contained.
    EXPECT_GE(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdInformation).Find(L"Type: GBX-1, "), 0);
    EXPECT_EQ(m_reloader->ArchivPfad(), CString(path.c_str()));
    EXPECT_TRUE(Rows().empty());

    Reload();
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdStatus), L"3 data successfully loaded.");
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdSummary), L"No unknown value keys found.");
    // With no unknown key the list holds a single row of "OK" on light green, not an empty list.
    ASSERT_EQ(Rows(), (std::vector<std::vector<std::wstring>>{{L"OK", L"OK", L"OK", L"OK", L"OK", L"OK"}}));
    EXPECT_EQ(Background(0), CArchiveReloaderDialog::kLightGreen);
    EXPECT_GT(facettatest::RenderPicture(*Dialog(), "archive-reloader-ok.png"), 2000u);

    // Closed, then brought up again by the reload that finds unknown keys.
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(Dialog(), nullptr);
    // The archive keeps the names it was written with, while the tables get new ones: "Input
    // shaft" becomes "Input" and "Bearing" becomes "Lager". That makes two of its three keys
    // unknown. Both texts must occur in the file, since replace throws when find has found
    // nothing; only the first occurrence of each is changed.
    auto bytes = ReadBytes(TempPath("storage.lake"));
    std::string text(bytes.begin(), bytes.end());
    for (auto [from, to] : {std::pair<std::string, std::string>{"\"Input shaft\"", "\"Input\""}, {"Bearing", "Lager"}})
        text.replace(text.find(from), from.size(), to);
    WriteBytes(TempPath("storage-renamed.lake"), std::vector<uint8_t>(text.begin(), text.end()));
    // The order counts: empty the lake, read the renamed file, then rebuild the tables from it.
    // The values are purged again because the first reload filled them.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(TempPath("storage-renamed.lake").c_str())));
    ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    m_values.PurgeStore();
    // Started by command this time and not by the button, with the path as its text argument,
    // while the dialog is closed.
    ASSERT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), 1);
    m_reloader->Tick();
    Command(mcInsertCandidate, 0, L"GBX-1");
    m_reloader->Tick();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdSummary), L"2 unknown value keys found:");
    // Columns: test step, instrument, channel, location, parameter, application signal.
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::wstring>>{
                          {L"Run up", L"Spectrum", L"Input shaft", L"Gear 1", L"Spectral", L" "},
                          {L"Run up", L"Level", L"Housing", L"Bearing", L"RMS", L" "},
                      }));
    // Listed keys alternate between white and light blue, unlike the light green of the good
    // outcome.
    EXPECT_EQ(Background(0), CArchiveReloaderDialog::kWhite);
    EXPECT_EQ(Background(1), CArchiveReloaderDialog::kLightBlue);
    EXPECT_GT(facettatest::RenderPicture(*Dialog(), "archive-reloader-unknown.png"), 2000u);
    m_reloader->Tick();
}

TEST_F(ReloaderDialogTest, ANameThatIsNoArchiveCannotBeLoaded) {
    // Set before the dialog opens, so this also checks that a new dialog takes over the reloader's
    // path.
    m_reloader->ArchivPfad(CString(Path("missing.mzq").c_str()));
    m_reloader->OnPopupDialog();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdPath),
              CString(Path("missing.mzq").c_str()));
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(CArchiveReloaderDialog::IdLoad, BN_CLICKED), 0);
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdStatus),
              L"Errors occured while checking archive.");
    // The refused load leaves the reloader idle, so the command below can start the next one.
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    // A reload the main program starts shows its archive in the open dialog.
    const std::string path = WriteArchive();
    m_values.PurgeStore();
    ASSERT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), 1);
    // Runs kInsertTicks + 1 ticks, as both ends are counted, and no candidate is inserted
    // meanwhile. The reload therefore ends with the error text checked below, although the archive
    // itself is readable and its serial number is shown.
    for (int i = 0; i <= CArchiveReloader::kInsertTicks; ++i)
        m_reloader->Tick();
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdPath), CString(path.c_str()));
    EXPECT_GE(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdInformation).Find(L"Serial number: 4711"),
              0);
    EXPECT_EQ(facettatest::ControlText(*Dialog(), CArchiveReloaderDialog::IdStatus),
              L"Errors occured while loading data.");
    // Shown again: the same window comes to the front.
    CWnd* first = Dialog();
    m_reloader->OnPopupDialog();
    EXPECT_EQ(Dialog(), first);
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The German interface language: the texts come from the library's string table.
TEST_F(ReloaderDialogTest, GermanTextsOfTheReloaderOptionsAndFileSearchDialogs) {
    // The language holds for the whole process, so a guard sets it back even when an ASSERT leaves
    // the test early. As the first local it is destroyed last, after the options dialog.
    struct German {
        German() { platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)); }
        ~German() { platform::SetResourceLanguage(0); }
    } german;
    m_reloader->OnPopupDialog();
    ASSERT_NE(Dialog(), nullptr);
    for (auto [id, text] : std::initializer_list<std::pair<int, wchar_t const*>>{
             {1201, L"Archiv:"}, {CArchiveReloaderDialog::IdLoad, L"Daten laden"}, {IDCANCEL, L"Abbruch"}})
        EXPECT_EQ(facettatest::ControlText(*Dialog(), id), CString(text)) << id;
    EXPECT_GT(facettatest::RenderPicture(*Dialog(), "archive-reloader-german.png"), 2000u);
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);

    CArchivInhaltDialog options(m_storage->ArchivInhalt());
    // Returns with the window open, so the checks can follow directly and need no queued step.
    options.Show();
    ASSERT_TRUE(options.IsWindow());
    CString title;
    options.GetWindowText(title);
    EXPECT_EQ(title, L"Archivierungs-Optionen");

    // Control texts by their id, with the window title under 0. Comparing the whole map afterwards
    // also fails if the step never ran, as the map would then be empty.
    std::map<int, CString> search;
    Retrying([&] {
        CFileSucheDialog* dialog = Up(CFileSucheDialog::Shown());
        if (dialog == nullptr)
            return false;
        dialog->GetWindowText(search[0]);
        // The casts give all entries the type int; the loop could not deduce one type from a mix
        // of int and enumerators.
        for (int id : {1001, 1002, int(CFileSucheDialog::IdSearch), int(IDCANCEL)})
            search[id] = facettatest::ControlText(*dialog, id);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    CString folder = L"kept";
    EXPECT_EQ(cairnel::GetManagerWindows()->AskSearchFolder(L"wanted.mzq", folder), IDCANCEL);
    EXPECT_EQ(search, (std::map<int, CString>{
                          {0, L"Datei gesucht"},
                          {1001, L"Datei"},
                          {1002, L"konnte nicht gefunden werden.\nBitte stellen Sie die Datei bereit oder \u00e4ndern "
                                 L"Sie den Suchpfad:"},
                          {CFileSucheDialog::IdSearch, L"Suchen..."},
                          {IDCANCEL, L"Abbruch"},
                      }));
}

}  // namespace
