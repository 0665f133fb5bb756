/*
 * Rebuilds a list control with one row per measurement of a selection table and fits the column
 * widths to the texts. It returns the number of measurements read, 0 without a list, or -1 after
 * showing a database error.
 */
#include "archive-presentation/ui/database/MessungenListe.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/database/MessungenLesen.h"

#include "legacy/ui/ListControlAssistant.h"

#include "production-database/DatabaseAccessor.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/ListCtrl.h"

#include <array>
#include <vector>

namespace {

// String ids of the headings; their order has to match the cells put together for each row below.
constexpr std::array<unsigned, 3> kMessungenListeSpalten = {116, 8, 1};

}  // namespace

int MessungenListeFuellen(CTemporaryTable const& selection, CListControlAssistant* list) {
    if (list == nullptr)
        return 0;
    list->DeleteContentAndColumns();
    // Longest text per column, starting with the heading: a heading of 5 characters gives way to a
    // cell of 12, but not to one of 5.
    std::array<CString, 3> laengste;
    for (size_t spalte = 0; spalte < kMessungenListeSpalten.size(); ++spalte) {
        laengste[spalte] = PellionLoadString(kMessungenListeSpalten[spalte]);
        list->AddColumn(laengste[spalte], LVCFMT_LEFT, laengste[spalte]);
    }
    std::vector<SMessungZeile> zeilen;
    try {
        // Everything is read before the first row is added, so a failure leaves headings without
        // rows, not half a list.
        zeilen = MessungenLesen(selection);
    } catch (CDatabaseAccessorException const& fehler) {
        AfxMessageBox(fehler.ErrorMessage(), MB_OK | MB_ICONERROR);
        return -1;
    }
    for (SMessungZeile const& zeile : zeilen) {
        const int row = list->AddRowC(zeile.ident, L"", -1);
        if (row < 0)
            continue;
        const std::array<CString const*, 3> zellen = {&zeile.zeitText, &zeile.pruefstand, &zeile.typ};
        for (size_t spalte = 0; spalte < zellen.size(); ++spalte) {
            list->SetValue(row, static_cast<int>(spalte), *zellen[spalte]);
            if (zellen[spalte]->GetLength() > laengste[spalte].GetLength())
                laengste[spalte] = *zellen[spalte];
        }
    }
    for (size_t spalte = 0; spalte < laengste.size(); ++spalte)
        list->SetColumnWidth(static_cast<int>(spalte), laengste[spalte]);
    return static_cast<int>(zeilen.size());
}
