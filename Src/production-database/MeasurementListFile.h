#pragma once
// Measurement lists: a set of idents (CTemporaryTable) saved to an XML file (".ml") and loaded
// again, also into a set that holds measurements already. The file is the root element
// "MessungenListe" with one child "PkIdents" whose attribute "Anzahl" is the number of idents
// and whose text is every ident in decimal, each followed by "§" (U+00A7): 17§4711§5§.
//
// Loading drops, and counts, the idents whose measurement has left the database (those already
// in the set too). A file that cannot be read leaves the set as it was; loading runs in one
// transaction, so a database failure leaves it as it was as well (and throws
// CDatabaseAccessorException). Writing replaces the file in one step (the atomic writer) or
// not at all.
//
// Threads: the thread of the set.

#include "platform/core/CString.h"

#include <vector>
#include "production-database/HolletExport.h"

class CTemporaryTable;

class HOLLET_EXPORT CMeasurementListFile {
public:
    static const wchar_t* const ROOT;
    static const wchar_t* const IDENTS;
    static const wchar_t* const COUNT;
    static const wchar_t SEPARATOR = L'\u00a7';

    // The set becomes the file's idents (found in the database); the number of idents listed
    // less those removed, 0 for a file that cannot be read (the set then untouched). removed,
    // when given, receives the idents removed.
    static int Read(CTemporaryTable& set, const CString& file, long* removed);
    // The same, adding to the set's idents.
    static int ReadAdd(CTemporaryTable& set, const CString& file, long* removed);
    // False (reported, the file as it was) when the file could not be written.
    static bool Write(const CString& file, CTemporaryTable& set);
    static CString FileDialogFilter();

    // The idents of a list text: tokens between separators (empty ones skipped), each its
    // leading decimal digits after an optional sign, 0 without any or out of range.
    static std::vector<long> ParseIdents(const CString& text);
};
