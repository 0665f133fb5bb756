/*
 * Builds the texts that describe one polygon and carries out its rename. SetPolygon takes a copy
 * of the polygon's record and derives the headline, usage text and rename text from it, choosing
 * the usage text by the record's usage number. Confirm compares the new name with that copy, sends
 * the change to the document and then runs SetPolygon again so that all texts follow.
 */
#include "limit-editor/PolygonProperties.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/KestrimStrings.h"

#include "Sibrant/Clavis.h"

#include "platform/core/LibraryStrings.h"

namespace {

CString PropertyText(unsigned id) { return platform::LoadLibraryString(id); }

// The format must hold one %u followed by one %s for each name given, since nothing checks the
// arguments against it.
CString Count(const wchar_t* format, size_t count, const CString& name, const CString& second = CString()) {
    CString text;
    if (second.IsEmpty())
        text.Format(format, static_cast<unsigned>(count), name.GetString());
    else
        text.Format(format, static_cast<unsigned>(count), name.GetString(), second.GetString());
    return text;
}

}  // namespace

// The first four counts are shown even when 0; the instrument/parameter and sensor counts appear
// from 2 up. Bench and type names are singular below 2, so 0 also takes the singular, while
// ElementName gets the count itself.
CString CPolygonProperties::CountsText(const CQIdx8Set& keys) {
    const auto benches = keys.BenchSet().size();
    const auto types = keys.TypeSet().size();
    const auto modes = keys.ElementSet(Clavis::qMode).size();
    // Locations and channels are counted as pairs: one location with three channels counts as 3.
    const auto places = static_cast<unsigned>(keys.LocaChanSet().size());
    const auto pairs = static_cast<unsigned>(keys.InstrParamSet().size());
    const auto sensors = static_cast<unsigned>(keys.ElementSet(Clavis::qSensor).size());
    CString text = Count(L"%u %s, ", benches, benches < 2 ? Clavis::BenchName() : Clavis::BenchNamePlural());
    text += Count(L"%u %s, ", types, types < 2 ? Clavis::TypeName() : Clavis::TypeNamePlural());
    text += Count(L"%u %s, ", modes, Clavis::ElementName(Clavis::qMode, static_cast<unsigned>(modes)));
    text += Count(L"%u %s/%s", places, Clavis::ElementName(Clavis::qLocation, places),
                  Clavis::ElementName(Clavis::qChannel, places));
    if (pairs > 1)
        text += Count(L", %u %s/%s", pairs, Clavis::ElementName(Clavis::qInstrument, pairs),
                      Clavis::ElementName(Clavis::qParameter, pairs));
    if (sensors > 1)
        text += Count(L", %u %s", sensors, Clavis::ElementName(Clavis::qSensor, sensors));
    return text;
}

CString CPolygonProperties::LimitCurveText(int id) const {
    const CVyrDbLimCValueTable& limits = m_document.LimCValueTable();
    const CString usage = m_document.Polygons().UsageName(2);
    auto position = limits.GetTableMapBegin();
    CString text;
    // The search starts at the beginning of the table, so the first entry that uses the polygon is
    // described, even if others follow. The position may be dereferenced only after a successful
    // search.
    if (!limits.FindNextPolygonReference(id, position, 2)) {
        text.Format(L"%s %s,\r\n%s", PropertyText(kestrim::kDefinedAs).GetString(), usage.GetString(),
                    PropertyText(kestrim::kCurrentlyNotUsed).GetString());
        return text;
    }
    const QIdx8& key = position->first;
    const CVyrDbIdNameService& names = m_document.IdNameService();
    CString instrumentParameter;
    // The key parts are not in the order of the text: 3 and 6 make up the instrument and parameter
    // name, 5 and 4 the location and channel name.
    names.BuildInstrParName({key.part[3], key.part[6]}, instrumentParameter);
    CString locationChannel;
    names.BuildLocaChanName({key.part[5], key.part[4]}, locationChannel);
    text.Format(L"%s %s %s:\r\n%s, %s\r\n%s, %s, %s, %s", PropertyText(kestrim::kUsedAs).GetString(), usage.GetString(),
                PropertyText(kestrim::kUsedFor).GetString(), names.GetName(6, key.part[0]).GetString(),
                names.GetName(7, key.part[1]).GetString(), names.GetName(0, key.part[2]).GetString(),
                instrumentParameter.GetString(), locationChannel.GetString(),
                names.GetName(5, key.part[7]).GetString());
    return text;
}

void CPolygonProperties::SetPolygon(int id) {
    CIpPolygonContainer& store = m_document.Polygons();
    m_record = store.Info(id);
    m_renameText = m_record.Name;
    // Without a polygon, the record is reset to its default, so nothing remains of the one shown
    // before.
    if (id == -1) {
        m_record = CIpPolygonInfo();
        m_headline = L"---";
        m_usageText.Empty();
        m_renameText.Empty();
        return;
    }
    const CString usage = store.UsageName(m_record.Usage);
    m_headline.Format(L"%s (%s, %s)", m_record.Name.GetString(),
                      m_document.IdNameService().GetName(1, m_record.InstrumentId).GetString(), usage.GetString());
    CQIdx8Set keys;
    switch (m_record.Usage) {
    case 0:
        m_usageText.Format(L"(%s: %s\r\nToDo: where is this polygon used?)", PropertyText(kestrim::kUsedAs).GetString(),
                           usage.GetString());
        break;
    case 1:
        m_document.PolygonReferences().KeysOfPolygon(id, keys);
        // A key set that is not valid is reported as a polygon not in use.
        m_usageText = keys.valid() ? CountsText(keys) : PropertyText(kestrim::kCurrentlyNotUsed);
        break;
    case 2: m_usageText = LimitCurveText(id); break;
    default: m_usageText.Empty(); break;
    }
}

bool CPolygonProperties::Confirm(const CString& renameText) {
    // Stored before any check, so the typed text is kept when the document refuses the name.
    m_renameText = renameText;
    // Having nothing to rename counts as success, including an emptied field, and the document is
    // not called.
    if (m_record.Id == -1 || renameText.IsEmpty() || renameText == m_record.Name)
        return true;
    if (!m_document.ChangePolygonName(m_record.Id, renameText))
        return false;
    // The record is a copy and still holds the old name. Without this reload the headline would be
    // stale, and confirming the same text again would ask for another rename.
    SetPolygon(m_record.Id);
    return true;
}
