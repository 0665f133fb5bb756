// Curve data as HTML tables for spreadsheet programs: the scope's curves side by side, one data
// item on its own, and the table export of a pane.

#include "plot/ui/Scope.h"
#include "platform/core/LibraryStrings.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/TraceonLibrary.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/FileErrors.h"
#include "file-services/UnicodeFile.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/MessageBox.h"

#include <vector>

namespace {

constexpr wchar_t kHeaderColour[] = L"bgcolor=\"#d8d8d8\"";
constexpr wchar_t kRight[] = L"align=\"right\"";
constexpr wchar_t kCentre[] = L"align=\"center\"";

// Lines assembled before writing are cut at 300 characters.
CString Zeile(CString text) { return text.GetLength() > 299 ? text.Left(299) : text; }

// Unlike the registry's helper this one reads the item without a null check, so callers have to
// filter null items beforehand.
bool IsMapItem(CVisDataItem const* item) {
    return item->DataType() == CVisDataItem::dtArray || item->DataType() == CVisDataItem::dtGrid;
}

CString Einheit(CMeasuringUnit const& unit) { return unit.prefixunit(false); }

}  // namespace

// Writes one item as a table. Flag 1 makes it a chapter of a larger document, without the closing
// footer; 2 adds a table of ranges and counts, 4 the Clavis numbers and the item id. WriteTable
// passes 0 for a document of its own and 1 for each curve of several.
void CnScope::VisDataExcelExport(CVisDataItem const* item, CExcelFileHelper* writer, int flags) {
    if (!item || !writer)
        return;
    const bool chapter = flags & 1;
    if (chapter)
        writer->WriteChapterHeader(item->Name(), 2);
    else
        writer->WriteStandardHeader(item->Name(), item->Name());
    if (!item->ExtName().IsEmpty())
        writer->WriteLine(CExcelFileHelper::HtmlText(item->ExtName().GetString()));
    const auto* polygon = item->DtIsPolygon() ? static_cast<CVisDataPolygon const*>(item) : nullptr;
    const auto* vector = item->DtIsVector() ? static_cast<CVisDataVector const*>(item) : nullptr;
    const auto* map = IsMapItem(item) ? static_cast<CVisData3dObject const*>(item) : nullptr;
    // The row count for polygons and vectors, but the column count for maps; another kind of item
    // gives 0 and so no data rows.
    const unsigned n = polygon ? polygon->NPoints() : vector ? vector->DLen() : map ? map->VXLen() : 0;

    if (flags & 2) {
        writer->WriteLine(Zeile(L"<h3>" + platform::LoadLibraryOwnString(77) + L"</h3><br/>"));
        writer->WriteTableStart();
        // A row opened with a label, a blank and the two ends of a range.
        const auto rangeRow = [&](UINT label, CVisDataItem::Range_t const& range) {
            writer->WriteText(L"<tr>");
            writer->WriteTableCell(platform::LoadLibraryOwnString(label), kHeaderColour);
            writer->WriteTableCell(L" ", nullptr);
            writer->WriteTableCell(range.first);
            writer->WriteTableCell(range.second);
        };
        rangeRow(74, item->XRange());
        writer->WriteTableCellInt(0);
        writer->WriteTableCellInt(static_cast<int>(n));
        writer->WriteLine(L"</tr>");
        rangeRow(75, item->YRange());
        // Each call of rangeRow leaves its row open for two more cells. A map closes the y row
        // here and opens a z row, which the shared line end below closes; for line data that same
        // line end closes the y row.
        if (map) {
            writer->WriteTableCellInt(0);
            writer->WriteTableCellInt(static_cast<int>(map->YLen()));
            writer->WriteLine(L"</tr>");
            rangeRow(76, item->ZRange());
        } else if (polygon || vector) {
            CVisDataItem::Range_t positions{0, 0};
            item->CalcYRangePos(positions);
            writer->WriteTableCell(positions.first);
            writer->WriteTableCell(positions.second);
        }
        writer->WriteLine(L"</tr>");
        writer->WriteTableEnd();
        // The factor is mentioned only when it differs from 1.
        if (item->ScaleFactor() != 1.0f) {
            CString line;
            line.Format(L"%s%g", platform::LoadLibraryOwnString(78).GetString(),
                        static_cast<double>(item->ScaleFactor()));
            writer->WriteLine(Zeile(line));
        }
        writer->WriteLine(L"<br/>");
    }
    if (flags & 4) {
        writer->WriteLine(L"<h3>Clavis</h3>");
        writer->WriteTableStart();
        writer->WriteText(L"<tr>");
        for (int i = 0; i < 8; ++i)
            writer->WriteTableCellInt(item->ClavisData()[i]);
        writer->WriteLine(L"</tr>");
        writer->WriteTableEnd();
        CString id;
        id.Format(L"Item-Id: %d", item->ItemId());
        writer->WriteLine(id);
        writer->WriteLine(L"<br/>");
    }
    // The heading for the data table is needed only if one of the two optional sections, 2 or 4,
    // stands above it.
    if (flags & 6)
        writer->WriteLine(Zeile(L"<h3>" + platform::LoadLibraryOwnString(79) + L"</h3>"));

    writer->WriteTableStart();
    if (polygon || vector) {
        writer->WriteText(L"<tr bgcolor=\"#d8d8d8\"> ");
        writer->WriteTableCell(L"n", kRight);
        writer->WriteTableCell(Einheit(item->XUnit()), kRight);
        writer->WriteTableCell(Einheit(item->YUnit()), kRight);
        writer->WriteLine(L"</tr>");
    }
    if (polygon) {
        for (unsigned i = 0; i < n; ++i) {
            writer->WriteText(L"<tr> ");
            writer->WriteTableCellInt(static_cast<int>(i));
            writer->WriteTableCell(polygon->Point(i));
            writer->WriteTableCell(polygon->Value(i));
            writer->WriteLine(L" </tr>");
        }
    } else if (vector) {
        // Vectors hold no x values, so each is worked out from its index: start 2 and step 0.5
        // give 3.5 for index 3. Multiplying instead of adding up keeps rounding errors from piling
        // up over long vectors.
        const float x0 = item->XRange().first, dx = vector->XDelta();
        for (unsigned i = 0; i < n; ++i) {
            writer->WriteText(L"<tr> ");
            writer->WriteTableCellInt(static_cast<int>(i));
            writer->WriteTableCell(static_cast<float>(i) * dx + x0);
            writer->WriteTableCell((*vector)[i]);
            writer->WriteLine(L" </tr>");
        }
    } else if (map) {
        writer->WriteText(L"<tr bgcolor=\"#d8d8d8\"> ");
        writer->WriteTableCell(Einheit(item->YUnit()), kRight);
        writer->WriteTableCell(Einheit(item->XUnit()), kRight);
        writer->WriteTableCell(Einheit(item->ZUnit()), kRight);
        writer->WriteLine(L"\r\n</tr>");
        const float x0 = map->VXRange().first;
        // The range is divided by the number of columns, so its end is not itself a column: 0 to
        // 10 with 5 columns gives 0, 2, 4, 6 and 8. The fallback avoids a division by zero for an
        // empty map.
        const float dx = n ? (map->VXRange().second - x0) / static_cast<float>(n) : 1.0f;
        // The empty first cell sits above the row positions, so the x values line up with their
        // columns.
        writer->WriteText(L"<tr> <td></td>");
        for (unsigned k = 0; k < n; ++k)
            writer->WriteTableCell(static_cast<float>(k) * dx + x0, L"bgcolor=\"#d8d8ff\"");
        writer->WriteLine(L" </tr>");
        for (unsigned j = 0; j < map->YLen(); ++j) {
            writer->WriteText(L"<tr> ");
            writer->WriteTableCell(map->Position(j), L"bgcolor=\"#d8d8ff\"");
            const float* row = map->Vector(j);
            for (unsigned k = 0; k < map->XLen(); ++k)
                writer->WriteTableCell(row[k]);
            writer->WriteLine(L" </tr>");
        }
    }
    writer->WriteTableEnd();
    // A chapter leaves the document open, because more chapters may follow and the caller ends it.
    if (!chapter)
        writer->WriteStandardFooter();
}

// Puts the visible curves side by side in one table. The contents take one of three forms: the
// first map found, the points of a single polygon, or all curves sampled on a common x grid. Flag
// 1 has the same meaning as in VisDataExcelExport.
void CnScope::ExcelHtmlExport(CUnicodeFile& file, int pane, int flags) {
    CExcelFileHelper writer(file);
    const bool chapter = flags & 1;
    if (chapter)
        writer.WriteChapterHeader(Titel, 2);
    else
        writer.WriteStandardHeader(Titel, Titel);
    for (CString const* subtitle : {&Untertitel1, &Untertitel2})
        if (!subtitle->IsEmpty())
            file.WriteLine(Zeile(L"<h3>" + CExcelFileHelper::HtmlText(subtitle->GetString()) + L"</h3>"));

    std::vector<CVisDataItem const*> items;
    // A negative pane number selects the curves of all panes. The vector merely borrows the items;
    // the curves have to keep them until the table is written.
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        if (c->Sichtbar && c->Daten && (pane < 0 || static_cast<int>(c->Pane) == pane))
            items.push_back(c->Daten);
    if (items.empty()) {
        // A standalone document still gets its end.
        if (!chapter)
            writer.WriteStandardFooter();
        return;
    }
    CVisDataItem const* map = nullptr;
    CVisDataVector const* vector = nullptr;
    std::vector<std::pair<float, float>> ranges;
    float lower = 0, upper = 10;
    for (CVisDataItem const* item : items) {
        // One map is enough to turn the whole table into a map table: the first one supplies
        // names, units and values, and the other items are left out.
        if (!map && IsMapItem(item))
            map = item;
        if (!vector && item->DtIsVector())
            vector = static_cast<CVisDataVector const*>(item);
        const auto range = IsMapItem(item) ? item->YRange() : item->XRange();
        // This list runs parallel to items, so that ranges[i] belongs to items[i] when the rows
        // are written.
        ranges.push_back(range);
        // The first item replaces the starting values 0 and 10; each later one can only widen the
        // span. Ranges 2 to 5 and 4 to 9 give 2 to 9.
        if (ranges.size() == 1) {
            lower = range.first;
            upper = range.second;
        } else {
            lower = std::min(lower, range.first);
            upper = std::max(upper, range.second);
        }
    }

    const wchar_t* nameAttributes = L"width=\"100\", align=\"center\"";
    writer.WriteTableStart();
    file.WriteLine(L"<tr bgcolor=\"#c0c0FF\">");
    writer.WriteTableCell(L"x", nameAttributes);
    // The number of name cells has to match the columns below: one name for a map, otherwise one
    // for each item in the order of the values.
    if (map)
        writer.WriteTableCell(map->Name(), nameAttributes);
    else
        for (CVisDataItem const* item : items)
            writer.WriteTableCell(item->Name(), nameAttributes);
    file.WriteLine(L"\r\n</tr>");
    file.WriteText(L"<tr bgcolor=\"#d8d8d8\"> ");
    if (map) {
        writer.WriteTableCell(Einheit(map->YUnit()), kCentre);
        writer.WriteTableCell(Einheit(map->XUnit()), kCentre);
        writer.WriteTableCell(Einheit(map->ZUnit()), kRight);
    } else {
        writer.WriteTableCell(Einheit(XEinheit), kRight);
        for (CVisDataItem const* item : items)
            writer.WriteTableCell(Einheit(item->YUnit()), kRight);
    }
    file.WriteLine(L"\r\n</tr>");

    if (map) {
        auto const* grid = static_cast<CVisData3dObject const*>(map);
        file.WriteText(L"<tr> <td></td>");
        const float x0 = grid->VXRange().first;
        const unsigned columns = grid->XLen();
        // As in the single export, the end of the range is not a column, and an empty map gets a
        // step of 1 in place of a division by zero.
        const float dx = columns ? (grid->VXRange().second - x0) / static_cast<float>(columns) : 1.0f;
        for (unsigned k = 0; k < columns; ++k)
            writer.WriteTableCell(static_cast<float>(k) * dx + x0);
        file.WriteLine(L" </tr>");
        for (unsigned j = 0; j < grid->YLen(); ++j) {
            file.WriteText(L"<tr> ");
            writer.WriteTableCell(grid->Position(j));
            const float* row = grid->Vector(j);
            for (unsigned k = 0; k < columns; ++k)
                writer.WriteTableCell(row[k]);
            file.WriteLine(L" </tr>");
        }
    } else if (items.size() == 1 && items[0]->DtIsPolygon()) {
        // A polygon on its own is written with its real points. Next to other curves it has no
        // grid in common with them and is sampled through GetValue instead.
        auto const* polygon = static_cast<CVisDataPolygon const*>(items[0]);
        for (unsigned i = 0; i < polygon->NPoints(); ++i) {
            file.WriteText(L"<tr> ");
            writer.WriteTableCell(polygon->Point(i));
            writer.WriteTableCell(polygon->Value(i));
            file.WriteLine(L" </tr>");
        }
    } else {
        // The first vector sets the step for all curves. Without one, the common span is cut into
        // 360 steps: 0 to 720 gives a step of 2.
        const float dx = vector ? vector->XDelta() : (upper - lower) / 360.0f;
        float x = lower;
        // Without the test for a positive step, x would never reach the upper end and the loop
        // would not stop. The upper end itself gets no row. k starts at 1 because the first row
        // already uses the lower end.
        for (unsigned k = 1; x < upper && dx > 0; ++k) {
            file.WriteText(L"<tr> ");
            writer.WriteTableCell(x);
            for (size_t i = 0; i < items.size(); ++i) {
                // Outside its own range a curve gets a blank cell, which keeps the later columns
                // in place. The end counts as outside: a curve from 0 to 5 is blank at x = 5.
                if (x < ranges[i].first || x >= ranges[i].second)
                    writer.WriteTableCell(L" ", nullptr);
                else
                    writer.WriteTableCell(items[i]->GetValue(x));
            }
            file.WriteLine(L" </tr>");
            // Worked out from the row number, not by adding to the previous x, so that rounding
            // errors do not build up down the table.
            x = static_cast<float>(k) * dx + lower;
        }
    }
    writer.WriteTableEnd();
    if (!chapter)
        writer.WriteStandardFooter();
}

// ---- The table export of a pane ----

bool CnScopeWndBase::WriteTable(CString const& path) {
    // The curves are collected again here even when SaveDataAsTable has just done so, so this
    // method also works when called directly.
    const std::vector<CnScopeCurve const*> curves = VisibleCurvesWithData();
    if (curves.empty()) {
        AfxMessageBox(platform::LoadLibraryOwnString(35), MB_ICONINFORMATION);
        return false;
    }
    CUnicodeFile file(CUnicodeFile::CodingUtf16);
    CExcelFileHelper writer(file);
    // The table's title counts the panes from 0, unlike the picture's name.
    CString title;
    title.Format(L"%s Pane %d", m_scope ? m_scope->Titel.GetString() : L"", PaneNumber);
    // The way of opening has to suit the export below. For one curve the plain file is enough,
    // since VisDataExcelExport with flag 0 writes header and footer itself; for several, the
    // writer opens the surrounding document and CloseExcelFile ends it.
    const bool opened =
        curves.size() == 1 ? file.CreateForWrite(path, true) : writer.CreateExcelFile(path, title, title);
    // A failed opening is passed on as false with no message from this method, unlike a write
    // error, which is shown below.
    if (!opened)
        return false;
    try {
        if (curves.size() == 1) {
            CnScope::VisDataExcelExport(curves.front()->Daten, &writer, 0);
            file.Close();
            return true;
        }
        for (CnScopeCurve const* c : curves)
            CnScope::VisDataExcelExport(c->Daten, &writer, 1);
        writer.CloseExcelFile();
        return true;
    } catch (CFileException* error) {
        // Reached when a write or the closing fails: the file is given up before the error is
        // shown, and the caller gets false.
        file.Abort();
        FileIO::ShowWriteError(path, error);
        return false;
    }
}

// Chooses a title and file name, asks for the path and leaves the writing to WriteTable. Without
// visible data it stops before the file dialog appears.
void CnScopeWndBase::SaveDataAsTable() {
    const std::vector<CnScopeCurve const*> curves = VisibleCurvesWithData();
    if (curves.empty()) {
        AfxMessageBox(platform::LoadLibraryOwnString(35), MB_ICONINFORMATION);
        return;
    }
    CString title;
    if (curves.size() == 1)
        title = CurveName(*curves.front());
    else
        title.Format(L"%s Pane %d", m_scope ? m_scope->Titel.GetString() : L"", PaneNumber);
    CString proposed;
    // The title is cut before the extension is added, so .htm survives even a very long name: at
    // most 199 + 4 = 203 characters, well within the 259 allowed below.
    proposed.Format(L"%s.htm", title.Left(199).GetString());
    CString path;
    // If the dialog yields no file name, no file is written. The result of WriteTable can be
    // ignored, as a write error has been shown by then.
    if (CExcelFileHelper::AskForHtmlFilename(path, proposed.Left(259), title, nullptr))
        WriteTable(path);
}
