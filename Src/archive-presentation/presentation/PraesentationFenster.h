#pragma once
// The hook through which the presentation module reaches its sheet: PellionUi registers its
// implementation when it loads. Without one, showing the sheet reports on the output window
// and does nothing. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCmdUI;
class CGtrArchivPresent;
class CGtrInfoStore;
class CMenu;
class CResultDbQueryDialog;

namespace pellion {

class PELLION_EXPORT PraesentationFenster {
public:
    virtual ~PraesentationFenster() = default;
    // Makes the module's sheet (modeless) or brings it to the top.
    virtual void DialogZeigen(CGtrArchivPresent& module) = 0;
    // Closes the module's sheet when its window exists.
    virtual void DialogSchliessen(CGtrArchivPresent& module) = 0;
    // Shows a page of the open sheet: 'L' list, 'G' groups, 'A' archives, 'R' report, 'D' data,
    // 'Y' layouts, 'S' database.
    virtual void SeiteWaehlen(CGtrArchivPresent& module, wchar_t page) = 0;
    // The letter of the open sheet's active page; '\0' without one.
    virtual wchar_t AktiveSeite(CGtrArchivPresent& /*module*/) { return L'\0'; }
    // The module goes: its sheet with it.
    virtual void Vergessen(CGtrArchivPresent& module) = 0;
    // Hides or shows the open sheet.
    virtual void Verbergen(CGtrArchivPresent& module, bool hide) = 0;
    // The module's context-menu entries (text, checked): the first inserted at the top, the others
    // appended; each entry k (from 1) gets the command of the menu's item count before plus k.
    // The number added.
    virtual int KontextMenueBauen(CMenu* menu, std::vector<std::pair<CString, bool>> const& entries) = 0;
    // Adds the database page to the module's sheet or removes it.
    virtual void DatenbankSeite(CGtrArchivPresent& module, bool show) = 0;
    // Checks or clears a user-interface command's state.
    virtual void KommandoHaken(CCmdUI* ui, bool checked) = 0;
    // The archive page's file dialog (`folder` false) or folder dialog with its progress window,
    // and the loading of what the user chose.
    virtual void ArchivDialog(CGtrArchivPresent& /*module*/, bool /*folder*/) {}
    // A result-database query dialog without a parent window; null without the window library.
    virtual std::shared_ptr<CResultDbQueryDialog> AbfrageDialogMachen() { return nullptr; }
};

// The editor of a measurement's additional information: edits the information chunk and answers
// true after OK with changes, with `kopie` set when the user wants them saved as a copy. A
// `kopie` already set on the way in offers only the copy.
using ZusatzinfoEditor = std::function<bool(CGtrInfoStore& info, bool& kopie)>;
// Installs the editor and returns the one before (empty: none).
PELLION_EXPORT ZusatzinfoEditor SetZusatzinfoEditor(ZusatzinfoEditor editor);
// The installed editor (empty: none).
PELLION_EXPORT ZusatzinfoEditor const& GetZusatzinfoEditor();

PELLION_EXPORT void RegisterPraesentationFenster(PraesentationFenster* windows);
PELLION_EXPORT PraesentationFenster* GetPraesentationFenster();

}  // namespace pellion
