#include "forms/config/framework/ConfigForm.h"

#include "forms/config/framework/FieldBinder.h"
#include "forms/config/framework/SharedMarks.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/CommandButtons.h"
#include "forms/common/PageTabs.h"
#include "forms/common/QuickbarPictures.h"
#include "forms/common/ScreenRoom.h"
#include "forms/common/TimeBox.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>
#include <utility>
#include <vector>

namespace Quorix {

TConfigPart::TConfigPart(QWidget* parent) : QFrame(parent) {}

void TConfigPart::SetModule(TModule* module)
{
    FModule = module;
    ModuleAssigned();
}

void TConfigPart::RequestUpdate()
{
    if (auto* form = dynamic_cast<TConfigForm*>(window()))
        form->ScheduleUpdate();
}

const TModResource* ResourcesOf(const QWidget& widget)
{
    auto* form = dynamic_cast<TConfigForm*>(widget.window());
    return form ? form->Resources() : nullptr;
}

bool TConfigPart::ReachesBuild(int firstBuild) const
{
    FCheckedGates.insert(firstBuild);
    return FModule->Build() >= firstBuild;
}

void TConfigPart::AddNestedPart(QWidget* tab, TConfigPart* part)
{
    FNested.push_back({tab, part});
}

TConfigForm::TConfigForm(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      FModule(&module), FModuleLink(module.ModuleLinks()),
      FBinder(std::make_unique<TFieldBinder>([this](int firstBuild) { return ReachesBuild(firstBuild); })),
      FClientArea(new QWidget(this)),
      FOK(new QPushButton(Tr("ConfigFrm", "&Close"), this)),
      FShowAdvanced(new QCheckBox(Tr("ConfigFrm", "Show advanced features"), this)), FBottomRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("TConfigForm"));
    FBinder->Changed = [this] { ScheduleUpdate(); };
    setWindowTitle(PlainWindowTitle(Format(Tr("ConfigFrm", "%s - Configuration Settings"), {module.FullCaption()})));
    FOK->setObjectName(QStringLiteral("btnOK"));
    FShowAdvanced->setObjectName(QStringLiteral("chkShowAdvanced"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FClientArea, 1);
    FBottomRow->addWidget(FShowAdvanced);
    FBottomRow->addStretch();
    FBottomRow->addWidget(FOK);
    layout->addLayout(FBottomRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Advanced features, options and values read from the module bring pages and rows.
    KeepOnScreenAsItGrows(*this);
    FShowAdvanced->setChecked(settings.AdvancedUser());
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FShowAdvanced, &QCheckBox::toggled, this, [this](bool checked) {
        ApplyAdvancedMode();
        if (FProgramsTab)
            FProgramsTab->SetAdvancedMode(checked);
        // Pages may have grown or shrunk.
        if (isVisible())
            FitPageControls();
    });
    FModuleLink.Link().OnStatusChanged = [this](TModule* sender) { ModuleStatusChanged({sender, nullptr}); };
    // A page control switches tabs with Ctrl+Tab only while the focus is in it; here the keys work
    // wherever the focus is (a list, a spin box, the "&Close" button).
    for (const auto& [key, step] :
         {std::pair{Qt::CTRL | Qt::Key_Tab, 1}, std::pair{Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1}})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                [this, step = step] { SwitchTab(step); });
    module.RequestStatus();
    module.RequestSensorStatus();
}

TConfigForm::~TConfigForm()
{
    for (const TConfigTab& record : FConfigFormParts)
        record.ConfigPart->OnDestroy();
}

void TConfigForm::SetProgramsTab(std::unique_ptr<TProgramsTab> tab)
{
    FProgramsTab = std::move(tab);
}

QTabWidget* TConfigForm::CreateClientPages(const char* name)
{
    auto* pages = new QTabWidget;
    pages->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(FClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    return pages;
}

QPushButton* TConfigForm::AddCommandButton(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    FBottomRow->insertWidget(FBottomRow->indexOf(FOK), button);
    return button;
}

void TConfigForm::SetResources(const TModResource* resources)
{
    FResources = resources;
    PaintSharedMarks(*this, resources);
    if (FProgramsTab)
        FProgramsTab->SetResources(resources);
}

void TConfigForm::AddPart(QWidget* tab, TConfigPart* part)
{
    FConfigFormParts.AddPart(tab, part);
}

void TConfigForm::DeclarePart(QWidget* tab, TConfigPart* part)
{
    FDeclared.push_back({tab, part});
}

bool TConfigForm::FormCreate()
{
    try {
        CollectParts();
        FShowAdvanced->setVisible(HasAdvancedFeatures());
        ApplyAdvancedMode();
        LoadParts();
    } catch (...) {
        FIsLoading = false;
        ReportUnhandledException(std::current_exception());
        return false;
    }
    FCreated = true;
    UpdateActions();
    return true;
}

void TConfigForm::CollectParts()
{
    for (const TConfigTab& declared : FDeclared) {
        if (declared.ConfigPart->ShouldDestroy()) {
            // The page goes with its tab sheet: never registered, loaded or saved.
            if (declared.Tab && declared.Tab != declared.ConfigPart)
                delete declared.Tab;
            else
                delete declared.ConfigPart;
            continue;
        }
        RegisterDeclared(declared.Tab, declared.ConfigPart, true);
    }
    FDeclared.clear();
}

void TConfigForm::RegisterDeclared(QWidget* tab, TConfigPart* part, bool assignModule)
{
    for (const TConfigPart::TNested& nested : part->FNested)
        RegisterDeclared(nested.Tab, nested.Part, false);
    // Nested pages get their module from the page that holds them.
    if (assignModule)
        part->SetModule(FModule);
    FConfigFormParts.AddPart(tab, part);
}

void TConfigForm::LoadParts()
{
    FIsLoading = true;
    for (const TConfigTab& record : FConfigFormParts)
        record.ConfigPart->Load();
    FBinder->Load();
    Load();
    ModuleStatusChanged({nullptr, this});
    FIsLoading = false;
}

std::vector<const TFieldRow*> TConfigForm::BoundRows() const
{
    std::vector<const TFieldRow*> rows;
    for (const TConfigTab& record : FConfigFormParts)
        for (const TFieldRow* row : record.ConfigPart->BoundRows())
            rows.push_back(row);
    for (const TFieldRow* row : FBinder->Rows())
        rows.push_back(row);
    return rows;
}

std::vector<int> TConfigForm::RowGates() const
{
    std::set<int> gates;
    for (const TConfigTab& record : FConfigFormParts)
        for (const int gate : record.ConfigPart->RowGates())
            gates.insert(gate);
    for (const int gate : FBinder->Gates())
        gates.insert(gate);
    return {gates.begin(), gates.end()};
}

bool TConfigForm::ReachesBuild(int firstBuild) const
{
    FCheckedGates.insert(firstBuild);
    return FModule->Build() >= firstBuild;
}

std::vector<int> TConfigForm::CheckedGates() const
{
    std::set<int> gates = FCheckedGates;
    for (const TConfigTab& record : FConfigFormParts)
        for (const int gate : record.ConfigPart->CheckedGates())
            gates.insert(gate);
    return {gates.begin(), gates.end()};
}

void TConfigForm::ModuleStatusChanged(const TStatusSource& source)
{
    for (const TConfigTab& record : FConfigFormParts)
        record.ConfigPart->StatusChanged(source);
    StatusChanged(source);
}

void TConfigForm::UpdateActions()
{
    for (const TConfigTab& record : FConfigFormParts)
        record.ConfigPart->UpdateActions();
    FBinder->UpdateEnabling();
}

void TConfigForm::ScheduleUpdate()
{
    if (FUpdatePending)
        return;
    FUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        FUpdatePending = false;
        UpdateActions();
    });
}

bool TConfigForm::ValidateParts()
{
    for (const TConfigTab& record : FConfigFormParts) {
        if (!record.ConfigPart->IsValid()) {
            if (record.Tab)
                BringTabsForward(*record.Tab);
            record.ConfigPart->ShowError();
            return false;
        }
    }
    QString message;
    if (const TFieldRow* row = FBinder->FirstInvalid(&message)) {
        BringTabsForward(*row->Control());
        row->Control()->setFocus();
        ShowError(message);
        return false;
    }
    return GetIsValid();
}

void TConfigForm::SaveParts()
{
    for (const TConfigTab& record : FConfigFormParts)
        record.ConfigPart->Save();
    FBinder->Save();
    Save();
}

void TConfigForm::done(int result)
{
    // A window whose pages never loaded must not write their design values into the model.
    if (FCreated && !FSaved) {
        CommitFocusedEditor();
        if (SayTimeTypedOtherwise(*this) || !ValidateParts())
            return;
        FSaved = true;
        SaveParts();
        FModule->Serialize();
    }
    QDialog::done(result);
}

void TConfigForm::CommitFocusedEditor()
{
    // Escape and the title-bar box close without moving the focus, so an editor that writes its
    // value when it is left has not written yet: it leaves for "&Close", as a click on it does.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != FOK && isAncestorOf(focused))
        FOK->setFocus(Qt::OtherFocusReason);
}

namespace {

// The page controls in the widget that no other page control in it holds; the widget itself when
// it is one.
QList<QTabWidget*> OutermostPageControls(QWidget& widget)
{
    if (auto* pages = qobject_cast<QTabWidget*>(&widget))
        return {pages};
    QList<QTabWidget*> outermost;
    for (QTabWidget* pages : widget.findChildren<QTabWidget*>()) {
        QWidget* up = pages->parentWidget();
        while (up != &widget && !qobject_cast<QTabWidget*>(up))
            up = up->parentWidget();
        if (up == &widget)
            outermost << pages;
    }
    return outermost;
}

// The page control as large as its largest page. Each page is shown once, its own page controls
// fitted first: a page that never showed may not know its size yet, and a page control asks only
// its current page whether its height follows its width (wrapped texts). The heights are asked
// once at the end: a page control's height for a width and its size hint cover every page
// whichever shows. The window's tab handlers are not told.
void FitToLargestPage(QTabWidget& pages)
{
    const QSignalBlocker silent(&pages);
    const int current = pages.currentIndex();
    pages.setMinimumSize(0, 0);
    // Every tab caption shows: the page control is as wide as its tab row (longer in Dutch and
    // French), not scrolled by arrows.
    pages.setUsesScrollButtons(false);
    int width = 0;
    bool followsWidth = false;
    bool fixedHeight = false;
    for (int i = 0; i < pages.count(); ++i) {
        if (!pages.isTabVisible(i))
            continue;
        pages.setCurrentIndex(i);
        for (QTabWidget* nested : OutermostPageControls(*pages.widget(i)))
            FitToLargestPage(*nested);
        width = std::max(width, pages.sizeHint().width());
        (pages.hasHeightForWidth() ? followsWidth : fixedHeight) = true;
    }
    int height = followsWidth ? pages.heightForWidth(width) : 0;
    if (fixedHeight)
        height = std::max(height, pages.sizeHint().height());
    pages.setCurrentIndex(current);
    pages.setMinimumSize(width, height);
}

} // namespace

void TConfigForm::FitPageControls()
{
    for (QHeaderView* header : FClientArea->findChildren<QHeaderView*>())
        WidenColumnsToCaptions(*header);
    for (QTabWidget* pages : OutermostPageControls(*FClientArea))
        FitToLargestPage(*pages);
}

void TConfigForm::SwitchTab(int step)
{
    QTabWidget* pages = nullptr;
    for (QWidget* w = focusWidget(); w && w != this && !pages; w = w->parentWidget())
        pages = qobject_cast<QTabWidget*>(w);
    if (!pages)
        pages = FHeadPageControl;
    if (!pages)
        return;
    const int count = pages->count();
    for (int n = 1, i = pages->currentIndex(); n < count; ++n) {
        i = (i + step + count) % count;
        if (pages->isTabVisible(i) && pages->isTabEnabled(i)) {
            pages->setCurrentIndex(i);
            // The focused control may have gone with its page.
            if (!focusWidget() || !focusWidget()->isVisible())
                pages->tabBar()->setFocus();
            return;
        }
    }
}

void TConfigForm::showEvent(QShowEvent* event)
{
    if (const TModResource* resources = TModResource::Instance())
        ShowQuickbarPictures(*this, *resources);
    // The pages' quick bars (a relay's NO, NC and Invert): their commands are in reach without the mouse.
    for (QToolBar* bar : findChildren<QToolBar*>())
        ReachByKeyboard(*bar);
    // Sized before the window appears, not a moment after.
    FitPageControls();
    layout()->activate();
    QDialog::showEvent(event);
    if (!FHeadPageControl)
        FHeadPageControl = FClientArea->findChild<QTabWidget*>();
    for (QTabWidget* pages : FClientArea->findChildren<QTabWidget*>())
        pages->setCurrentIndex(0);
    AfterShow();
}

int TConfigForm::Execute(TConfigForm& form)
{
    if (!form.FormCreate())
        return QDialog::Rejected;
    return ExecDialog(form);
}

} // namespace Quorix
