// The archive presentation module behind the viewer's narrow interface. The numbered codes go to
// the module's own handler; the pages are chosen on its sheet once the sheet is shown.

#include "presentation/engine/RevoraraduzoPresentation.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive-presentation/presentation/PraesentationFenster.h"

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "module-framework/ModuleTreeManager.h"

namespace {

// The module's picture in the module tree.
constexpr int kModulBitmap = 55;

// Adapts the module to the interface. The tree deletes the module, m_modul is only a pointer to
// it, and most calls go straight through; the others choose a page, cast a page pointer or reroute
// a command.
class PellionPresentation final : public RevoraraduzoPresentation {
public:
    PellionPresentation(CResourceSea* applicationSea, CString const& projectFolder) {
        m_tree = std::make_unique<CModuleTreeManager>();
        m_modul = new CGtrArchivPresent();
        m_modul->ConnectCommandDispatcher(m_tree->CommandDispatcher());
        m_modul->AttachApplicationSea(applicationSea, projectFolder);
        m_modul->SetBitmapId(kModulBitmap);
        m_modul->SetUserIfName(RevoraraduzoString(revoraraduzo_text::ArchiveAuswerten));
        m_modul->Create(L"ArchivPresent", nullptr);
        // Without a presentation window the shared pointer stays empty and the module is given a
        // null dialog.
        if (pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster())
            m_abfrageDialog = fenster->AbfrageDialogMachen();
        m_modul->ResultDbQueryDialogAnbinden(m_abfrageDialog.get());
        m_tree->Attach(m_modul);
        // The three delegates hold a plain pointer to this object, so the modules must be deleted
        // while it is still whole, as the destructor body does. They are set after Create and
        // Attach, so notifications sent before that do not arrive here.
        m_modul->LayoutsOderRapportsGeaendert =
            CVoidDelegate(new CClientVoidDelegate_Imp<PellionPresentation>(this, &PellionPresentation::Listen));
        m_modul->RapportGestartet =
            CVoidDelegate(new CClientVoidDelegate_Imp<PellionPresentation>(this, &PellionPresentation::Gestartet));
        m_modul->RapportBeendet =
            CVoidDelegate(new CClientVoidDelegate_Imp<PellionPresentation>(this, &PellionPresentation::Beendet));
    }
    void Listen() { Call(listenGeaendert); }
    void Gestartet() { Call(rapportGestartet); }
    void Beendet() { Call(rapportBeendet); }
    // The callbacks are read at call time, so they may be set or replaced after construction; an
    // empty one is skipped.
    static void Call(std::function<void()> const& callback) {
        if (callback)
            callback();
    }
    // The modules go first, while the query dialog they were given and the delegates' target still
    // exist. Only then are the members destroyed, in reverse order of declaration: the tree, then
    // the dialog.
    ~PellionPresentation() override {
        m_tree->DeleteModules();
        m_modul = nullptr;
    }
    PellionPresentation(PellionPresentation const&) = delete;
    PellionPresentation& operator=(PellionPresentation const&) = delete;

    bool ArchivLaden(CString const& path, bool add) override { return m_modul->ArchivLaden(path, add); }
    void ArchivLadenAbschliessen() override { m_modul->ArchivLadenAbschliessen(); }
    // A rapport start (code 51) without data goes to StarteRapport and becomes 1 or 0; with data,
    // or for another code, the module's handler decides the result. The last argument is ignored
    // and the handler gets null in its place.
    long ExternesKommando(unsigned long code, void const* data, wchar_t const* text, long) override {
        // The module takes a rapport's replacements only with a list item; an archive's rapport
        // has none but carries its values in the text.
        if (code == kStartRapport && data == nullptr)
            return m_modul->StarteRapport(text, true, false, 0) ? 1 : 0;
        return m_modul->OnExternesKommando(code, data, text, nullptr);
    }
    // Takes the module's popup route; the page methods below go through SeiteZeigen, which calls
    // the module's own DialogZeigen instead.
    void DialogZeigen() override { m_modul->OnPopupDialog(); }
    bool ZeigeArchivSeite() override { return SeiteZeigen(L'A'); }
    bool ZeigeListenSeite() override { return SeiteZeigen(L'L'); }
    bool ZeigeLayoutSeite() override { return SeiteZeigen(L'Y'); }
    bool ZeigeRapportSeite() override { return SeiteZeigen(L'R'); }
    void AlleLayoutsOeffnen() override { m_modul->AlleLayoutsOeffnen(); }
    void AlleSeitenWischen() override { m_modul->AlleSeitenWischen(); }
    void AlleLayoutsSchliessen() override { m_modul->AlleLayoutsSchliessen(); }
    void LayoutSeiteZeigen(void* page) override {
        // The void pointer must have been made from a CLayoutViewContainer pointer, since the cast
        // back is unchecked. LayoutSeiteNachName returns such a pointer or null, and null does
        // nothing here.
        if (page != nullptr)
            static_cast<CLayoutViewContainer*>(page)->ShowView();
    }
    void LayoutSeiteWischen(void* page) override {
        if (page == nullptr)
            return;
        auto* layout = static_cast<CLayoutViewContainer*>(page);
        // The command object lives only for the length of this method. The redraw is asked for
        // after the wipe, so that it shows the page as the wipe left it.
        CGraphModCommand command(L"TafelWischen", 0);
        layout->ProcessGMCommand(&command, L"-");
        layout->Invalidate(1);
    }
    void* LayoutSeiteNachName(CString const& name) override {
        CGtrArPrLayouts* layouts = m_modul->LayoutSeite();
        if (layouts == nullptr)
            return nullptr;
        // The cast has to happen before the result turns into void*: it checks the type and yields
        // the address the two page methods above cast back from. Another type gives null, and null
        // stays null.
        return dynamic_cast<CLayoutViewContainer*>(layouts->LayoutSuchen(name));
    }
    int ZugeordneteDatenZeigen() override { return m_modul->ZugeordneteDatenZeigen(); }
    // The module tells of new pages only when its page window made them: the bar's lists are
    // told here.
    bool LayoutLaden(CString const& path) override {
        if (m_modul->LayoutLaden(path) == nullptr)
            return false;
        Listen();
        return true;
    }
    // 7 without a running rapport, else the user's answer: 6 keeps it running, 2 cancels it.
    int RapportLaeuftAbbruchFragen() override { return m_modul->RapportLaeuftAbbruchFragen(); }
    bool GelieheneProjekte() const override { return m_modul->GelieheneProjekte(); }
    void KomplettEntleeren() override { m_modul->KomplettEntleeren(); }
    void ArchivLadenInteraktiv(bool folder) override {
        if (folder)
            m_modul->ArchivOrdnerLadenInteraktiv();
        else
            m_modul->ArchivLadenInteraktiv();
    }
    void KontextKommando(int number) override { m_modul->ProcessContextMenu(number); }
    void ArchivKurvenEditorRufen() override { m_modul->ArchivKurvenEditorRufen(); }
    // The database page in the sheet is where the queries are made.
    void DatenbankAssistentRufen() override {
        // The page is put into the sheet first when it is not there yet, so that the selection
        // below has a page to go to. This method returns nothing, so a sheet that did not open is
        // not reported.
        if (!m_modul->DatenbankSeiteSichtbar())
            m_modul->DatenbankSeiteZeigen(true);
        SeiteZeigen(L'S');
    }
    void DatenbankVerzeichnisseOrganisieren() override { m_modul->DatenbankVerzeichnisseOrganisieren(); }
    void ArchivVergleichRufen() override { m_modul->ArchivVergleichRufen(); }
    bool DatenbankSeiteSichtbar() const override { return m_modul->DatenbankSeiteSichtbar(); }
    bool ExtraktorExceptions() const override { return m_modul->ExtraktorExceptions(); }
    void ExtraktorExceptions(bool on) override { m_modul->ExtraktorExceptions(on); }
    bool AutoRefreshMessungen() const override { return m_modul->AutoRefreshMessungen(); }
    void AutoRefreshMessungen(bool on) override { m_modul->AutoRefreshMessungen(on); }
    void NeueProjektEinstellungen() override { m_modul->NeueProjektEinstellungen(); }
    // Belongs to the tree, so the pointer is good only as long as this presentation lives.
    CCommandDispatcher* Dispatcher() override { return m_tree->CommandDispatcher(); }
    CGtrArchivPresent* Modul() override { return m_modul; }

private:
    // The sheet is shown, then brought to the page; false when no sheet window came.
    bool SeiteZeigen(wchar_t page) {
        // Whether the sheet came up is asked from DialogOffen afterwards. True says that the sheet
        // is open; the page is selected only if there is a PraesentationFenster.
        m_modul->DialogZeigen();
        if (!m_modul->DialogOffen())
            return false;
        if (pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster())
            fenster->SeiteWaehlen(*m_modul, page);
        return true;
    }

    // Goes after the tree.
    std::shared_ptr<CResultDbQueryDialog> m_abfrageDialog;
    std::unique_ptr<CModuleTreeManager> m_tree;
    CGtrArchivPresent* m_modul = nullptr;
};

}  // namespace

std::unique_ptr<RevoraraduzoPresentation> MakePellionPresentation(CResourceSea* applicationSea,
                                                                  CString const& projectFolder) {
    return std::make_unique<PellionPresentation>(applicationSea, projectFolder);
}
