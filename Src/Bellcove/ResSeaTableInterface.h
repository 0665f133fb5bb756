#pragma once
// The row source and sink through which a sea is transferred to and from a database table.

class BELLCOVE_EXPORT CResSeaTableInterface
{
public:
    CResSeaTableInterface();
    CResSeaTableInterface(const CResSeaTableInterface& other);
    CResSeaTableInterface& operator=(const CResSeaTableInterface& other);
    virtual ~CResSeaTableInterface();

    virtual bool StartTableSave() = 0;
    virtual void SaveNextLine(const wchar_t* name, const wchar_t* values, unsigned int listCounter) = 0;
    virtual void FinishTableSave() = 0;
    virtual bool StartTableRead() = 0;
    virtual bool ReadNextLine() = 0;
    virtual void FinishTableRead() = 0;

    const wchar_t* CurrentLineName() const { return m_name; }
    const wchar_t* CurrentLineVals() const { return m_values; }
    unsigned int CurrentLineListCounter() const { return m_listCounter; }

protected:
    // Copies name and values into the buffers without their leading white space and with every
    // single quote doubled; false for an empty name; empty values become one blank.
    bool PrepareLineValues(const wchar_t* name, const wchar_t* values);
    void SetCurrentListCounter(unsigned int counter) { m_listCounter = counter; }

    wchar_t* m_name;
    unsigned int m_nameCapacity;
    wchar_t* m_values;
    unsigned int m_valuesCapacity;
    unsigned int m_listCounter = 0;
};

