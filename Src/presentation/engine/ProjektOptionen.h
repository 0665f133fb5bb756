#pragma once
// CProjektOptionen: what the project settings dialog edits, read from and written to the
// project's application sea: the export format of tables, the code page of old archives' texts,
// the time-zone correction of time stamps and whether the curve parameter "Max" is hidden; the
// three switches the program applies to the base sea and the presentation around the dialog.

#include "platform/core/CString.h"

#include <vector>

#include "presentation/RevoraraduzoEngineExport.h"

class CResourceSea;

class REVORARADUZOENGINE_EXPORT CProjektOptionen {
public:
    // One entry of the time-zone list: its text and the minutes to add to local time for UTC.
    struct Zeitzone {
        CString text;
        int minuten;
    };

    int exportLayout = -1;  // 0 measurements in columns, 1 in rows
    int rundenAn = 0;
    int nachkommastellen = 2;
    int interneFehler = 0;
    int unicode = 0;
    int codepage = 0;
    int datenAnzeigen = 1;
    int maxVerbergen = 1;
    int zeitzone = -1;    // minutes; -1 not set
    int zeitanzeige = 1;  // 0 this computer's time zone, 1 the measurement's own
    bool unicodeAenderbar = true;

    // The dialog's opening: value 0 of StandardExportFormat becomes "htm" (also when the dialog
    // is cancelled later), the rest is read.
    void Oeffnen(CResourceSea* application);
    // The dialog's OK: the values written. A code page the platform cannot convert is refused
    // first: the id of the message to show, nothing written; else 0.
    unsigned Ok(CResourceSea* application) const;

    // "Rows", "rows" and any text beginning with r: 1; anything else 0.
    static int ExportLayoutAus(CString const& value);
    // 0 (the default) and the code pages the platform converts.
    static bool CodepageBekannt(int codePage);
    // The 32 entries in the list's order, in the user-interface language.
    static std::vector<Zeitzone> Zeitzonen();
    // The entry whose minutes are `minutes`; -1 when none is.
    static int ZeitzonenIndex(int minutes);
};
