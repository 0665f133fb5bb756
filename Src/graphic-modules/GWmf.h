#pragma once
// CGWmf, a placeable Windows metafile on a layout page: a frame that reads the file, converts
// its records into a picture through the window library and plays it into its usable
// rectangle, keeping its width free, in the metafile's proportion or in a fixed ratio to its
// height. Without a metafile it draws a crossed-out box. A file that cannot be loaded is marked
// with a leading "$" and not tried again until a new name is set.

#include "graphic-modules/GFrame.h"

#include <vector>

class ORBELLE_EXPORT CGWmf : public CGFrame {
    DECLARE_DYNCREATE(CGWmf)
public:
    enum Proportion {
        Free = 0,
        Automatic = 1,
        Fixed = 2
    };

    CGWmf();
    ~CGWmf() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGWmf"; }
    unsigned int SupportedDataSource() const override { return 64; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void DrawMe(CDC* dc) override;

    void LookupData(int mode);
    // Stored relative to the configuration's folder; loaded when it differs from the stored one.
    void SetFileName(CString name);
    CString const& FileName() const { return m_fileName; }
    // The mode (a value outside 0 to 2 is refused) and the ratio of mode 2 (finite and above 0,
    // else refused); the width field of the position page is open only in mode 0.
    void SetAspect(int mode, float ratio);
    int AspectMode() const { return m_mode; }
    float AspectRatio() const { return m_ratio; }
    // False (reported) without a name, for a missing or unreadable file, one without the
    // placeable key or extent, and records that cannot be converted.
    bool LoadMetafile();
    bool IsLoaded() const { return m_loaded; }
    SIZE Extent() const { return m_extent; }
    size_t BufferCapacity() const { return m_buffer.size(); }

private:
    void FreeMetafile();
    // The stored name marked when it names a file that cannot be loaded.
    void LoadOrMark();
    // The message box of a failed load, with the page's name when the element lies on one.
    void Refuse(CString const& text, bool toOutput);
    // The width that the proportion asks for.
    float ProportionalWidth() const;

    void* m_metafile = nullptr;
    std::vector<unsigned char> m_buffer;
    SIZE m_extent{0, 0};
    CString m_fileName;
    bool m_loaded = false;
    int m_mode = Automatic;
    float m_ratio = 1.0F;
};
