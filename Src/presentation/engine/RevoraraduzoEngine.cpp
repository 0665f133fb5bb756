/*
 * Runs the life of a project: it finds the base file, opens the seas, creates the message service
 * and the presentation, and takes all of it down again on a switch or at the end. StartUp and
 * ProjektWechseln both go through InitSeas and then ProjektStarten, which needs the seas open.
 * Kommando maps menu ids to engine methods or presentation calls, and results reach the window
 * through m_hooks. A rendering run takes the same path but asks nothing, stores nothing in the
 * registry and collects its problems in m_renderProblem.
 */
#include "presentation/engine/RevoraraduzoEngine.h"

#include "presentation/engine/ProjektAnlegen.h"
#include "presentation/engine/ProjektOptionen.h"
#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "archive/GtrExtraktor.h"

#include "module-framework/CommandDispatcher.h"
#include "Runcible/CentralMessageService.h"
#include "module-framework/CommandNames.h"

#include "file-services/FileErrors.h"
#include "file-services/FileOperations.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/RegistryKey.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "production-database/DatabaseConnectionData.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/core/UserFolders.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace text = revoraraduzo_text;

// A text with every folder given with a drive letter ("C:\\Brenlo\\...", up to the next blank)
// as the user's folder of it: the machine has no drives.
CString MitOrtsordnern(CString text) {
    for (int i = 0; i + 2 < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        bool const letter = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
        // The letter must open the text or follow a blank, so the last letter of a longer word
        // before ":\" is not taken for a drive.
        if (!letter || text[i + 1] != L':' || text[i + 2] != L'\\' || (i > 0 && text[i - 1] != L' '))
            continue;
        int end = i;
        while (end < text.GetLength() && text[end] != L' ' && text[end] != L'\n')
            ++end;
        CString const folder = platform::UserFolderOf(text.Mid(i, end - i));
        text = text.Left(i) + folder + text.Mid(end);
        // Moves past the inserted folder, so the replacement is not scanned again. In "in
        // C:\Brenlo x" the path runs from 3 to 12; after the exchange the scan goes on behind the
        // blank that ended it.
        i += folder.GetLength();
    }
    return text;
}

constexpr wchar_t const* kSettings = L"Settings";
constexpr wchar_t const* kBasisSee = L"BasisSee";
constexpr size_t kRecentFiles = 7;

// Sections lie below the profile key, with "\" as the separator between registry keys.
CString SectionKey(wchar_t const* section) { return CString(CRevoraraduzoEngine::kProfileKey) + L"\\" + section; }

// A leading "/" is what counts; callers put the current or the default folder in front of anything
// else.
bool Absolute(CString const& path) { return !path.IsEmpty() && path[0] == L'/'; }

// The database passwords of a project are sealed under the user's key: they stay with the user,
// under the project's base path, and the project's files hold none.
void UserValuesOfProject(CString const& base) {
    CString project = base;
    // "\" would split the path into nested registry keys; with "/" the whole path stays one key
    // name below "Projektwerte".
    project.Replace(L'\\', L'/');
    CString const section = SectionKey(CString(L"Projektwerte\\") + project);
    CDatabaseConnectionData::UserValueStore store;
    // The section is captured by value because the store outlives this call. Reading just opens
    // the key, so looking for a value creates no section; writing creates it when needed.
    store.read = [section](CString const& key, CString& value) {
        CRegistryKey registry;
        return registry.Open(section) && registry.GetStringValue(value, key);
    };
    store.write = [section](CString const& key, CString const& value) {
        CRegistryKey registry;
        return registry.Create(section) && registry.SetStringValue(value, key);
    };
    CDatabaseConnectionData::KeepUserValuesIn(std::move(store));
}

CString WithSeparator(CString folder) {
    // An empty folder stays empty; a separator added to it would make it the root folder.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\' && folder[folder.GetLength() - 1] != L'/')
        folder += L'/';
    return folder;
}

// A base file that cannot be written, or whose state cannot be read, protects its project.
bool ReadOnly(CString const& path) {
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return true;
    return FileIO::GetFileReadOnly(path) || ::access(platform::ToUtf8(path).c_str(), W_OK) != 0;
}

CString CurrentFolder() {
    // The error code keeps a failure from throwing; the result is then an empty text.
    std::error_code error;
    return platform::FromUtf8(std::filesystem::current_path(error).string());
}

CString ProgramFile() {
    std::error_code error;
    // The link names the running program's own file; if it cannot be read, the text is empty.
    return platform::FromUtf8(std::filesystem::read_symlink("/proc/self/exe", error).string());
}

// The compiler's date in the form "Dec 21 2026".
CString BuildDate() {
    CString date(__DATE__);
    // The compiler pads a one-digit day with a blank: "Dec  1 2026" becomes "Dec 1 2026".
    date.Replace(L"  ", L" ");
    return date;
}

void SaveIfChanged(CResourceSea* sea) {
    // An unmodified sea is not written at all. A failed write is shown to the user and not
    // returned, so callers go on as after a success.
    if (sea != nullptr && sea->Modified() && !sea->UpdateFile())
        FileIO::ShowWriteError(sea->Filename());
}

bool Setting(wchar_t const* name) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Without an application sea the answer is true, and true is also the default passed for the
    // value, so saving is allowed unless the project turns it off.
    return application == nullptr || application->LookupGetBool(name, 0, true);
}

void SetSetting(wchar_t const* name, bool value) {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetBool(name, value);
}

void StopMessageService(std::unique_ptr<CCentralMessageService>& service) {
    // An empty pointer ends here, which lets the destructor, ProjektBeenden and ShutDown call this
    // one after another without stopping the service twice.
    if (!service)
        return;
    CCentralMessageService::StopService();
    service.reset();
}

void SetGlobalProtection(bool on) {
    // The flag goes into the messages sea, where code that does not know the engine can look it
    // up.
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(L"GlobalerSchreibschutz", on);
}

}  // namespace

CRevoraraduzoEngine::CRevoraraduzoEngine()
    : m_factory(&MakePellionPresentation),
      m_defaultProjectLocation(platform::UserFolderOf(L"C:\\Brenlo\\Analysis\\Presentations\\")),
      m_programFile(ProgramFile()),
      m_recent(revoraraduzo::kLetzteDatei, L"Recent File List", L"File%d", static_cast<int>(kRecentFiles)) {}

CRevoraraduzoEngine::~CRevoraraduzoEngine() {
    // The presentation goes first because its callbacks hold a pointer to this engine. Nothing is
    // saved here; that is done by ShutDown, after which these three steps find nothing left to do.
    m_presentation.reset();
    StopMessageService(m_messageService);
    SeasAufraeumen();
}

unsigned long CRevoraraduzoEngine::ProfileInt(wchar_t const* section, wchar_t const* name, unsigned long fallback) {
    CRegistryKey key;
    unsigned long value = fallback;
    // A missing section and a missing value both end in the fallback, so callers cannot tell them
    // apart from a stored value that equals it.
    if (!key.Open(SectionKey(section)) || !key.GetIntValue(value, name))
        return fallback;
    return value;
}

CString CRevoraraduzoEngine::ProfileString(wchar_t const* section, wchar_t const* name) {
    CRegistryKey key;
    CString value;
    if (!key.Open(SectionKey(section)) || !key.GetStringValue(value, name))
        return CString();
    return value;
}

// A value that is stored already is not written again (every write rewrites the store safely).
bool CRevoraraduzoEngine::WriteProfileInt(wchar_t const* section, wchar_t const* name, unsigned long value) {
    CRegistryKey key;
    if (!key.Create(SectionKey(section)))
        return false;
    unsigned long stored = 0;
    // The comparison counts just when the value could be read. A missing value is therefore
    // written even if it is 0, the number `stored` starts with.
    return (key.GetIntValue(stored, name) && stored == value) || key.SetIntValue(value, name);
}

bool CRevoraraduzoEngine::WriteProfileString(wchar_t const* section, wchar_t const* name, wchar_t const* value) {
    CRegistryKey key;
    if (!key.Create(SectionKey(section)))
        return false;
    CString stored;
    // As with the numbers, a missing value is written even when the new text is empty.
    return (key.GetStringValue(stored, name) && stored == value) || key.SetStringValue(value, name);
}

// Settles the options first, then the base file, then opens the seas and starts the project. The
// result tells the caller whether to show the help, to end, to go on without a project or to run.
CRevoraraduzoEngine::Start CRevoraraduzoEngine::StartUp(std::vector<CString> const& arguments) {
    CString const stored = ProfileString(kBasisSee, L"DefaultProjectLocation");
    // A stored folder that has since gone is passed over, and the location set by the constructor
    // stays.
    if (!stored.IsEmpty() && FileIO::FolderExists(WithSeparator(stored)))
        m_defaultProjectLocation = WithSeparator(stored);

    m_arguments =
        ReadRevoraraduzoArguments(arguments, [](CString const& folder) { return FileIO::FolderExists(folder); });
    // Loading may move favourites of the old form to the new one: not in a rendering run.
    if (!m_favoritenGeladen && !m_arguments.render) {
        m_favoriten.FavoritenLaden();
        m_favoritenGeladen = true;
    }
    // Help ends the start before any project is looked for or any sea is opened.
    if (m_arguments.help)
        return Start::Help;
    if (m_arguments.attachDebug)
        ::AfxMessageBox(L"Jetzt ist die Gelegenheit, einen Debugger anzubinden!", MB_OK);
    for (CString const& archive : m_arguments.tooLong)
        PrWin::Output(RevoraraduzoFormat(text::ArchivZuLang, archive), PrWin::CatInternal, PrWin::StyleWarning);
    // The command line is applied after the stored location and so wins over it for this run.
    if (!m_arguments.defaultProjectLocation.IsEmpty())
        m_defaultProjectLocation = m_arguments.defaultProjectLocation;
    // A rendering run leaves everything as it found it and asks nobody.
    bool const render = m_arguments.render;
    if (!render)
        m_recent.ReadList(kProfileKey);
    if (render) {
        // Forcing both switches lets the ordinary start code below keep the run from changing the
        // project or the remembered path.
        m_arguments.writeProtected = true;
        m_arguments.dontRememberProject = true;
        for (CString const& archive : m_arguments.tooLong)
            RenderProblem(RevoraraduzoFormat(text::RenderArchivFehlt, archive));
    }

    CString base = m_arguments.baseFile;
    bool fromArchive = false;
    // A project taken from the archive overwrites `base`, so it wins over a base file named on the
    // command line. If none is taken, `base` keeps its value.
    if (!m_arguments.archive.IsEmpty() && !render)
        fromArchive = ProjektAusArchiv(m_arguments.archive, base);
    bool ask = m_arguments.blankStart;
    if (!base.IsEmpty() && !Absolute(base)) {
        // A relative name is resolved against the current folder. When that gives no usable base
        // file, the user is asked instead of being refused at once.
        base = WithSeparator(CurrentFolder()) + base;
        if (!CSeaBase::CheckBaseSea(base))
            ask = true;
    }
    // In place of the dialog a rendering run falls back on the project used last, provided its
    // file still exists.
    if (render && base.IsEmpty() && !ask) {
        CString const last = ProfileString(kBasisSee, L"BasisSeePfad");
        if (!last.IsEmpty() && FileIO::FileExists(last))
            base = last;
    }
    // Whatever would need a question ends a rendering run, and that includes -blankStart, which
    // sets `ask` from the beginning.
    if (render && (base.IsEmpty() || ask)) {
        RenderProblem(RevoraraduzoFormat(text::RenderOhneProjekt, base));
        return Start::Refused;
    }
    // The question replaces `base` even where one was given, as with -blankStart.
    if ((base.IsEmpty() || ask) && !BasisDateiErfragen(base, ask))
        return Start::Refused;
    // The seas would make a missing base file: it is checked first.
    if (!CSeaBase::CheckBaseSea(base) || !InitSeas(base)) {
        if (render)
            RenderProblem(RevoraraduzoFormat(text::RenderOhneProjekt, base));
        else
            ::AfxMessageBox(RevoraraduzoString(text::BasisFehler), MB_OK | MB_ICONERROR);
        return Start::Refused;
    }
    // From here on the base file has proved usable, so the welcome text is not shown at later
    // starts.
    if (!render)
        WriteProfileInt(kSettings, L"FirstTime", 0);
    // The title shows the favourite's label from the start, not only after the next switch (a
    // render run keeps the favourites as they are).
    if (!fromArchive && !render)
        m_favoriten.AktuellesProjektSetzen(base);
    FensterTitelAktualisieren();
    // The seas stay open when this fails, so WithoutProject leaves an engine with seas but
    // possibly no presentation.
    if (!ProjektStarten(base, fromArchive)) {
        if (render)
            RenderProblem(RevoraraduzoFormat(text::RenderOhneProjekt, base));
        return Start::WithoutProject;
    }
    if (render)
        RenderArchiveLaden();
    else if (!m_arguments.archive.IsEmpty()) {
        // The dialog is brought up before the archive given on the command line is loaded into it.
        m_presentation->DialogZeigen();
        StartArchivLaden(m_arguments.archive);
    }
    return Start::Running;
}

void CRevoraraduzoEngine::RenderProblem(CString const& problem) {
    // Problems are gathered one to a line, so a run can report several at its end.
    if (!m_renderProblem.IsEmpty())
        m_renderProblem += L"\n";
    m_renderProblem += problem;
}

void CRevoraraduzoEngine::RenderArchiveLaden() {
    bool loaded = false;
    for (CString const& archive : m_arguments.archives) {
        // The boxes fetch their data from the archive by the name it was loaded under.
        CString const path = Absolute(archive) ? archive : WithSeparator(CurrentFolder()) + archive;
        // An archive that fails is noted and the loop goes on; one that loads is enough for the
        // page.
        if (!FileIO::FileExists(path) || !m_presentation->ArchivLaden(path, true))
            RenderProblem(RevoraraduzoFormat(text::RenderArchivFehlt, archive));
        else
            loaded = true;
    }
    if (loaded) {
        // Called once after the last archive and not after each, since it closes the loading as a
        // whole.
        m_presentation->ArchivLadenAbschliessen();
        return;
    }
    // A page without data is no picture of the archives: the words that named none are told.
    CString ignored;
    // The quotes are built across the loop: the first word adds an opening quote, later ones close
    // and reopen, and the line below closes the last. The words a and b give "a", "b".
    for (CString const& word : m_arguments.ignored)
        ignored += (ignored.IsEmpty() ? L"\"" : L"\", \"") + word;
    if (!ignored.IsEmpty())
        ignored += L"\"";
    RenderProblem(RevoraraduzoFormat(text::RenderOhneArchiv, ignored));
}

bool CRevoraraduzoEngine::ProjektAusArchiv(CString const& archive, CString& basePath) {
    // The registry value 1 turns projects named by archives off before the archive is even opened.
    if (ProfileInt(kSettings, L"NetquillProjectOverride", 0) == 1)
        return false;
    // Emptied before reading, so an archive that fails or names no usable project leaves no pairs
    // of an earlier one behind.
    m_archiveInfos.clear();
    RevoraraduzoArchiveInfos infos;
    if (!ReadRevoraraduzoArchiveInfos(archive, infos))
        return false;
    RevoraraduzoArchiveProject const project = JudgeRevoraraduzoArchiveProject(infos, m_defaultProjectLocation);
    if (!project.named)
        return false;
    // A refusal is written to the output and the start goes on with the ordinary search for a base
    // file.
    if (!project.taken) {
        PrWin::Output(RevoraraduzoFormat(text::ArchivProjektAbgelehnt, project.reason), PrWin::CatInternal,
                      PrWin::StyleLine);
        return false;
    }
    basePath = project.basePath;
    // The pairs are kept just for an accepted project. StartArchivLaden takes the rapport from
    // them, so an archive whose project was refused cannot propose one.
    m_archiveInfos = std::move(infos);
    PrWin::Output(PrWin::CatInternal, L"InitInstance loads project \u201E%s\u201D\n\n", basePath.GetString());
    return true;
}

bool CRevoraraduzoEngine::BasisDateiErfragen(CString& path, bool ask) {
    // Overwrites what the caller passed in; this name is what remains there if the user cancels.
    path = L"Revoraraduzo.bse";
    // With `ask` the remembered path is left aside, so the first round always leads to a message
    // and the file dialog.
    CString candidate = ask ? CString() : ProfileString(kBasisSee, L"BasisSeePfad");
    bool firstTime = ProfileInt(kSettings, L"FirstTime", 1) != 0;
    // Each round tests the candidate first, so the remembered path and a file from the dialog go
    // through the same check. The loop ends with an existing file, a declined welcome or a
    // cancelled dialog.
    for (;;) {
        if (!candidate.IsEmpty() && FileIO::FileExists(candidate)) {
            path = candidate;
            return true;
        }
        // The welcome appears at most once per call; after it, a chosen file that does not exist
        // is answered with the message that names it.
        if (firstTime) {
            CString const welcome = RevoraraduzoString(text::ErsterStart1) + L"\n" +
                                    MitOrtsordnern(RevoraraduzoString(text::ErsterStart2)) + L"\n" +
                                    RevoraraduzoString(text::ErsterStart3) + L"\n\n" +
                                    RevoraraduzoString(text::ErsterStart4);
            if (::AfxMessageBox(welcome, MB_YESNO | MB_ICONINFORMATION) != IDYES)
                return false;
            firstTime = false;
        } else if (candidate.IsEmpty()) {
            ::AfxMessageBox(RevoraraduzoString(text::BasisNichtGefunden), MB_OK | MB_ICONQUESTION);
        } else {
            ::AfxMessageBox(RevoraraduzoFormat(text::BasisUngueltig, candidate), MB_OK | MB_ICONQUESTION);
        }
        platform::OpenFileRequest request;
        request.title = RevoraraduzoString(text::BasisdateiAuswaehlen);
        request.filter = RevoraraduzoString(text::BasisFilter);
        request.initialFolder = m_defaultProjectLocation;
        request.flags = OFN_FILEMUSTEXIST;
        CString chosen;
        if (!platform::AskOpenFileName(request, chosen))
            return false;
        candidate = chosen;
    }
}

bool CRevoraraduzoEngine::InitSeas(CString const& path) {
    m_seas = std::make_unique<CSeaBase>();
    if (m_seas->Init(path))
        return true;
    // A failed Init is cleaned up at once, so a set m_seas means seas that were opened, which
    // other methods rely on when they test it.
    SeasAufraeumen();
    return false;
}

// Starts the presentation on seas that InitSeas has opened before. Remembering the project comes
// first, then language and write protection, then the service and the presentation, and last the
// callbacks and the refresh of the window.
bool CRevoraraduzoEngine::ProjektStarten(CString const& path, bool fromArchive) {
    if (!FileIO::FileExists(path) || !m_seas)
        return false;
    m_basePath = path;
    // A project that came from an archive is neither remembered nor put into the recent files, and
    // the current favourite stays as it was.
    if (!fromArchive) {
        CString full = path;
        // Just the file name is kept from a relative path and set below the seas' default path:
        // "sub/x.bse" becomes the default path followed by "x.bse".
        if (!Absolute(full))
            full = WithSeparator(CSeaBase::DefaultPath()) +
                   platform::FromUtf8(std::filesystem::path(platform::ToUtf8(path)).filename().string());
        m_basePath = full;
        bool const store = Setting(L"StoreProjectInRegistry");
        // Three switches must agree: the command line, the project's own setting and the user's
        // registry value, which counts as 1 when missing. The recent files below do not depend on
        // them.
        if (!m_arguments.dontRememberProject && store && ProfileInt(kSettings, L"RememberProject", 1) == 1) {
            WriteProfileString(kBasisSee, L"BasisSeePfad", full);
            WriteProfileString(kBasisSee, L"DefaultProjectLocation", m_defaultProjectLocation);
        }
        m_recent.Add(full);
        ZuletztSpeichern();
        m_favoriten.AktuellesProjektSetzen(full);
    }
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application != nullptr) {
        // Starts from the present language, so that one the user has chosen is the value the
        // lookup begins with.
        uint64_t language = m_language;
        application->LookupHex(3, L"UserInterfaceLanguageId", language);
        // The range is tested before the value is cut to 16 bits; 0x10409 would otherwise pass as
        // 0x0409.
        if (language != kNoLanguage && language <= 0xFFFF) {
            m_language = static_cast<unsigned short>(language);
            SetThreadUILanguage(m_language);
        }
    }
    // A project opened through an archive is protected whatever the state of its files.
    m_projectWriteProtected = fromArchive || ReadOnly(path);
    SetGlobalProtection(Schreibgeschuetzt());
    if (application != nullptr) {
        application->LookupSetString(L"PresentationSoftwareVersion", BuildDate(), 0);
        application->LookupSetString(L"PresentationSoftwareVersion", m_programFile, 1);
    }
    // The service is there before the presentation is made, and the store for the user's database
    // values is set before it too, so the factory's work can already use both.
    m_messageService = std::make_unique<CCentralMessageService>();
    UserValuesOfProject(m_basePath);
    m_presentation = m_factory(application, CSeaBase::DefaultPath());
    if (!m_presentation)
        return false;
    m_presentation->listenGeaendert = [this] { Hook(m_hooks.listenAktualisieren); };
    // A new presentation has no rapport running; a flag left over from the previous one would keep
    // project changes locked.
    m_rapportLaeuft = false;
    // These callbacks hold `this`, so the presentation must not outlive the engine. The flag is
    // set before the hook runs, so a button that asks Zustand gets the new state.
    m_presentation->rapportGestartet = [this] {
        m_rapportLaeuft = true;
        if (m_hooks.rapportKnopf)
            m_hooks.rapportKnopf(true);
    };
    m_presentation->rapportBeendet = [this] {
        m_rapportLaeuft = false;
        if (m_hooks.rapportKnopf)
            m_hooks.rapportKnopf(false);
    };
    // Run last, when m_presentation is set and can answer what the window asks while refreshing.
    Hook(m_hooks.listenAktualisieren);
    Hook(m_hooks.grenzenKnopfAktualisieren);
    return true;
}

void CRevoraraduzoEngine::StartArchivLaden(CString const& archive) {
    if (!m_presentation)
        return;
    if (m_presentation->ArchivLaden(archive, true))
        m_presentation->ArchivLadenAbschliessen();
    // The pairs are empty unless the project itself came from the archive; then no rapport is
    // named and the archive page is shown.
    RevoraraduzoArchiveRapport const rapport = JudgeRevoraraduzoArchiveRapport(m_archiveInfos);
    if (!rapport.named) {
        m_presentation->ZeigeArchivSeite();
        return;
    }
    if (!rapport.valid) {
        PrWin::Output(RevoraraduzoFormat(text::ArchivRapportAbgelehnt, rapport.reason), PrWin::CatInternal,
                      PrWin::StyleWarning);
        m_presentation->ZeigeArchivSeite();
        return;
    }
    // An archive may come from anywhere: its rapport runs only when someone says so. No is the
    // default, so a run without a display does not start it.
    if (::AfxMessageBox(RevoraraduzoFormat(text::ArchivRapportFrage, rapport.name),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        PrWin::Output(RevoraraduzoFormat(text::ArchivRapportNichtBestaetigt, rapport.name), PrWin::CatInternal,
                      PrWin::StyleStandard);
        m_presentation->ZeigeArchivSeite();
        return;
    }
    PrWin::Output(PrWin::CatInternal, L"InitInstance starts Rapport \u201E%s\u201D\n\n", rapport.command.GetString());
    // The command with its bracketed values is sent, not the bare name; a result of 0 is treated
    // as failure.
    if (m_presentation->ExternesKommando(RevoraraduzoPresentation::kStartRapport, nullptr, rapport.command, 0) == 0)
        ::AfxMessageBox(RevoraraduzoFormat(text::RapportGescheitert, rapport.name), MB_OK | MB_ICONERROR);
}

void CRevoraraduzoEngine::SeasSpeichern(bool savePreferencesByDefault) {
    // Under write protection neither sea is written, and changes made during the session are lost
    // with the cleanup.
    if (!m_seas || Schreibgeschuetzt())
        return;
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The parameter decides just when the project says nothing about SavePreferences:
    // ProjektBeenden passes true and ShutDown false. The application sea itself is saved in either
    // case.
    bool const preferences =
        application == nullptr || application->LookupGetBool(L"SavePreferences", 0, savePreferencesByDefault);
    SaveIfChanged(application);
    if (preferences)
        SaveIfChanged(CSeaBase::PreferenceSea());
}

void CRevoraraduzoEngine::SeasAufraeumen() {
    if (!m_seas)
        return;
    // Cleanup runs before the object is destroyed, and the empty pointer then makes a second call
    // do nothing.
    m_seas->Cleanup();
    m_seas.reset();
}

void CRevoraraduzoEngine::ProjektBeenden() {
    // The positions are collected while presentation and seas still exist, because they have to be
    // in the seas before those are written.
    Hook(m_hooks.positionenSpeichern);
    // The presentation is destroyed before the seas are saved and closed, so it never stands on
    // seas that are gone.
    m_presentation.reset();
    StopMessageService(m_messageService);
    SeasSpeichern(true);
    SeasAufraeumen();
    // Without the reset the old project's language would be the starting value for a project that
    // names none.
    m_language = kNoLanguage;
    SetThreadUILanguage(kNoLanguage);
}

bool CRevoraraduzoEngine::ProjektWechseln(CString const& path) {
    // Checked while the present project is still running, so an unusable file leaves it untouched.
    if (!CSeaBase::CheckBaseSea(path)) {
        ::AfxMessageBox(RevoraraduzoString(text::BasisFehler), MB_OK | MB_ICONERROR);
        return false;
    }
    ProjektBeenden();
    // Otherwise the pairs of the archive that opened the previous project would still be there for
    // StartArchivLaden.
    m_archiveInfos.clear();
    if (!InitSeas(path)) {
        ::AfxMessageBox(RevoraraduzoString(text::BasisFehler), MB_OK | MB_ICONERROR);
        // The old project is closed by now and there is nothing to return to, so the main window
        // is closed.
        Hook(m_hooks.hauptfensterSchliessen);
        return false;
    }
    Hook(m_hooks.positionenLesen);
    // Set once from the new seas, and again after the start, when the favourite that belongs to
    // the path has been chosen.
    FensterTitelAktualisieren();
    if (!ProjektStarten(path, false))
        return false;
    FensterTitelAktualisieren();
    // The title changes a third time if the offer was accepted, since the project may have got a
    // label by it.
    if (m_favoriten.ProjektAnbieten(m_basePath))
        FensterTitelAktualisieren();
    return true;
}

void CRevoraraduzoEngine::ShutDown() {
    StopMessageService(m_messageService);
    m_presentation.reset();
    // At the end the preferences are kept only when SavePreferences asks for it.
    SeasSpeichern(false);
    SeasAufraeumen();
    // A rendering run does not load the favourites, so it must not write the collection back
    // either.
    if (m_favoritenGeladen)
        m_favoriten.FavoritenSpeichern();
}

bool CRevoraraduzoEngine::DateiOeffnen(CString const& path) {
    // The archive test comes first, so a name holding both ".mzq" and ".bse" is loaded as an
    // archive, as on the command line.
    if (RevoraraduzoNameHas(path, L".mzq"))
        return m_presentation && m_presentation->ArchivLaden(path, true);
    if (RevoraraduzoNameHas(path, L".sea") || RevoraraduzoNameHas(path, L".bse"))
        return ProjektWechseln(path);
    return false;
}

bool CRevoraraduzoEngine::LetzteDateiOeffnen(int index) {
    // The list gets its saving as a callback that goes through ZuletztSpeichern, so the rule for
    // rendering runs holds here too.
    return m_recent.OpenEntry(
        index, [this](CString const& path) { return DateiOeffnen(path); }, [this] { ZuletztSpeichern(); });
}

// A rendering run leaves the registry as it found it.
void CRevoraraduzoEngine::ZuletztSpeichern() {
    if (!m_arguments.render)
        m_recent.WriteList(kProfileKey);
}

void CRevoraraduzoEngine::DateienAbgelegt(std::vector<CString> const& paths) {
    if (!m_presentation)
        return;
    bool loaded = false;
    for (CString const& path : paths) {
        if (RevoraraduzoNameHas(path, L".mzq")) {
            // The call stands left of the "or", so later archives are still loaded after one has
            // succeeded; the other way round they would be skipped.
            loaded = m_presentation->ArchivLaden(path, true) || loaded;
        } else if (RevoraraduzoNameHas(path, L".bse")) {
            if (::AfxMessageBox(RevoraraduzoFormat(text::ProjektWechselnFrage, path), MB_YESNO | MB_ICONQUESTION) ==
                IDYES)
                ProjektWechseln(path);
            // A base file ends the handling whatever the answer was, and paths after it are not
            // looked at.
            break;
        } else if (path.Find(L"Layout") >= 0 && path.Find(L".sea") >= 0) {
            // Declining a layout goes on with the next path, while accepting one ends the loop,
            // even if it could not be loaded.
            if (::AfxMessageBox(RevoraraduzoFormat(text::LayoutHinzufuegen, path), MB_YESNO | MB_ICONQUESTION) != IDYES)
                continue;
            if (m_presentation->LayoutLaden(path))
                m_presentation->ZeigeLayoutSeite();
            break;
        } else {
            ::AfxMessageBox(path + L":\nfile type not supported by Revoraraduzo.", MB_OK | MB_ICONERROR);
        }
    }
    // The presentation is tested again because a project switch in the loop may have failed and
    // left none.
    if (loaded && m_presentation) {
        m_presentation->ArchivLadenAbschliessen();
        m_presentation->ZeigeListenSeite();
    }
}

bool CRevoraraduzoEngine::ProjektWechselnFragen() {
    platform::OpenFileRequest request;
    request.title = RevoraraduzoString(text::BasisdateiAuswaehlen);
    request.filter = RevoraraduzoString(text::BasisFilter);
    request.initialFolder = m_defaultProjectLocation;
    request.flags = OFN_FILEMUSTEXIST;
    // Taken before the switch, which moves the current favourite to the new project; if the switch
    // fails, the selection is put back to this path.
    CString const remembered = m_favoriten.AktuellerPfad();
    CString chosen;
    if (!platform::AskOpenFileName(request, chosen))
        return false;
    if (ProjektWechseln(chosen))
        return true;
    m_favoriten.AktuellesProjektSetzen(remembered);
    return false;
}

bool CRevoraraduzoEngine::FavoritenZeigen() {
    // Answer 6 to the question about a running rapport keeps the dialog closed.
    if (!m_presentation || m_presentation->RapportLaeuftAbbruchFragen() == 6)
        return false;
    if (!m_favoriten.DialogZeigen())
        return false;
    // True is returned once the dialog was accepted, whether or not a project was chosen or the
    // switch succeeded.
    if (m_favoriten.ProjektGewaehlt() && !m_favoriten.AktuellerPfad().IsEmpty())
        ProjektWechseln(m_favoriten.AktuellerPfad());
    return true;
}

bool CRevoraraduzoEngine::NeuesProjekt() {
    CString base;
    // The tests run from left to right, so the dialog opens just when there is a presentation, no
    // rapport is running and a dialog has been set. It fills `base` and returns false on cancel.
    if (!m_presentation || m_rapportLaeuft || !m_projektDialoge.neuesProjekt || !m_projektDialoge.neuesProjekt(base))
        return false;
    return ProjektWechseln(base);
}

bool CRevoraraduzoEngine::EinstellungenZeigen() {
    if (!m_presentation || !m_seas || !m_projektDialoge.einstellungen)
        return false;
    CResourceSea* base = m_seas->BaseSea();
    CProjektOptionen options;
    // These three switches are not in the application sea that CProjektOptionen reads, so they are
    // taken from the base sea and the presentation and given back there below.
    options.unicode = base != nullptr && base->IsUnicodeFile() ? 1 : 0;
    options.interneFehler = m_presentation->ExtraktorExceptions() ? 1 : 0;
    options.datenAnzeigen = m_presentation->AutoRefreshMessungen() ? 1 : 0;
    CProjektOptionen shown = options;
    // Cancel still applies the three switches as they were read.
    if (!m_projektDialoge.einstellungen(shown)) {
        shown.unicode = options.unicode;
        shown.interneFehler = options.interneFehler;
        shown.datenAnzeigen = options.datenAnzeigen;
    }
    if (base != nullptr) {
        bool const unicode = shown.unicode == 1;
        // Compared before SaveAsUnicode, after which the old state could no longer be asked.
        bool const flagChanged = base->IsUnicodeFile() != unicode;
        base->SaveAsUnicode(unicode);
        // A change of encoding alone may leave the sea unmodified, and SaveIfChanged would then
        // skip it, so the file is written here. A sea with other changes is left to the next line,
        // which avoids writing it twice.
        if (flagChanged && !base->Modified() && !base->UpdateFile())
            FileIO::ShowWriteError(base->Filename());
        SaveIfChanged(base);
    }
    m_presentation->ExtraktorExceptions(shown.interneFehler == 1);
    m_presentation->AutoRefreshMessungen(shown.datenAnzeigen == 1);
    // Told after both switches are set, and also after a cancel.
    m_presentation->NeueProjektEinstellungen();
    return true;
}

bool CRevoraraduzoEngine::NotausgangBestaetigt() {
    return ::AfxMessageBox(RevoraraduzoString(text::Notausgang), MB_OKCANCEL) == IDOK;
}

bool CRevoraraduzoEngine::NurHauptmonitorUmschalten() {
    // A missing value counts as 1, so the first switch ever made writes 0 and returns false. The
    // value's name is part of the stored form and is read again in Zustand; all uses must be
    // spelled alike.
    bool const on = ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 1) != 1;
    WriteProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", on ? 1 : 0);
    return on;
}

void CRevoraraduzoEngine::SpracheGewaehlt(unsigned short language) {
    // Choosing the language already in use neither touches the sea nor bothers the presentation.
    if (language == m_language)
        return;
    m_language = language;
    // Changes the sea in memory; the file follows when the seas are next saved.
    if (CResourceSea* application = m_seas ? CSeaBase::ApplicationSea() : nullptr)
        application->LookupSetHex(L"UserInterfaceLanguageId", language);
    if (m_presentation)
        m_presentation->ExternesKommando(RevoraraduzoPresentation::kLanguage, nullptr, L"", language);
}

int CRevoraraduzoEngine::GrenzenModus() {
    // -1 stands for no presentation, which GrenzenWechseln hands on unchanged.
    if (!m_presentation)
        return -1;
    return static_cast<int>(
        m_presentation->ExternesKommando(RevoraraduzoPresentation::kLimitsMode, nullptr, L"Get", 0));
}

int CRevoraraduzoEngine::GrenzenWechseln() {
    int const mode = GrenzenModus();
    if (mode < 0)
        return mode;
    // The modes go round: 0 to 1, 1 to 2, and 2 back to 0.
    int const next = mode >= 2 || mode < 0 ? 0 : mode + 1;
    // The mode travels as a number in the pointer argument; it is no address and must not be
    // dereferenced. The value returned is the mode the presentation reports, which need not be the
    // one asked for.
    int const shown = static_cast<int>(m_presentation->ExternesKommando(
        RevoraraduzoPresentation::kLimitsMode, reinterpret_cast<void const*>(static_cast<intptr_t>(next)), L"Set", 0));
    if (m_hooks.grenzenKnopfAktualisieren)
        m_hooks.grenzenKnopfAktualisieren();
    return shown;
}

bool CRevoraraduzoEngine::RapportStarten(void const* item, CString const& name) {
    // Just answer 7 lets the start go on; any other leaves everything as it is.
    if (!m_presentation || m_presentation->RapportLaeuftAbbruchFragen() != 7)
        return false;
    // Stands before the test for an empty choice, so the button is refreshed even when no rapport
    // is started.
    Hook(m_hooks.grenzenKnopfAktualisieren);
    // No entry chosen: neither its data nor its text.
    if (item == nullptr && name.IsEmpty())
        return false;
    // The command's result is not looked at: true means that the start was handed over, not that
    // the rapport ran.
    m_presentation->ExternesKommando(RevoraraduzoPresentation::kStartRapport, item, name, 0);
    return true;
}

void CRevoraraduzoEngine::SedimentfilterUmschalten() {
    // The flag turns even without a presentation, and Zustand shows it as the menu's check mark.
    m_sediment = !m_sediment;
    if (m_presentation)
        m_presentation->ExternesKommando(RevoraraduzoPresentation::kSedimentFilter, nullptr, m_sediment ? L"1" : L"0",
                                         0);
}

CString CRevoraraduzoEngine::ListenTip(unsigned control, CString const& text) {
    // Other controls get id 0 and thereby an empty tip.
    unsigned const id = control == 1000 ? text::LayoutOeffnen : control == 1002 ? text::RapportTip : 0;
    if (id == 0)
        return CString();
    CString tip = RevoraraduzoFormat(id, text);
    // The notification's buffer holds 80 characters with the terminator.
    if (tip.GetLength() > 79)
        tip = tip.Left(79);
    return tip;
}

CRevoraraduzoEngine::Sperren CRevoraraduzoEngine::SperrenLesen() const {
    Sperren locks;
    // A lock is the reverse of its Save setting, so a project without these entries has no locks
    // set.
    locks.layouts = !Setting(L"SaveLayouts");
    locks.rapports = !Setting(L"SaveRapports");
    locks.fensterpositionen = !Setting(L"SavePreferences");
    locks.assistenten = !Setting(L"SaveWizardSettings");
    return locks;
}

CRevoraraduzoEngine::SperrenAnsicht CRevoraraduzoEngine::SperrenDialogOeffnen() const {
    SperrenAnsicht view;
    if (m_seas)
        view.sperren = SperrenLesen();
    bool const borrowed = m_presentation != nullptr && m_presentation->GelieheneProjekte();
    // Write protection outranks a borrowed project: it shows the four locks as set and none can be
    // changed. A borrowed project freezes just layouts and rapports and keeps showing the
    // project's own values.
    if (Schreibgeschuetzt()) {
        view.sperren = {true, true, true, true};
        view.layoutsAenderbar = view.rapportsAenderbar = view.fensterpositionenAenderbar = view.assistentenAenderbar =
            false;
        view.hinweis = text::HinweisGlobal;
    } else if (borrowed) {
        view.layoutsAenderbar = view.rapportsAenderbar = false;
        view.hinweis = text::HinweisLeihprojekt;
    } else {
        view.hinweis = text::HinweisSperren;
    }
    return view;
}

bool CRevoraraduzoEngine::SperrenSetzen(Sperren const& locks) {
    // Refused where SperrenDialogOeffnen shows the locks as fixed by write protection, so a caller
    // that ignores the view still changes nothing.
    if (Schreibgeschuetzt() || !m_seas || CSeaBase::ApplicationSea() == nullptr)
        return false;
    SetSetting(L"SaveLayouts", !locks.layouts);
    SetSetting(L"SaveRapports", !locks.rapports);
    SetSetting(L"SavePreferences", !locks.fensterpositionen);
    SetSetting(L"SaveWizardSettings", !locks.assistenten);
    return true;
}

// Saves on the user's request, if wanted past protection and locks. The settings are lifted for
// the time of the saving, the files are written, and then protection and settings are put back.
void CRevoraraduzoEngine::ExplizitSpeichern() {
    if (!m_seas)
        return;
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* preference = CSeaBase::PreferenceSea();
    // The application and preference files follow the encoding of the base file.
    bool const unicode = m_seas->BaseSea() != nullptr && m_seas->BaseSea()->IsUnicodeFile();
    if (application != nullptr)
        application->SaveAsUnicode(unicode);
    if (preference != nullptr)
        preference->SaveAsUnicode(unicode);
    bool prefs = Setting(L"SavePreferences");
    // These three values are kept for the restoring at the end, so they must be read before the
    // override changes the settings.
    bool const layouts = Setting(L"SaveLayouts");
    bool const rapports = Setting(L"SaveRapports");
    bool const wizard = Setting(L"SaveWizardSettings");
    bool overridden = false;
    // No to this question ends the saving altogether. No to the one about single locks goes on and
    // saves with the locks in force.
    if (Schreibgeschuetzt()) {
        if (::AfxMessageBox(RevoraraduzoString(text::GlobalerSchutzUebersteuern), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        overridden = true;
        SetGlobalProtection(false);
    } else if (!(prefs && layouts && rapports && wizard)) {
        overridden =
            ::AfxMessageBox(RevoraraduzoString(text::SperrenUebersteuern), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (overridden) {
        // SavePreferences is overridden in the local variable alone, so it needs no restoring,
        // unlike the three settings below.
        prefs = true;
        SetSetting(L"SaveLayouts", true);
        SetSetting(L"SaveRapports", true);
        SetSetting(L"SaveWizardSettings", true);
    }
    if (m_presentation != nullptr && m_presentation->Dispatcher() != nullptr)
        m_presentation->Dispatcher()->ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    // The window positions go into the seas here, before the files are written.
    Hook(m_hooks.allePositionenSpeichern);
    // Asked before the save and remembered, because after it the state no longer tells whether the
    // file was written.
    bool const applicationWritten = application != nullptr && application->Modified();
    SaveIfChanged(application);
    if (prefs)
        SaveIfChanged(preference);
    // Recomputed from the engine's own state, which the override did not touch, so protection
    // returns if it was in force.
    SetGlobalProtection(Schreibgeschuetzt());
    SetSetting(L"SaveLayouts", layouts);
    SetSetting(L"SaveRapports", rapports);
    SetSetting(L"SaveWizardSettings", wizard);
    // The file got the overridden locks: it takes the user's back at once, so that the next
    // start finds them.
    if (overridden && applicationWritten)
        SaveIfChanged(application);
}

void CRevoraraduzoEngine::FensterTitelAktualisieren() {
    // ApplicationSea is asked just while the engine holds seas; the title may be wanted without
    // any.
    CResourceSea* application = m_seas ? CSeaBase::ApplicationSea() : nullptr;
    CString const title =
        application ? application->LookupGetString(L"ApplicationWindowTitle", 0, CString()) : CString();
    CString const& label = m_favoriten.AktuelleBezeichnung();
    // With neither title nor label the default path is shown. Title "T" and label "L" give "T
    // [L]"; one alone is shown as it is.
    if (title.IsEmpty() && label.IsEmpty())
        m_title = CSeaBase::DefaultPath();
    else if (title.IsEmpty())
        m_title = label;
    else if (label.IsEmpty())
        m_title = title;
    else
        m_title.Format(L"%s [%s]", title.GetString(), label.GetString());
    Hook(m_hooks.titelGeaendert);
}

bool CRevoraraduzoEngine::Kommando(unsigned id) {
    using namespace revoraraduzo;
    // Not to be used after a case that may switch the project: the switch destroys the
    // presentation this points to. The cases below leave the switch right after such a call.
    RevoraraduzoPresentation* const p = m_presentation.get();
    // This first pass handles commands that work without a presentation and sorts out unknown ids,
    // for which false tells the caller that the command is not the engine's. Ids that need a
    // presentation just break, so a new one must be entered in both passes.
    switch (id) {
    case kDebugModus: CGtrExtraktor::SetStorageDebugVerbose(!CGtrExtraktor::StorageDebugVerbose()); return true;
    case kHauptmonitor: NurHauptmonitorUmschalten(); return true;
    case kSedimentfilter: SedimentfilterUmschalten(); return true;
    case kArchivKleber: return true;
    case kNeuesProjekt: NeuesProjekt(); return true;
    case kProjektVerzeichnis:
        // Dialogs are set from outside and may be absent; the command then counts as handled
        // without effect.
        if (m_seas && m_projektDialoge.projektVerzeichnis)
            m_projektDialoge.projektVerzeichnis();
        return true;
    case kEinstellungen: EinstellungenZeigen(); return true;
    case kDateitypen:
        if (m_projektDialoge.dateitypen)
            m_projektDialoge.dateitypen();
        return true;
    case kNeubeginn:
    case kArchivOeffnen:
    case kArchivWechseln:
    case kOrdnerLaden:
    case kAlleSeitenDrucken:
    case kSpeichern:
    case kProjektWechseln:
    case kFavoriten:
    case kDatenbankAssistent:
    case kDatenbankVerbindung:
    case kSuchpfade:
    case kInhaltsvergleich:
    case kGrenzkurvenEditor:
    case kBedienDialog:
    case kArchivstruktur:
    case kModulbaum:
    case kDatenbankSeite: break;
    default: return false;
    }
    // A known command without a presentation is reported as handled, so the caller does not look
    // for another handler.
    if (p == nullptr)
        return true;
    switch (id) {
    case kNeubeginn: p->KomplettEntleeren(); break;
    case kArchivOeffnen:
        p->DialogZeigen();
        p->ArchivLadenInteraktiv(false);
        break;
    case kArchivWechseln:
        p->DialogZeigen();
        p->ExternesKommando(RevoraraduzoPresentation::kArchives, nullptr, nullptr, 0);
        p->ArchivLadenInteraktiv(false);
        break;
    case kOrdnerLaden:
        p->DialogZeigen();
        p->ArchivLadenInteraktiv(true);
        break;
    case kAlleSeitenDrucken: p->ExternesKommando(RevoraraduzoPresentation::kPrintAll, nullptr, L"", 0); break;
    case kSpeichern: ExplizitSpeichern(); break;
    case kProjektWechseln:
        // Tested here too and not left to the menu's disabled state, since a switch would destroy
        // the presentation while its rapport runs.
        if (!m_rapportLaeuft)
            ProjektWechselnFragen();
        break;
    case kFavoriten:
        if (!m_rapportLaeuft)
            FavoritenZeigen();
        break;
    case kDatenbankAssistent: p->DatenbankAssistentRufen(); break;
    case kDatenbankVerbindung: p->KontextKommando(4); break;
    case kSuchpfade: p->DatenbankVerzeichnisseOrganisieren(); break;
    case kInhaltsvergleich: p->ArchivVergleichRufen(); break;
    case kGrenzkurvenEditor: p->ArchivKurvenEditorRufen(); break;
    case kBedienDialog: p->DialogZeigen(); break;
    case kArchivstruktur: p->KontextKommando(3); break;
    case kModulbaum: p->KontextKommando(2); break;
    case kDatenbankSeite:
        // Toggles the page: a visible one gets "0" and a hidden one "1".
        p->ExternesKommando(RevoraraduzoPresentation::kDatabasePage, nullptr, p->DatenbankSeiteSichtbar() ? L"0" : L"1",
                            0);
        break;
    default: break;
    }
    return true;
}

CRevoraraduzoEngine::KommandoZustand CRevoraraduzoEngine::Zustand(unsigned id) const {
    using namespace revoraraduzo;
    KommandoZustand state;
    switch (id) {
    case kProjektWechseln:
    case kFavoriten:
    // Agrees with the refusals in Kommando and NeuesProjekt: no project change without a
    // presentation or while a rapport runs.
    case kNeuesProjekt: state.enabled = m_presentation != nullptr && !m_rapportLaeuft; break;
    case kSedimentfilter: state.checked = m_sediment; break;
    case kDebugModus: state.checked = CGtrExtraktor::StorageDebugVerbose(); break;
    // Read from the registry on each call, with the same default of 1 as the switching, so mark
    // and behaviour agree before anything is stored.
    case kHauptmonitor: state.checked = ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 1) == 1; break;
    case kDatenbankSeite: state.checked = m_presentation != nullptr && m_presentation->DatenbankSeiteSichtbar(); break;
    default: break;
    }
    return state;
}
