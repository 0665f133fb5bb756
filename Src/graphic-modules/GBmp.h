#pragma once
// CGBmp, a picture file on a layout page: a frame that keeps its width in the picture's
// proportion for the height set, drawn with the picture in the second drawing pass, or a
// coloured placeholder without one. A file that cannot be loaded is marked with a leading "$"
// and not tried again until a new name is set.

#include "graphic-modules/GFrame.h"

class ORBELLE_EXPORT CGBmp : public CGFrame {
    DECLARE_DYNCREATE(CGBmp)
public:
    CGBmp();
    ~CGBmp() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGBmp"; }
    unsigned int SupportedDataSource() const override { return 128; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void DrawMe(CDC* dc) override;
    void DrawMePlus(Gdiplus::Graphics* graphics, float scale) override;

    void LookupData(int mode);
    // Stored relative to the configuration's folder; loaded when it differs from the stored one.
    void SetFileName(CString name);
    CString const& FileName() const { return m_fileName; }
    // False (reported) without a name, for a missing file and for one that is no picture.
    bool LoadPicture();
    bool HasPicture() const { return m_picture != nullptr; }
    SIZE PictureSize() const { return m_pixels; }

private:
    void FreePicture();
    // The stored name marked when it names a file that cannot be loaded.
    void LoadOrMark();

    void* m_picture = nullptr;
    SIZE m_pixels{0, 0};
    CString m_fileName;
};
