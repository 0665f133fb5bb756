/*
 * Writes the description of the application elements, their attributes and their relations into
 * the XML tree by walking one constant table from top to bottom. The table is flat: an element row
 * opens an element, and the rows after it belong to that element until the next element row, so
 * the position of a row decides its owner. Relations are stated from both sides, each row naming
 * its counterpart in the target element, so a change to one needs the matching change to the
 * other. The enumeration that the axis attribute refers to follows after the table.
 */
#include "audio/atfx/AtfxApplicationModel.h"

#include "file-services/XmlNode.h"

#include "platform/core/WinTypes.h"

namespace AsamAtf {

namespace {

// Kind in column 0: "E" element (name, base element), "A" attribute on a base attribute (name,
// base attribute), "T" attribute of its own type (name, data type), "N" enumerated attribute
// (name, data type, enumeration), "R" relation (name, target, inverse, minimum, maximum, base
// relation or empty).
struct Row {
    // Columns a row does not give are null by aggregate initialization. Element rows and plain
    // attribute rows fill three, the enumerated attribute four, and relation rows all seven, with
    // an empty text in the last when there is no base relation.
    wchar_t const* column[7];
};

// Attributes first, relations last within each element.
Row const kModel[] = {
    {{L"E", L"env", L"AoEnvironment"}},
    {{L"A", L"description", L"description"}},
    {{L"A", L"env_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"R", L"prj_iid", L"prj", L"env_iid", L"0", L"Many", L"tests"}},

    {{L"E", L"prj", L"AoTest"}},
    {{L"A", L"prj_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"R", L"env_iid", L"env", L"prj_iid", L"1", L"1", L"environment"}},
    {{L"R", L"tstser_iid", L"tstser", L"prj_iid", L"0", L"Many", L"children"}},

    {{L"E", L"dim", L"AoPhysicalDimension"}},
    {{L"A", L"dim_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"len", L"length_exp"}},
    {{L"A", L"mass", L"mass_exp"}},
    {{L"A", L"tim", L"time_exp"}},
    {{L"A", L"cur", L"current_exp"}},
    {{L"A", L"t", L"temperature_exp"}},
    {{L"A", L"mol", L"molar_amount_exp"}},
    {{L"A", L"lum", L"luminous_intensity_exp"}},
    {{L"T", L"angle", L"DT_LONG"}},
    {{L"R", L"unt_iid", L"unt", L"dim_iid", L"0", L"Many", L"units"}},

    {{L"E", L"gru", L"AoUnitGroup"}},
    {{L"A", L"gru_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"R", L"unt_iid", L"unt", L"gru_iid", L"0", L"Many", L""}},

    {{L"E", L"unt", L"AoUnit"}},
    {{L"A", L"unt_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"offset", L"offset"}},
    {{L"A", L"factor", L"factor"}},
    {{L"T", L"dB", L"DT_BOOLEAN"}},
    {{L"T", L"dB_reference_factor", L"DT_FLOAT"}},
    {{L"R", L"dim_iid", L"dim", L"unt_iid", L"1", L"1", L"phys_dimension"}},
    {{L"R", L"quantity_iid", L"quantity", L"unt_iid", L"0", L"Many", L"quantities"}},
    {{L"R", L"meq_iid", L"meq", L"unt_iid", L"0", L"Many", L""}},
    {{L"R", L"par_iid", L"par", L"unt_iid", L"0", L"Many", L""}},
    {{L"R", L"gru_iid", L"gru", L"unt_iid", L"0", L"Many", L"groups"}},

    {{L"E", L"grq", L"AoQuantityGroup"}},
    {{L"A", L"grq_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"R", L"quantity_iid", L"quantity", L"grq_iid", L"0", L"Many", L""}},

    {{L"E", L"quantity", L"AoQuantity"}},
    {{L"A", L"quantity_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"mime_type", L"mime_type"}},
    {{L"R", L"unt_iid", L"unt", L"quantity_iid", L"1", L"1", L"default_unit"}},
    {{L"R", L"meq_iid", L"meq", L"quantity_iid", L"0", L"Many", L"measurement_quantities"}},
    {{L"R", L"grq_iid", L"grq", L"quantity_iid", L"0", L"Many", L"groups"}},

    {{L"E", L"tstser", L"AoSubTest"}},
    {{L"A", L"tstser_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"T", L"mime_type", L"DT_STRING"}},
    {{L"R", L"mea_iid", L"mea", L"tstser_iid", L"0", L"Many", L"children"}},
    {{L"R", L"prj_iid", L"prj", L"tstser_iid", L"1", L"1", L"parent_test"}},

    {{L"E", L"mea", L"AoSubTest"}},
    {{L"A", L"mea_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"T", L"auftrdat", L"DT_STRING"}},
    {{L"T", L"ausfuehrdat", L"DT_STRING"}},
    {{L"T", L"cidate", L"DT_DATE"}},
    {{L"T", L"cirevision", L"DT_STRING"}},
    {{L"T", L"discpath", L"DT_STRING"}},
    {{L"T", L"expert", L"DT_STRING"}},
    {{L"T", L"expertdiv", L"DT_STRING"}},
    {{L"T", L"ins", L"DT_STRING"}},
    {{L"T", L"kontierung", L"DT_STRING"}},
    {{L"A", L"label", L"version"}},
    {{L"T", L"measdate", L"DT_DATE"}},
    {{L"T", L"meastime", L"DT_STRING"}},
    {{L"A", L"mime_type", L"mime_type"}},
    {{L"T", L"orderer", L"DT_STRING"}},
    {{L"T", L"ordererdiv", L"DT_STRING"}},
    {{L"T", L"postproc", L"DT_STRING"}},
    {{L"T", L"prj", L"DT_STRING"}},
    {{L"T", L"seq", L"DT_STRING"}},
    {{L"T", L"size", L"DT_LONG"}},
    {{L"T", L"state", L"DT_STRING"}},
    {{L"T", L"swrevision", L"DT_STRING"}},
    {{L"T", L"swstate", L"DT_STRING"}},
    {{L"T", L"touchdate", L"DT_DATE"}},
    {{L"T", L"tstser", L"DT_STRING"}},
    {{L"T", L"tststand", L"DT_STRING"}},
    {{L"T", L"tstsubject", L"DT_STRING"}},
    {{L"T", L"typ", L"DT_STRING"}},
    {{L"T", L"uut", L"DT_STRING"}},
    {{L"T", L"mtnr", L"DT_STRING"}},
    {{L"T", L"steuergeraetenr", L"DT_STRING"}},
    {{L"T", L"pressemotor", L"DT_STRING"}},
    {{L"T", L"ladernr", L"DT_STRING"}},
    {{L"T", L"comment", L"DT_STRING"}},
    {{L"T", L"version", L"DT_STRING"}},
    {{L"R", L"dts_iid", L"dts", L"mea_iid", L"0", L"Many", L"children"}},
    {{L"R", L"tstser_iid", L"tstser", L"mea_iid", L"1", L"1", L"parent_test"}},

    {{L"E", L"dts", L"AoMeasurement"}},
    {{L"A", L"dts_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"measbegin", L"measurement_begin"}},
    {{L"A", L"measend", L"measurement_end"}},
    {{L"A", L"mime_type", L"mime_type"}},
    {{L"A", L"version", L"version"}},
    {{L"R", L"mea_iid", L"mea", L"dts_iid", L"1", L"1", L"test"}},
    {{L"R", L"meq_iid", L"meq", L"dts_iid", L"0", L"Many", L"measurement_quantities"}},
    {{L"R", L"pas_iid", L"pas", L"dts_iid", L"0", L"Many", L""}},
    {{L"R", L"sm_iid", L"sm", L"dts_iid", L"0", L"Many", L"submatrices"}},

    {{L"E", L"meq", L"AoMeasurementQuantity"}},
    {{L"A", L"meq_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"aodt", L"datatype"}},
    {{L"A", L"description", L"description"}},
    {{L"A", L"mime_type", L"mime_type"}},
    {{L"R", L"dts_iid", L"dts", L"meq_iid", L"1", L"1", L"measurement"}},
    {{L"R", L"quantity_iid", L"quantity", L"meq_iid", L"1", L"1", L"quantity"}},
    {{L"R", L"unt_iid", L"unt", L"meq_iid", L"1", L"1", L"unit"}},
    {{L"R", L"pas_iid", L"pas", L"meq_iid", L"0", L"Many", L""}},
    {{L"R", L"lc_iid", L"lc", L"meq_iid", L"0", L"Many", L"local_columns"}},

    {{L"E", L"par", L"AoParameter"}},
    {{L"A", L"par_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"ptyp", L"parameter_datatype"}},
    {{L"A", L"pval", L"pvalue"}},
    {{L"R", L"pas_iid", L"pas", L"par_iid", L"1", L"1", L"parameter_set"}},
    {{L"R", L"unt_iid", L"unt", L"par_iid", L"1", L"1", L"unit"}},

    {{L"E", L"pas", L"AoParameterSet"}},
    {{L"A", L"pas_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"version", L"version"}},
    {{L"A", L"description", L"description"}},
    {{L"A", L"mime_type", L"mime_type"}},
    {{L"R", L"par_iid", L"par", L"pas_iid", L"0", L"Many", L"parameters"}},
    {{L"R", L"meq_iid", L"meq", L"pas_iid", L"0", L"Many", L""}},
    {{L"R", L"dts_iid", L"dts", L"pas_iid", L"0", L"Many", L""}},

    {{L"E", L"sm", L"AoSubmatrix"}},
    {{L"A", L"sm_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"mime_type", L"mime_type"}},
    {{L"A", L"number_of_rows", L"number_of_rows"}},
    {{L"R", L"lc_iid", L"lc", L"sm_iid", L"0", L"Many", L"local_columns"}},
    {{L"R", L"dts_iid", L"dts", L"sm_iid", L"1", L"1", L"measurement"}},

    {{L"E", L"lc", L"AoLocalColumn"}},
    {{L"A", L"lc_iid", L"id"}},
    {{L"A", L"iname", L"name"}},
    {{L"A", L"independent", L"independent"}},
    {{L"A", L"values", L"values"}},
    {{L"A", L"sequence_representation", L"sequence_representation"}},
    {{L"A", L"generation_parameters", L"generation_parameters"}},
    {{L"A", L"raw_datatype", L"raw_datatype"}},
    {{L"A", L"global_flag", L"global_flag"}},
    {{L"N", L"axistype", L"DT_ENUM", L"axistype"}},
    {{L"R", L"sm_iid", L"sm", L"lc_iid", L"1", L"1", L"submatrix"}},
    {{L"R", L"meq_iid", L"meq", L"lc_iid", L"1", L"1", L"measurement_quantity"}},
};

// For leaves whose node is not needed again. Nodes that take children of their own are made with
// NewSubNode directly, so that their pointer can be kept.
void AddChild(CXmlNode* node, wchar_t const* name, wchar_t const* value) {
    node->NewSubNode(name)->SetValue(CString(value));
}

// Null is tested first because the second test reads the first character. Null stands for a column
// the row left out, an empty text for one left blank on purpose.
bool Filled(wchar_t const* text) { return text != nullptr && text[0] != L'\0'; }

}  // namespace

// Appends one application_model node to parent. CAtfx::BuildDocument calls it with the root of a
// new document, after the base model version and before the files and the instances.
void CAtfxApplicationModel::Write(CXmlNode* parent) {
    // The node belongs to the caller's document, which CAtfx replaces at the next build, so the
    // stored pointer is of use only as long as that document exists.
    m_parent = parent;
    CXmlNode* model = parent->NewSubNode(L"application_model");
    // The element that attribute and relation rows are added to; it stays the same until the next
    // element row replaces it.
    CXmlNode* element = nullptr;
    for (Row const& row : kModel) {
        wchar_t const* const* c = row.column;
        // Only the first letter of column 0 is looked at, and each row must have one, since it is
        // read without a null check.
        wchar_t const kind = c[0][0];
        if (kind == L'E') {
            element = model->NewSubNode(L"application_element");
            AddChild(element, L"name", c[1]);
            AddChild(element, L"basetype", c[2]);
            continue;
        }
        // Rows ahead of the first element row would have no owner and are skipped. The table
        // begins with an element row, so this matters only when rows are moved.
        if (element == nullptr)
            continue;
        if (kind == L'A' || kind == L'T' || kind == L'N') {
            CXmlNode* attribute = element->NewSubNode(L"application_attribute");
            AddChild(attribute, L"name", c[1]);
            // The kind decides what column 2 means. {"A", "env_iid", "id"} writes a base_attribute
            // "id" and no data type, while {"T", "angle", "DT_LONG"} writes a datatype "DT_LONG"
            // and no base attribute.
            AddChild(attribute, kind == L'A' ? L"base_attribute" : L"datatype", c[2]);
            // For the row {"N", "axistype", "DT_ENUM", "axistype"} the attribute gets its datatype
            // first and then the name of the enumeration that lists its values.
            if (kind == L'N')
                AddChild(attribute, L"enumtype", c[3]);
        } else if (kind == L'R') {
            // The children are not written in column order. {"R", "prj_iid", "prj", "env_iid",
            // "0", "Many", "tests"} gives name "prj_iid", ref_to "prj", base_relation "tests",
            // min_occurs "0", max_occurs "Many" and inverse_name "env_iid", that is columns 1, 2,
            // 6, 4, 5, 3.
            CXmlNode* relation = element->NewSubNode(L"relation_attribute");
            AddChild(relation, L"name", c[1]);
            AddChild(relation, L"ref_to", c[2]);
            // A relation without a counterpart in the base model gets no base_relation node rather
            // than an empty one. The two sides can differ: gru to unt has none, while unt to gru
            // has "groups".
            if (Filled(c[6]))
                AddChild(relation, L"base_relation", c[6]);
            AddChild(relation, L"min_occurs", c[4]);
            AddChild(relation, L"max_occurs", c[5]);
            AddChild(relation, L"inverse_name", c[3]);
        } else {
            // Reached only by a letter that the table's legend does not define. Where the
            // assertion is inactive, such a row writes nothing and the loop goes on.
            ASSERT(false);
        }
    }
    // A sibling of the application elements, written after all of them. Its name must equal column
    // 3 of the "N" row, because the attribute finds its enumeration by that name.
    CXmlNode* enumeration = model->NewSubNode(L"application_enumeration");
    AddChild(enumeration, L"name", L"axistype");
    // The names are the texts a channel gives as its axisType, so a new axis type needs an entry
    // here with a number of its own.
    static constexpr struct {
        wchar_t const* name;
        int value;
    } kItems[] = {{L"Xaxis", 0}, {L"Yaxis", 1}, {L"Both", 2}};
    for (auto const& item : kItems) {
        CXmlNode* node = enumeration->NewSubNode(L"item");
        AddChild(node, L"name", item.name);
        // Set as a number, unlike the other leaves, which are all text and go through AddChild.
        node->NewSubNode(L"value")->SetValue(item.value);
    }
}

}  // namespace AsamAtf
