// The pane's context menus and the texts of the panes and their small dialogs.

#include "plot/ScopePane.h"

#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"

namespace {

using P = CnScopeWndBase;

// The commands sit one level down, under a single MF_POPUP item, so code that shows this as a
// context menu needs the submenu at position 0. Text after \t is only shown, right-aligned; it
// does not make the shortcut work.
const std::vector<MenuTemplateItem> kNormalMenu{
    {MF_POPUP,
     0,
     L"Pane",
     {
         {MF_STRING, P::CommandSpectrogram, L"Spectrogram", {}},
         {MF_SEPARATOR, 0, nullptr, {}},
         {MF_STRING, P::CommandCursor1, L"Place cursor 1 here\tCtrl+R.Click", {}},
         {MF_STRING, P::CommandCursor2, L"Place cursor 2 here\tCtrl+R.Click", {}},
         {MF_STRING, P::CommandWhichCurve, L"Which curve is this?", {}},
         {MF_SEPARATOR, 0, nullptr, {}},
         {MF_STRING, P::CommandCopyGraphic, L"Copy graphics to clipboard", {}},
         {MF_STRING, P::CommandSaveGraphic, L"Save graphics to file", {}},
         {MF_STRING, P::CommandSaveTable, L"Save data as Excel table (html)", {}},
     }}};

// Same one-popup shape as the normal menu. CommandWhichCurve carries the same id in both, so one
// handler serves both.
const std::vector<MenuTemplateItem> kEditMenu{{MF_POPUP,
                                               0,
                                               L"Edit",
                                               {
                                                   {MF_STRING, P::CommandWhichCurve, L"Which curve is this?", {}},
                                                   {MF_SEPARATOR, 0, nullptr, {}},
                                                   {MF_STRING, P::CommandPointHere, L"Enter new point here", {}},
                                                   {MF_STRING, P::CommandDeletePoint, L"Delete this point", {}},
                                                   {MF_STRING, P::CommandEditPoint, L"Edit point position...", {}},
                                                   {MF_STRING, P::CommandPlacePoint, L"Place new point...", {}},
                                               }}};

// Static objects in one source file are constructed in the order they are defined, so these
// registrations have to stay below the vectors they pass on.
const platform::ui::MenuTemplateRegistration g_normalMenu(P::kNormalMenuId, kNormalMenu);
const platform::ui::MenuTemplateRegistration g_editMenu(P::kEditMenuId, kEditMenu);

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

// The -1 leaves out the terminating null. sizeof gives the text length only because kTexts is an
// array; with a pointer it would give the pointer's size.
const platform::StringTableRegistration g_texts(L"Traceon", kTexts, sizeof(kTexts) - 1);

}  // namespace
