/*
 * Fills the shared image lists when constructed and hands them out by identifier. Most lists come
 * from a folder whose file names carry the positions, the quickbar list follows an array of names,
 * and the two panel lists have a loader of their own. The first instance also registers itself for
 * windows that have no reference to it.
 */
#include "app/QxMod/ModResource.h"

#include "app/QxMod/PanelPictures.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/IO/USBPnPGroup.h"

#include <utility>

namespace Quorix {

namespace {
// Made and freed on the UI thread only.
const TModResource* ModResourceInstance = nullptr;
} // namespace

TModResource::TModResource(TUSBPortSource* usbSource) : FUSBGroup(std::make_unique<TUSBPnPGroup>(usbSource))
{
    // A further instance made while one is registered leaves the pointer as it is.
    if (!ModResourceInstance)
        ModResourceInstance = this;
    const std::pair<TImageList*, const char*> folders[] = {
        {&imlModuleType, "modules"},
        {&imlChannelType, "channels"},
        {&imlNavigationTree, "navigation"},
        {&ilOptions, "options"},
        {&imgWarning, "warning"},
        {&imlActionCategory, "action-categories"},
        {&imgGPO, "oled-glass-panel"},
        {&imgGPOArrows, "oled-arrows"},
        {&imgThermometers, "thermometers"},
        {&ilSettingsImages, "settings"},
        {&ilNormallyOpenClosed, "contacts"},
        {&ilSunriseSunsetClock, "solar-clock"},
        {&imgOledModules, "oled-modules"},
    };
    for (const auto& [list, folder] : folders)
        LoadImageList(*list, QLatin1String(folder));
    // The position is the place in the Files array. A missing file still adds a null icon, so the
    // later pictures do not move.
    for (const char* name : QuickbarPicture::Files)
        imgQuickbar.Add(IconResource(QStringLiteral("commands"), QLatin1String(name)), QLatin1String(name));
    LoadPanelPictures(ilGP, ilEL);
}

TModResource::~TModResource()
{
    // An instance that never registered must not clear the pointer to the one in use.
    if (ModResourceInstance == this)
        ModResourceInstance = nullptr;
}

const TModResource* TModResource::Instance()
{
    return ModResourceInstance;
}

const TImageList* TModResource::ImageList(TImageListId id) const
{
    switch (id) {
    case TImageListId::ModuleType:
        return &imlModuleType;
    case TImageListId::ChannelType:
        return &imlChannelType;
    case TImageListId::NavigationTree:
        return &imlNavigationTree;
    case TImageListId::Options:
        return &ilOptions;
    case TImageListId::GlassPanels:
        return &ilGP;
    case TImageListId::EdgeLitPanels:
        return &ilEL;
    // Leaves the switch for the null result, which Icon below turns into a null icon.
    case TImageListId::None:
        break;
    }
    return nullptr;
}

QIcon TModResource::Icon(TImageIndex image) const
{
    const TImageList* list = ImageList(image.List);
    return list ? list->Icon(image.Index) : QIcon();
}

} // namespace Quorix
