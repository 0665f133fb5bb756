// The archive presentation module behind the viewer's narrow interface. What the module does
// not offer yet answers as "not done": the limits mode, the lists of layouts and rapports, the
// printing of all pages and the sediment filter return 0, the rapport question 7 (none runs),
// loading a layout false; the pages are shown by showing the dialog.

#include "presentation/engine/RevoraraduzoPresentation.h"

#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "module-framework/ModuleTreeManager.h"

namespace {

class PellionPresentation final : public RevoraraduzoPresentation {
public:
    PellionPresentation(CResourceSea* applicationSea, CString const& projectFolder) {
        m_tree = std::make_unique<CModuleTreeManager>();
        m_modul = new CGtrArchivPresent();
        m_modul->ConnectCommandDispatcher(m_tree->CommandDispatcher());
        m_modul->AttachApplicationSea(applicationSea, projectFolder);
        m_modul->Create(L"ArchivPresent", nullptr);
        m_tree->Attach(m_modul);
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
    static void Call(std::function<void()> const& callback) {
        if (callback)
            callback();
    }
    ~PellionPresentation() override {
        m_tree->DeleteModules();
        m_modul = nullptr;
    }
    PellionPresentation(PellionPresentation const&) = delete;
    PellionPresentation& operator=(PellionPresentation const&) = delete;

    bool ArchivLaden(CString const& path, bool add) override { return m_modul->ArchivLaden(path, add); }
    void ArchivLadenAbschliessen() override { m_modul->ArchivLadenAbschliessen(); }
    long ExternesKommando(unsigned long code, void const*, wchar_t const* text, long) override {
        switch (code) {
        case kArchives:
            if (text == nullptr || *text == L'\0') {
                m_modul->AlleArchiveEntfernen();
                return 1;
            }
            return m_modul->ArchivLaden(text, false) ? 1 : 0;
        case kStartRapport: return m_modul->StarteRapport(text, true, false, 0) ? 1 : 0;
        case kDatabasePage: m_modul->DatenbankSeiteZeigen(text != nullptr && text[0] == L'1'); return 1;
        default: return 0;
        }
    }
    void DialogZeigen() override { m_modul->OnPopupDialog(); }
    bool ZeigeArchivSeite() override {
        m_modul->DialogZeigen();
        return m_modul->DialogOffen();
    }
    bool ZeigeListenSeite() override { return ZeigeArchivSeite(); }
    bool ZeigeLayoutSeite() override { return ZeigeArchivSeite(); }
    bool LayoutLaden(CString const&) override { return false; }
    int RapportLaeuftAbbruchFragen() override { return 7; }
    bool GelieheneProjekte() const override { return m_modul->GelieheneProjekte(); }
    CCommandDispatcher* Dispatcher() override { return m_tree->CommandDispatcher(); }
    CGtrArchivPresent* Modul() override { return m_modul; }

private:
    std::unique_ptr<CModuleTreeManager> m_tree;
    CGtrArchivPresent* m_modul = nullptr;
};

}  // namespace

std::unique_ptr<RevoraraduzoPresentation> MakePellionPresentation(CResourceSea* applicationSea,
                                                                  CString const& projectFolder) {
    return std::make_unique<PellionPresentation>(applicationSea, projectFolder);
}
