#pragma once
// What the containers and the parameter collections need of the process's box system: its
// boxes by number, box 0 made on demand, its configuration sea, and the steps of configuring,
// loading, storing and applying a box's settings and of starting and stopping conversion. The
// box system registers itself here while it lives; without it no box is found. Main thread.

#include "acquisition-box/FenwickExport.h"

class CResourceSea;
class CVyrBox;
class CVyrBoxModuleInterface;

namespace fenwick {

class FENWICK_EXPORT BoxSystemLink {
public:
    virtual ~BoxSystemLink() = default;
    // The box of that number, or null.
    virtual CVyrBox* Box(unsigned index) = 0;
    // Box 0, made when it does not exist yet; null when it cannot be.
    virtual CVyrBox* GetBox0() = 0;
    virtual void DeleteBox0() = 0;
    // Null when the box system keeps its settings in its configuration document only.
    virtual CResourceSea* ConfigurationSea() = 0;
    // The box identifies and configures itself over the container's face.
    virtual bool ConfigureBox(CVyrBox& box, CVyrBoxModuleInterface& container) = 0;
    // The box's settings read back (from the sea when there is one, else from the document).
    virtual void ReadBoxSettings(CVyrBox& box) = 0;
    // The box's settings into the configuration document.
    virtual void WriteBoxSettings(CVyrBox& box) = 0;
    // The box computes the consequences of its settings and applies them.
    virtual void ApplyBoxSettings(CVyrBox& box) = 0;
    // The changes of an applied settings sheet.
    virtual void ApplyChanges(CVyrBox& box) = 0;
    virtual bool StartConversion() = 0;
    virtual bool StopConversion() = 0;
    // The master box's sampling frequency in kHz; 0 when it has none.
    virtual int MasterSamplingFrequency() = 0;
    // The lowest of the boxes' highest clock frequencies in kHz; 0 without boxes.
    virtual int MaxClockFrequency() = 0;
};

FENWICK_EXPORT void SetBoxSystemLink(BoxSystemLink* link);
FENWICK_EXPORT BoxSystemLink* GetBoxSystemLink();
// The box system's configuration sea; null without a box system or a sea.
FENWICK_EXPORT CResourceSea* SystemConfigurationSea();
// The box system's master sampling frequency and highest clock frequency in kHz; 0 without a
// box system.
FENWICK_EXPORT int SystemMasterFrequency();
FENWICK_EXPORT int SystemMaxClockFrequency();

}  // namespace fenwick
