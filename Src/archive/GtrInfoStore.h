#pragma once
// The additional information of an archived test ("GtIS"): named texts such as the software
// version, time zone, database versions and a free comment. A value can be given a reserved
// width in the file, so that it can later be changed in place.

#include "archive/StoreModule.h"

#include "platform/core/CString.h"
#include "platform/core/Map.h"

#include <cstdint>
#include <map>
#include <vector>
#include "archive/CairnelExport.h"

class CResourceSea;

class CAIRNEL_EXPORT CGtrInfoStore : public CStoreModule {
    DECLARE_DYNCREATE(CGtrInfoStore)
public:
    static constexpr uint32_t kLayout = 2;
    static constexpr unsigned kMaxNameChars = 199;
    static constexpr unsigned kMaxValueChars = 499;

    CGtrInfoStore();
    ~CGtrInfoStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    void FillDataContent();
    bool HatZusatzInfo(wchar_t const* name) const;
    CString ZusatzInfo(wchar_t const* name) const;
    bool ZusatzInfoZu(wchar_t const* name, CString& value) const;
    void ZusatzInfoSetzen(wchar_t const* name, CString value);
    bool ZusatzInfoAendern(wchar_t const* name, CString const& value, bool cut);
    CMapStringToString* ZusatzInfos() { return &m_items; }
    void ResetZusatzinfos() { m_items.RemoveAll(); }
    CString KommentarName() const { return m_commentName; }
    void AllesAuslesen(bool all) { m_readAll = all; }
    CString const& SerialNumber() const { return m_serial; }
    void SetSerialNumber(CString const& serial) { m_serial = serial; }
    // The reserved width of an item's value in bytes of its UTF-8 form; 0 when none.
    unsigned ReservedWidth(wchar_t const* name) const;
    void SetReservedWidth(wchar_t const* name, unsigned width);
    uint32_t InfoLayout() const { return m_infoLayout; }

    // "{LocalTimeZone}" for a time-zone bias in minutes (UTC = local time + bias).
    static CString TimeZoneText(int bias);

private:
    void ZusatzInfosBeschaffen();
    // The items that the configuration lists "AdditionalArchiveInfos" ask for.
    void ConfiguredInfos(CResourceSea* application, CResourceSea* messages);
    bool MayBeSet(CString const& name) const;
    bool ReadItems(CFile& file);
    bool ReadBlock(CFile& file, std::vector<uint8_t>& block);

    CString m_serial;
    CString m_commentName;
    std::vector<uint8_t> m_freeData;
    std::vector<uint8_t> m_furtherData;
    CMapStringToString m_items;
    std::map<CString, unsigned> m_reserved;
    uint32_t m_infoLayout = 0;
    bool m_readAll = true;
};
