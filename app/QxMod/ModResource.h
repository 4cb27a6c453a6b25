#pragma once

#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ImageList.h"

#include <QIcon>

#include <memory>

namespace Quorix {

class TUSBPnPGroup;
class TUSBPortSource;

// The pictures that every window shares, and the USB interface group. One instance lives as long
// as the program; the windows only borrow its lists.
class TModResource
{
public:
    // The group watches the system's serial ports unless a source is given.
    explicit TModResource(TUSBPortSource* usbSource = nullptr);
    ~TModResource();
    TModResource(const TModResource&) = delete;
    TModResource& operator=(const TModResource&) = delete;

    // The list that a picture index names; null for TImageListId::None.
    const TImageList* ImageList(TImageListId id) const;
    // The picture an index names; a null icon for none.
    QIcon Icon(TImageIndex image) const;

    TUSBPnPGroup& USBGroup() const { return *FUSBGroup; }

    // The program's one instance (the first made that is still alive); null before the program
    // makes it. Windows that no caller hands the pictures to, such as the pickers that every kind
    // of page opens, take them from here.
    static const TModResource* Instance();

    // Drawn from our artwork (resources/icons, a folder per list): the tree pictures by the
    // positions the rules use, the named pictures by SharedPictures.h, the panel pictures by
    // GetPanelImageIndex.
    TImageList imlModuleType{16, 16};
    TImageList imlChannelType{16, 16};
    TImageList imlNavigationTree{16, 16};
    TImageList ilOptions{16, 16};
    TImageList imgWarning{24, 24};
    TImageList imlActionCategory{16, 16};
    TImageList imgQuickbar{16, 16};
    TImageList imgGPO{215, 215};
    TImageList imgGPOArrows{7, 7};
    TImageList imgThermometers{85, 165};
    TImageList ilGP{191, 191};
    TImageList ilEL{191, 191};
    TImageList ilSettingsImages{64, 64};
    TImageList ilNormallyOpenClosed{89, 32};
    TImageList ilSunriseSunsetClock{48, 48};
    TImageList imgOledModules{250, 250};
    // Filled by the main program from its command table.
    TImageList ilProjectToolbar{16, 16};

private:
    std::unique_ptr<TUSBPnPGroup> FUSBGroup;
};

} // namespace Quorix
