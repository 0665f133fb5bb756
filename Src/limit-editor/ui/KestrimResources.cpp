// The limit editor's ribbon (307, German and English, its texts from the library's table, entered
// when the frame first loads it), its menus 128 and 129 and accelerators 128 and the docking
// panes' icons, entered while the library is loaded.

#include "limit-editor/ui/KestrimResources.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/Accel.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MFCRibbonBar.h"

#include <mutex>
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
    // The fields are filled by position, not by name: the nth field takes the text of id 52099 +
    // n. The first, style, reads 52100 and the 29th, maintenance, reads 52128. A field put in the
    // middle shifts the texts of all fields after it unless the table is renumbered as well. The
    // struct holds bare pointers and owns none of the texts.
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

// The text of an id of the library's table in the thread's resource language (kept by the
// table while the library is loaded).
const wchar_t* TableText(UINT id) {
    // The lookup depends on the resource language set for the thread at this moment, so a caller
    // that wants the texts of one language sets it before the call and keeps it until the last
    // text is read.
    const wchar_t* text = platform::FindStringResource(platform::ThisLibrary(), id);
    // A missing id is turned into a non-null text here, so the callers store the result in
    // templates without a check of their own.
    return text != nullptr ? text : L"";
}

// The texts in the thread's resource language, from the library's table (ids 52100 on, in the
// order of the fields).
RibbonTexts TableTexts() {
    // Aggregate initialization accepts fewer values than fields and leaves the rest as null
    // pointers. A new field without a matching TableText call would therefore compile, yet bypass
    // the null replacement in TableText.
    return RibbonTexts{TableText(52100), TableText(52101), TableText(52102), TableText(52103), TableText(52104),
                       TableText(52105), TableText(52106), TableText(52107), TableText(52108), TableText(52109),
                       TableText(52110), TableText(52111), TableText(52112), TableText(52113), TableText(52114),
                       TableText(52115), TableText(52116), TableText(52117), TableText(52118), TableText(52119),
                       TableText(52120), TableText(52121), TableText(52122), TableText(52123), TableText(52124),
                       TableText(52125), TableText(52126), TableText(52127), TableText(52128), TableText(52129),
                       TableText(52130), TableText(52131), TableText(52132), TableText(52133), TableText(52134),
                       TableText(52135), TableText(52136), TableText(52137), TableText(52138), TableText(52139)};
}

// The initializers of the element follow the order kind, id, text, keys, width, items and
// description. An element that needs items or a description gets them afterwards on the returned
// object, as MakeRibbon does for the print entry.
RibbonElementTemplate Button(UINT id, const wchar_t* text, const wchar_t* keys = L"") {
    return RibbonElementTemplate{Kind::Button, id, text, keys, 0, {}, L""};
}

// Differs from Button in the kind and in taking no key text. MakeRibbon uses it for the three
// synchronisation and column switches of the control panel.
RibbonElementTemplate Check(UINT id, const wchar_t* text) {
    return RibbonElementTemplate{Kind::CheckBox, id, text, L"", 0, {}, L""};
}

// Passes its width in the slot that the other helpers leave at 0; both language lists are made
// with 108.
RibbonElementTemplate Combo(UINT id, const wchar_t* text, int width) {
    return RibbonElementTemplate{Kind::ComboBox, id, text, L"", width, {}, L""};
}

// A separator carries id 0, but so does the "Style" drop-down through ID_VIEW_APPLOOK_MENU. Code
// that looks for separators has to test the kind, not the id.
RibbonElementTemplate Separator() { return RibbonElementTemplate{Kind::Separator, 0, L"", L"", 0, {}, L""}; }

// Builds the whole ribbon of one language from two sources: the texts in t and direct reads of ids
// 52140 to 52159. Both must come from the same language, so the thread's resource language may not
// change between TableTexts and the end of this function. The elements are values that are copied
// into their parents, which is why each nested element is finished before it is placed.
RibbonTemplate MakeRibbon(const RibbonTexts& t) {
    using namespace kestrimui;
    RibbonTemplate ribbon;
    // The file menu reads the same in both languages.
    ribbon.applicationText = L"";
    // The key texts F, P, S and A are literals and not table entries, so the German and the
    // English ribbon share them.
    ribbon.applicationKeys = L"F";
    // The print entry is a named local because it gets a description and three sub-entries after
    // Button has made it. They have to be set before the entry is copied into the application menu
    // below; later changes to the local would not reach the ribbon.
    RibbonElementTemplate print = Button(ID_FILE_PRINT, TableText(52140), L"P");
    print.description = TableText(52150);
    print.items = {Button(ID_FILE_PRINT_DIRECT, TableText(52141)), Button(ID_FILE_PRINT_PREVIEW, TableText(52142)),
                   Button(ID_FILE_PRINT_SETUP, TableText(52143))};
    ribbon.applicationMenu = {Button(ID_FILE_NEW, TableText(52144)), Button(ID_FILE_OPEN, TableText(52145)),
                              Button(ID_FILE_SAVE, TableText(52146)), Button(ID_FILE_SAVE_AS, TableText(52147)), print};
    ribbon.applicationButtons = {Button(ID_APP_EXIT, TableText(52148))};
    ribbon.recentLabel = TableText(52149);
    ribbon.recentWidth = 300;
    // The quick access bar is given as bare command ids. Each of the four also occurs in the
    // application menu, ID_FILE_PRINT_DIRECT among the sub-entries of print.
    ribbon.quickAccess = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_DIRECT};
    ribbon.quickAccessAbove = true;
    // Written out in full because Button would set the wrong kind: this element opens a list and
    // has no command of its own.
    RibbonElementTemplate style{Kind::MenuButton, ID_VIEW_APPLOOK_MENU, t.style, L"S", 0, {}, L""};
    // These eight looks are not the same set as in the frame menu: Windows 7 is offered just here,
    // while Office 2003 and Visual Studio 2005 and 2008 are offered just in the menu. A change to
    // the choice of looks has to consider both lists.
    style.items = {Button(ID_VIEW_APPLOOK_OFF_2007_BLUE, TableText(52152)),
                   Button(ID_VIEW_APPLOOK_OFF_2007_BLACK, TableText(52153)),
                   Button(ID_VIEW_APPLOOK_OFF_2007_SILVER, TableText(52154)),
                   Button(ID_VIEW_APPLOOK_OFF_2007_AQUA, TableText(52155)),
                   Button(ID_VIEW_APPLOOK_OFF_XP, TableText(52156)),
                   Button(ID_VIEW_APPLOOK_WINDOWS_7, TableText(52157)),
                   Button(ID_VIEW_APPLOOK_WIN_XP, TableText(52158)),
                   Button(ID_VIEW_APPLOOK_WIN_2000, TableText(52159))};
    ribbon.tabRow = {style, Button(ID_APP_ABOUT, L"", L"A")};
    // The entries carry the same command ids as the view items of the frame menu, so a command
    // routed by id reaches the same handler from either place. The separators form three groups:
    // three panes, three further panes, then the status bar and the menu bar. The list is complete
    // before it is copied into the view panel.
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
    // ID_FILE_SAVE and ID_FILE_OPEN appear here a second time with texts of their own: save reads
    // 52103 in this panel and 52146 in the application menu, and the frame menu uses 52163. A new
    // wording for one command may therefore need several table entries changed in both languages.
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
         RibbonPanelTemplate{TableText(52151),
                             {Button(ID_POLYGON_SAVE, t.polygonSave), Button(ID_POLYGON_SAVE_AS, t.polygonSaveAs),
                              Button(ID_POLYGON_REVERT, t.polygonRevert), Button(ID_POLYGON_COPY_POINTS, t.copyPoints),
                              Button(ID_POLYGON_PASTE_POINTS, t.pastePoints), Button(ID_POLYGON_RENAME, t.rename),
                              Button(ID_POLYGON_WIZARD, t.wizard)}}}};
    // The two language choices are lists rather than buttons, so their handlers have to deal with
    // a selection and not with a plain click. The remaining entries of this category are buttons,
    // one or three to a panel.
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

// Gives the one menu that serves both 128 and 129. The texts are ids in pointer form made by
// MAKEINTRESOURCEW, so they must not be read as strings. Nothing is looked up in the table while
// the menu is built, and unlike the ribbon it needs no copy for each language.
const std::vector<MenuTemplateItem>& FrameMenu() {
    using namespace kestrimui;
    // Each entry lists flags, command id, text and children. Popups have id 0 and do their work
    // through the children, which may nest: view, then looks, then the four Office 2007 colours.
    // The grayed ID_FILE_MRU_FILE1 entry holds the place of the recent files, as is usual in MFC.
    static const std::vector<MenuTemplateItem> menu = {
        {MF_POPUP,
         0,
         MAKEINTRESOURCEW(52160),
         {{MF_STRING, ID_FILE_NEW, MAKEINTRESOURCEW(52161), {}},
          {MF_STRING, ID_FILE_OPEN, MAKEINTRESOURCEW(52162), {}},
          {MF_STRING, ID_FILE_SAVE, MAKEINTRESOURCEW(52163), {}},
          {MF_STRING, ID_FILE_SAVE_AS, MAKEINTRESOURCEW(52164), {}},
          {MF_STRING, ID_FILE_SAVE_AS_PROJECT, MAKEINTRESOURCEW(52165), {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING, ID_FILE_PRINT, MAKEINTRESOURCEW(52166), {}},
          {MF_STRING, ID_FILE_PRINT_PREVIEW, MAKEINTRESOURCEW(52167), {}},
          {MF_STRING, ID_FILE_PRINT_SETUP, MAKEINTRESOURCEW(52168), {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, MAKEINTRESOURCEW(52169), {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING, ID_APP_EXIT, MAKEINTRESOURCEW(52170), {}}}},
        {MF_POPUP,
         0,
         MAKEINTRESOURCEW(52171),
         {{MF_STRING, ID_EDIT_UNDO, MAKEINTRESOURCEW(52172), {}},
          {MF_SEPARATOR, 0, L"", {}},
          {MF_STRING, ID_EDIT_CUT, MAKEINTRESOURCEW(52173), {}},
          {MF_STRING, ID_EDIT_COPY, MAKEINTRESOURCEW(52174), {}},
          {MF_STRING, ID_EDIT_PASTE, MAKEINTRESOURCEW(52175), {}}}},
        {MF_POPUP,
         0,
         MAKEINTRESOURCEW(52176),
         {{MF_STRING, ID_MEASUREMENTS_LOAD_ARCHIVE, MAKEINTRESOURCEW(52177), {}},
          {MF_STRING, ID_MEASUREMENTS_QUERY_RESULT_DB, MAKEINTRESOURCEW(52178), {}}}},
        {MF_POPUP,
         0,
         MAKEINTRESOURCEW(52179),
         {{MF_STRING, ID_VIEW_STATUS_BAR, MAKEINTRESOURCEW(52180), {}},
          {MF_STRING, ID_VIEW_MENUBAR, MAKEINTRESOURCEW(52181), {}},
          {MF_STRING, ID_VIEW_NAVI_PANE, MAKEINTRESOURCEW(52182), {}},
          {MF_STRING, ID_VIEW_LIST_PANE, MAKEINTRESOURCEW(52183), {}},
          {MF_STRING, ID_VIEW_OUTPUT_WINDOW, MAKEINTRESOURCEW(52184), {}},
          {MF_STRING, ID_VIEW_CLAVIS_PANE, MAKEINTRESOURCEW(52185), {}},
          {MF_STRING, ID_VIEW_LIMITTABLE_PANE, MAKEINTRESOURCEW(52186), {}},
          {MF_STRING, ID_VIEW_ARCHIVECONTENT_PANE, MAKEINTRESOURCEW(52187), {}},
          {MF_STRING, ID_VIEW_ALLCLAVISCOLUMNS, MAKEINTRESOURCEW(52188), {}},
          {MF_POPUP,
           0,
           MAKEINTRESOURCEW(52189),
           {{MF_STRING, ID_VIEW_APPLOOK_WIN_2000, MAKEINTRESOURCEW(52190), {}},
            {MF_STRING, ID_VIEW_APPLOOK_OFF_XP, MAKEINTRESOURCEW(52191), {}},
            {MF_STRING, ID_VIEW_APPLOOK_WIN_XP, MAKEINTRESOURCEW(52192), {}},
            {MF_STRING, ID_VIEW_APPLOOK_OFF_2003, MAKEINTRESOURCEW(52193), {}},
            {MF_STRING, ID_VIEW_APPLOOK_VS_2005, MAKEINTRESOURCEW(52194), {}},
            {MF_STRING, ID_VIEW_APPLOOK_VS_2008, MAKEINTRESOURCEW(52195), {}},
            {MF_POPUP,
             0,
             MAKEINTRESOURCEW(52196),
             {{MF_STRING, ID_VIEW_APPLOOK_OFF_2007_BLUE, MAKEINTRESOURCEW(52197), {}},
              {MF_STRING, ID_VIEW_APPLOOK_OFF_2007_BLACK, MAKEINTRESOURCEW(52198), {}},
              {MF_STRING, ID_VIEW_APPLOOK_OFF_2007_SILVER, MAKEINTRESOURCEW(52199), {}},
              {MF_STRING, ID_VIEW_APPLOOK_OFF_2007_AQUA, MAKEINTRESOURCEW(52200), {}}}}}}}},
        {MF_POPUP,
         0,
         MAKEINTRESOURCEW(52201),
         {{MF_STRING, ID_VIEW_AUTO_REFERENCE_CLAVIS, MAKEINTRESOURCEW(52202), {}},
          {MF_STRING, ID_CONTROL_SYNC_LIMITTABLE, MAKEINTRESOURCEW(52203), {}},
          {MF_STRING, ID_CONTROL_REFRESH_LIMITTABLE, MAKEINTRESOURCEW(52204), {}}}},
        {MF_POPUP, 0, MAKEINTRESOURCEW(52205), {{MF_STRING, ID_APP_ABOUT, MAKEINTRESOURCEW(52206), {}}}}};
    return menu;
}

// Undo, cut, copy and paste each have two keys, for example Ctrl+Z and Alt+Backspace for undo. F6
// and Shift+F6 can go to different commands because Windows compares the modifiers as well as the
// key.
std::vector<ACCEL> Accelerators() {
    using namespace kestrimui;
    // FVIRTKEY makes the key a virtual key code; without it the entry would be matched as a
    // character and the modifier flags would not count. The letters work as written since the
    // virtual key codes of A to Z equal their capitals. With the flag values 1, 8 and 4, kCtrl is
    // 9 and kShift is 5.
    constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
    constexpr BYTE kShift = FVIRTKEY | FSHIFT;
    // The command of an ACCEL has 16 bits. The unsigned ids pass the braces because they are
    // constants that fit, such as 57680 for ID_NEXT_PANE; one above 65535 would not compile.
    return {
        {kCtrl, 'N', ID_FILE_NEW},        {kCtrl, 'O', ID_FILE_OPEN},       {kCtrl, 'S', ID_FILE_SAVE},
        {kCtrl, 'P', ID_FILE_PRINT},      {kCtrl, 'Z', ID_EDIT_UNDO},       {kCtrl, 'X', ID_EDIT_CUT},
        {kCtrl, 'C', ID_EDIT_COPY},       {kCtrl, 'V', ID_EDIT_PASTE},      {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {kShift, VK_DELETE, ID_EDIT_CUT}, {kCtrl, VK_INSERT, ID_EDIT_COPY}, {kShift, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY, VK_F6, ID_NEXT_PANE},  {kShift, VK_F6, ID_PREV_PANE}};
}

// Runs while the library's static objects are constructed. The static inside FrameMenu is complete
// before this object is, so it is also destroyed after it and the menu outlives both
// registrations.
const platform::ui::MenuTemplateRegistration g_menu(kestrimui::IDR_MAINFRAME, FrameMenu());
const platform::ui::MenuTemplateRegistration g_menuSecond(kestrimui::IDR_SECOND_TEMPLATE, FrameMenu());
// The plot view's context menu.
const platform::ui::MenuTemplateRegistration
    g_editMenu(kestrimui::IDR_EDIT_MENU, {{MF_POPUP,
                                           0,
                                           MAKEINTRESOURCEW(52207),
                                           {{MF_STRING, kestrimui::ID_EDIT_CUT, MAKEINTRESOURCEW(52208), {}},
                                            {MF_STRING, kestrimui::ID_EDIT_COPY, MAKEINTRESOURCEW(52209), {}},
                                            {MF_STRING, kestrimui::ID_EDIT_PASTE, MAKEINTRESOURCEW(52210), {}}}}});
// Id 128 stands for a menu, an accelerator table and an icon at the same time; the kind of
// registration tells them apart.
const platform::ui::AcceleratorTableRegistration g_accelerators(kestrimui::IDR_MAINFRAME, Accelerators());

// A 16 x 16 pane icon: a small window, its title strip in `ink`, its body in `body`.
std::string PaneIconXpm(const char* ink, const char* body) {
    // The header line says 16 columns, 16 rows, 3 colours and 1 character per pixel: blank is
    // transparent, '#' is ink and '.' is body. Both colours go into the text unchanged, so they
    // must be valid XPM colours such as "#204080".
    std::string xpm = std::string("/* XPM */\nstatic const char* pane[] = {\n\"16 16 3 1\",\n\"  c None\",\n\"# c ") +
                      ink + "\",\n\". c " + body + "\",\n";
    for (int y = 0; y < 16; ++y) {
        // The row starts blank, which leaves a transparent margin of one pixel on all sides. Rows
        // 1 to 4 become fourteen '#', rows 5 to 13 one '#', twelve '.' and one '#', and row 14
        // closes the frame with fourteen '#'.
        std::string row(16, ' ');
        if (y >= 1 && y <= 14)
            for (int x = 1; x <= 14; ++x)
                row[static_cast<size_t>(x)] = (y <= 4 || y == 14 || x == 1 || x == 14) ? '#' : '.';
        // Rows 0 to 14 end with a comma; row 15 ends the array instead.
        xpm += "\"" + row + (y < 15 ? "\",\n" : "\"\n};\n");
    }
    return xpm;
}

// Keeps the picture's text together with its registration, so that the text lives at least as long
// as the registration that was given its address.
struct PaneIcon {
    // Has to stay before registration: members are constructed in the order of declaration, and
    // the registration takes the address and size of the finished text. On unload the order is
    // reversed and the registration goes first.
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    PaneIcon(unsigned id, const char* ink, const char* body)
        : xpm(PaneIconXpm(ink, body)), registration(platform::ui::ImageResourceKind::Icon, id, xpm.data(), xpm.size()) {
    }
};

// The elements are constructed in place, so the addresses given to the registrations stay right.
// Navigation, measurements and output have a second icon for high colour; the other ids have one
// icon.
const PaneIcon g_paneIcons[] = {
    {kestrimui::IDI_NAVIGATION, "#204080", "#FFFFFF"},      {kestrimui::IDI_NAVIGATION_HC, "#1060C0", "#F0F6FF"},
    {kestrimui::IDI_MEASUREMENTS, "#206020", "#FFFFFF"},    {kestrimui::IDI_MEASUREMENTS_HC, "#20A040", "#F0FFF4"},
    {kestrimui::IDI_OUTPUT, "#404040", "#FFFFFF"},          {kestrimui::IDI_OUTPUT_HC, "#606060", "#F8F8F8"},
    {kestrimui::IDI_CLAVIS, "#A06000", "#FFF8E0"},          {kestrimui::IDI_LIMIT_TABLE, "#C02020", "#FFF0F0"},
    {kestrimui::IDI_ARCHIVE_CONTENT, "#602080", "#F8F0FF"}, {kestrimui::IDR_MAINFRAME, "#C02020", "#FFFFFF"},
};

}  // namespace

namespace kestrimui {

// std::call_once lets one thread do the work and makes others that arrive meanwhile wait, so both
// languages are entered when any call returns. The work is done here and not in a static object of
// the file because it reads the table and switches the thread's language.
void EnterRibbon() {
    static std::once_flag entered;
    std::call_once(entered, [] {
        // The thread reads the table in each language in turn and returns to its own. The
        // registrations are static objects of the library, which gives the tool tips.
        const LANGID own = ::GetThreadUILanguage();
        // Taken before the first switch, as the way back depends on the state found at the start.
        const bool followsDefault = own == platform::GetDefaultResourceLanguage();
        // 1031 is German and 1033, set below, is English (United States). Each switch comes before
        // its registration because TableTexts and MakeRibbon run within the initializer and read
        // the table in the language then set.
        platform::SetResourceLanguage(1031);
        static const platform::ui::RibbonTemplateRegistration german(IDR_RIBBON, 1031, MakeRibbon(TableTexts()));
        platform::SetResourceLanguage(1033);
        static const platform::ui::RibbonTemplateRegistration english(IDR_RIBBON, 1033, MakeRibbon(TableTexts()));
        // Without this step the thread would go on in English. With a default of 1033, a thread at
        // 1031 gets 1031 back, while a thread at 1033 gets 0, which keeps the default from being
        // set as an explicit choice.
        platform::SetResourceLanguage(followsDefault ? 0 : own);
    });
}

}  // namespace kestrimui
