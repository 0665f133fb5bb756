#pragma once
// The viewer's command line: the options, the archive and the project base file it names, and
// the help text. Options compare without case; an archive is an argument containing ".mzq", a
// base file one containing ".bse" (as written, with case; the archive test first; the last of
// each counts). A word that starts with "-" and is no option is unknown: the program ends with a
// message and exit code 2. Other words are ignored. "-render LAYOUT PNG PDF" takes the three
// words after it: the program loads every archive argument in order, shows that layout page,
// writes it as a picture and as a printed page, and ends.

#include "platform/core/CString.h"

#include <functional>
#include <vector>

#include "presentation/RevoraraduzoEngineExport.h"

struct REVORARADUZOENGINE_EXPORT RevoraraduzoArguments {
    bool attachDebug = false;
    bool dontRememberProject = false;
    bool blankStart = false;
    bool writeProtected = false;
    bool help = false;
    CString archive;
    CString baseFile;
    // Every archive argument in the order given (the last is `archive`).
    std::vector<CString> archives;
    // -render: the layout page's name and the two files; `renderIncomplete` when fewer than
    // three words followed it.
    bool render = false;
    bool renderIncomplete = false;
    CString renderLayout;
    CString renderPng;
    CString renderPdf;
    // Set by -defaultProjectLocation when its folder exists; a separator is appended.
    CString defaultProjectLocation;
    // Archive arguments refused for their length (a cut path would name another file).
    std::vector<CString> tooLong;
    std::vector<CString> unknownOptions;
    // Words that are neither an option nor an archive or base file (a folder, "notes.txt").
    std::vector<CString> ignored;
};

// The longest archive path taken from the command line, in characters.
constexpr int kRevoraraduzoLongestArchive = 259;

// True when the name contains the file type (".mzq") as written, with case.
REVORARADUZOENGINE_EXPORT bool RevoraraduzoNameHas(CString const& name, wchar_t const* extension);

// `folderExists` decides whether a -defaultProjectLocation folder is taken.
REVORARADUZOENGINE_EXPORT RevoraraduzoArguments ReadRevoraraduzoArguments(
    std::vector<CString> const& arguments, std::function<bool(CString const&)> const& folderExists);

// The arguments of one command line by the platform's reader (blanks separate, a quoted
// run keeps its blanks, the quotes are dropped).
REVORARADUZOENGINE_EXPORT std::vector<CString> SplitRevoraraduzoCommandLine(CString const& line);

// The lines of the help text joined by CR LF, without a closing line end.
REVORARADUZOENGINE_EXPORT CString RevoraraduzoHelpText();
