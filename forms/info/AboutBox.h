#pragma once

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace Quorix {

class TFirmwareHistories;
class TFirmwareLoader;
class TFirmwares;
class TModResource;
class TVersionInfo;

// The newest known build of a module type as four hexadecimal digits; "-" when none is known.
QString SupportedUpToText(const TFirmwareHistories& histories);
// The newest build among a module type's images as four hexadecimal digits; "-" when it has none.
QString UpgradableToText(const TFirmwares& firmwares);

// "About": the program's version and, per supported module type, the newest build this program
// knows and the newest build its firmware catalogue can write. The last column fills once the
// catalogue publishes its images; the box never waits for them.
class TAboutBox : public QDialog
{
public:
    TAboutBox(QWidget* owner, const TVersionInfo& version, const TFirmwareLoader* firmware,
              const TModResource* resources);

    QTreeWidget& List() const { return *FList; }

private:
    void FillUpgradableColumn();

    const TFirmwareLoader* FFirmware;
    QLabel* FVersionLabel = nullptr;
    QTreeWidget* FList = nullptr;
};

} // namespace Quorix
