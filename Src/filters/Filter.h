#pragma once
// Filter definitions: a named IIR filter of one family (prototype file, per-section parametric
// design, Butterworth polynomial), with its type, sections, section frequencies (or orders of a
// speed source), the analog/digital cascade that results, and its element in the filter-group
// definition file. Callers set the parameters, call calculate() (analog design), then delta()
// with the sampling interval (digital sections), then let the filter groups take them.

#include "filters/Biquad.h"
#include "platform/core/CString.h"

#include <vector>
#include "filters/QuillonExport.h"

class xmlnode;

namespace Filter {

enum family_t {
    family_invalid = 0,
    family_file = 1,
    family_parametric = 2,
    family_polynomial = 3
};

enum type_t {
    type_invalid = 0,
    type_lowpass = 1,
    type_highpass = 2,
    type_peak = 3,
    type_notch = 4,
    type_bandpass0 = 5
};

enum poly_t {
    poly_invalid = 0,
    poly_butterworth = 1
};

// Text forms indexed by the enumeration values (the file's "Family", "Type", "Polynomial").
extern QUILLON_EXPORT const wchar_t* const filter_family_names[4];
extern QUILLON_EXPORT const wchar_t* const filter_type_names[6];
extern QUILLON_EXPORT const wchar_t* const polynomial_names[2];
// The order-source text of a filter without order source.
extern QUILLON_EXPORT const wchar_t* const invalid_ordersource_name;

class QUILLON_EXPORT CFilter {
public:
    CFilter() = default;
    CFilter(const CFilter&) = default;
    CFilter& operator=(const CFilter&) = default;
    virtual ~CFilter() = default;

    virtual CFilter* clone() const = 0;
    // "Section" and the number i + 1.
    virtual CString sectionname(unsigned i) const;
    // Reads the filter's keys from its element. False, with the filter unchanged, when "Active"
    // or "Sections" is no number or the section count exceeds Filter::max_sections.
    virtual bool read(const xmlnode& node);
    virtual bool write(xmlnode& node) const;
    virtual void resize(unsigned n);
    virtual void erase(unsigned i);
    // Designs the analog sections; false for an invalid design (previous sections stay).
    virtual bool calculate();
    // Takes over another filter's coefficients without changing the structure; false,
    // changing nothing, when family, type or section count differ.
    virtual bool adiabatic_copy(const CFilter& other);

    const CString& name() const { return m_name; }
    void name(const CString& name) { m_name = name; }
    type_t type() const { return m_type; }
    void type(type_t type);
    family_t family() const { return m_family; }
    unsigned size() const { return m_biquad.size(); }
    bool active() const { return m_active; }
    void active(bool on) { m_active = on; }
    bool changed() const { return m_changed; }
    void changed(bool changed) { m_changed = changed; }
    bool adiabatic() const { return m_adiabatic; }
    void adiabatic(bool adiabatic) { m_adiabatic = adiabatic; }
    float limit() const { return m_limit; }
    void limit(float limit) { m_limit = limit; }
    const CString& ordersource() const { return m_ordersource; }
    void ordersource(const CString& source) { m_ordersource = source; }
    int ordersource_id() const { return m_ordersource_id; }
    void ordersource_id(int id);
    // Tied to a speed source: its section values are orders.
    bool synch() const;
    std::vector<float>& frequencies() { return m_frequencies; }
    const std::vector<float>& frequencies() const { return m_frequencies; }
    std::vector<float>& orders() { return m_orders; }
    const std::vector<float>& orders() const { return m_orders; }
    const CAnalogBiquad& biquad() const { return m_biquad; }
    void biquad(const CAnalogBiquad& biquad);
    float gain() const { return m_biquad.factor(); }
    // Digital sections for the sampling interval dt in seconds.
    calc_result_t delta(float dt) { return m_biquad.ConvertToZ(dt, m_limit); }

protected:
    explicit CFilter(family_t family) : m_family(family) {}
    void set_changed(bool b) { m_changed = m_changed || b; }
    CAnalogBiquad& analog() { return m_biquad; }

private:
    CString m_name;
    CAnalogBiquad m_biquad;
    std::vector<float> m_frequencies;
    float m_limit = 1e-5f;
    CString m_ordersource = invalid_ordersource_name;
    int m_ordersource_id = -1;
    std::vector<float> m_orders;
    family_t m_family = family_invalid;
    type_t m_type = type_invalid;
    bool m_changed = true;
    bool m_adiabatic = false;
    bool m_active = true;
};

class QUILLON_EXPORT CFileFilter : public CFilter {
public:
    CFileFilter() : CFilter(family_file) {}

    CFilter* clone() const override { return new CFileFilter(*this); }
    bool read(const xmlnode& node) override;
    bool write(xmlnode& node) const override;
    bool calculate() override;

    const CString& filename() const { return m_filename; }
    void filename(const CString& name) { m_filename = name; }
    // The folder a relative file name is taken from (not part of the file); empty: the name
    // as it stands.
    const CString& basefolder() const { return m_basefolder; }
    void basefolder(const CString& folder) { m_basefolder = folder; }
    // Reads the prototype file; reports and returns false when that fails.
    bool load();

private:
    CString m_filename;
    CString m_basefolder;
};

class QUILLON_EXPORT CParametricFilter : public CFilter {
public:
    CParametricFilter() : CFilter(family_parametric) {}

    CFilter* clone() const override { return new CParametricFilter(*this); }
    // The section's own name when it has one.
    CString sectionname(unsigned i) const override;
    // The own name of section i, for editing.
    CString& sectionname(unsigned i) { return m_sectionnames[i]; }
    bool read(const xmlnode& node) override;
    bool write(xmlnode& node) const override;
    void resize(unsigned n) override;
    void erase(unsigned i) override;
    bool calculate() override;
    bool adiabatic_copy(const CFilter& other) override;

    std::vector<float>& widths() { return m_widths; }
    const std::vector<float>& widths() const { return m_widths; }
    std::vector<float>& gains() { return m_gains; }
    const std::vector<float>& gains() const { return m_gains; }

protected:
    void _resize(unsigned n);

private:
    std::vector<float> m_widths;
    std::vector<float> m_gains;
    std::vector<CString> m_sectionnames;
};

class QUILLON_EXPORT CPolynomialFilter : public CFilter {
public:
    CPolynomialFilter();

    CFilter* clone() const override { return new CPolynomialFilter(*this); }
    bool read(const xmlnode& node) override;
    bool write(xmlnode& node) const override;
    // Butterworth low- or high-pass of order 2 * size() at the one corner frequency.
    bool calculate() override;
    bool adiabatic_copy(const CFilter& other) override;

    poly_t polynomial() const { return m_polynomial; }
    void polynomial(poly_t polynomial) { m_polynomial = polynomial; }

private:
    poly_t m_polynomial = poly_invalid;
};

}  // namespace Filter
