/*
 * Lets the user pick a category, then a module type, then the addresses, name and build of a
 * module to be added. Choosing a category refills the type list, and a change of the type
 * selection fits the details panel to the type and sets the slot flags in FEntry. OK copies the
 * edit texts into the same FEntry and has CheckNewModule judge it; a refusal keeps the window open
 * with the focus on the field concerned. After acceptance the caller reads the results, of which
 * the address list depends on the texts that OK put into FEntry.
 */
#include "forms/tools/AddModuleDialog.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/DialogButtons.h"
#include "forms/common/ScreenRoom.h"
#include "forms/tools/ModuleTypeDescriptions.h"

#include "app/QxApp/EditRules.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ImageList.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {
constexpr int CategoryRowHeight = 34;
// Data role under which a type row carries its TModuleType as an int, so the rows can be sorted
// without losing their type.
constexpr int TypeRole = Qt::UserRole + 1;

// The order must be that of TModuleCategory, because FillTypes casts the row number straight to
// the category. Moving a name alone would list the wrong types under it. The texts are marked for
// translation here and translated when the rows are made.
const std::array<const char*, 7> CategoryNames{
    QT_TRANSLATE_NOOP("QxAddModule", "Relay modules"),   QT_TRANSLATE_NOOP("QxAddModule", "Dimmer modules"),
    QT_TRANSLATE_NOOP("QxAddModule", "Blind modules"),   QT_TRANSLATE_NOOP("QxAddModule", "Input modules"),
    QT_TRANSLATE_NOOP("QxAddModule", "Heating modules"), QT_TRANSLATE_NOOP("QxAddModule", "Sensors"),
    QT_TRANSLATE_NOOP("QxAddModule", "Configuration")};

// The picture of a category row: the dialog's first picture, its second while the row is selected.
QIcon CategoryPicture()
{
    TImageList pictures(24, 24);
    LoadImageList(pictures, QStringLiteral("module-categories"));
    QIcon icon;
    // The 48 pixel picture serves screens that draw the 24 unit icon with two pixels per unit. The
    // list takes the Selected pixmaps for a selected row by itself, so no code has to swap
    // pictures.
    for (const int size : {24, 48}) {
        icon.addPixmap(pictures.Icon(SharedPicture::ModuleCategory).pixmap(size, size), QIcon::Normal);
        icon.addPixmap(pictures.Icon(SharedPicture::SelectedModuleCategory).pixmap(size, size), QIcon::Selected);
    }
    return icon;
}

// The type's address list, learnt from a model made for the purpose.
std::unique_ptr<TModule> ModelOf(TModuleType type)
{
    // The result may be empty: both callers test the pointer before they read slots or the name
    // size.
    return TModuleFactory::CreateModule(type);
}
} // namespace

// The detail edits exist from the start; choosing a type shows or hides their rows. histories and
// resources may be null, which leaves the build list empty and the type rows without icons. Like
// the installation and the settings they are not copied, so they must outlive the dialog.
TAddModuleDialog::TAddModuleDialog(QWidget* owner, const TQuorix& installation, TApplicationSettings& settings,
                                   const TFirmwareHistoryTable* histories, const TModResource* resources)
    : QDialog(owner),
      FInstallation(installation),
      FSettings(settings),
      FHistories(histories),
      FResources(resources),
      FCategories(new QListWidget(this)),
      FTypes(new QTreeWidget(this)),
      FDetails(new QWidget(this)),
      FDetailsForm(new QFormLayout(FDetails)),
      FMain(new QLineEdit(FDetails)),
      FSensor(new QLineEdit(FDetails)),
      FAlarm(new QLineEdit(FDetails)),
      FName(new QLineEdit(FDetails)),
      FDescription(new QLabel(FDetails)),
      FBuild(new QComboBox(FDetails))
{
    setObjectName(QStringLiteral("AddModuleDialog"));
    setWindowTitle(Tr("QxAddModule", "New module"));

    FCategories->setObjectName(QStringLiteral("lstCategories"));
    FCategories->setIconSize({24, 24});
    const QIcon categoryPicture = CategoryPicture();
    QStringList categories;
    for (const char* name : CategoryNames) {
        auto* item = new QListWidgetItem(categoryPicture, Tr("QxAddModule", name), FCategories);
        item->setSizeHint({0, CategoryRowHeight});
        categories << item->text();
    }
    // The lists are as wide as the longest category and type description of the interface's
    // language need, so that no text is cut and the width stays from category to category.
    FCategories->setFixedWidth(
        std::max(170, ColumnWidthForTexts(*FCategories, categories, true) + 2 * FCategories->frameWidth()));
    FTypes->setObjectName(QStringLiteral("lstTypes"));
    FTypes->setHeaderLabels({Tr("QxAddModule", "Module"), Tr("QxAddModule", "Description")});
    FTypes->setRootIsDecorated(false);
    FTypes->setColumnWidth(0, 140);
    // Several rows can be marked at once, but the details need exactly one, so
    // TypeSelectionChanged treats a larger selection like none.
    FTypes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList descriptions;
    for (std::size_t type = 0; type < ModuleTypeTable().size(); ++type)
        if (ModuleTypeTable()[type].Supported)
            descriptions << ModuleTypeDescription(TModuleType(type));
    // The scroll bar's width is added because a long list shows one, and it would otherwise cover
    // the end of the longest description.
    const int typesWidth = FTypes->columnWidth(0) + ColumnWidthForTexts(*FTypes, descriptions, false) +
                           2 * FTypes->frameWidth() +
                           FTypes->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FTypes);
    FTypes->setMinimumSize(std::max(420, typesWidth), 300);

    for (int i = 0; i < 3; ++i)
        FPages[std::size_t(i)] = new QLineEdit(FDetails);
    const bool decimal = UseDecimalAddresses;
    // One validator serves the six address edits. It limits the characters, not the value: 0, 999
    // or an empty text still pass in decimal notation, and CheckNewModule refuses them when the
    // edit is shown.
    const auto* validator = new QRegularExpressionValidator(
        QRegularExpression(decimal ? QStringLiteral("[0-9]{0,3}") : QStringLiteral("[0-9A-Fa-f]{0,2}")), this);
    const std::array<std::pair<QLineEdit*, const char*>, 6> addressEdits{{{FMain, "edtAddress"},
                                                                          {FPages[0], "edtPage34"},
                                                                          {FPages[1], "edtPage56"},
                                                                          {FPages[2], "edtPage78"},
                                                                          {FSensor, "edtSensor"},
                                                                          {FAlarm, "edtAlarm"}}};
    for (const auto& [edit, name] : addressEdits) {
        edit->setObjectName(QLatin1String(name));
        edit->setValidator(validator);
        edit->setMaxLength(decimal ? 3 : 2);
        edit->setToolTip(decimal ? QStringLiteral("1-255") : QStringLiteral("01-FF"));
        edit->setFixedWidth(60);
        // Starting from EmptyAddress, an optional slot that the user does not touch counts as
        // unused in the checks. The main address gets a suggestion instead, just below.
        edit->setText(FormatAddress(EmptyAddress));
    }
    FMain->setText(FormatAddress(installation.SuggestAddress(0)));
    FName->setObjectName(QStringLiteral("edtName"));
    // The size is 0 until a type is known; TypeSelectionChanged sets the rules again with the size
    // of that type.
    AttachNameRules(*FName, 0);
    FDescription->setObjectName(QStringLiteral("lblDescription"));
    FDescription->setWordWrap(true);
    FBuild->setObjectName(QStringLiteral("cmbBuild"));
    // With the debug setting on, the build can be picked from the list but not typed. Such a combo
    // box has no line edit, hence the test before the length is limited to four hexadecimal
    // digits.
    FBuild->setEditable(!settings.Debug().AddModuleDialogShowModuleBuilds());
    if (FBuild->lineEdit())
        FBuild->lineEdit()->setMaxLength(4);
    FDetailsForm->addRow(Tr("QxAddModule", "Address:"), FMain);
    FDetailsForm->addRow(Tr("QxAddModule", "Page 3-4 address:"), FPages[0]);
    FDetailsForm->addRow(Tr("QxAddModule", "Page 5-6 address:"), FPages[1]);
    FDetailsForm->addRow(Tr("QxAddModule", "Page 7-8 address:"), FPages[2]);
    FDetailsForm->addRow(Tr("QxAddModule", "Sensor address:"), FSensor);
    FDetailsForm->addRow(Tr("QxAddModule", "Alarm address:"), FAlarm);
    FDetailsForm->addRow(Tr("QxAddModule", "Module name:"), FName);
    FDetailsForm->addRow(FDescription);
    FDetailsForm->addRow(Tr("QxAddModule", "Build:"), FBuild);
    FDetails->setObjectName(QStringLiteral("pnlDetails"));
    FDetails->setFixedWidth(260);
    FDetails->hide();

    auto* categoryColumn = new QVBoxLayout;
    categoryColumn->addWidget(new QLabel(Tr("QxAddModule", "Category:"), this));
    categoryColumn->addWidget(FCategories);
    auto* typeColumn = new QVBoxLayout;
    typeColumn->addWidget(new QLabel(Tr("QxAddModule", "Module type:"), this));
    typeColumn->addWidget(FTypes);
    auto* body = new QHBoxLayout;
    body->addLayout(categoryColumn);
    body->addLayout(typeColumn, 1);
    // At the top, as high as its wrapped description needs.
    auto* detailsColumn = new QVBoxLayout;
    detailsColumn->addWidget(FDetails);
    detailsColumn->addStretch(1);
    body->addLayout(detailsColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(CreateOkCancelRow(*this));
    // The details panel widens the dialog once a type is chosen.
    KeepOnScreenAsItGrows(*this);

    connect(FCategories, &QListWidget::currentRowChanged, this, [this] { FillTypes(); });
    connect(FTypes, &QTreeWidget::itemSelectionChanged, this, [this] { TypeSelectionChanged(); });
    // With several rows marked a double click does nothing, as there is no single type to accept.
    connect(FTypes, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FTypes->selectedItems().size() == 1)
            accept();
    });
    // This has to follow the connections: the change from no row to this one is what first fills
    // the type list. A stored value outside the seven rows, say 9, falls back to row 0.
    const int stored = settings.ModuleCategory();
    FCategories->setCurrentRow(stored >= 0 && stored < FCategories->count() ? stored : 0);
}

// Lists the supported types of the current category. A type that belongs to several categories
// appears under each of them.
void TAddModuleDialog::FillTypes()
{
    FTypes->clear();
    const auto category = TModuleCategory(FCategories->currentRow());
    for (const TModuleTypeInfo& info : ModuleTypeTable()) {
        if (!info.Supported || !info.Categories.Contains(category))
            continue;
        // The table is indexed by TModuleType, so the entry's distance from the start is its type:
        // the entry at index 5 is TModuleType(5). This needs info to be a reference into the
        // table; the address of a copy would give a meaningless distance.
        const auto type = TModuleType(&info - ModuleTypeTable().data());
        const QString description = ModuleTypeDescription(type);
        auto* item = new QTreeWidgetItem(FTypes, {QString(info.Name), description});
        item->setData(0, TypeRole, int(type));
        item->setToolTip(1, description);
        if (FResources)
            item->setIcon(0, FResources->Icon({TImageListId::ModuleType, GetModuleTypeImageIndex(type)}));
    }
    FTypes->sortItems(0, Qt::AscendingOrder);
    // The refilled list has no selection, so this call clears TypeSelected and hides the details
    // of the former type.
    TypeSelectionChanged();
}

// Takes the selection into FEntry and fits the details panel to it. Name and build are preset anew
// for each choice, while addresses already typed stay in their edits.
void TAddModuleDialog::TypeSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = FTypes->selectedItems();
    FEntry.TypeSelected = selected.size() == 1;
    FDetails->setVisible(FEntry.TypeSelected);
    // FEntry keeps its former type and flags here; TypeSelected being false is what makes the
    // check refuse the entry.
    if (!FEntry.TypeSelected)
        return;
    FEntry.Type = TModuleType(selected.front()->data(0, TypeRole).toInt());
    const TModuleTypeInfo& info = ModuleTypeInfo(FEntry.Type);
    FDescription->setText(ModuleTypeDescription(FEntry.Type));
    // One model answers two questions: how long the name may be and which address slots there are.
    // Without a model the size is 0 and the optional address rows stay hidden.
    const std::unique_ptr<TModule> model = ModelOf(FEntry.Type);
    AttachNameRules(*FName, model ? model->CaptionSize() : 0);
    FName->setText(QString(info.Name));
    FBuild->clear();
    if (FHistories) {
        const TFirmwareHistories& builds = (*FHistories)[std::size_t(FEntry.Type)];
        for (int i = 0; i < builds.Count(); ++i)
            FBuild->addItem(FormatHexWord(builds.Item(i).Build()));
        // Preselects the last build of the history. An empty history gives index -1, which means
        // no choice.
        FBuild->setCurrentIndex(FBuild->count() - 1);
    }
    TSlotKinds kinds;
    if (model)
        kinds = SlotKindsOf(model->Addresses());
    // These flags decide which texts the check and the placement read, so they must agree with the
    // rows shown below. A hidden edit keeps its old text, and the flag is what makes that text
    // count for nothing.
    FEntry.HasPages = kinds.HasPages;
    FEntry.HasSensor = kinds.HasSensor;
    FEntry.HasAlarm = kinds.HasAlarm;
    for (QLineEdit* page : FPages)
        FDetailsForm->setRowVisible(page, kinds.HasPages);
    FDetailsForm->setRowVisible(FSensor, kinds.HasSensor);
    FDetailsForm->setRowVisible(FAlarm, kinds.HasAlarm);
}

// The type and the slot flags are in FEntry since the last selection change; this adds the texts,
// and has to run before the check.
void TAddModuleDialog::ReadEntry()
{
    FEntry.Main = FMain->text();
    for (std::size_t i = 0; i < FPages.size(); ++i)
        FEntry.Pages[i] = FPages[i]->text();
    FEntry.Sensor = FSensor->text();
    FEntry.Alarm = FAlarm->text();
    FEntry.Build = FBuild->currentText();
}

// Reads the box itself and not FEntry, so it follows the text as it stands now.
int TAddModuleDialog::ModuleBuild() const
{
    return NewModuleBuild(FBuild->currentText());
}

QString TAddModuleDialog::ModuleName() const
{
    return FName->text();
}

// Builds a new list on each call from the type's model and the texts that accept() last read.
// Before the first OK those texts are empty, which would place 0 as main address. Without a model
// the list starts empty and PlaceNewModuleAddresses gives it its one slot.
std::unique_ptr<TBusAddresses> TAddModuleDialog::ModuleAddresses() const
{
    auto addresses = std::make_unique<TBusAddresses>();
    // The roles do not come with a copy of the list.
    if (const std::unique_ptr<TModule> model = ModelOf(FEntry.Type)) {
        addresses->CopyFrom(model->Addresses());
        for (int slot = 0; slot < addresses->Count(); ++slot)
            addresses->SetAddressType(slot, model->Addresses().AddressType(slot));
    }
    PlaceNewModuleAddresses(*addresses, FEntry);
    return addresses;
}

// A refused entry returns without calling the base, so the window stays open with the input kept.
void TAddModuleDialog::accept()
{
    ReadEntry();
    const TNewModuleCheck check = CheckNewModule(FEntry, FInstallation, FHistories, FSettings.Debug().AllowDebugDialog());
    if (!check.Error.isEmpty()) {
        ShowError(check.Error);
        using F = TNewModuleEntry;
        QWidget* focus = nullptr;
        switch (check.Field) {
        case F::nfType: focus = FTypes; break;
        case F::nfMain: focus = FMain; break;
        case F::nfPage34:
        case F::nfPage56:
        // The page fields follow each other in the enumeration, so nfPage56 - nfPage34 = 1 is the
        // index of the 5-6 edit.
        case F::nfPage78: focus = FPages[std::size_t(check.Field - F::nfPage34)]; break;
        case F::nfSensor: focus = FSensor; break;
        case F::nfAlarm: focus = FAlarm; break;
        case F::nfBuild: focus = FBuild; break;
        }
        // The switch has a case for each field, so focus is set by now. A new field needs a case
        // of its own, or this call would go through a null pointer.
        focus->setFocus();
        return;
    }
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the category is remembered after Cancel as well as
// after OK.
void TAddModuleDialog::done(int result)
{
    FSettings.SetModuleCategory(FCategories->currentRow());
    QDialog::done(result);
}

} // namespace Quorix
