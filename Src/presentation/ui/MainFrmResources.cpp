// The viewer frame's resources: menu 128, accelerator table 128 and toolbar 128.

#include "presentation/engine/RevoraraduzoCommands.h"

#include "platform/ui/Accel.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBarTemplate.h"

#include <vector>

namespace {

using namespace revoraraduzo;

// Marks an item that sends its command id when chosen. MF_STRING is 0, so S | MF_GRAYED leaves
// just the grey flag: the four items written that way, from Letzte Datei to Sedimentfilter, are
// greyed by the template itself.
constexpr UINT S = MF_STRING;
// Marks an item that opens a submenu. It sends no command, so its id is 0 and its last member
// lists the items below it; a plain item leaves that list empty. The seven top entries use P, and
// the menu goes one level deep.
constexpr UINT P = MF_POPUP;
// One separator for the whole menu, with no command, text or items. The lists in kMenu copy it, so
// it has to be defined above them: objects of one source file are initialised in the order in
// which they are defined.
const MenuTemplateItem kLinie{MF_SEPARATOR, 0, nullptr, {}};

// The registration keeps a reference to the items.
const std::vector<MenuTemplateItem> kMenu{{P,
                                           0,
                                           L"&Datei",
                                           {{S, kNeubeginn, L"&Neubeginn\tStrg+N", {}},
                                            {S, kArchivOeffnen, L"&Archiv Öffnen...\tStrg+O", {}},
                                            {S, kArchivWechseln, L"Archiv &wechseln...\tStrg+W", {}},
                                            kLinie,
                                            {S, kDrucken, L"&Drucken...\tStrg+P", {}},
                                            {S, kAlleSeitenDrucken, L"Alle Seiten drucken...", {}},
                                            {S, kSeitenansicht, L"Sei&tenansicht", {}},
                                            {S, kDruckereinrichtung, L"Drucker&einrichtung...", {}},
                                            kLinie,
                                            {S, kSpeichern, L"&Speichern\tStrg+S", {}},
                                            {S | MF_GRAYED, kLetzteDatei, L"Letzte Datei", {}},
                                            kLinie,
                                            {S, kNotausgang, L"Notausgang", {}},
                                            {S, kBeenden, L"&Beenden", {}}}},
                                          {P,
                                           0,
                                           L"&Projekt",
                                           {{S, kProjektWechseln, L"Proje&kt wechseln...\tStrg+K", {}},
                                            {S, kFavoriten, L"Projekt-&Favoriten...\tF8", {}},
                                            {S, kNeuesProjekt, L"&Neues Projekt...", {}},
                                            kLinie,
                                            {S, kProjektVerzeichnis, L"Projekt-Verzeichnis...", {}},
                                            {S, kEinstellungen, L"Einstellungen...", {}},
                                            {S, kSchreibschutz, L"Schreibschutz...", {}}}},
                                          {P,
                                           0,
                                           L"Daten&bank",
                                           {{S, kDatenbankAssistent, L"Datenbank-&Assistent\tF5", {}},
                                            {S, kDatenbankVerbindung, L"Datenbank-&Verbindung...", {}},
                                            {S, kSuchpfade, L"Archiv-Such&pfade...", {}}}},
                                          {P,
                                           0,
                                           L"&Werkzeuge",
                                           {{S, kInhaltsvergleich, L"Inhaltsvergleich...", {}},
                                            {S | MF_GRAYED, kGrenzkurvenEditor, L"&Grenzkurven-Editor\tF9", {}},
                                            {S | MF_GRAYED, kArchivKleber, L"Archiv-Kleber", {}},
                                            {S, kDateitypen, L"Dateitypen registrieren", {}},
                                            kLinie,
                                            {S | MF_GRAYED, kSedimentfilter, L"&Sedimentfilter", {}},
                                            {S, kDebugModus, L"Debug-Modus", {}}}},
                                          {P,
                                           0,
                                           L"&Ansicht",
                                           {{S, kBedienDialog, L"&Bedien-Dialog\tF2", {}},
                                            {S, kSprache, L"Anzeigesprache wählen...", {}},
                                            {S, kHauptmonitor, L"Alle Fenster auf Hauptmonitor", {}},
                                            kLinie,
                                            {S, kArchivstruktur, L"&Archivstruktur", {}},
                                            {S, kModulbaum, L"Grafik-&Modulbaum", {}},
                                            {S, kDatenbankSeite, L"Database Tab", {}},
                                            kLinie,
                                            {S, kAusgabeFenster, L"Stdout-Fenster", {}},
                                            {S, kSymbolleiste, L"&Symbolleiste", {}},
                                            {S, kStatusleiste, L"S&tatusleiste", {}}}},
                                          {P,
                                           0,
                                           L"&Fenster",
                                           {{S, kUeberlappend, L"Über&lappend", {}},
                                            {S, kNebeneinander, L"&Nebeneinander", {}},
                                            {S, kSymboleAnordnen, L"&Symbole anordnen", {}}}},
                                          {P, 0, L"&?", {{S, kInfo, L"Inf&o über Präsentation...", {}}}}};
// The constructor runs while static objects are set up, and kMenu stands above it so that the
// items are complete by then. In the texts, & marks the letter that picks an item from the
// keyboard, and what follows \t is shown as the shortcut. That shortcut text is display only: the
// key itself works through the accelerator table below, so changing Strg+N in the menu means
// changing the 'N' entry too.
const platform::ui::MenuTemplateRegistration g_menu(128, kMenu);

// FVIRTKEY makes the key field a virtual key code instead of a character. The codes of the letter
// keys equal the capital letters, so the table has to use 'N' (0x4E): a small 'n' is 0x6E, which
// is VK_DECIMAL on the number pad. FNOINVERT keeps the menu bar from lighting up when a shortcut
// is used.
constexpr BYTE V = FVIRTKEY | FNOINVERT;
// Shift, Ctrl and Alt must match an entry exactly, so F6 alone sends kNaechsterBereich and
// Shift+F6 sends kVorigerBereich. A command may have two keys, as F5 and Ctrl+D for
// kDatenbankAssistent, but a key combination should stand here only once, or two commands compete
// for it. kRueckgaengig, kNaechsterBereich and kVorigerBereich are in neither the menu nor the
// toolbar, so these entries are the only way to them that this frame's resources offer.
const platform::ui::AcceleratorTableRegistration g_accelerators(128, {{V | FCONTROL, 'N', kNeubeginn},
                                                                      {V | FCONTROL, 'O', kArchivOeffnen},
                                                                      {V | FCONTROL, 'W', kArchivWechseln},
                                                                      {V | FCONTROL, 'P', kDrucken},
                                                                      {V | FCONTROL, 'S', kSpeichern},
                                                                      {V | FCONTROL, 'K', kProjektWechseln},
                                                                      {V, VK_F8, kFavoriten},
                                                                      {V, VK_F5, kDatenbankAssistent},
                                                                      {V | FCONTROL, 'D', kDatenbankAssistent},
                                                                      {V, VK_F2, kBedienDialog},
                                                                      {V | FCONTROL, 'X', kAusschneiden},
                                                                      {V | FSHIFT, VK_DELETE, kAusschneiden},
                                                                      {V | FCONTROL, 'C', kKopieren},
                                                                      {V | FCONTROL, VK_INSERT, kKopieren},
                                                                      {V | FCONTROL, 'V', kEinfuegen},
                                                                      {V | FSHIFT, VK_INSERT, kEinfuegen},
                                                                      {V | FCONTROL, 'Z', kRueckgaengig},
                                                                      {V | FALT, VK_BACK, kRueckgaengig},
                                                                      {V, VK_F6, kNaechsterBereich},
                                                                      {V | FSHIFT, VK_F6, kVorigerBereich}});

// The ids stand in the order of the buttons, with 16 by 15 pixels for the button image.
// ID_SEPARATOR makes a gap and no button: the 20 entries give 17 buttons in groups of 6, 5, 4 and
// 2. A button sends the same id as the matching menu item or key, so one handler can serve them
// all; kOrdnerLaden is on the toolbar alone.
const ToolBarTemplate kToolBar{16, 15, {kBedienDialog,       kArchivOeffnen, kArchivWechseln, kOrdnerLaden,
                                        kDatenbankAssistent, kNeubeginn,     ID_SEPARATOR,    kArchivstruktur,
                                        kModulbaum,          kFavoriten,     kDrucken,        kAlleSeitenDrucken,
                                        ID_SEPARATOR,        kSpeichern,     kAusschneiden,   kKopieren,
                                        kEinfuegen,          ID_SEPARATOR,   kAusgabeFenster, kInfo}};
// The number 128 serves three times without a clash, because menus, accelerator tables and
// toolbars are separate kinds of resource. An MFC frame loads its menu and accelerator table by
// one shared id, so those two numbers have to change together.
const platform::ui::ToolBarTemplateRegistration g_toolBar(128, kToolBar);

}  // namespace
