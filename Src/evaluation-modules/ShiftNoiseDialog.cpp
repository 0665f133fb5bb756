#include "evaluation-modules/ShiftNoiseDialog.h"

#include "evaluation-modules/OstrelWindows.h"

#include "Dunmere/QtParamInstance.h"

#include "Fundrel/Formatting.h"

namespace {

CString NameOf(wchar_t const* name) { return name != nullptr ? CString(name) : CString(); }

}  // namespace

CSchaltgeraeuschMessungDlg::~CSchaltgeraeuschMessungDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CSchaltgeraeuschMessungDlg::Load() {
    CSchaltgeraeuschMessung::Settings const settings = m_module.CurrentSettings();
    m_sources = settings.sources;
    m_timeConstant = settings.timeConstant;
    m_key.Channel(settings.channel);
}

void CSchaltgeraeuschMessungDlg::Show() {
    if (!open) {
        Load();
        open = true;
    }
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowShiftNoiseDialog(*this);
}

void CSchaltgeraeuschMessungDlg::Apply() {
    CSchaltgeraeuschMessung::Settings settings;
    settings.sources = m_sources;
    settings.channel = m_key.Channel();
    settings.timeConstant = m_timeConstant;
    m_module.ApplySettings(settings);
}

void CSchaltgeraeuschMessungDlg::Spin(int delta) {
    if (delta < 0)
        m_timeConstant += m_timeConstant > 9 ? 10 : 1;
    else if (m_timeConstant != 0)
        m_timeConstant -= m_timeConstant > 10 ? 10 : 1;
}

CString CSchaltgeraeuschMessungDlg::RowText(CClavis const& key) const {
    CQtParamInstance const params(nullptr);
    CString text;
    text.Format(L"%s / %s %s / %s", NameOf(params.LocationName(key.Location())).GetString(),
                NameOf(params.InstrumentName(key.Instrument())).GetString(),
                NameOf(params.InstrumentParamName(key.Parameter())).GetString(),
                NameOf(params.ApplicationSignalName(key.Sensor())).GetString());
    return text;
}

void CSchaltgeraeuschMessungDlg::RefreshOnInsert() {
    if (m_sensors.empty()) {
        CQtParamInstance const params(nullptr);
        auto const& properties = params.AppSignalProperty();
        for (auto const& [key, name] : params.ApplicationSignal()) {
            auto const property = properties.find(key);
            if (property != properties.end() && (property->second.SensorType & 0x10) != 0)
                m_sensors.emplace(key.part[0], CString(name.name));
        }
    }
    int const channel = m_key.Channel();
    m_key = m_module.KeyTemplate();
    m_key.Channel(channel);
    m_rows.clear();
    for (unsigned i = 0; i < CSchaltgeraeuschMessung::kSlots; ++i) {
        CClavis const key(m_module.Result(i).clavis());
        if (key.Sensor() != -1)
            m_rows.push_back({key, RowText(key), L"\u2014"});
    }
    Redraw();
}

void CSchaltgeraeuschMessungDlg::KeysBuilt() {
    if (!open)
        return;
    m_key = m_module.KeyTemplate();
    for (unsigned i = 0; i < CSchaltgeraeuschMessung::kSlots; ++i) {
        CClavis const key(m_module.Result(i).clavis());
        if (key.Sensor() == -1)
            continue;
        bool known = false;
        for (Row const& row : m_rows)
            known = known || row.key == key;
        if (!known)
            m_rows.push_back({key, RowText(key), CString()});
    }
    Redraw();
}

void CSchaltgeraeuschMessungDlg::ResultsArrived() {
    if (!open)
        return;
    for (unsigned i = 0; i < CSchaltgeraeuschMessung::kSlots; ++i) {
        CMeasuringResultScalar const& result = m_module.Result(i);
        CClavis const key(result.clavis());
        if (key.Sensor() == -1)
            continue;
        for (Row& row : m_rows)
            if (row.key == key)
                row.value = Formatting::format(result.value(), 3, 6);
    }
    Redraw();
}

void CSchaltgeraeuschMessungDlg::Redraw() {
    if (open)
        if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
            windows->RefreshShiftNoiseDialog(*this);
}
