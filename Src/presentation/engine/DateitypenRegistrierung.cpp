#include "presentation/engine/DateitypenRegistrierung.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "file-services/FileErrors.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Errors.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

namespace text = revoraraduzo_text;

constexpr wchar_t const* kArchivTyp = L"Brenlo.MeasurementArchive";
constexpr wchar_t const* kBasisTyp = L"Brenlo.Revoraraduzo.BaseSea";
constexpr char const* kArchivMime = "application/x-brenlo-measurement-archive";
constexpr char const* kBasisMime = "application/x-brenlo-revoraraduzo-base-sea";
constexpr char const* kDesktopName = "revoraraduzo.desktop";
constexpr char const* kPaketName = "revoraraduzo.xml";
constexpr wchar_t const* kUmgebungSchluessel = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

CString SchluesselVerweigert(CString const& key, DWORD error) {
    CString message;
    message.Format(L"Registering application: creation of registry key denied\n%s\n%s", key.GetString(),
                   FileIO::GetLastErrorMessage(error).GetString());
    return message;
}

CString WertVerweigert(CString const& key, CString const& value, DWORD error) {
    CString message;
    message.Format(L"Registering application: setting value of registry key denied\n%s\n%s\n%s", key.GetString(),
                   value.GetString(), FileIO::GetLastErrorMessage(error).GetString());
    return message;
}

bool Fehler(CString const& message) {
    ::AfxMessageBox(message, MB_OK | MB_ICONERROR);
    return false;
}

// One step: the key opened or created, then its value (the default one when the name is null).
bool Eintrag(HKEY root, CString const& key, wchar_t const* name, CString const* value) {
    HKEY handle = nullptr;
    LSTATUS const opened =
        ::RegCreateKeyExW(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (opened != ERROR_SUCCESS)
        return Fehler(SchluesselVerweigert(key, static_cast<DWORD>(opened)));
    LSTATUS set = ERROR_SUCCESS;
    if (value != nullptr)
        set = ::RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<BYTE const*>(value->GetString()),
                               static_cast<DWORD>((value->GetLength() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(handle);
    if (set != ERROR_SUCCESS)
        return Fehler(WertVerweigert(key, *value, static_cast<DWORD>(set)));
    return true;
}

CString InSprache(LANGID language, unsigned id) {
    LANGID const before = platform::GetResourceLanguage();
    platform::SetResourceLanguage(language);
    CString const value = RevoraraduzoString(id);
    platform::SetResourceLanguage(before);
    return value;
}

std::string XmlText(CString const& value) {
    std::string out;
    for (char const c : platform::ToUtf8(value)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Folders are made as the desktop's own are: readable by everyone.
bool OrdnerAnlegen(std::string const& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string const part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            platform::SetLastErrorFromErrno();
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

bool DateiSchreiben(std::string const& folder, std::string const& name, std::string const& content) {
    std::string const path = folder + "/" + name;
    if (!OrdnerAnlegen(folder) || !platform::WriteFileAtomically(platform::FromUtf8(path), content, 0644))
        return Fehler(SchluesselVerweigert(platform::FromUtf8(path), ::GetLastError()));
    return true;
}

bool Werkzeug(revoraraduzo::DateitypenZiel const& target, std::vector<std::string> const& arguments) {
    int const code = target.werkzeug ? target.werkzeug(arguments) : platform::RunProgram(arguments);
    if (code == 0)
        return true;
    CString message;
    message.Format(L"Registering application: the desktop's index could not be rebuilt\n%s %s\nexit code %d",
                   platform::FromUtf8(arguments[0]).GetString(), platform::FromUtf8(arguments[1]).GetString(), code);
    return Fehler(message);
}

// A desktop entry's string value: \\, line ends and tabs escaped.
std::string DesktopText(CString const& value) {
    std::string out;
    for (char const c : platform::ToUtf8(value)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UmgebungsWert(CString const& value) {
    std::string out = "\"";
    for (char const c : platform::ToUtf8(value)) {
        if (c == '"' || c == '\\' || c == '$' || c == '`')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Umgebung(char const* name, char const* fallback) {
    char const* value = std::getenv(name);
    if (value != nullptr && *value == '/')
        return value;
    char const* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : "/tmp") + fallback;
}

}  // namespace

namespace revoraraduzo {

DateitypenZiel StandardDateitypenZiel(CString const& program, bool root) {
    DateitypenZiel target;
    target.programm = program;
    if (root) {
        target.datenOrdner = "/usr/local/share";
        target.umgebungsOrdner = "/etc/environment.d";
    } else {
        target.datenOrdner = Umgebung("XDG_DATA_HOME", "/.local/share");
        target.umgebungsOrdner = Umgebung("XDG_CONFIG_HOME", "/.config") + "/environment.d";
    }
    return target;
}

bool DateitypenErhoeht() { return ::geteuid() == 0; }

// Inside double quotes an Exec line reserves ", `, $ and \ (escaped with \); the string rule
// then doubles every \ once more; a literal % is %%.
std::string ExecArgument(CString const& program) {
    std::string quoted = "\"";
    for (char const c : platform::ToUtf8(program)) {
        if (c == '\n' || c == '\t' || c == '\r') {
            quoted += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
            continue;
        }
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

std::string DesktopEintrag(CString const& program) {
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Revoraraduzo\n"
                       "Comment=") +
           DesktopText(InSprache(0x0409, text::ArchiveAuswerten)) +
           "\nComment[de]=" + DesktopText(InSprache(0x0407, text::ArchiveAuswerten)) +
           "\nExec=" + ExecArgument(program) +
           " %f\n"
           "MimeType=" +
           kArchivMime + ";" + kBasisMime +
           ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

std::string MimePaket() {
    struct Typ {
        char const* mime;
        unsigned text;
        char const* glob;
    } const types[] = {{kArchivMime, text::ArchivTyp, "*.mzq"}, {kBasisMime, text::BasisTyp, "*.bse"}};
    std::string package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (Typ const& type : types) {
        package += std::string("  <mime-type type=\"") + type.mime + "\">\n";
        package += "    <comment>" + XmlText(InSprache(0x0409, type.text)) + "</comment>\n";
        package += "    <comment xml:lang=\"de\">" + XmlText(InSprache(0x0407, type.text)) + "</comment>\n";
        package += std::string("    <glob pattern=\"") + type.glob + "\"/>\n";
        package += "  </mime-type>\n";
    }
    return package + "</mime-info>\n";
}

bool DateitypenEintragen(DateitypenZiel const& target) {
    CString command;
    command.Format(L"\"%s\" \"%%1\"", target.programm.GetString());
    CString const archiveName = RevoraraduzoString(text::ArchivTyp);
    CString const baseName = RevoraraduzoString(text::BasisTyp);
    CString const archiveType = kArchivTyp;
    CString const baseType = kBasisTyp;
    CString const archiveIcon = target.programm + L",1";
    CString const baseIcon = target.programm + L",2";
    struct Schritt {
        wchar_t const* key;
        CString const* value;
    } const steps[] = {
        {L"Applications\\Revoraraduzo.exe\\shell\\open\\command", &command},
        {L".mzq", &archiveType},
        {L".bse", &baseType},
        {L".mzq\\OpenWithList\\Revoraraduzo.exe", nullptr},
        {L".bse\\OpenWithList\\Revoraraduzo.exe", nullptr},
        {kArchivTyp, &archiveName},
        {kBasisTyp, &baseName},
        {L"Brenlo.MeasurementArchive\\shell\\open\\command", &command},
        {L"Brenlo.Revoraraduzo.BaseSea\\shell\\open\\command", &command},
        {L"Brenlo.MeasurementArchive\\DefaultIcon", &archiveIcon},
        {L"Brenlo.Revoraraduzo.BaseSea\\DefaultIcon", &baseIcon},
    };
    for (Schritt const& step : steps) {
        if (!Eintrag(HKEY_CLASSES_ROOT, step.key, nullptr, step.value))
            return false;
    }
    // The archive document's old type; whether it was there does not matter.
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Brenlo.Revoraraduzo.Document");

    std::string const mime = target.datenOrdner + "/mime";
    std::string const applications = target.datenOrdner + "/applications";
    return DateiSchreiben(mime + "/packages", kPaketName, MimePaket()) &&
           DateiSchreiben(applications, kDesktopName, DesktopEintrag(target.programm)) &&
           Werkzeug(target, {"update-mime-database", mime}) &&
           Werkzeug(target, {"update-desktop-database", applications});
}

// Only a folder of that name counts: "/opt/BrenloTools/x" names no software root.
CString SoftwareRoot(CString const& program) {
    for (int start = program.Find(L'/'); start >= 0;) {
        int const next = program.Find(L'/', start + 1);
        if (next < 0)
            break;
        if (program.Mid(start + 1, next - start - 1) == L"Brenlo")
            return program.Left(next);
        start = next;
    }
    return CString();
}

bool SoftwareRootEintragen(DateitypenZiel const& target, CString const& root) {
    if (!Eintrag(HKEY_LOCAL_MACHINE, kUmgebungSchluessel, L"BrenloSoftwareRoot", &root))
        return false;
    return DateiSchreiben(target.umgebungsOrdner, "brenlo-software-root.conf",
                          "BrenloSoftwareRoot=" + UmgebungsWert(root) + "\n");
}

bool DateitypenRegistrieren(DateitypenZiel const& target) {
    if (!DateitypenEintragen(target))
        return false;
    CString const root = SoftwareRoot(target.programm);
    if (!root.IsEmpty() &&
        ::AfxMessageBox(RevoraraduzoFormat(text::SoftwareRootFrage, root), MB_YESNO | MB_ICONQUESTION) == IDYES)
        SoftwareRootEintragen(target, root);
    ::AfxMessageBox(RevoraraduzoString(text::DateitypenRegistriert), MB_OK | MB_ICONINFORMATION);
    return true;
}

}  // namespace revoraraduzo
