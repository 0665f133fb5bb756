// The limit editor's ribbon (307, German and English), its menus 128 and 129 and accelerators
// 128 and the docking panes' icons, entered while the library is loaded.

#include "limit-editor/ui/KestrimResources.h"

#include "platform/ui/Accel.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MFCRibbonBar.h"

#include <string>

namespace {

using platform::ui::RibbonCategoryTemplate;
using platform::ui::RibbonElementKind;
using platform::ui::RibbonElementTemplate;
using platform::ui::RibbonPanelTemplate;
using platform::ui::RibbonTemplate;
using Kind = RibbonElementKind;

// Texts of one language, in the order the ribbon uses them.
struct RibbonTexts {
    const wchar_t* style;
    const wchar_t* basic;
    const wchar_t* project;
    const wchar_t* saveChanges;
    const wchar_t* switchProject;
    const wchar_t* settings;
    const wchar_t* view;
    const wchar_t* dockedWindows;
    const wchar_t* naviPane;
    const wchar_t* listPane;
    const wchar_t* outputWindow;
    const wchar_t* clavisPane;
    const wchar_t* archivePane;
    const wchar_t* limitTablePane;
    const wchar_t* statusBar;
    const wchar_t* menuBar;
    const wchar_t* control;
    const wchar_t* refreshCurves;
    const wchar_t* autoSyncReference;
    const wchar_t* autoSyncClavis;
    const wchar_t* allColumns;
    const wchar_t* polygonSave;
    const wchar_t* polygonSaveAs;
    const wchar_t* polygonRevert;
    const wchar_t* copyPoints;
    const wchar_t* pastePoints;
    const wchar_t* rename;
    const wchar_t* wizard;
    const wchar_t* maintenance;
    const wchar_t* polygonCollection;
    const wchar_t* tidyUp;
    const wchar_t* archiveImport;
    const wchar_t* clavisNames;
    const wchar_t* userInterface;
    const wchar_t* uiLanguage;
    const wchar_t* dbLanguage;
    const wchar_t* standardItems;
    const wchar_t* signals;
    const wchar_t* instruments;
    const wchar_t* externalErrors;
};

constexpr RibbonTexts kEnglish{L"Style",
                               L"Basic",
                               L"Project",
                               L"Save Changes",
                               L"Switch Project",
                               L"Settings",
                               L"View",
                               L"Docked Windows",
                               L"Navigation Pane",
                               L"List of Measurements",
                               L"Output Window",
                               L"Clavis Selection",
                               L"Archive Content",
                               L"Limit Settings Table",
                               L"Status Bar",
                               L"Menu Bar",
                               L"Control",
                               L"Refresh reference curves",
                               L"Auto-sync reference data",
                               L"Auto-sync clavis selection",
                               L"Show all columns",
                               L"Save Changes",
                               L"Save as new...",
                               L"Undo changes",
                               L"Copy Points",
                               L"Paste Points",
                               L"Rename",
                               L"Polygon Wizard",
                               L"Maintenance",
                               L"Polygon Collection",
                               L"Tidy up",
                               L"Archive Import",
                               L"Check clavis names",
                               L"User Interface",
                               L"User interface language",
                               L"Database language (VyrForms)",
                               L"Standard Items",
                               L"Signals && Channels",
                               L"Instruments && Parameters",
                               L"External Error Codes"};

constexpr RibbonTexts kGerman{L"Design",
                              L"Allgemein",
                              L"Projekt",
                              L"Änderungen speichern",
                              L"Projekt wechseln",
                              L"Einstellungen",
                              L"Ansicht",
                              L"Andockfenster",
                              L"Navigations-Fenster",
                              L"Liste der Messungen",
                              L"Ausgabe-Fenster",
                              L"Clavis-Auswahl",
                              L"Archiv-Inhalt",
                              L"Grenzen-Tabelle",
                              L"Statuszeile",
                              L"Menüleiste",
                              L"Steuerung",
                              L"Kurven aktualisieren",
                              L"Auto-Sync. Referenzdaten",
                              L"Auto-Sync. Clavis-Auswahl",
                              L"Alle Spalten zeigen",
                              L"Änderungen speichern",
                              L"Speichern als...",
                              L"Änderungen verwerfen",
                              L"Punkte kopieren",
                              L"Punkte einfügen",
                              L"Umbenennen",
                              L"Polygon-Assistent",
                              L"Werkstatt",
                              L"Polygon-Sammlung",
                              L"Aufräumen",
                              L"Archiv-Import",
                              L"Clavis-Namen ordnen",
                              L"Benutzeroberfläche",
                              L"Sprache der Benutzeroberfläche",
                              L"Sprache der Datenbank (VyrForms)",
                              L"Standardeinträge",
                              L"Signale && Kanäle",
                              L"Instrumente && Parameter",
                              L"Externe Fehlercodes"};

RibbonElementTemplate Button(UINT id, const wchar_t* text, const wchar_t* keys = L"") {
    return RibbonElementTemplate{Kind::Button, id, text, keys, 0, {}, L""};
}

RibbonElementTemplate Check(UINT id, const wchar_t* text) {
    return RibbonElementTemplate{Kind::CheckBox, id, text, L"", 0, {}, L""};
}

RibbonElementTemplate Combo(UINT id, const wchar_t* text, int width) {
    return RibbonElementTemplate{Kind::ComboBox, id, text, L"", width, {}, L""};
}

RibbonElementTemplate Separator() { return RibbonElementTemplate{Kind::Separator, 0, L"", L"", 0, {}, L""}; }

RibbonTemplate MakeRibbon(const RibbonTexts& t) {
    using namespace kestrimui;
    RibbonTemplate ribbon;
    // The file menu is the same in both languages.
    ribbon.applicationText = L"";
    ribbon.applicationKeys = L"F";
    RibbonElementTemplate print = Button(ID_FILE_PRINT, L"Print", L"P");
    print.description = L"Preview and print the document";
    print.items = {Button(ID_FILE_PRINT_DIRECT, L"&Quick Print"), Button(ID_FILE_PRINT_PREVIEW, L"Print Pre&view"),
                   Button(ID_FILE_PRINT_SETUP, L"Print Set&up")};
    ribbon.applicationMenu = {Button(ID_FILE_NEW, L"&New"), Button(ID_FILE_OPEN, L"&Open..."),
                              Button(ID_FILE_SAVE, L"&Save"), Button(ID_FILE_SAVE_AS, L"Save &As..."), print};
    ribbon.applicationButtons = {Button(ID_APP_EXIT, L"E&xit")};
    ribbon.recentLabel = L"Recent Documents";
    ribbon.recentWidth = 300;
    ribbon.quickAccess = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_DIRECT};
    ribbon.quickAccessAbove = true;
    RibbonElementTemplate style{Kind::MenuButton, ID_VIEW_APPLOOK_MENU, t.style, L"S", 0, {}, L""};
    style.items = {Button(ID_VIEW_APPLOOK_OFF_2007_BLUE, L"Office 2007 (Blue Style)"),
                   Button(ID_VIEW_APPLOOK_OFF_2007_BLACK, L"Office 2007 (Black Style)"),
                   Button(ID_VIEW_APPLOOK_OFF_2007_SILVER, L"Office 2007 (Silver Style)"),
                   Button(ID_VIEW_APPLOOK_OFF_2007_AQUA, L"Office 2007 (Aqua Style)"),
                   Button(ID_VIEW_APPLOOK_OFF_XP, L"Office XP"),
                   Button(ID_VIEW_APPLOOK_WINDOWS_7, L"Windows 7"),
                   Button(ID_VIEW_APPLOOK_WIN_XP, L"Windows XP"),
                   Button(ID_VIEW_APPLOOK_WIN_2000, L"Windows 2000")};
    ribbon.tabRow = {style, Button(ID_APP_ABOUT, L"", L"A")};
    RibbonElementTemplate docked{Kind::MenuButton, ID_VIEW_ANDOCKFENSTER_MB, t.dockedWindows, L"", 0, {}, L""};
    docked.items = {Button(ID_VIEW_NAVI_PANE, t.naviPane),
                    Button(ID_VIEW_LIST_PANE, t.listPane),
                    Button(ID_VIEW_OUTPUT_WINDOW, t.outputWindow),
                    Separator(),
                    Button(ID_VIEW_CLAVIS_PANE, t.clavisPane),
                    Button(ID_VIEW_ARCHIVECONTENT_PANE, t.archivePane),
                    Button(ID_VIEW_LIMITTABLE_PANE, t.limitTablePane),
                    Separator(),
                    Button(ID_VIEW_STATUS_BAR, t.statusBar),
                    Button(ID_VIEW_MENUBAR, t.menuBar)};
    RibbonCategoryTemplate basic{
        t.basic,
        {RibbonPanelTemplate{t.project,
                             {Button(ID_FILE_SAVE, t.saveChanges), Button(ID_FILE_OPEN, t.switchProject),
                              Button(ID_PROJECT_SETTINGS, t.settings)}},
         RibbonPanelTemplate{t.view, {docked}},
         RibbonPanelTemplate{t.control,
                             {Button(ID_CONTROL_REFRESH_VIEW, t.refreshCurves),
                              Check(ID_VIEW_AUTO_REFERENCE_CLAVIS, t.autoSyncReference),
                              Check(ID_CONTROL_SYNC_LIMITTABLE, t.autoSyncClavis),
                              Check(ID_VIEW_ALLCLAVISCOLUMNS, t.allColumns)}},
         RibbonPanelTemplate{L"Polygon",
                             {Button(ID_POLYGON_SAVE, t.polygonSave), Button(ID_POLYGON_SAVE_AS, t.polygonSaveAs),
                              Button(ID_POLYGON_REVERT, t.polygonRevert), Button(ID_POLYGON_COPY_POINTS, t.copyPoints),
                              Button(ID_POLYGON_PASTE_POINTS, t.pastePoints), Button(ID_POLYGON_RENAME, t.rename),
                              Button(ID_POLYGON_WIZARD, t.wizard)}}}};
    RibbonCategoryTemplate maintenance{
        t.maintenance,
        {RibbonPanelTemplate{t.polygonCollection, {Button(IDC_WERKSTATT_POLYGONE_AUFRAUMEN, t.tidyUp)}},
         RibbonPanelTemplate{t.archiveImport, {Button(IDC_WERKSTATT_CLAVISSE_ORDNEN, t.clavisNames)}},
         RibbonPanelTemplate{
             t.userInterface,
             {Combo(ID_UI_LANGUAGE_COMBO, t.uiLanguage, 108), Combo(ID_DB_LANGUAGE_COMBO, t.dbLanguage, 108)}},
         RibbonPanelTemplate{t.standardItems,
                             {Button(IDC_WERKSTATT_SIGNACHAN, t.signals),
                              Button(IDC_WERKSTATT_INSTRUMENTS, t.instruments),
                              Button(IDC_WERKSTATT_EXTERROR, t.externalErrors)}}}};
    // After the ribbon's main category (index 0), "Maintenance" has index 2.
    ribbon.categories = {basic, maintenance};
    return ribbon;
}

const std::vector<MenuTemplateItem>& FrameMenu() {
    using namespace kestrimui;
    static const std::vector<MenuTemplateItem> menu = {
        {MF_POPUP,
         0,
         L"&File",
         {{MF_STRING, ID_FILE_NEW, L"&New\tCtrl+N", {}},
          {MF_STRING, ID_FILE_OPEN, L"&Open...\tCtrl+O", {}},
          {MF_STRING, ID_FILE_SAVE, L"&Save\tCtrl+S", {}},
          {MF_STRING, ID_FILE_SAVE_AS, L"Save &As...", {}},
          {MF_STRING, ID_FILE_SAVE_AS_PROJECT, L"Save As Project...", {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING, ID_FILE_PRINT, L"&Print...\tCtrl+P", {}},
          {MF_STRING, ID_FILE_PRINT_PREVIEW, L"Print Pre&view", {}},
          {MF_STRING, ID_FILE_PRINT_SETUP, L"P&rint Setup...", {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, L"Recent File", {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING, ID_APP_EXIT, L"E&xit", {}}}},
        {MF_POPUP,
         0,
         L"&Edit",
         {{MF_STRING, ID_EDIT_UNDO, L"&Undo\tCtrl+Z", {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING, ID_EDIT_CUT, L"Cu&t\tCtrl+X", {}},
          {MF_STRING, ID_EDIT_COPY, L"&Copy\tCtrl+C", {}},
          {MF_STRING, ID_EDIT_PASTE, L"&Paste\tCtrl+V", {}}}},
        {MF_POPUP,
         0,
         L"&Measurements",
         {{MF_STRING, ID_MEASUREMENTS_LOAD_ARCHIVE, L"&Load Archive", {}},
          {MF_STRING, ID_MEASUREMENTS_QUERY_RESULT_DB, L"&Querly Result Database", {}}}},
        {MF_POPUP,
         0,
         L"&View",
         {{MF_STRING, ID_VIEW_STATUS_BAR, L"&Status Bar", {}},
          {MF_STRING, ID_VIEW_MENUBAR, L"&Menu Bar", {}},
          {MF_STRING, ID_VIEW_NAVI_PANE, L"&Navigation Pane", {}},
          {MF_STRING, ID_VIEW_LIST_PANE, L"&List Pane", {}},
          {MF_STRING, ID_VIEW_OUTPUT_WINDOW, L"&Output Window", {}},
          {MF_STRING, ID_VIEW_CLAVIS_PANE, L"&Clavis Selection", {}},
          {MF_STRING, ID_VIEW_LIMITTABLE_PANE, L"Limit Table Pane", {}},
          {MF_STRING, ID_VIEW_ARCHIVECONTENT_PANE, L"Archive Content Pane", {}},
          {MF_STRING, ID_VIEW_ALLCLAVISCOLUMNS, L"Show all Clavis Columns", {}},
          {MF_POPUP,
           0,
           L"&Application Look",
           {{MF_STRING, ID_VIEW_APPLOOK_WIN_2000, L"Windows &2000", {}},
            {MF_STRING, ID_VIEW_APPLOOK_OFF_XP, L"Office &XP", {}},
            {MF_STRING, ID_VIEW_APPLOOK_WIN_XP, L"&Windows XP", {}},
            {MF_STRING, ID_VIEW_APPLOOK_OFF_2003, L"Office 200&3", {}},
            {MF_STRING, ID_VIEW_APPLOOK_VS_2005, L"Visual Studio 200&5", {}},
            {MF_STRING, ID_VIEW_APPLOOK_VS_2008, L"Visual Studio 200&8", {}},
            {MF_POPUP,
             0,
             L"Office 200&7",
             {{MF_STRING, ID_VIEW_APPLOOK_OFF_2007_BLUE, L"&Blue Style", {}},
              {MF_STRING, ID_VIEW_APPLOOK_OFF_2007_BLACK, L"B&lack Style", {}},
              {MF_STRING, ID_VIEW_APPLOOK_OFF_2007_SILVER, L"&Silver Style", {}},
              {MF_STRING, ID_VIEW_APPLOOK_OFF_2007_AQUA, L"&Aqua Style", {}}}}}}}},
        {MF_POPUP,
         0,
         L"&Control",
         {{MF_STRING, ID_VIEW_AUTO_REFERENCE_CLAVIS, L"Sync referenc data", {}},
          {MF_STRING, ID_CONTROL_SYNC_LIMITTABLE, L"Sync limit table", {}},
          {MF_STRING, ID_CONTROL_REFRESH_LIMITTABLE, L"Refresh limit table", {}}}},
        {MF_POPUP, 0, L"&Help", {{MF_STRING, ID_APP_ABOUT, L"&About Kestrim...", {}}}}};
    return menu;
}

std::vector<ACCEL> Accelerators() {
    using namespace kestrimui;
    constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
    constexpr BYTE kShift = FVIRTKEY | FSHIFT;
    return {
        {kCtrl, 'N', ID_FILE_NEW},        {kCtrl, 'O', ID_FILE_OPEN},       {kCtrl, 'S', ID_FILE_SAVE},
        {kCtrl, 'P', ID_FILE_PRINT},      {kCtrl, 'Z', ID_EDIT_UNDO},       {kCtrl, 'X', ID_EDIT_CUT},
        {kCtrl, 'C', ID_EDIT_COPY},       {kCtrl, 'V', ID_EDIT_PASTE},      {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {kShift, VK_DELETE, ID_EDIT_CUT}, {kCtrl, VK_INSERT, ID_EDIT_COPY}, {kShift, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY, VK_F6, ID_NEXT_PANE},  {kShift, VK_F6, ID_PREV_PANE}};
}

const platform::ui::RibbonTemplateRegistration g_ribbonGerman(kestrimui::IDR_RIBBON, 1031, MakeRibbon(kGerman));
const platform::ui::RibbonTemplateRegistration g_ribbonEnglish(kestrimui::IDR_RIBBON, 1033, MakeRibbon(kEnglish));
const platform::ui::MenuTemplateRegistration g_menu(kestrimui::IDR_MAINFRAME, FrameMenu());
const platform::ui::MenuTemplateRegistration g_menuSecond(kestrimui::IDR_SECOND_TEMPLATE, FrameMenu());
// The plot view's context menu.
const platform::ui::MenuTemplateRegistration g_editMenu(kestrimui::IDR_EDIT_MENU,
                                                        {{MF_POPUP,
                                                          0,
                                                          L"Edit",
                                                          {{MF_STRING, kestrimui::ID_EDIT_CUT, L"Cu&t", {}},
                                                           {MF_STRING, kestrimui::ID_EDIT_COPY, L"&Copy", {}},
                                                           {MF_STRING, kestrimui::ID_EDIT_PASTE, L"&Paste", {}}}}});
const platform::ui::AcceleratorTableRegistration g_accelerators(kestrimui::IDR_MAINFRAME, Accelerators());

// A 16 x 16 pane icon: a small window, its title strip in `ink`, its body in `body`.
std::string PaneIconXpm(const char* ink, const char* body) {
    std::string xpm = std::string("/* XPM */\nstatic const char* pane[] = {\n\"16 16 3 1\",\n\"  c None\",\n\"# c ") +
                      ink + "\",\n\". c " + body + "\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row(16, ' ');
        if (y >= 1 && y <= 14)
            for (int x = 1; x <= 14; ++x)
                row[static_cast<size_t>(x)] = (y <= 4 || y == 14 || x == 1 || x == 14) ? '#' : '.';
        xpm += "\"" + row + (y < 15 ? "\",\n" : "\"\n};\n");
    }
    return xpm;
}

struct PaneIcon {
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    PaneIcon(unsigned id, const char* ink, const char* body)
        : xpm(PaneIconXpm(ink, body)), registration(platform::ui::ImageResourceKind::Icon, id, xpm.data(), xpm.size()) {
    }
};

const PaneIcon g_paneIcons[] = {
    {kestrimui::IDI_NAVIGATION, "#204080", "#FFFFFF"},      {kestrimui::IDI_NAVIGATION_HC, "#1060C0", "#F0F6FF"},
    {kestrimui::IDI_MEASUREMENTS, "#206020", "#FFFFFF"},    {kestrimui::IDI_MEASUREMENTS_HC, "#20A040", "#F0FFF4"},
    {kestrimui::IDI_OUTPUT, "#404040", "#FFFFFF"},          {kestrimui::IDI_OUTPUT_HC, "#606060", "#F8F8F8"},
    {kestrimui::IDI_CLAVIS, "#A06000", "#FFF8E0"},          {kestrimui::IDI_LIMIT_TABLE, "#C02020", "#FFF0F0"},
    {kestrimui::IDI_ARCHIVE_CONTENT, "#602080", "#F8F0FF"}, {kestrimui::IDR_MAINFRAME, "#C02020", "#FFFFFF"},
};

}  // namespace
