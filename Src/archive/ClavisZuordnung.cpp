/*
 * Resolves six archive names to ids and proposes ids for the gaps before the user decides.
 * NamenSetzen comes first and sets names and key; when it returns false, Vorbelegen adds
 * proposals, for which DatenArtSetzen must have set the kind. InstrumentWaehlen follows a new
 * choice, and Uebernehmen hands the result to the service and remembers it for the next proposal.
 * An id of -1 means unknown throughout.
 */
#include "archive/ClavisZuordnung.h"

#include "archive/AssignDialogs.h"
#include "archive/CairnelStrings.h"

#include "platform/core/MessageBox.h"

bool CClavisZuordnung::NamenSetzen(CStringClavis const& names, bool quarn) {
    m_names = names;
    m_quarn = quarn;
    m_ignorieren = m_alleIgnorieren = m_abbrechen = false;
    if (quarn)
        m_service->GetQuarnClavis(m_key, names);
    else
        m_service->GetClavis(names, m_key);
    for (unsigned i = 0; i < 6; ++i)
        if (m_key[i] == -1)
            return false;
    return true;
}

void CClavisZuordnung::DatenArtSetzen(int kind) { m_kind = kind; }

CString CClavisZuordnung::DatenArtText() const {
    switch (m_kind) {
    case ArtMesskurven: return CairnelLoadString(cairnel_text::TrackingCurves);
    case ArtEndSpektren: return CairnelLoadString(cairnel_text::EndSpectra);
    case ArtSpektrogramme: return CairnelLoadString(cairnel_text::Spectrograms);
    default: return L"?";
    }
}

std::vector<int> CClavisZuordnung::ParameterAuswahl(int instrument) const {
    std::vector<int> ids = {-1};
    for (auto const& [parameter, entry] : m_service->InstrParamIdMap())
        if (entry.first == instrument)
            ids.push_back(parameter);
    return ids;
}

void CClavisZuordnung::InstrumentWaehlen(int instrument) {
    m_key.Instrument(instrument);
    const std::vector<int> parameters = ParameterAuswahl(instrument);
    // The list begins with -1, so two entries mean exactly one real parameter, for example {-1,
    // 7}; with more the choice is left open.
    if (parameters.size() == 2 && parameters[1] != -1)
        m_key.Parameter(parameters[1]);
}

void CClavisZuordnung::Vorbelegen() {
    int instrument = m_key.Instrument();
    if (instrument == -1) {
        const int byKind = m_kind == ArtMesskurven      ? 2001
                           : m_kind == ArtEndSpektren   ? 2500
                           : m_kind == ArtSpektrogramme ? 3500
                                                        : -1;
        // Only an instrument the combo box lists can be selected.
        if (byKind != -1 && m_service->IdNameMapOf(1).count(byKind) != 0)
            instrument = byKind;
    }
    // The instrument has to be set before the location text is read, since a parameter name is
    // looked up under its instrument.
    InstrumentWaehlen(instrument);
    if (m_quarn)
        QuarnOrtAuswerten();
    // Parts still unknown take those of the last assignment.
    for (Clavis::qOrder element : {Clavis::qLocation, Clavis::qChannel, Clavis::qSensor})
        if (m_key[unsigned(element)] == -1)
            m_key[unsigned(element)] = m_last[unsigned(element)];
}

void CClavisZuordnung::QuarnOrtAuswerten() {
    CString const& location = m_names[3];
    const int underscore = location.Find(L'_');
    // For a text such as "S1_P2" the underscore is at 2: "S1" is looked up as sensor and "P2" as
    // parameter. An underscore in first place leaves no sensor name and is passed over.
    if (underscore > 0) {
        if (m_key.Sensor() == -1)
            m_key.Sensor(m_service->GetId(5, location.Left(underscore)));
        if (m_key.Instrument() != -1 && m_key.Parameter() == -1)
            m_key.Parameter(m_service->GetIpId(location.Mid(underscore + 1), m_key.Instrument()));
    }
    // In "K1@S1" the channel stands before the sign and the sensor after it; a sensor already
    // found above is kept.
    const int at = location.Find(L'@');
    if (at >= 1) {
        if (m_key.Channel() == -1)
            m_key.Channel(m_service->GetId(2, location.Left(at)));
        if (m_key.Sensor() == -1)
            m_key.Sensor(m_service->GetId(5, location.Mid(at + 1)));
    }
}

void CClavisZuordnung::Uebernehmen() {
    if (m_quarn)
        m_service->AddQuarnClavis(m_key, m_names);
    else {
        m_service->AddName(0, m_names[0], m_key.Mode(), -1);
        m_service->AddName(1, m_names[1], m_key.Instrument(), -1);
        m_service->AddName(3, m_names[3], m_key.Location(), -1);
        m_service->AddName(2, m_names[2], m_key.Channel(), -1);
        // A parameter name is filed under its instrument; the other five names pass -1 there.
        m_service->AddName(4, m_names[4], m_key.Parameter(), m_key.Instrument());
        m_service->AddName(5, m_names[5], m_key.Sensor(), -1);
    }
    m_last = m_key;
}

namespace cairnel {
namespace {
// Returned by reference so that registering and asking share one pointer; the object is not owned
// here and must outlive its registration.
AssignDialogs*& AssignDialogSlot() {
    static AssignDialogs* dialogs = nullptr;
    return dialogs;
}
}  // namespace
void RegisterAssignDialogs(AssignDialogs* dialogs) { AssignDialogSlot() = dialogs; }
AssignDialogs* GetAssignDialogs() { return AssignDialogSlot(); }
}  // namespace cairnel

int CArchivIdNameService::ShowManagerDialog() {
    cairnel::AssignDialogs* dialogs = cairnel::GetAssignDialogs();
    return dialogs ? dialogs->ShowManager(*this) : IDCANCEL;
}
