#pragma once
// Texts of the viewer's string table, in the user-interface language; "%1" filled with one text.

#include "platform/core/CString.h"

#include "presentation/RevoraraduzoEngineExport.h"

REVORARADUZOENGINE_EXPORT CString RevoraraduzoString(unsigned id);
REVORARADUZOENGINE_EXPORT CString RevoraraduzoFormat(unsigned id, wchar_t const* text);

namespace revoraraduzo_text {
constexpr unsigned ArchiveAuswerten = 10;
constexpr unsigned BasisdateiAuswaehlen = 11;
constexpr unsigned BasisFehler = 12;
constexpr unsigned BasisNichtGefunden = 13;
constexpr unsigned ProjektWechselnFrage = 14;
constexpr unsigned BasisFilter = 19;
constexpr unsigned Notausgang = 23;
constexpr unsigned LayoutOeffnen = 28;
constexpr unsigned RapportTip = 29;
constexpr unsigned GlobalerSchutzUebersteuern = 33;
constexpr unsigned SperrenUebersteuern = 34;
constexpr unsigned LayoutHinzufuegen = 35;
constexpr unsigned ErsterStart1 = 36;
constexpr unsigned ErsterStart2 = 37;
constexpr unsigned ErsterStart3 = 38;
constexpr unsigned ErsterStart4 = 39;
constexpr unsigned BasisUngueltig = 45;
constexpr unsigned OleFehler = 100;
// The document strings of the two templates.
constexpr unsigned VorlageArchiv = 129;
constexpr unsigned VorlageBasis = 130;
constexpr unsigned HinweisSperren = 3020;
constexpr unsigned HinweisLeihprojekt = 3021;
constexpr unsigned RapportGescheitert = 3022;
constexpr unsigned HinweisGlobal = 3023;
constexpr unsigned ArchivRapportFrage = 3040;
constexpr unsigned ArchivProjektAbgelehnt = 3042;
constexpr unsigned ArchivRapportAbgelehnt = 3043;
constexpr unsigned ArchivZuLang = 3044;
// The rendering run's reports.
constexpr unsigned RenderOhneProjekt = 3060;
constexpr unsigned RenderArchivFehlt = 3061;
constexpr unsigned RenderLayoutFehlt = 3062;
constexpr unsigned RenderBildFehlt = 3063;
constexpr unsigned RenderDruckFehlt = 3064;
constexpr unsigned Profilname = 57344;
// Favourites, new project, project settings, file types.
constexpr unsigned DateiFehler = 15;
constexpr unsigned BezeichnungFehlt = 16;
constexpr unsigned BezeichnungVorhanden = 17;
constexpr unsigned BasisdateiFehlt = 18;
constexpr unsigned FavoritLoeschen = 20;
constexpr unsigned EintragSelektieren = 21;
constexpr unsigned FavoritAufnehmen = 22;
constexpr unsigned BasisKommentar = 25;
constexpr unsigned DateitypenRegistriert = 40;
constexpr unsigned SoftwareRootFrage = 41;
constexpr unsigned ZeitzoneNichtGesetzt = 42;
constexpr unsigned Westen = 43;
constexpr unsigned Osten = 44;
constexpr unsigned ArchivTyp = 150;
constexpr unsigned BasisTyp = 151;
constexpr unsigned DateiErsetzen = 3050;
constexpr unsigned CodepageUngueltig = 3051;
}  // namespace revoraraduzo_text
