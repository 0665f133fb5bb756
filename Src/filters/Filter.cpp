/*
 * Keeps filter definitions, moves them to and from XML elements and designs their analog sections.
 * The base class handles the common keys and owns the cascade; the file, parametric and polynomial
 * filters first call its read or write and then deal with their own keys. calculate() fills the
 * analog sections from the prototype file or the parameters, and delta() must follow to obtain
 * digital ones. A filter tied to an order source stores its section values as orders, but the
 * designs take frequencies, so these have to be filled in before calculate(). The changed flag is
 * raised here by edits and reads and is lowered only through its setter.
 */
#include "filters/Filter.h"

#include "filters/QuillonStrings.h"
#include "filters/XmlChildren.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/DescriptionTree.h"
#include "file-services/FileNames.h"

#include <cmath>
#include <iterator>

namespace Filter {

// The position of each name must equal its enumeration value: reading casts the found index to the
// enumeration, and writing uses the enumeration as index.
const wchar_t* const filter_family_names[4] = {L"Invalid", L"File", L"Parametric", L"Polynomial"};
const wchar_t* const filter_type_names[6] = {L"Invalid", L"Lowpass", L"Highpass", L"Peak", L"Notch", L"BandpassEQ0"};
const wchar_t* const polynomial_names[2] = {L"Invalid", L"Butterworth"};
const wchar_t* const invalid_ordersource_name = L"-";

namespace {

constexpr double kPi = 3.14159265358979323846;

// The index of the element's text among the names; -1 for none (or a missing element).
template <size_t N>
int IndexOf(const xmlnode& node, const wchar_t* const (&names)[N]) {
    // A missing element and an unknown text both give -1, which callers can tell from 0, the
    // explicit "Invalid".
    if (!node)
        return -1;
    for (size_t i = 0; i < N; ++i)
        if (node == names[i])
            return static_cast<int>(i);
    return -1;
}

// Calls visit for every child element named "Section", in document order.
template <class Visit>
void ForEachSection(const xmlnode& node, Visit visit) {
    ForEachChildElement(node, [&](const xmlnode& child) {
        if (child.Name() == L"Section")
            visit(child);
    });
}

}  // namespace

// ---- CFilter ------------------------------------------------------------------------------------

CString CFilter::sectionname(unsigned i) const {
    CString text;
    text.Format(L"%s %u", LoadOwnString(ids_section).GetString(), i + 1);
    return text;
}

bool CFilter::read(const xmlnode& node) {
    // The values whose conversion may throw go into locals first, so a bad element is refused
    // before any member changes.
    bool active = true;
    unsigned sections = 0;
    try {
        const xmlnode activeNode = node[L"Active"];
        // The double negation asks whether the element exists, while the cast reads its value.
        // Without the element the filter stays active.
        if (!!activeNode)
            active = static_cast<bool>(activeNode);
        sections = static_cast<unsigned int>(node[L"Sections"]);
    } catch (const _com_error&) {
        return false;
    }
    if (sections > max_sections)
        return false;

    m_name = NodeText(node[L"Name"]);
    m_active = active;
    m_ordersource = NodeText(node[L"OrderSource"]);
    const xmlnode limitNode = node[L"Limit"];
    // A missing limit gets the same default as a newly built filter.
    m_limit = !limitNode ? 1e-5f : static_cast<float>(limitNode);
    m_biquad.resize(sections);
    const int family = IndexOf(node[L"Family"], filter_family_names);
    // An unknown or missing family keeps the one set by the constructor; "File", for example, is
    // index 1 and so family_file. The type below is treated likewise.
    if (family >= 0)
        m_family = static_cast<family_t>(family);
    const int type = IndexOf(node[L"Type"], filter_type_names);
    if (type >= 0)
        m_type = static_cast<type_t>(type);
    m_changed = true;
    return true;
}

bool CFilter::write(xmlnode& node) const {
    node[L"Name"] = m_name;
    node[L"Active"] = m_active;
    node[L"Family"] = filter_family_names[m_family];
    node[L"Type"] = filter_type_names[m_type];
    // Only the section count is stored here. Coefficients are not written, so a filter that has
    // been read needs calculate() again.
    node[L"Sections"] = size();
    node[L"OrderSource"] = m_ordersource;
    node[L"Limit"] = m_limit;
    return true;
}

void CFilter::resize(unsigned n) {
    // An unchanged count returns early so that the changed flag is not raised for nothing.
    if (n == size())
        return;
    m_biquad.resize(n);
    m_changed = true;
}

void CFilter::erase(unsigned i) {
    m_biquad.erase(i);
    m_changed = true;
}

// The base class knows no design; each family supplies its own.
bool CFilter::calculate() { return false; }

bool CFilter::adiabatic_copy(const CFilter& other) {
    if (m_family != other.m_family || m_type != other.m_type || size() != other.size())
        return false;
    // This takes the digital sections and the factor along with the analog ones, so no new
    // conversion is needed. Name, limit and the changed flag stay, and the adiabatic flag records
    // the copy.
    m_biquad = other.m_biquad;
    m_frequencies = other.m_frequencies;
    m_orders = other.m_orders;
    m_ordersource = other.m_ordersource;
    m_ordersource_id = other.m_ordersource_id;
    m_active = other.m_active;
    m_adiabatic = true;
    return true;
}

void CFilter::type(type_t type) {
    // The comparison has to come before the assignment. set_changed only raises the flag, so
    // setting the same type again does not hide an earlier change.
    set_changed(type != m_type);
    m_type = type;
}

void CFilter::ordersource_id(int id) {
    set_changed(id != m_ordersource_id);
    m_ordersource_id = id;
}

bool CFilter::synch() const {
    // Either a known id or a source name is enough. An id of -1 and the text "-" both stand for no
    // source.
    return m_ordersource_id != -1 || (!m_ordersource.IsEmpty() && m_ordersource != invalid_ordersource_name);
}

void CFilter::biquad(const CAnalogBiquad& biquad) {
    // The section count may change with the cascade, but the frequency and order vectors are not
    // adjusted.
    m_biquad = biquad;
    m_changed = true;
}

// ---- CFileFilter --------------------------------------------------------------------------------

bool CFileFilter::read(const xmlnode& node) {
    if (!CFilter::read(node))
        return false;
    m_filename = NodeText(node[L"File"]);
    return true;
}

bool CFileFilter::write(xmlnode& node) const {
    CFilter::write(node);
    node[L"File"] = m_filename;
    return true;
}

// Reading can replace the family set by the constructor, so it is checked before the file is
// touched.
bool CFileFilter::calculate() { return family() == family_file && load(); }

bool CFileFilter::load() {
    // The path is completed in a copy, so write() still stores the file name as it was given.
    CString path = m_filename;
    if (!m_basefolder.IsEmpty() && !path.IsEmpty() && !FileIO::isAbsolutePath(path))
        FileIO::makePathAbsolute(path, m_basefolder);
    // A failed read leaves the previous sections and factor in place.
    if (!analog().Read(path)) {
        PrWin::Output(CString(L"CFileFilter::load(): Unable to load filter file '") + m_filename + L"'\n",
                      PrWin::CatInternal, PrWin::StyleAlarm);
        return false;
    }
    // Read has replaced the analog sections but computed no digital ones; the flag tells callers
    // that the filter is new.
    changed(true);
    return true;
}

// ---- CParametricFilter --------------------------------------------------------------------------

CString CParametricFilter::sectionname(unsigned i) const {
    // An empty own name counts as none and falls back to the numbered one.
    if (i < m_sectionnames.size() && !m_sectionnames[i].IsEmpty())
        return m_sectionnames[i];
    return CFilter::sectionname(i);
}

bool CParametricFilter::read(const xmlnode& node) {
    if (!CFilter::read(node))
        return false;
    // The choice must follow the base read, because synch() depends on the order source just taken
    // from the element. The values of one "Frequency" key thus land in orders or in frequencies.
    std::vector<float>& values = synch() ? orders() : frequencies();
    values.clear();
    m_widths.clear();
    m_gains.clear();
    m_sectionnames.clear();
    ForEachSection(node, [&](const xmlnode& section) {
        values.push_back(static_cast<float>(section[L"Frequency"]));
        m_widths.push_back(static_cast<float>(section[L"Width"]));
        m_gains.push_back(static_cast<float>(section[L"Gain"]));
        m_sectionnames.push_back(NodeText(section[L"Sectionname"]));
    });
    // The "Sections" count decides over the elements found. With a count of 3 and two elements,
    // the third section gets zeros and an empty name; surplus elements are dropped. The vector not
    // read here is brought to the same length.
    _resize(size());
    return true;
}

bool CParametricFilter::write(xmlnode& node) const {
    CFilter::write(node);
    const std::vector<float>& values = synch() ? orders() : frequencies();
    for (unsigned i = 0; i < size(); ++i) {
        xmlnode section = node.Append(L"Section");
        // The vectors can be resized through their accessors, so a missing value is written as 0
        // instead of being read past the end.
        section[L"Frequency"] = i < values.size() ? values[i] : 0.0f;
        section[L"Width"] = i < m_widths.size() ? m_widths[i] : 0.0f;
        section[L"Gain"] = i < m_gains.size() ? m_gains[i] : 0.0f;
        section[L"Sectionname"] = i < m_sectionnames.size() ? m_sectionnames[i] : CString();
    }
    return true;
}

void CParametricFilter::resize(unsigned n) {
    if (n == size())
        return;
    // The base resizes the cascade, and the parallel vectors must follow, since the designs refuse
    // frequency, width or peak gain vectors shorter than it.
    CFilter::resize(n);
    _resize(n);
}

void CParametricFilter::_resize(unsigned n) {
    frequencies().resize(n);
    orders().resize(n);
    m_widths.resize(n);
    m_gains.resize(n);
    m_sectionnames.resize(n);
}

void CParametricFilter::erase(unsigned i) {
    CFilter::erase(i);
    // Each vector is checked on its own because their lengths may differ. The base call above has
    // no such check and needs i below size().
    for (std::vector<float>* v : {&frequencies(), &orders(), &m_widths, &m_gains})
        if (i < v->size())
            v->erase(v->begin() + i);
    if (i < m_sectionnames.size())
        m_sectionnames.erase(m_sectionnames.begin() + i);
}

bool CParametricFilter::calculate() {
    // Only the peak design uses the gains; for the other types they are kept but have no effect.
    // An invalid type leaves the sections alone.
    switch (type()) {
    case type_lowpass: return lpf_eq(analog(), frequencies(), m_widths);
    case type_highpass: return hpf_eq(analog(), frequencies(), m_widths);
    case type_peak: return peak_eq(analog(), frequencies(), m_widths, m_gains);
    case type_notch: return notch_eq(analog(), frequencies(), m_widths);
    case type_bandpass0: return bpf0_eq(analog(), frequencies(), m_widths);
    default: return false;
    }
}

bool CParametricFilter::adiabatic_copy(const CFilter& other) {
    const auto* parametric = dynamic_cast<const CParametricFilter*>(&other);
    // The class is checked first, so a filter of another kind is refused before the base copies
    // anything. Section names are not taken over.
    if (!parametric || !CFilter::adiabatic_copy(other))
        return false;
    m_widths = parametric->m_widths;
    m_gains = parametric->m_gains;
    return true;
}

// ---- CPolynomialFilter --------------------------------------------------------------------------

CPolynomialFilter::CPolynomialFilter() : CFilter(family_polynomial) {
    // There is one corner frequency for the whole filter, however many sections it has;
    // calculate() insists on exactly one value.
    frequencies().assign(1, 0.0f);
    orders().assign(1, 0.0f);
}

bool CPolynomialFilter::read(const xmlnode& node) {
    if (!CFilter::read(node))
        return false;
    const int polynomial = IndexOf(node[L"Polynomial"], polynomial_names);
    // Unlike family and type, a missing or unknown polynomial resets the old value, and
    // calculate() then refuses the filter.
    m_polynomial = polynomial >= 0 ? static_cast<poly_t>(polynomial) : poly_invalid;
    std::vector<float>& values = synch() ? orders() : frequencies();
    // Guarantees that the element written below exists.
    if (values.empty())
        values.resize(1);
    // If there are several "Section" elements, the last one sets the corner frequency.
    ForEachSection(node, [&](const xmlnode& section) { values[0] = static_cast<float>(section[L"Frequency"]); });
    return true;
}

bool CPolynomialFilter::write(xmlnode& node) const {
    CFilter::write(node);
    node[L"Polynomial"] = polynomial_names[m_polynomial];
    const std::vector<float>& values = synch() ? orders() : frequencies();
    xmlnode section = node.Append(L"Section");
    section[L"Frequency"] = values.empty() ? 0.0f : values[0];
    return true;
}

bool CPolynomialFilter::calculate() {
    const unsigned n = size();
    if (n == 0 || (type() != type_lowpass && type() != type_highpass) || m_polynomial != poly_butterworth ||
        frequencies().size() != 1)
        return false;
    std::vector<CAnalogBiquad::wCoefs>& sections = analog().WCoefs();
    for (unsigned i = 0; i < n; ++i) {
        sections[i].f = frequencies()[0];
        // Each section takes one conjugate pole pair of the Butterworth circle, with damping 2
        // cos(pi (2i + 1) / (4n)). One section gives 1.414; two sections give 1.848 and 0.765,
        // together a fourth-order filter.
        lowpass2(sections[i], static_cast<float>(2.0 * std::cos(kPi * (2 * i + 1) / (4.0 * n))));
    }
    // Mirror() swaps all sections at once, so it runs a single time after the loop has built the
    // complete low-pass.
    if (type() == type_highpass)
        analog().Mirror();
    analog().factor(1.0f);
    return true;
}

bool CPolynomialFilter::adiabatic_copy(const CFilter& other) {
    // Another polynomial refuses the copy after the common part has been taken over.
    const auto* polynomial = dynamic_cast<const CPolynomialFilter*>(&other);
    return polynomial != nullptr && CFilter::adiabatic_copy(other) && polynomial->m_polynomial == m_polynomial;
}

}  // namespace Filter
