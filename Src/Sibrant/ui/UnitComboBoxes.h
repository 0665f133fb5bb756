#pragma once
// Combo boxes that offer measuring units: the thirty fixed units of the unit table, and the SI
// prefixes from femto to tera. Dialogs subclass existing combo boxes with them, prepare them
// with the current unit and read the choice back; the same choices fill id-to-name maps for
// other controls.

#include "Sibrant/MeasuringUnit.h"

#include "platform/ui/Controls.h"

#include <map>
#include "Sibrant/SibrantUiExport.h"

class SIBRANTUI_EXPORT CMeasuringUnitComboBox : public CComboBox {
    DECLARE_DYNAMIC(CMeasuringUnitComboBox)
public:
    void Prepare(CMeasuringUnit const& unit);
    // Selects the (last) item of the unit's index; false, selection unchanged, without one.
    bool SetSelection(CMeasuringUnit const& unit);
    // The selected unit index with exponent 0, power 1, logref 1 and no flags; none: no unit.
    CMeasuringUnit const& Retrieve();
    static void FillIdNameMap(std::map<int, CString>& map);

private:
    CMeasuringUnit m_unit;
};

class SIBRANTUI_EXPORT CSiPrefixComboBox : public CComboBox {
    DECLARE_DYNAMIC(CSiPrefixComboBox)
public:
    void Prepare(short exponent);
    void Prepare(CMeasuringUnit const& unit);
    bool SetSelection(short exponent);
    bool SetSelection(CMeasuringUnit const& unit) { return SetSelection(unit.exponent()); }
    // The selected power of ten; 0 with nothing selected.
    short Retrieve();
    void RetrieveExponent(CMeasuringUnit& unit);
    short CurrentExponent() const { return m_exponent; }
    static void FillIdNameMap(std::map<int, CString>& map);

private:
    short m_exponent = 0;
};
