#pragma once
// CRevoraraduzoEngine: the viewer's application logic without windows. It reads the command
// line, chooses the project base file, starts a project (seas, registry values, write
// protection, the archive presentation), switches projects, decides what is saved at a switch,
// at the end and on the explicit save, keeps the locks of the project's settings and computes
// the window title. The frame (when there is one) follows through its hooks. Main thread only.

#include "presentation/engine/RevoraraduzoArchiveInfo.h"
#include "presentation/engine/RevoraraduzoCommandLine.h"
#include "presentation/engine/RevoraraduzoPresentation.h"
#include "presentation/engine/ProjektFavoriten.h"
#include "presentation/engine/RevoraraduzoProjektDialoge.h"

#include "platform/core/CString.h"
#include "platform/core/RecentFileList.h"

#include <functional>
#include <memory>
#include <vector>

#include "presentation/RevoraraduzoEngineExport.h"

class CCentralMessageService;
class CSeaBase;
class CResourceSea;

class REVORARADUZOENGINE_EXPORT CRevoraraduzoEngine {
public:
    // The program's settings below HKEY_CURRENT_USER.
    static constexpr wchar_t const* kProfileKey = L"Software\\Brenlo\\Revoraraduzo";
    static constexpr unsigned short kNoLanguage = 0x0400;

    // What the frame does for the engine; each may be left empty.
    struct FrameHooks {
        std::function<void()> listenAktualisieren;  // refill the bar's two lists
        std::function<void()> grenzenKnopfAktualisieren;
        std::function<void(bool running)> rapportKnopf;
        std::function<void()> positionenSpeichern;      // the main window's manager stores its position
        std::function<void()> allePositionenSpeichern;  // every window manager stores its position
        std::function<void()> positionenLesen;          // a new manager reads the main window's position
        std::function<void()> titelGeaendert;
        std::function<void()> hauptfensterSchliessen;  // post a close to the main window
    };

    enum class Start {
        Running,
        WithoutProject,
        Refused,
        Help
    };

    CRevoraraduzoEngine();
    ~CRevoraraduzoEngine();
    CRevoraraduzoEngine(CRevoraraduzoEngine const&) = delete;
    CRevoraraduzoEngine& operator=(CRevoraraduzoEngine const&) = delete;

    void SetPresentationFactory(RevoraraduzoPresentationFactory factory) { m_factory = std::move(factory); }
    void SetFrameHooks(FrameHooks hooks) { m_hooks = std::move(hooks); }
    // The program file named in the seas (the running program's by default).
    void SetProgramFile(CString const& file) { m_programFile = file; }
    CString const& Programmdatei() const { return m_programFile; }

    // The start after the frame exists: registry, command line, base file, seas, project,
    // archive. Help: nothing started. Refused: the program ends (the user was told why).
    Start StartUp(std::vector<CString> const& arguments);
    // The program's end: the presentation goes, the seas are saved as the project allows.
    void ShutDown();
    // A rendering run (-render): the start took neither the archives' project nor the registry,
    // wrote nothing, and loaded every archive argument in order. What went wrong so far, one
    // line each (empty when nothing did); the frame adds its own.
    bool Rendert() const { return m_arguments.render; }
    CString const& RenderProbleme() const { return m_renderProblem; }
    void RenderProblem(CString const& problem);

    bool ProjektAusArchiv(CString const& archive, CString& basePath);
    bool BasisDateiErfragen(CString& path, bool ask);
    bool ProjektStarten(CString const& path, bool fromArchive);
    bool ProjektWechseln(CString const& path);
    void StartArchivLaden(CString const& archive);
    // A file from the recent-file list or the shell; false when it did not open.
    bool DateiOeffnen(CString const& path);
    // Entry `index` of the recent-file list opened; an entry that does not open leaves the list.
    bool LetzteDateiOeffnen(int index);
    // Files dropped on the main window, in order (ignored without a presentation).
    void DateienAbgelegt(std::vector<CString> const& paths);

    // The bar's limits button: the next mode (0, 1, 2, then 0) set in the presentation; the
    // mode it reports back (-1 without a presentation).
    int GrenzenWechseln();
    // The limits mode the presentation reports (-1 without one).
    int GrenzenModus();
    // The bar's start button: only while no rapport runs, the chosen rapport (item data and
    // name, either may be empty) is started. False when nothing was started.
    bool RapportStarten(void const* item, CString const& name);
    // Command 3019: the flag turns over and the presentation is told.
    void SedimentfilterUmschalten();
    // The tool tip of the bar's layout list (1000) or rapport list (1002) for the list's text,
    // at most 79 characters; empty for other controls.
    static CString ListenTip(unsigned control, CString const& text);

    // Command 3002: a base file asked for (string 11, filter 19, in the default project
    // location) and switched to; false when cancelled or the switch failed.
    bool ProjektWechselnFragen();
    // Command 3011: while no rapport is kept running, the favourites dialog; a project chosen
    // there is switched to. False when nothing was shown.
    bool FavoritenZeigen();
    // Command 3013: string 23 with OK and Cancel; true when the program is to end at once.
    static bool NotausgangBestaetigt();
    // Command 3035: the single-monitor mode turned over and stored (1 or 0); the new mode.
    static bool NurHauptmonitorUmschalten();
    // Command 3026 after the language dialog: the new language is kept, stored in the project
    // (hexadecimal) and told to the presentation (code 8); it applies from the next start.
    void SpracheGewaehlt(unsigned short language);

    // The program's commands that act on the project or its presentation (the frame keeps the
    // output window's, the emergency exit's and the framework's): true when the id is one of
    // them. One that needs the presentation does nothing without one.
    bool Kommando(unsigned id);
    struct KommandoZustand {
        bool enabled = true;
        bool checked = false;
    };
    // Enabled and checked as the menu shows a command now.
    KommandoZustand Zustand(unsigned id) const;
    // Between the presentation's rapport start and end notifications.
    bool RapportLaeuft() const { return m_rapportLaeuft; }

    // The explicit save (Ctrl+S).
    void ExplizitSpeichern();
    // The four locks of the project's settings (true: not saved).
    struct Sperren {
        bool layouts = false;
        bool rapports = false;
        bool fensterpositionen = false;
        bool assistenten = false;
        bool operator==(Sperren const&) const = default;
    };
    Sperren SperrenLesen() const;
    // What the write-protection dialog shows: the four lock states, which buttons can change,
    // and the hint (string 3023 under global write protection, 3021 in a borrowed project,
    // else 3020).
    struct SperrenAnsicht {
        Sperren sperren;
        bool layoutsAenderbar = true;
        bool rapportsAenderbar = true;
        bool fensterpositionenAenderbar = true;
        bool assistentenAenderbar = true;
        unsigned hinweis = 0;
    };
    SperrenAnsicht SperrenDialogOeffnen() const;
    // The dialog's OK: the locks are taken unless the project is write-protected.
    bool SperrenDialogOk(Sperren const& locks) { return SperrenSetzen(locks); }
    // False (nothing changed) when write-protected or without seas.
    bool SperrenSetzen(Sperren const& locks);

    void FensterTitelAktualisieren();
    CString const& FensterTitel() const { return m_title; }
    // The favourites and the current project; loaded at the start, saved at the end.
    CProjektFavoriten& Favoriten() { return m_favoriten; }
    // The project dialogs (new project, project folder, settings, file types) the window
    // library shows; see RevoraraduzoProjektDialoge.h.
    void SetProjektDialoge(RevoraraduzoProjektDialoge dialogs) { m_projektDialoge = std::move(dialogs); }
    RevoraraduzoProjektDialoge const& ProjektDialoge() const { return m_projektDialoge; }
    // Command 3016: the new-project dialog; on OK the switch to its base file.
    bool NeuesProjekt();
    // Command 3014: the project settings around their dialog; false when nothing was shown.
    bool EinstellungenZeigen();

    // Registry values of the program (sections Settings, BasisSee, ApplicationSettings).
    static unsigned long ProfileInt(wchar_t const* section, wchar_t const* name, unsigned long fallback);
    static CString ProfileString(wchar_t const* section, wchar_t const* name);
    static bool WriteProfileInt(wchar_t const* section, wchar_t const* name, unsigned long value);
    static bool WriteProfileString(wchar_t const* section, wchar_t const* name, wchar_t const* value);

    // State.
    bool ProjektLaeuft() const { return m_presentation != nullptr; }
    RevoraraduzoPresentation* Presentation() const { return m_presentation.get(); }
    RevoraraduzoArguments const& Arguments() const { return m_arguments; }
    RevoraraduzoArchiveInfos const& ArchivProjektInfos() const { return m_archiveInfos; }
    CString const& DefaultProjectLocation() const { return m_defaultProjectLocation; }
    CString const& BasePath() const { return m_basePath; }
    bool ProjektSchreibgeschuetzt() const { return m_projectWriteProtected; }
    bool SchreibschutzOption() const { return m_arguments.writeProtected; }
    bool Schreibgeschuetzt() const { return m_projectWriteProtected || m_arguments.writeProtected; }
    bool Sedimentfilter() const { return m_sediment; }
    void Sedimentfilter(bool on) { m_sediment = on; }
    unsigned short Sprache() const { return m_language; }
    // The recent-file list, newest first (7 entries), kept in the registry under the profile key.
    std::vector<CString> const& ZuletztGeoeffnet() const { return m_recent.Names(); }
    CRecentFileList& ZuletztListe() { return m_recent; }

private:
    bool InitSeas(CString const& path);
    void SeasSpeichern(bool savePreferencesByDefault);
    void SeasAufraeumen();
    void ProjektBeenden();
    void RenderArchiveLaden();
    void ZuletztSpeichern();
    static void Hook(std::function<void()> const& hook) {
        if (hook)
            hook();
    }

    RevoraraduzoPresentationFactory m_factory;
    FrameHooks m_hooks;
    RevoraraduzoArguments m_arguments;
    RevoraraduzoArchiveInfos m_archiveInfos;
    std::unique_ptr<CSeaBase> m_seas;
    std::unique_ptr<RevoraraduzoPresentation> m_presentation;
    // Lives as long as one project: the modules' main-thread callbacks run while it exists.
    std::unique_ptr<CCentralMessageService> m_messageService;
    CString m_defaultProjectLocation;
    CString m_basePath;
    CString m_programFile;
    CProjektFavoriten m_favoriten;
    bool m_favoritenGeladen = false;
    RevoraraduzoProjektDialoge m_projektDialoge;
    CString m_title;
    CString m_renderProblem;
    CRecentFileList m_recent;
    bool m_projectWriteProtected = false;
    bool m_sediment = false;
    bool m_rapportLaeuft = false;
    unsigned short m_language = kNoLanguage;
};
