/*
 * Turns a position into a number between two limits and hands it to graphic modules and to two
 * output wires. Resolve fills the receiver list and the wires that Send uses, so until it has run
 * Send reaches nothing. Each module in m_receivers also has this object registered as its user;
 * through that link OnGraphModDestruction takes a module out of the list before Send can use its
 * pointer again.
 */
#include "graphic-modules/ValueGenerator.h"

#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/GTextBox.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/RawDataWires.h"

#include <algorithm>
#include <cmath>

CValueGenerator::CValueGenerator() : CGraphModUser(L"Continuous Value Generator") {}

CValueGenerator::~CValueGenerator() { Release(); }

void CValueGenerator::Release() {
    for (CGraphMod* receiver : m_receivers)
        receiver->UnRegisterGraphModUser(this);
    m_receivers.clear();
}

void CValueGenerator::Resolve(CModule* owner, CResourceSea* sea) {
    Release();
    m_floatWire = nullptr;
    m_doubleWire = nullptr;
    if (owner == nullptr)
        return;
    CModule* top = owner->TopModule() != nullptr ? owner->TopModule() : owner;
    if (sea != nullptr) {
        CResourceList list(static_cast<CResourceSea const*>(sea), L"MurelView-ValueReceivers");
        int line = 0;
        // The limit counts lines, not receivers: a skipped line, be it a duplicate or no graphic
        // module, uses up one of the 32 as well.
        for (bool more = list.GotoHead(); more && line < kMaxReceivers; more = list.GotoNext(), ++line) {
            CModule* found = top->SubModules().FindModuleByName(list.GetCurrentLine()->GetString(0));
            if (found == nullptr)
                break;
            // Only graphic modules take the value; others keep their place and are skipped.
            if (auto* receiver = dynamic_cast<CGraphMod*>(found);
                receiver != nullptr &&
                std::find(m_receivers.begin(), m_receivers.end(), receiver) == m_receivers.end()) {
                // A module named twice is entered once, so it gets each value once and its one
                // registration is matched by one removal.
                m_receivers.push_back(receiver);
                receiver->RegisterGraphModUser(this);
            }
        }
    }
    m_floatWire = CModuleOutputWire::FindAndConnectOutWire(owner, L"floatOut", true);
    m_doubleWire = CModuleOutputWire::FindAndConnectOutWire(owner, L"doubleOut", true);
}

bool CValueGenerator::SetLimits(double minimum, double maximum) {
    // The distance is tested too: -1e308 and 1e308 are both finite, but their difference overflows
    // to infinity and would spoil every result of Value.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(maximum - minimum))
        return false;
    m_minimum = minimum;
    m_maximum = maximum;
    return true;
}

double CValueGenerator::Value(int position) const {
    // With limits 10 and 20, position 25 gives 10 + 25 x 10 / 100 = 12.5 and position 130 is held
    // at 20. With the limits swapped, 25 gives 17.5.
    return m_minimum + std::clamp(position, 0, 100) * (m_maximum - m_minimum) / 100;
}

void CValueGenerator::Send(int position) {
    double value = Value(position);
    // A receiver may go away while it takes the value: the list is walked from a copy, each
    // one only while it is still registered.
    std::vector<CGraphMod*> const receivers = m_receivers;
    for (CGraphMod* receiver : receivers) {
        // Only pointers are compared here, so a module that has gone is not touched.
        if (std::find(m_receivers.begin(), m_receivers.end(), receiver) == m_receivers.end())
            continue;
        if (auto* bar = dynamic_cast<CGColoredBar*>(receiver)) {
            bar->SetBarValue(value);
        } else if (auto* box = dynamic_cast<CGTextBox*>(receiver)) {
            CString text;
            text.Format(L"%.1lf", value);
            box->SetTextStr(text);
        }
    }
    if (m_floatWire != nullptr) {
        float single = static_cast<float>(value);
        m_floatWire->SendData(&single, 0, nullptr);
    }
    if (m_doubleWire != nullptr)
        m_doubleWire->SendData(&value, 0, nullptr);
}

void CValueGenerator::OnGraphModDestruction(CGraphMod* mod) {
    auto const found = std::find(m_receivers.begin(), m_receivers.end(), mod);
    if (found == m_receivers.end())
        return;
    m_receivers.erase(found);
    mod->UnRegisterGraphModUser(this);
}
