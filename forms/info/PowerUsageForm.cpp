/*
 * Shows a power summary on two tabs: one line with the totals, and a list with a row per summary
 * entry. The form does no current calculation of its own; TPowerUsageSummary holds the figures and
 * Fill() copies them into the widgets. Fill() runs once at the end of construction and again after
 * each refresh, always rebuilding both tabs together so that they agree.
 */
#include "forms/info/PowerUsageForm.h"

#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ModResource.h"

#include "Quorix/Core/Installation/PowerUsage.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// The power supply in the module-type pictures.
constexpr int PowerSupplyImage = 32;

} // namespace

TPowerUsageForm::TPowerUsageForm(QWidget* owner, const TModules& modules, const TModResource* resources)
    : QDialog(owner), FSummary(std::make_unique<TPowerUsageSummary>(modules))
{
    setObjectName(QStringLiteral("PowerUsageForm"));
    setWindowTitle(Tr("QxPowerUsage", "Power Consumption"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcPower"));

    auto* summary = new QWidget(tabs);
    auto* summaryLayout = new QHBoxLayout(summary);
    auto* picture = new QLabel(summary);
    picture->setObjectName(QStringLiteral("imgSummary"));
    // Without resources the label stays empty and the rest of the form works as usual.
    if (resources)
        picture->setPixmap(resources->Icon({TImageListId::ModuleType, PowerSupplyImage}).pixmap(48, 48));
    summaryLayout->addWidget(picture);
    FSummaryLine = new QLabel(summary);
    FSummaryLine->setObjectName(QStringLiteral("lblSummary"));
    summaryLayout->addWidget(FSummaryLine, 1);
    tabs->addTab(summary, Tr("QxPowerUsage", "&Summary"));

    FDetails = new QTreeWidget(tabs);
    FDetails->setObjectName(QStringLiteral("lvDetails"));
    FDetails->setRootIsDecorated(false);
    FDetails->setHeaderLabels({Tr("QxPowerUsage", "Type"), Tr("QxPowerUsage", "Count"), Tr("QxPowerUsage", "Current")});
    for (int column = 0; column < 3; ++column)
        FDetails->setColumnWidth(column, 120);
    FDetails->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    FDetails->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    tabs->addTab(FDetails, Tr("QxPowerUsage", "&Details"));
    layout->addWidget(tabs, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* refresh = new QPushButton(Tr("QxPowerUsage", "&Refresh"), this);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    // Push buttons in a dialog are auto-default, so a focused Refresh would take the Enter key.
    // With this off, Enter goes to Close, the default button.
    refresh->setAutoDefault(false);
    buttons->addWidget(refresh);
    auto* close = new QPushButton(Tr("QxPowerUsage", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Refresh() must come first: Fill() only reads what the summary holds and would otherwise show
    // the old figures.
    connect(refresh, &QPushButton::clicked, this, [this] {
        FSummary->Refresh();
        Fill();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Needs FSummary, FDetails and FSummaryLine, so it comes after all of them exist.
    Fill();
    resize(420, 300);
}

// Defined here because the unique_ptr needs the complete TPowerUsageSummary to delete it, and the
// header only declares that class.
TPowerUsageForm::~TPowerUsageForm() = default;

void TPowerUsageForm::Fill()
{
    // Adds up the entries' counts for the summary line: rows of "3x" and "2x" give 5 modules. With
    // no entries the list is empty and the line says 0 modules.
    int modules = 0;
    FDetails->clear();
    for (int i = 0; i < FSummary->Count(); ++i) {
        const TPowerUsageDetail& line = FSummary->GetItem(i);
        modules += line.Count();
        auto* item = new QTreeWidgetItem(FDetails);
        item->setText(0, ModuleTypeInfo(line.TypeId()).Name);
        item->setText(1, Format(Tr("QxPowerUsage", "%dx"), {line.Count()}));
        // Converted to double because the format is a floating-point one; "%.0f" prints whole
        // milliamps.
        item->setText(2, Format(Tr("QxPowerUsage", "%.0fmA"), {double(line.TotalCurrentMilliamps())}));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The module count comes from the loop above, while the current is the summary's own total in
    // amperes, shown with two decimals: 0.1 reads "0.10A".
    FSummaryLine->setText(
        Format(Tr("QxPowerUsage", "%d modules = %.2fA max. @ 15V"), {modules, FSummary->TotalCurrent()}));
}

} // namespace Quorix
