/*
 * Copies the rows of a measurement reader into plain values, so that the result needs neither the
 * reader nor its table object afterwards.
 */
#include "archive-presentation/database/MessungenLesen.h"

#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

std::vector<SMessungZeile> MessungenLesen(CTemporaryTable const& selection) {
    CMainDataTable hauptDaten(selection.Settings());
    CMainDataTable::CMeasurementReader leser = hauptDaten.GetMeasurementReader(selection);
    auto const& spalten = *leser.second;
    std::vector<SMessungZeile> zeilen;
    // The reader already stands on its first row, so MoveNext comes only after that row is copied;
    // each move puts the next row's values into spalten.
    for (bool weiter = !leser.first->Empty(); weiter; weiter = leser.first->MoveNext()) {
        SMessungZeile zeile;
        zeile.ident = spalten.m_ident.m_value;
        zeile.zeit = spalten.m_time.m_value;
        zeile.zeitText = spalten.m_timeText.m_value;
        zeile.pruefstand = spalten.m_benchName.m_value;
        zeile.typ = spalten.m_typeName.m_value;
        zeilen.push_back(std::move(zeile));
    }
    return zeilen;
}
