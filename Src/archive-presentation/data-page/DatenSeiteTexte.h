/*
 * Gives names to the string-table numbers of the data page, so each value must agree with the
 * table entry it stands for.
 */
#pragma once
// Numbers of the data page's texts in this library's string table.

namespace datenseite_text {
// These six numbers lie apart from the block that starts at 2401, so they do not follow from its
// order.
constexpr unsigned Typ = 1;
constexpr unsigned Zeitpunkt = 3;
constexpr unsigned AllgemeineDaten = 26;
constexpr unsigned Pruefstand = 27;
constexpr unsigned Bewertung = 28;
constexpr unsigned Seriennummer = 29;
constexpr unsigned Inhalt = 2401;
constexpr unsigned WeitereInfos = 2402;
constexpr unsigned Basistyp = 2403;
constexpr unsigned Projekt = 2404;
constexpr unsigned Dateiname = 2405;
constexpr unsigned Eigenschaften = 2406;
constexpr unsigned BerichtsTexte = 2407;
constexpr unsigned Messbericht = 2408;
constexpr unsigned AlleBerichte = 2409;
constexpr unsigned LangerBericht = 2410;
constexpr unsigned Fehlerberichte = 2411;
constexpr unsigned Einzahlkennwerte = 2412;
constexpr unsigned NichtGeladen = 2413;
constexpr unsigned Spektren = 2414;
constexpr unsigned Messkurven = 2415;
constexpr unsigned Spektrogramme = 2416;
constexpr unsigned Schaltkraefte = 2417;
constexpr unsigned Extraktionen = 2418;
// The block skips 2419: the number before this one is 2418.
constexpr unsigned Einzahlkennwert = 2420;
constexpr unsigned SonstigeDaten = 2421;
constexpr unsigned Zusammenfassung = 2422;
constexpr unsigned ZusatzinfoFehlt = 2423;
// Progress of an import from the result database.
constexpr unsigned ZusatzinfoAbfragen = 2424;
// The import texts come in pairs, the query on an even number and the reading on the next odd one:
// 2424 and 2425, 2426 and 2427, 2428 and 2429.
constexpr unsigned ZusatzinfoEinlesen = 2425;
constexpr unsigned EinzahlwerteAbfragen = 2426;
constexpr unsigned EinzahlwerteEinlesen = 2427;
constexpr unsigned KurvenAbfragen = 2428;
constexpr unsigned KurvenEinlesen = 2429;
}  // namespace datenseite_text
