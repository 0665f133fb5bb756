#pragma once
// The value logic of the slider value generator: a position 0 to 100 between a minimum and a
// maximum gives one number, written into the receivers named by the list
// "MurelView-ValueReceivers" (coloured bars get it as bar value, text boxes as text with one
// decimal) and sent as a float and a double through the owner's output wires "floatOut" and
// "doubleOut". A receiver that goes away leaves the list at once. Main thread only.

#include "graphic-modules/GraphMod.h"

#include <vector>

class CModuleOutputWire;

class ORBELLE_EXPORT CValueGenerator : public CGraphModUser {
public:
    static constexpr int kMaxReceivers = 32;

    CValueGenerator();
    ~CValueGenerator() override;
    CValueGenerator(CValueGenerator const&) = delete;
    CValueGenerator& operator=(CValueGenerator const&) = delete;

    // Receivers from the first fields of the sea's list, found below the owner's top module, in
    // order up to the first name that names no module (at most 32 lines); the owner's wires.
    void Resolve(CModule* owner, CResourceSea* sea);
    // False (nothing changed) unless both limits are finite numbers; the minimum may lie above
    // the maximum.
    bool SetLimits(double minimum, double maximum);
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    // minimum + position x (maximum - minimum) / 100, the position kept to 0..100.
    double Value(int position) const;
    void Send(int position);

    std::vector<CGraphMod*> const& Receivers() const { return m_receivers; }
    CModuleOutputWire* FloatWire() const { return m_floatWire; }
    CModuleOutputWire* DoubleWire() const { return m_doubleWire; }

    void OnGraphModDestruction(CGraphMod* mod) override;

private:
    void Release();

    double m_maximum = 100.0;
    double m_minimum = 0.0;
    std::vector<CGraphMod*> m_receivers;
    CModuleOutputWire* m_floatWire = nullptr;
    CModuleOutputWire* m_doubleWire = nullptr;
};
