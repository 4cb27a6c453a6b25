#include "app/QxMod/ModResource.h"

#include "Quorix/IO/USBPnPGroup.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

namespace Quorix {

namespace {

// Fills the list from the pictures of a folder of the program's icon resource. A file name
// starts with the picture's position ("17-relays.svg"); positions without a file stay empty.
void LoadImageList(TImageList& list, const QString& folder)
{
    static const QRegularExpression positioned(QStringLiteral("^(\\d+)-.*\\.svg$"));
    const QDir dir(QStringLiteral(":/icons/") + folder);
    std::map<int, QString> files;
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = positioned.match(name);
        if (match.hasMatch())
            files[match.captured(1).toInt()] = dir.filePath(name);
    }
    list.Clear();
    for (const auto& [index, file] : files) {
        while (list.Count() < index)
            list.Add(QIcon());
        list.Add(QIcon(file));
    }
}

} // namespace

TModResource::TModResource(TUSBPortSource* usbSource) : FUSBGroup(std::make_unique<TUSBPnPGroup>(usbSource))
{
    LoadImageList(imlModuleType, QStringLiteral("modules"));
    LoadImageList(imlChannelType, QStringLiteral("channels"));
    LoadImageList(imlNavigationTree, QStringLiteral("navigation"));
    LoadImageList(ilOptions, QStringLiteral("options"));
    LoadImageList(imgWarning, QStringLiteral("warning"));
}

TModResource::~TModResource() = default;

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
