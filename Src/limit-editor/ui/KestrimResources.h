#pragma once
// Ids of the limit editor's frame resources: the ribbon, menus and accelerators, the status
// panes, the docking panes and the commands of the frame's table.

#include "platform/ui/FrameIds.h"
#include "platform/ui/ViewPrinting.h"

namespace kestrimui {

constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDR_SECOND_TEMPLATE = 129;
constexpr unsigned IDR_RIBBON = 307;
// Enters ribbon 307 in German and in English, its texts read from the library's table; the frame
// calls it before it loads the ribbon (the first call enters, later ones do nothing).
void EnterRibbon();
constexpr unsigned IDR_EDIT_MENU = 119;
// The menu images: tool bar 179 with its 24-bit bitmap 180.
constexpr unsigned IDR_MENU_IMAGES = 179;
constexpr unsigned IDB_MENU_IMAGES_HC = 180;
// The docking panes' small icons (normal / high colour).
constexpr unsigned IDI_NAVIGATION = 161;
constexpr unsigned IDI_NAVIGATION_HC = 162;
constexpr unsigned IDI_MEASUREMENTS = 163;
constexpr unsigned IDI_MEASUREMENTS_HC = 164;
constexpr unsigned IDI_OUTPUT = 165;
constexpr unsigned IDI_OUTPUT_HC = 166;
constexpr unsigned IDI_CLAVIS = 319;
constexpr unsigned IDI_LIMIT_TABLE = 321;
constexpr unsigned IDI_ARCHIVE_CONTENT = 322;
constexpr unsigned ID_STATUSBAR_PANE1 = 120;
constexpr unsigned ID_STATUSBAR_PANE2 = 121;

constexpr unsigned ID_VIEW_APPLOOK_WIN_2000 = 205;
constexpr unsigned ID_VIEW_APPLOOK_OFF_XP = 206;
constexpr unsigned ID_VIEW_APPLOOK_WIN_XP = 207;
constexpr unsigned ID_VIEW_APPLOOK_OFF_2003 = 208;
constexpr unsigned ID_VIEW_APPLOOK_VS_2005 = 209;
constexpr unsigned ID_VIEW_APPLOOK_VS_2008 = 210;
constexpr unsigned ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
constexpr unsigned ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
constexpr unsigned ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
constexpr unsigned ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
constexpr unsigned ID_VIEW_APPLOOK_WINDOWS_7 = 219;
// The "Style" drop-down of the tab row only opens its menu.
constexpr unsigned ID_VIEW_APPLOOK_MENU = 0;

constexpr unsigned ID_VIEW_NAVI_PANE = 32775;
constexpr unsigned ID_VIEW_LIST_PANE = 32777;
constexpr unsigned ID_VIEW_OUTPUT_WINDOW = 32779;
constexpr unsigned ID_VIEW_MENUBAR = 32784;
constexpr unsigned ID_PROJECT_SETTINGS = 32787;
constexpr unsigned ID_POLYGON_SAVE = 32788;
constexpr unsigned ID_POLYGON_SAVE_AS = 32789;
constexpr unsigned ID_POLYGON_REVERT = 32790;
constexpr unsigned ID_MEASUREMENTS_LOAD_ARCHIVE = 32799;
constexpr unsigned ID_VIEW_CLAVIS_PANE = 32801;
constexpr unsigned ID_VIEW_ALLCLAVISCOLUMNS = 32802;
constexpr unsigned ID_VIEW_AUTO_REFERENCE_CLAVIS = 32804;
constexpr unsigned ID_POLYGON_COPY_POINTS = 32808;
constexpr unsigned ID_POLYGON_PASTE_POINTS = 32809;
constexpr unsigned ID_POLYGON_WIZARD = 32810;
constexpr unsigned ID_FILE_SAVE_AS_PROJECT = 32812;
constexpr unsigned ID_VIEW_LIMITTABLE_PANE = 32815;
constexpr unsigned ID_VIEW_ARCHIVECONTENT_PANE = 32817;
constexpr unsigned ID_MEASUREMENTS_QUERY_RESULT_DB = 32819;
constexpr unsigned ID_CONTROL_REFRESH_VIEW = 32822;
constexpr unsigned ID_CONTROL_SYNC_LIMITTABLE = 32825;
constexpr unsigned ID_CONTROL_REFRESH_LIMITTABLE = 32828;
constexpr unsigned IDC_WERKSTATT_POLYGONE_AUFRAUMEN = 32829;
constexpr unsigned IDC_WERKSTATT_CLAVISSE_ORDNEN = 32830;
constexpr unsigned ID_UI_LANGUAGE_COMBO = 32831;
constexpr unsigned ID_DB_LANGUAGE_COMBO = 32832;
constexpr unsigned ID_POLYGON_RENAME = 32833;
constexpr unsigned IDC_WERKSTATT_SIGNACHAN = 32834;
constexpr unsigned IDC_WERKSTATT_EXTERROR = 32835;
constexpr unsigned IDC_WERKSTATT_INSTRUMENTS = 32836;
constexpr unsigned ID_VIEW_ANDOCKFENSTER_MB = 32845;

constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;

}  // namespace kestrimui
