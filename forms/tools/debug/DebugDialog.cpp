/*
 * Assembles the debug window: a module type box above a set of tabs on the left, and the shared
 * output box on the right. The dialog owns the firmware histories and the output and passes
 * references to the tabs that need them, so those tabs work on the same data. The tabs reach back
 * through callbacks, one asking for the selected module type and one announcing changed modules.
 * Hiding the window applies the stored choice on unreleased types.
 */
#include "forms/tools/debug/DebugDialog.h"

#include "forms/tools/debug/DebugActionsTab.h"
#include "forms/tools/debug/DebugCoolTab.h"
#include "forms/tools/debug/DebugRleTab.h"
#include "forms/tools/debug/DebugSettingsTab.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

// FOutput is built on the box that FOutputBox points to. Members are initialised in the order of
// their declaration, so FOutputBox must stay declared before FOutput.
TDebugDialog::TDebugDialog(QWidget* owner, TDebugDialogContext context)
    : QDialog(owner), FContext(std::move(context)), FModuleTypes(new QComboBox(this)),
      FOutputBox(new QPlainTextEdit(this)), FOutput(*FOutputBox)
{
    setObjectName(QStringLiteral("DebugDialog"));
    setWindowTitle(QStringLiteral("DebugDialog"));
    // Fills the one table that the tabs refer to, before any of them can use it.
    LoadHistories(FHistories);

    FModuleTypes->setObjectName(QStringLiteral("cbModules"));
    for (const TModuleTypeInfo& info : ModuleTypeTable())
        if (info.Supported)
            FModuleTypes->addItem(QString(info.Name));
    FModuleTypes->setCurrentIndex(0);

    FOutputBox->setObjectName(QStringLiteral("memOutput"));
    FOutputBox->setReadOnly(true);
    FOutputBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FOutputBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* clear = new QPushButton(Tr("QxDebug", "Clear"), this);
    clear->setObjectName(QStringLiteral("btnClear"));
    connect(clear, &QPushButton::clicked, this, [this] { FOutput.Clear(); });

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcDebug"));
    tabs->addTab(new TDebugSettingsTab(tabs, FContext.Settings.Debug()), QStringLiteral("ApplicationSettings"));
    // Passing a function instead of a value lets the tab read the type box at each click.
    tabs->addTab(new TDebugActionsTab(tabs, FContext.Installation, FHistories, FOutput,
                                      [this] { return SelectedModuleType(); }),
                 QStringLiteral("Actions"));
    auto* modules =
        new TDebugModulesTab(tabs, FContext.Installation, FHistories, FOutput, FContext.ShowDaliColorPicker);
    tabs->addTab(modules, QStringLiteral("Modules"));
    auto* cool = new TDebugCoolTab(tabs, FContext.Installation, FHistories, FOutput, FContext.ShowEdgeLitEditor);
    tabs->addTab(cool, QStringLiteral("Cool sheez"));
    tabs->addTab(new TDebugRleTab(tabs), QStringLiteral("tabRLE"));
    // The Cool tab keeps a pointer to its current module. Refreshing it after each change drops
    // the pointer when that module is gone.
    modules->ModulesChanged = [cool] { cool->FillModules(); };

    auto* types = new QFormLayout;
    types->addRow(Tr("QxDebug", "All modules:"), FModuleTypes);
    auto* left = new QVBoxLayout;
    left->addLayout(types);
    left->addWidget(tabs, 1);
    auto* outputButtons = new QHBoxLayout;
    outputButtons->addStretch();
    outputButtons->addWidget(clear);
    auto* right = new QVBoxLayout;
    right->addWidget(FOutputBox, 1);
    right->addLayout(outputButtons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 0);
    layout->addLayout(right, 1);
    resize(1280, 680);
}

TModuleType TDebugDialog::SelectedModuleType() const
{
    const QString text = FModuleTypes->currentText();
    const auto& table = ModuleTypeTable();
    // The position in the box is no type number, because the box leaves out unsupported types:
    // with type 1 unsupported, entry 1 is type 2. The name is looked up in the full table instead,
    // where the position is the type value; the first match wins.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (text == QString(table[i].Name))
            return TModuleType(i);
    throw Exception(Tr("QxDebug", "Failed to get module type"));
}

void TDebugDialog::hideEvent(QHideEvent* event)
{
    // Spontaneous hide events come from the window system, for instance when the window is
    // minimised, and leave ShowUnreleasedModules unchanged.
    if (!event->spontaneous())
        ShowUnreleasedModules = FContext.Settings.Debug().ShowUnreleasedModules();
    QDialog::hideEvent(event);
}

} // namespace Quorix
