/*
 * Puts the text of a new project's base file and its two seas together in memory, then writes them
 * to disk. Each text function builds its content with bare line feeds and passes it to Gespeichert
 * as its last step, which gives the bytes to store. ProjektAnlegen writes the base file first and
 * stops if that fails; the seas then go through SeeSchreiben, whose outcome does not change the
 * result. NeueBasisdateiAuswaehlen only asks for a path and writes nothing. The remaining
 * functions read and store the project folder's options in the profile and open the folder.
 */
#include "presentation/engine/ProjektAnlegen.h"

#include "presentation/engine/RevoraraduzoEngine.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FolderWatch.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/core/UserFolders.h"

#include <initializer_list>

namespace {

namespace text = revoraraduzo_text;

// Both options lie under this section. Under another name the reader would no longer find the
// stored values and would fall back to the defaults.
constexpr wchar_t const* kAnlegenSettings = L"Settings";

// The runtime's text mode: every line feed is stored as CR LF.
std::string Gespeichert(CString const& content) {
    // The content must come with bare line feeds: "a\n" becomes "a\r\n", but "a\r\n" would become
    // "a\r\r\n".
    CString lines = content;
    lines.Replace(L"\n", L"\r\n");
    return platform::WideToCp1252(lines.GetString());
}

// Ends each line, the last one too, with a line feed, so an empty string makes a blank line: {"}",
// "", ""} gives "}\n\n\n".
CString Zeilen(std::initializer_list<wchar_t const*> lines) {
    CString joined;
    for (wchar_t const* line : lines) {
        joined += line;
        joined += L'\n';
    }
    return joined;
}

// The class name is written as it stands, the label between quotes and without escaping, so a
// label must not contain a quote mark itself.
struct GrafikModul {
    wchar_t const* klasse;
    wchar_t const* deutsch;
    wchar_t const* englisch;
    int bild;
};

constexpr GrafikModul kGrafikModule[] = {
    {L"CGLine", L"Line", L"Line", 62},
    {L"CGRectangle", L"Rechteck", L"Rectangle", 62},
    {L"CGFrame", L"Rechteck-Rahmen", L"Framed rectangle", 62},
    {L"CGTextBox", L"Textfeld", L"Text box", 63},
    {L"CGDateTextBox", L"Datumsfeld", L"Date field", 29},
    {L"CGKeysTextBox", L"Listenfeld (farbig)", L"List field (colored)", 26},
    {L"CGTextBoxNumeric", L"numerisches Textfeld", L"Numerical text box", 63},
    {L"CGSigCurvePlot", L"Kurvenplot", L"Curve plot", 15},
    {L"CGSpektrogramm", L"Spektrogramm", L"Spectrogram", 88},
    {L"COglContainer", L"3D-Plot", L"3D plot", 60},
    {L"CGSigNDPlot", L"n-dim Plot", L"n-dim plot", 88},
    {L"CGnScope", L"Scope", L"Scope", 11},
    {L"CGMultiValueDisplay", L"Balkengrafik", L"Bar graph", 65},
    {L"CGBmp", L"Bitmap (Bmp)", L"Bitmap (Bmp)", 62},
    {L"CGWmf", L"Windows Metafile (Wmf)", L"Windows Metafile (Wmf)", 62},
};

struct Papier {
    wchar_t const* deutsch;
    wchar_t const* englisch;
    wchar_t const* masse;  // width and height in centimetres
};

constexpr Papier kPapiere[] = {
    {L"Din A4", L"Din A4", L"21.0\t29.7"},
    {L"Din A4 Querformat", L"Din A4, landscape", L"29.7\t21.0"},
    {L"Letter", L"Letter", L"21.59\t27.94"},
    {L"Letter Querformat", L"Letter, landscape", L"27.94\t21.59"},
};

constexpr wchar_t const* kKurvenfarben[] = {L"0 0 0",     L"255 0 0",   L"128 255 0",   L"0 0 255",   L"0 128 64",
                                            L"255 0 255", L"128 0 128", L"192 192 192", L"128 128 0", L"255 255 0",
                                            L"0 128 0",   L"255 128 0", L"128 128 128"};

// The first row gives a tab, CGLine, two tabs, "Line" in quotes, two tabs and 62. The table's
// order is the order in the file.
CString GrafikModulListe(bool german) {
    CString list = L"GraphModList: {\n";
    for (GrafikModul const& module : kGrafikModule) {
        CString line;
        line.Format(L"\t%s\t\t\"%s\"\t\t%d\n", module.klasse, german ? module.deutsch : module.englisch, module.bild);
        list += line;
    }
    return list + L"}\n";
}

// The measures already contain the tab between width and height, so Letter ends in 21.59, a tab
// and 27.94 without further formatting.
CString Papiergroessen(bool german) {
    CString list = L"GOutputWnd_PaperSizes: {\n";
    for (Papier const& paper : kPapiere) {
        CString line;
        line.Format(L"\t\"%s\"\t\t%s\n", german ? paper.deutsch : paper.englisch, paper.masse);
        list += line;
    }
    return list + L"}\n";
}

CString FarbenUndLayouts() {
    CString part = L"\nCurveColors: {\n";
    for (wchar_t const* colour : kKurvenfarben)
        part += CString(L"\t") + colour + L" \n";
    return part + L"}\n\nArchivPresent-LayoutListe: {\n}\n\n\n";
}

bool Schreiben(CString const& path, std::string const& bytes) {
    if (platform::WriteFileAtomically(path, bytes))
        return true;
    ::AfxMessageBox(RevoraraduzoFormat(text::DateiFehler, path), MB_OK | MB_ICONERROR);
    return false;
}

// A sea of another project in the same folder is not replaced without the user's word.
void SeeSchreiben(CString const& path, std::string const& bytes) {
    // Any answer but Yes keeps the existing file, and ProjektAnlegen carries on as if it had been
    // written. When there is no such file, nothing is asked.
    if (FileIO::FileExists(path) &&
        ::AfxMessageBox(RevoraraduzoFormat(text::DateiErsetzen, path), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Schreiben(path, bytes);
}

}  // namespace

namespace revoraraduzo {

// The sea names are spelled out here, while ProjektAnlegen writes the files under kApplikationsSee
// and kKonfigurationsSee. Both places must change together, or the base file names a sea that is
// not beside it.
std::string BasisDateiText(CString const& basePath) {
    CString text;
    text.Format(L"; %s -- %s\n\n", basePath.GetString(), RevoraraduzoString(text::BasisKommentar).GetString());
    text += L"ApplicationFile:\tApplication.sea\nConfigFile:\t\tPresentConfig.sea\n\n";
    return Gespeichert(text);
}

// The libraries to load are those of this system: the presentation's archive reader, the
// presentation, its graphic modules and the 3D plot.
std::string KonfigurationsSeeText() {
    // With the semicolon put before it, this makes a comment line of 63 characters.
    CString const dashes(L'-', 62);
    CString text = Zeilen({L"; PresentationConfig.sea", L"", L"MalveraModules: {",
                           L"\tCModule\t\t\tRoot\t\tModule\t\t0", L"}", L"", L"Root.Modules: {",
                           L"\tCGtrArchivPresent\t\tArchivPresent\t\t\"Archive Evaluation\"\t\t55", L"}", L"", L""});
    text += L";" + dashes + L"\n";
    text +=
        Zeilen({L"; dll's to load", L"", L"LoadDll: {", L"\tCairnel", L"\tPellion", L"\tOrbelle", L"\tTrivolt", L"}"});
    return Gespeichert(text);
}

// The title, the module labels and the paper names follow the language; the curve colours and the
// empty layout list are the same in both.
std::string ApplikationsSeeText(bool german) {
    CString text;
    if (german)
        text = L"; Application.sea\n\n";
    text += L"PreferenceFile:\tPreference.sea \n";
    text += german ? L"ApplicationWindowTitle: \"Archiv-Auswertung\"\n"
                   : L"ApplicationWindowTitle: \"Archive Evaluation\"\n";
    text += L"\n" + GrafikModulListe(german) + L"\n" + Papiergroessen(german) + L"\n";
    text += FarbenUndLayouts();
    return Gespeichert(text);
}

bool NeueBasisdateiAuswaehlen(CString& path) {
    platform::SaveFileRequest request;
    request.initialFolder = path.IsEmpty() ? platform::UserFolderOf(L"C:\\")
                                           : FileIO::stripFileName(path, FileIO::PartDrive | FileIO::PartDirectory);
    // The dialog itself asks before an existing file is chosen; ProjektAnlegen writes the base
    // file without a question of its own.
    request.flags = OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN;
    request.defaultExtension = L"bse";
    request.fileName = L"Revoraraduzo.bse";
    request.title = RevoraraduzoString(text::BasisdateiAuswaehlen);
    request.filter = RevoraraduzoString(text::BasisFilter);
    CString chosen;
    if (!platform::AskSaveFileName(request, chosen))
        return false;
    // Set only after OK, so a cancelled dialog leaves the caller's path as it was.
    path = chosen;
    return true;
}

bool ProjektAnlegen(CString const& basePath) {
    if (basePath.IsEmpty()) {
        ::AfxMessageBox(RevoraraduzoString(text::BasisdateiFehlt), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // First, because a failure here must leave no seas behind without a base file that names them.
    if (!Schreiben(basePath, BasisDateiText(basePath)))
        return false;
    // The sea names are appended directly, so the folder has to keep its closing separator.
    CString const folder = FileIO::stripFileName(basePath, FileIO::PartDrive | FileIO::PartDirectory);
    SeeSchreiben(folder + kKonfigurationsSee, KonfigurationsSeeText());
    // The low byte tells the language apart from the country: 0x0407 (Germany) and 0x0C07
    // (Austria) both give 0x07, while 0x0409 (United States) gives 0x09 and so the English texts.
    bool const german = (::GetUserDefaultLangID() & 0xFF) == 0x07;
    SeeSchreiben(folder + kApplikationsSee, ApplikationsSeeText(german));
    return true;
}

ProjektVerzeichnis ProjektVerzeichnisLesen() {
    ProjektVerzeichnis values;
    CSeaBase const seas;
    CResourceSea const* base = seas.BaseSea();
    // Without a base sea the name is empty, and folder and file name are both derived from that
    // empty name.
    CString const file = base != nullptr ? base->Filename() : CString();
    values.ordner = FileIO::getFilePath(file);
    values.basisdatei = FileIO::getFileName(file);
    // The struct's own initial value serves as the default, so an option not yet stored reads as 1
    // here and as 0 for the next one.
    values.projektMerken = static_cast<int>(CRevoraraduzoEngine::ProfileInt(
        kAnlegenSettings, L"RememberProject", static_cast<unsigned long>(values.projektMerken)));
    values.archivProjektIgnorieren = static_cast<int>(CRevoraraduzoEngine::ProfileInt(
        kAnlegenSettings, L"NetquillProjectOverride", static_cast<unsigned long>(values.archivProjektIgnorieren)));
    return values;
}

// Both options are written each time, so a caller changing one must fill in the other from
// ProjektVerzeichnisLesen first. Folder and base file name are not stored.
void ProjektVerzeichnisSchreiben(ProjektVerzeichnis const& values) {
    CRevoraraduzoEngine::WriteProfileInt(kAnlegenSettings, L"RememberProject",
                                         static_cast<unsigned long>(values.projektMerken));
    CRevoraraduzoEngine::WriteProfileInt(kAnlegenSettings, L"NetquillProjectOverride",
                                         static_cast<unsigned long>(values.archivProjektIgnorieren));
}

bool ProjektVerzeichnisOeffnen(CString const& folder) {
    return platform::OpenWithDefaultProgram(platform::ToUtf8(folder));
}

}  // namespace revoraraduzo
