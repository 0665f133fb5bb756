#include "processing-modules/SpektrogrammFlaechenModul.h"

#include "processing-modules/ProcModuleWindows.h"

#include "Fundrel/Formatting.h"

#include <algorithm>

namespace {

wchar_t const* DlgName(wchar_t const* text) { return text != nullptr ? text : L""; }

void DlgOutline(CVisDataPolygon& polygon, SFlaechenRechteck const& r) {
    polygon.AddPoint(r.x1, r.y1);
    polygon.AddPoint(r.x0, r.y1);
    polygon.AddPoint(r.x0, r.y0);
    polygon.AddPoint(r.x1, r.y0);
    polygon.AddPoint(r.x1, r.y1);
}

}  // namespace

void CSpektrogrammFlaechenDlg::ShowDialog() {
    m_shown = true;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowSpektrogrammFlaechenDialog(*this);
}

void CSpektrogrammFlaechenDlg::RefreshLists() {
    if (!m_shown)
        return;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->RefreshSpektrogrammFlaechenDialog(*this, false);
}

void CSpektrogrammFlaechenDlg::OnPreviewReady() { RefreshLists(); }

void CSpektrogrammFlaechenDlg::OnValuesChanged() {
    if (!m_shown)
        return;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->RefreshSpektrogrammFlaechenDialog(*this, true);
}

void CSpektrogrammFlaechenDlg::ClearResetPending() { m_module->ClearResetPending(); }

std::vector<CSpektrogrammFlaechenDlg::JobRow> CSpektrogrammFlaechenDlg::JobRows() {
    CQtParamInstance params(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    std::vector<JobRow> rows;
    bool selected = false;
    for (CFlaechenAuftrag const& job : m_module->Jobs()) {
        JobRow row;
        row.parameter = job.key.InstrParam();
        row.key = CClavis(-1, job.key.Instrument(), -1, -1, job.key.InstrParam(), job.sensor);
        wchar_t const* const name = DlgName(params.InstrumentParamName(row.parameter));
        if (ids)
            row.name.Format(L"%s [%d]", name, row.parameter);
        else
            row.name = name;
        wchar_t const* const sourceInstrument = DlgName(params.InstrumentName(job.source_instrument));
        wchar_t const* const sourceParameter = DlgName(params.InstrumentParamName(job.source_parameter));
        wchar_t const* const sensor = DlgName(params.ApplicationSignalName(job.sensor));
        if (ids)
            row.source.Format(L"%s [%d] %s [%d] %s [%d]", sourceInstrument, job.source_instrument, sourceParameter,
                              job.source_parameter, sensor, job.sensor);
        else if (job.sensor == -1)
            row.source.Format(L"%s, %s", sourceInstrument, sourceParameter);
        else
            row.source.Format(L"%s, %s @ %s", sourceInstrument, sourceParameter, sensor);
        CString const mode = CSpektrogrammFlaechen::ModeText(job.calc_mode);
        if (job.averaging != 0.0)
            row.definition.Format(L"%s %s <%g>", mode.GetString(), job.definition.GetString(), job.averaging);
        else
            row.definition.Format(L"%s %s", mode.GetString(), job.definition.GetString());
        if (job.TrackJob()) {
            CString track;
            track.Format(L" Track (%s)", DlgName(params.TriggerName(job.trigger)));
            row.definition += track;
        }
        row.red = job.rectangles.empty() || !job.valid;
        selected = selected || row.parameter == m_job;
        rows.push_back(row);
    }
    if (!selected)
        m_job = -1;
    return rows;
}

std::vector<CSpektrogrammFlaechenDlg::SourceRow> CSpektrogrammFlaechenDlg::SourceRows() {
    CQtParamInstance params(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    std::vector<SourceRow> rows;
    bool selected = false;
    for (CSpektrogrammQuelle const& source : m_module->Sources()) {
        if (source.count == 0)
            continue;
        CClavis const& key = source.key;
        SourceRow row;
        row.source_key = CSpektrogrammFlaechen::SourceKey(key);
        wchar_t const* const instrument = DlgName(params.InstrumentName(key.Instrument()));
        wchar_t const* const parameter = DlgName(params.InstrumentParamName(key.InstrParam()));
        wchar_t const* const location = DlgName(params.LocationName(key.Location()));
        wchar_t const* const channel = DlgName(params.ChannelName(key.Channel()));
        wchar_t const* const signal = DlgName(params.ApplicationSignalName(key.Sensor()));
        if (ids)
            row.name.Format(L"%s [%d] / %s [%d] %s [%d] / %s [%d] / %s [%d]", instrument, key.Instrument(), parameter,
                            key.InstrParam(), location, key.Location(), channel, key.Channel(), signal, key.Sensor());
        else
            row.name.Format(L"%d = %s / %s / %s / %s / %s", static_cast<int>(source.id), instrument, parameter,
                            location, channel, signal);
        row.count.Format(L"%u", source.count);
        selected = selected || row.source_key == m_source;
        rows.push_back(row);
    }
    if (!selected)
        m_source = -1;
    return rows;
}

std::vector<CSpektrogrammFlaechenDlg::colour_t>
CSpektrogrammFlaechenDlg::JobColours(std::vector<JobRow> const& rows) const {
    std::vector<CSpektrogrammQuelle> sources = m_module->Sources();
    sources.erase(
        std::remove_if(sources.begin(), sources.end(), [](CSpektrogrammQuelle const& s) { return s.count == 0; }),
        sources.end());
    std::vector<colour_t> colours;
    for (JobRow const& row : rows) {
        std::optional<CFlaechenAuftrag> const job = m_module->FindJob(row.parameter, row.key.Sensor());
        if (!job) {
            colours.push_back(colour_disabled);
            continue;
        }
        if (sources.empty()) {
            colours.push_back(colour_white);
            continue;
        }
        bool const received = std::any_of(sources.begin(), sources.end(), [&](CSpektrogrammQuelle const& s) {
            return s.key.Instrument() == job->source_instrument && s.key.InstrParam() == job->source_parameter;
        });
        colours.push_back(received ? colour_green : colour_yellow);
    }
    return colours;
}

std::vector<CString> CSpektrogrammFlaechenDlg::ValueTexts(std::vector<JobRow> const& rows) const {
    std::optional<CSpektrogrammQuelle> const source = m_module->FindSource(m_source);
    std::vector<CString> texts;
    for (JobRow const& row : rows) {
        if (!source || source->count == 0) {
            texts.emplace_back(L" ");
            continue;
        }
        auto const begin = source->entries.begin();
        auto const end = begin + std::min<unsigned>(source->filled, CSpektrogrammQuelle::kEntries);
        auto const entry =
            std::find_if(begin, end, [&](CSpektrogrammQuelle::Entry const& e) { return e.parameter == row.parameter; });
        texts.push_back(entry == end ? CString(L"\u2015\u2015") : Formatting::format(entry->value, 3, 6));
    }
    return texts;
}

void CSpektrogrammFlaechenDlg::RebuildPolygon() {
    m_polygon.Reset();
    std::optional<CFlaechenAuftrag> const job = m_module->FindJob(m_job, -1);
    if (!job)
        return;
    m_polygon.SetName(DlgName(CQtParamInstance(nullptr).InstrumentParamName(job->key.InstrParam())));
    if (job->rectangles.empty())
        return;
    m_polygon.StartPolygon(64);
    bool first = true;
    for (SFlaechenRechteck const& r : job->rectangles) {
        if (!first) {
            m_polygon.AddPoint(r.x0, r.y0);
            m_polygon.AddPoint(r.x1, r.y0);
        }
        DlgOutline(m_polygon, r);
        first = false;
    }
    m_polygon.PolygonCompleted(0);
}

void CSpektrogrammFlaechenDlg::RefreshPreview() {
    RebuildPolygon();
    m_module->ExcludeJob(m_job);
    if (m_source != -1 && m_module->PreviewRequest() == -1) {
        m_module->RequestPreview(m_source);
        return;
    }
    OnPreviewReady();
}
