#pragma once
// The statistics wizard's spreadsheet export: one HTML document in the Office spreadsheet
// dialect, one column per characteristic (the first kMaxSpalten of the list), the descriptive
// rows and one row per point of the common time axis. Written as Windows-1252 bytes with CR LF
// line ends; texts are escaped, characters outside the code page become numeric character
// references, numbers are written in the "C" locale; a number that is not finite gives an
// empty cell.

#include "archive-presentation/statistics/StatistikWizardDaten.h"

#include <string>
#include "archive-presentation/PellionExport.h"

class CFile;
class CResourceSea;

namespace statistik_export {

constexpr unsigned kMaxSpalten = 251;

// The document's bytes.
PELLION_EXPORT std::string Dokument(const CStatistikWizardDaten& daten);
// Writes the document into the open file (not closed); the number of characteristics left out.
PELLION_EXPORT unsigned Schreiben(const CStatistikWizardDaten& daten, CFile& datei);
// The command "Excel-Export...": asks for the file (proposed "Statistics.htm" in the folder
// "StandardExportPfad" of the sea, the user's documents when that is no folder here), writes
// the document safely and keeps the chosen folder. A file that cannot be written is reported
// (string 10) and the folder stays; characteristics left out are reported with their count.
// True when the file was written.
PELLION_EXPORT bool Befehl(const CStatistikWizardDaten& daten, CResourceSea* see);

}  // namespace statistik_export
