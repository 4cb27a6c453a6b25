/*
 * Builds the dialog in one pass: a banner, the version line and a list with one row per supported
 * module type. The first two columns are filled during construction; the third starts as "-" and
 * is overwritten by FillUpgradableColumn() when the firmware loader already has images, or each
 * time it publishes. Rows are sorted by name after they are made, so each one carries its type
 * code as item data, and the later fill reads that code instead of relying on the row's position.
 */
#include "forms/info/AboutBox.h"

#include "forms/common/ColumnWidths.h"

#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ModResource.h"
#include "app/VerInfo.h"

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/History.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace Quorix {

namespace {
// Data role in column 0 that holds the module type code. It ties a row to its type once sorting
// has moved it.
constexpr int AboutTypeRole = Qt::UserRole;

// Pads to four digits in base 16, so 0x23 gives "0023" and 0x1a2b gives "1A2B". A build of 0 is a
// value and prints "0000"; an empty optional gives "-".
QString AboutBuildText(std::optional<uint16_t> build)
{
    return build ? QStringLiteral("%1").arg(*build, 4, 16, QLatin1Char('0')).toUpper() : QStringLiteral("-");
}
} // namespace

// Scans all entries, so their order does not matter: 0x1203, 0x1815, 0x1740 gives "1815". The
// optional stays empty when there are no entries, which is how "-" arises.
QString SupportedUpToText(const TFirmwareHistories& histories)
{
    std::optional<uint16_t> newest;
    for (int i = 0; i < histories.Count(); ++i)
        newest = std::max(newest.value_or(0), histories.Item(i).Build());
    return AboutBuildText(newest);
}

QString UpgradableToText(const TFirmwares& firmwares)
{
    std::optional<uint16_t> newest;
    for (int i = 0; i < firmwares.Count(); ++i)
        newest = std::max(newest.value_or(0), firmwares.Item(i).Build());
    return AboutBuildText(newest);
}

// Both pointers may be null. Without a loader the histories are loaded here and the last column
// keeps its "-"; without resources the rows have no icons.
TAboutBox::TAboutBox(QWidget* owner, const TVersionInfo& version, const TFirmwareLoader* firmware,
                     const TModResource* resources)
    : QDialog(owner), FFirmware(firmware)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(Format(Tr("QxAbout", "About %s"), {version.ProductName()}));
    auto* layout = new QVBoxLayout(this);

    auto* banner = new QLabel(version.ProductName(), this);
    banner->setObjectName(QStringLiteral("imgBanner"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(72);
    banner->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 24pt; font-weight: bold; "
                                         "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d4f91, "
                                         "stop:1 #3c8dde); }"));
    layout->addWidget(banner);

    FVersionLabel = new QLabel(Tr("QxAbout", "Loading..."), this);
    FVersionLabel->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(FVersionLabel);
    FVersionLabel->setText(Format(Tr("QxAbout", "%s %s"), {version.ProductName(), version.FileVersion()}));

    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("lvModules"));
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels({Tr("QxAbout", "Module"), Tr("QxAbout", "Supported up to"), Tr("QxAbout", "Upgradable to")});
    FList->setColumnWidth(0, 148);
    FList->setColumnWidth(1, 100);
    FList->setColumnWidth(2, 100);
    WidenColumnsToCaptions(*FList->header());
    FList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    FList->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    // Declared outside the if because histories may refer to it for the whole loop below.
    TFirmwareHistoryTable ownHistories;
    if (!firmware)
        LoadHistories(ownHistories);
    const TFirmwareHistoryTable& histories = firmware ? firmware->HistoryTable() : ownHistories;
    for (int code = 0; code < ModuleTypeCount; ++code) {
        const TModuleTypeInfo& info = ModuleTypeTable()[std::size_t(code)];
        if (!info.Supported)
            continue;
        auto* item = new QTreeWidgetItem(FList);
        item->setData(0, AboutTypeRole, code);
        item->setText(0, info.Name);
        if (resources)
            item->setIcon(0, resources->Icon({TImageListId::ModuleType, GetModuleTypeImageIndex(TModuleType(code))}));
        item->setText(1, SupportedUpToText(histories[std::size_t(code)]));
        item->setText(2, QStringLiteral("-"));
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
    // Taking a row out hands its ownership to this vector, and adding it back returns it to the
    // tree, so every row taken must be added again.
    std::vector<QTreeWidgetItem*> rows;
    while (FList->topLevelItemCount() > 0)
        rows.push_back(FList->takeTopLevelItem(0));
    // Names are compared without regard to case; the stable sort leaves names that compare equal
    // in type code order.
    std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    for (QTreeWidgetItem* row : rows)
        FList->addTopLevelItem(row);
    layout->addWidget(FList, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Tr("QxAbout", "&OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    const QMargins margins = layout->contentsMargins();
    // The list's minimum width plus the margins wins once it exceeds 420: 500 with margins of 11
    // and 11 gives 522.
    resize(std::max(420, FList->minimumWidth() + margins.left() + margins.right()), 480);

    if (FFirmware) {
        // Connected before asking, so that a publication between the two is not missed.
        connect(&FFirmware->Publication(), &TFirmwarePublication::Published, this, [this] { FillUpgradableColumn(); });
        if (FFirmware->IsFirmwareAvailable())
            FillUpgradableColumn();
    }
}

// Called only when FFirmware is set, and may run repeatedly, since each publication rewrites the
// whole column. A type without images gets "-" again.
void TAboutBox::FillUpgradableColumn()
{
    const TFirmwareTable& table = FFirmware->Firmwares();
    for (int row = 0; row < FList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = FList->topLevelItem(row);
        item->setText(2, UpgradableToText(table[TModuleType(item->data(0, AboutTypeRole).toInt())]));
    }
}

} // namespace Quorix
