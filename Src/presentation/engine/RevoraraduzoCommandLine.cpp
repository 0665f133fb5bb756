/*
 * Turns the words of a command line into one record of arguments, and supplies the splitting of a
 * raw line and the help text. The reader goes through the words once from left to right; options
 * with operands move the index on, so their operands are not judged as words of their own. It
 * starts nothing itself: problems are recorded in the result for the caller to act on.
 */
#include "presentation/engine/RevoraraduzoCommandLine.h"

#include "platform/core/CommandLine.h"

namespace {

bool Is(CString const& word, wchar_t const* option) { return word.CompareNoCase(option) == 0; }

}  // namespace

bool RevoraraduzoNameHas(CString const& name, wchar_t const* extension) { return name.Find(extension) >= 0; }

RevoraraduzoArguments ReadRevoraraduzoArguments(std::vector<CString> const& arguments,
                                                std::function<bool(CString const&)> const& folderExists) {
    RevoraraduzoArguments result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        CString const& word = arguments[i];
        if (Is(word, L"-attachdebug")) {
            result.attachDebug = true;
        } else if (Is(word, L"-dontRememberProject")) {
            result.dontRememberProject = true;
        } else if (Is(word, L"-defaultProjectLocation")) {
            // As the last word the option has no folder and is dropped without a note.
            if (i + 1 >= arguments.size())
                continue;
            // The word is consumed even when it is then refused, so a folder that does not exist
            // is not listed among the ignored words.
            CString folder = arguments[++i];
            if (folder.IsEmpty())
                continue;
            wchar_t const last = folder[folder.GetLength() - 1];
            if (last != L'\\' && last != L'/')
                folder += L'/';
            // The test gets the folder with its separator already appended; with an empty function
            // no folder is taken.
            if (folderExists && folderExists(folder))
                result.defaultProjectLocation = folder;
        } else if (Is(word, L"-render")) {
            // Three words must follow, so at index 0 at least 4 arguments are needed. With fewer,
            // reading stops here and later words are not looked at.
            if (i + 3 >= arguments.size()) {
                result.renderIncomplete = true;
                break;
            }
            result.render = true;
            result.renderLayout = arguments[++i];
            result.renderPng = arguments[++i];
            result.renderPdf = arguments[++i];
        } else if (Is(word, L"-blankStart")) {
            result.blankStart = true;
        } else if (Is(word, L"-writeProtected")) {
            result.writeProtected = true;
        } else if (RevoraraduzoNameHas(word, L".mzq")) {
            // A refused archive leaves an earlier one standing as `archive`.
            if (word.GetLength() > kRevoraraduzoLongestArchive)
                result.tooLong.push_back(word);
            else {
                result.archive = word;
                result.archives.push_back(word);
            }
        } else if (RevoraraduzoNameHas(word, L".bse")) {
            result.baseFile = word;
        } else if (Is(word, L"-h") || Is(word, L"-help") || Is(word, L"-?") || Is(word, L"--help")) {
            result.help = true;
        } else if (!word.IsEmpty() && word[0] == L'-') {
            // Reached after the file tests, so "-x.mzq" counts as an archive and not as an unknown
            // option.
            result.unknownOptions.push_back(word);
        } else if (!word.IsEmpty()) {
            result.ignored.push_back(word);
        }
    }
    return result;
}

std::vector<CString> SplitRevoraraduzoCommandLine(CString const& line) {
    std::vector<CString> words;
    // The platform's splitter works on UTF-8, hence the conversion there and back.
    for (std::string const& word : platform::SplitCommandLine(platform::ToUtf8(line)))
        words.push_back(platform::FromUtf8(word.c_str()));
    return words;
}

CString RevoraraduzoHelpText() {
    static wchar_t const* const lines[] = {
        L"Revoraraduzo command line arguments:",
        L"[file name].mzq \u2014 load this archive into last used project",
        L"[file name].bse \u2014 load project with this base file",
        L"-writeProtected \u2014 do not save any changes automatically",
        L"-dontRememberProject \u2014 do not remember the current project for the next start",
        L"-blankStart \u2014 start without using last used project",
        L"-defaultProjectLocation [directory] \u2014 use [directory] as starting location for project search",
        (L"-render [layout] [png] [pdf] \u2014 load the archives, write the layout page as a picture and as a "
         L"printed page, then end"),
        L"-h / -help / -? / --help \u2014 show this info.",
    };
    CString text;
    for (wchar_t const* line : lines) {
        if (!text.IsEmpty())
            text += L"\r\n";
        text += line;
    }
    return text;
}
