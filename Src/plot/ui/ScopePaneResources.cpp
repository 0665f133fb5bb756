// The pane's context menus.

#include "plot/ui/ScopePane.h"

#include "platform/ui/Menu.h"

namespace {

using Pane = CnScopeWndBase;

// Two context menus are kept as nested tables, one for looking at curves and one for editing
// points. Each table has a single popup entry at the top, whose children carry the command ids of
// the pane. At program start each table is handed to a registration object together with the menu
// id the pane uses for it.
const std::vector<MenuTemplateItem> kNormalMenu{
    {MF_POPUP,
     0,
     L"Pane",
     {
         {MF_STRING, Pane::CommandSpectrogram, L"Spectrogram", {}},
         {MF_SEPARATOR, 0, nullptr, {}},
         {MF_STRING, Pane::CommandCursor1, L"Place cursor 1 here\tCtrl+R.Click", {}},
         {MF_STRING, Pane::CommandCursor2, L"Place cursor 2 here\tCtrl+R.Click", {}},
         {MF_STRING, Pane::CommandWhichCurve, L"Which curve is this?", {}},
         {MF_SEPARATOR, 0, nullptr, {}},
         {MF_STRING, Pane::CommandCopyGraphic, L"Copy graphics to clipboard", {}},
         {MF_STRING, Pane::CommandSaveGraphic, L"Save graphics to file", {}},
         {MF_STRING, Pane::CommandSaveTable, L"Save data as Excel table (html)", {}},
     }}};

// CommandWhichCurve is also in the normal menu, so both menus send the same id for it. Separators
// have id 0 and a null text.
const std::vector<MenuTemplateItem> kEditMenu{{MF_POPUP,
                                               0,
                                               L"Edit",
                                               {
                                                   {MF_STRING, Pane::CommandWhichCurve, L"Which curve is this?", {}},
                                                   {MF_SEPARATOR, 0, nullptr, {}},
                                                   {MF_STRING, Pane::CommandPointHere, L"Enter new point here", {}},
                                                   {MF_STRING, Pane::CommandDeletePoint, L"Delete this point", {}},
                                                   {MF_STRING, Pane::CommandEditPoint, L"Edit point position...", {}},
                                                   {MF_STRING, Pane::CommandPlacePoint, L"Place new point...", {}},
                                               }}};

// The registrations must stay below the tables: objects in one source file are constructed in the
// order of their definition.
const platform::ui::MenuTemplateRegistration g_normalMenu(Pane::kNormalMenuId, kNormalMenu);
const platform::ui::MenuTemplateRegistration g_editMenu(Pane::kEditMenuId, kEditMenu);

}  // namespace
