// The pane's context menus and the texts of the panes and their small dialogs.

#include "plot/ui/ScopePane.h"

#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"

namespace {

using Pane = CnScopeWndBase;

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

const platform::ui::MenuTemplateRegistration g_normalMenu(Pane::kNormalMenuId, kNormalMenu);
const platform::ui::MenuTemplateRegistration g_editMenu(Pane::kEditMenuId, kEditMenu);

const char kTexts[] = "[en]\n"
                      "30\tScaling:\n"
                      "34\tError opening %1!\n"
                      "48\tSet point to here\n"
                      "72\tRemove Cursor 1\n"
                      "73\tRemove Cursor 2\n"
                      "[de]\n"
                      "30\tSkalierung:\n"
                      "34\tFehler beim \\u00D6ffnen von %1!\n"
                      "48\tPunkt hierher setzen\n"
                      "72\tCursor 1 entfernen\n"
                      "73\tCursor 2 entfernen\n";

const platform::StringTableRegistration g_texts(L"Traceon", kTexts, sizeof(kTexts) - 1);

}  // namespace
