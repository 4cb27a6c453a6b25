/*
 * Runs a wizard of three pages that picks an action map, ticks initiators and subjects for it and
 * gathers the parameter values. The constructor builds the pages, then the helper that works on
 * their two trees, then fills the lists. Entering a page drives the rest: the channel page takes
 * its texts and subjects from the chosen map, and the parameter page passes the ticked subjects to
 * the helper. Filter changes go from a side's widgets to its model and proxy, while tick changes
 * come back by callback to the counters, the DALI note and the Next button.
 */
#include "forms/actions/MultipleActionsDialog.h"

#include "forms/actions/ActionDialogsHelper.h"
#include "forms/actions/MacroCapacity.h"
#include "forms/actions/WizardChannelModel.h"
#include "forms/common/pickers/CategorySelectionFrame.h"
#include "forms/common/pickers/PickerFilter.h"
#include "forms/models/ParameterTreeModel.h"

#include "app/QxApp/ActionMacros.h"
#include "app/QxApp/ActionTexts.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxProj/Project.h"

#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWizardPage>

#include <algorithm>

namespace Quorix {

namespace {

// The six categories the sides filter by: relays to sensors.
constexpr unsigned WizardCategories = 63;
// Space left free at both ends of the arrow. The tail strokes start ArrowHead pixels inside the
// left margin, so this must stay larger than ArrowHead.
constexpr int ArrowMargin = 25;
constexpr int ArrowHead = 6;

constexpr TTextContext WizardText("QxMultipleActions");

} // namespace

// A page whose "&Next >" follows a rule of the wizard's.
class TWizardStep : public QWizardPage
{
public:
    using QWizardPage::QWizardPage;
    // A page without a rule counts as complete, so the parameter page, which sets none, does not
    // hold back its button.
    bool isComplete() const override { return !Complete || Complete(); }
    // QWizard asks isComplete() again when this signal comes, so whoever changes something a rule
    // depends on has to call this, or the button keeps its old state.
    void Changed() { Q_EMIT completeChanged(); }
    std::function<bool()> Complete;
};

// The red arrow from the initiators to the subjects, labelled with the action's name; without a
// macro a click on it goes back to the action page.
class TActionArrow : public QWidget
{
public:
    using QWidget::QWidget;
    void SetLabel(const QString& label)
    {
        FLabel = label;
        update();
    }
    const QString& Label() const { return FLabel; }
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With a width of 200 and a height of 30 the line runs from x 25 to x 175 at y 15. The
        // tail strokes start at x 19, at y 12 and y 18, and the head reaches back from x 175 to x
        // 169.
        const int y = height() / 2;
        const int left = ArrowMargin;
        const int right = width() - ArrowMargin;
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(left - ArrowHead, y - ArrowHead / 2, left, y);
        painter.drawLine(left - ArrowHead, y + ArrowHead / 2, left, y);
        painter.drawLine(left, y, right, y);
        QPainterPath head;
        head.moveTo(right, y);
        head.lineTo(right - ArrowHead, y - ArrowHead / 2.0);
        head.lineTo(right - ArrowHead, y + ArrowHead / 2.0);
        head.closeSubpath();
        painter.fillPath(head, Qt::red);
        // The rectangle ends just above the line, so the bottom-aligned label rests on the arrow
        // without crossing it.
        painter.drawText(QRect(left, 0, right - left, y - 1), Qt::AlignHCenter | Qt::AlignBottom, FLabel);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Calling an empty std::function throws, so the arrow must stay harmless until OnClick is
        // set.
        if (event->button() == Qt::LeftButton && OnClick)
            OnClick();
    }

private:
    QString FLabel;
};

TMultipleActionsDialog::TMultipleActionsDialog(TProject& project, const TApplicationSettings& settings,
                                               QWidget* owner, const TModResource* resources)
    : QWizard(owner), FProject(project), FResources(resources)
{
    setObjectName(QStringLiteral("MultipleActionsDialog"));
    setWindowTitle(WizardText("Macro wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::NoDefaultButton);
    setButtonText(QWizard::BackButton, WizardText("< &Back"));
    setButtonText(QWizard::NextButton, WizardText("&Next >"));
    setButtonText(QWizard::FinishButton, WizardText("&Finish"));
    setButtonText(QWizard::CancelButton, WizardText("Cancel"));
    setMinimumSize(747, 636);

    // The pages come first because the helper takes references to the trees they create, and
    // loading the actions needs the helper.
    BuildActionPage();
    BuildChannelPage();
    BuildParametersPage();
    FHelper = std::make_unique<TActionDialogsHelper>(*FActionTree, *FParameterTree, true, settings, FResources);
    // Set before the actions are loaded, so that a selection change reported from then on reaches
    // the Next button.
    FHelper->OnActionChanged = [this] { FActionPage->Changed(); };
    FHelper->LoadAllActions(FProject.Modules());
    // The null list means no restriction to eligible channels; SetMacro may fill this side again
    // with one.
    Initiators().Fill(FProject.Modules(), TActionType::atInitiator, nullptr);
    connect(this, &QWizard::currentIdChanged, this, [this](int id) { PageEntered(id); });
    // Brings the counters, the DALI note and the Next button in line with the lists as they stand
    // at the start.
    TicksChanged();
}

// Defined here because the unique_ptr needs the complete helper type, which the header only
// declares. The helper goes with the members, before the base class deletes the child trees it
// refers to.
TMultipleActionsDialog::~TMultipleActionsDialog() = default;

void TMultipleActionsDialog::BuildActionPage()
{
    FActionPage = new TWizardStep(this);
    FActionPage->setTitle(WizardText("Select an action"));
    FActionPage->setSubTitle(WizardText("Please select the action that will be created"));
    auto* layout = new QVBoxLayout(FActionPage);
    FActionTree = new QTreeView(FActionPage);
    FActionTree->setObjectName(QStringLiteral("VSTA"));
    layout->addWidget(FActionTree);
    // FHelper is still null while the pages are being built, so the rule tests it before asking
    // for the map.
    FActionPage->Complete = [this] { return FHelper && FHelper->ActionMap() != nullptr; };
    setPage(wpAction, FActionPage);
}

// Creates the widgets of one side and stores them in it. The suffix keeps the object names of the
// two sides apart, as in btnCollapseI and btnCollapseS.
QWidget* TMultipleActionsDialog::BuildSide(TSide& side, const QString& suffix)
{
    auto* panel = new QWidget(FChannelPage);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Tight: the raised buttons bring their own margins, and both bars fit the narrowest wizard.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    const auto picture = [this](int index) { return FResources ? FResources->imgQuickbar.Icon(index) : QIcon(); };
    const auto tool = [&](const QString& text, const QString& name, int image) {
        auto* button = new QToolButton(panel);
        button->setText(text);
        button->setIcon(picture(image));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setObjectName(name + suffix);
        bar->addWidget(button);
        return button;
    };
    QToolButton* collapse = tool(WizardText("Collapse all"), QStringLiteral("btnCollapse"), QuickbarPicture::CollapseAll);
    QToolButton* expand = tool(WizardText("Expand all"), QStringLiteral("btnExpand"), QuickbarPicture::ExpandAll);
    side.ShowOnlySelected = new QCheckBox(WizardText("Show only selected"), panel);
    side.ShowOnlySelected->setObjectName(QStringLiteral("chkShowOnlySelected") + suffix);
    bar->addWidget(side.ShowOnlySelected);
    bar->addStretch(1);
    layout->addLayout(bar);

    // The proxy takes a reference to the model, so the model is created first. The panel is the
    // parent of both, which ties their lifetime to the page.
    side.Model = new TWizardChannelModel(panel);
    side.Model->SetResources(FResources);
    side.Proxy = new TWizardChannelProxy(*side.Model, panel);
    side.Tree = new QTreeView(panel);
    side.Tree->setObjectName(QStringLiteral("VST") + suffix);
    side.Tree->setModel(side.Proxy);
    side.Tree->setSortingEnabled(true);
    // Switching sorting on sorts by whatever column the header has at that moment, so the start
    // order by address is set afterwards.
    side.Tree->sortByColumn(TWizardChannelModel::wcAddress, Qt::AscendingOrder);
    side.Tree->setUniformRowHeights(true);
    // Otherwise the last column would compete for the spare width that the name column is to get.
    side.Tree->header()->setStretchLastSection(false);
    side.Tree->header()->setSectionResizeMode(TWizardChannelModel::wcName, QHeaderView::Stretch);
    side.Tree->header()->resizeSection(TWizardChannelModel::wcAddress, 56);
    side.Tree->header()->resizeSection(TWizardChannelModel::wcType, 70);
    layout->addWidget(side.Tree, 1);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(WizardText("Name or type:"), panel));
    side.Filter = new QLineEdit(panel);
    side.Filter->setObjectName(QStringLiteral("edtFilter") + suffix);
    side.Filter->setClearButtonEnabled(true);
    filterRow->addWidget(side.Filter, 1);
    layout->addLayout(filterRow);
    side.Categories = new TCategorySelectionFrame(panel);
    side.Categories->setObjectName(QStringLiteral("frmCategories") + suffix);
    // The box is found by its object name inside the frame; if no child has that name, nothing is
    // hidden and the wizard works on.
    if (auto* configuration = side.Categories->findChild<QWidget*>(QStringLiteral("chkConfiguration")))
        configuration->hide();
    side.Categories->SetCategories(WizardCategories);
    layout->addWidget(side.Categories);

    auto* selection = new QHBoxLayout;
    auto* selectAll = new QPushButton(WizardText("Select all visible"), panel);
    selectAll->setObjectName(QStringLiteral("btnSelectAll") + suffix);
    auto* deselectAll = new QPushButton(WizardText("Deselect all visible"), panel);
    deselectAll->setObjectName(QStringLiteral("btnDeselectAll") + suffix);
    selection->addWidget(selectAll);
    selection->addWidget(deselectAll);
    selection->addStretch(1);
    layout->addLayout(selection);
    side.Counter = new QLabel(panel);
    side.Counter->setObjectName(QStringLiteral("lblCount") + suffix);
    layout->addWidget(side.Counter);

    // The lambdas outlive this call and keep this pointer. It stays valid because the sides are an
    // array inside the dialog; moving them to a container that reallocates would break it.
    TSide* s = &side;
    connect(collapse, &QToolButton::clicked, side.Tree, &QTreeView::collapseAll);
    connect(expand, &QToolButton::clicked, side.Tree, &QTreeView::expandAll);
    connect(side.ShowOnlySelected, &QCheckBox::toggled, this, [this, s] { ApplyFilter(*s); });
    connect(side.Filter, &QLineEdit::textChanged, this, [this, s] { ApplyFilter(*s); });
    side.Categories->OnChange = [this, s] { ApplyFilter(*s); };
    connect(selectAll, &QPushButton::clicked, this, [s] { s->Model->TickVisible(true); });
    connect(deselectAll, &QPushButton::clicked, this, [s] { s->Model->TickVisible(false); });
    // TicksChanged uses both sides and the DALI note, so no tick may change before the whole
    // channel page is built.
    side.Model->OnTickChanged = [this] { TicksChanged(); };
    return panel;
}

void TMultipleActionsDialog::BuildChannelPage()
{
    FChannelPage = new TWizardStep(this);
    FChannelPage->setTitle(WizardText("Select the initiator(s) and subject(s)"));
    auto* layout = new QGridLayout(FChannelPage);
    auto* initiators = new QLabel(WizardText("Initiators"), FChannelPage);
    auto* subjects = new QLabel(WizardText("Subjects"), FChannelPage);
    for (QLabel* title : {initiators, subjects}) {
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
    }
    FArrow = new TActionArrow(FChannelPage);
    FArrow->setObjectName(QStringLiteral("pbArrow"));
    FArrow->setMinimumHeight(30);
    // The flag is read at the click, not when the page is built, so a SetMacro call made later
    // still turns the click off.
    FArrow->OnClick = [this] {
        if (!FWizardWithMacro)
            back();
    };
    auto* titleBar = new QHBoxLayout;
    titleBar->addWidget(initiators);
    titleBar->addWidget(FArrow, 1);
    titleBar->addWidget(subjects);
    layout->addLayout(titleBar, 0, 0, 1, 2);
    // Index 0 is the initiator side and index 1 the subject side; Initiators() and Subjects()
    // depend on this order.
    layout->addWidget(BuildSide(FSides[0], QStringLiteral("I")), 1, 0);
    layout->addWidget(BuildSide(FSides[1], QStringLiteral("S")), 1, 1);
    FDaliBand = new QLabel(
        WizardText("Please note that DALI actions will only be executed if the DALI device supports the functionality"),
        FChannelPage);
    FDaliBand->setObjectName(QStringLiteral("pnlDali"));
    FDaliBand->setWordWrap(true);
    FDaliBand->setStyleSheet(QStringLiteral("background: #fff4c2; border: 1px solid #d8b64a; padding: 4px;"));
    FDaliBand->hide();
    layout->addWidget(FDaliBand, 2, 0, 1, 2);
    // One tick on each side is enough. TicksChanged reports each change, which makes the wizard
    // ask this again.
    FChannelPage->Complete = [this] { return Initiators().TickedCount() > 0 && Subjects().TickedCount() > 0; };
    setPage(wpChannels, FChannelPage);
}

void TMultipleActionsDialog::BuildParametersPage()
{
    FParametersPage = new TWizardStep(this);
    FParametersPage->setTitle(WizardText("Select the parameter(s)"));
    FParametersPage->setSubTitle(WizardText("Please select the parameter(s)"));
    FParametersPage->setFinalPage(true);
    auto* layout = new QVBoxLayout(FParametersPage);
    FParameterTree = new QTreeView(FParametersPage);
    FParameterTree->setObjectName(QStringLiteral("VTP"));
    layout->addWidget(FParameterTree);
    setPage(wpParameters, FParametersPage);
}

// Call it before the wizard is shown, because the start page takes effect when the wizard starts.
// The title is appended to the caption, so a second call would append another.
void TMultipleActionsDialog::SetMacro(const TQuorixActionMacro& macro)
{
    FWizardWithMacro = true;
    if (!macro.Title().isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(": ") + macro.Title());
    if (macro.ActionMap()) {
        FHelper->SetActionMap(macro.ActionMap());
        // Remembering the map as the previous one makes EnterChannelPage see no change, so it
        // leaves alone the subjects filled and ticked below.
        FPreviousSelectedActionMap = macro.ActionMap();
        // As the start page it also has no Back button, through the option set in the constructor.
        setStartId(wpChannels);
    }
    FArrow->setCursor(Qt::ArrowCursor);
    const auto fill = [this](TSide& side, TActionType type, bool has, const TChannelArray& eligible,
                             const TChannelArray& selected, bool expand) {
        // An empty eligible list is not the same as none: it is passed on as an empty list, while
        // a macro without one passes null.
        side.Model->Fill(FProject.Modules(), type, has ? &eligible : nullptr);
        // Ticks come after the fill, since they refer to the channels now in the model.
        side.Model->Tick(selected);
        const bool ticked = side.Model->TickedCount() > 0;
        // A side with preselected channels opens showing just those; without any, the box is
        // cleared so that the list does not start out empty.
        side.ShowOnlySelected->setChecked(ticked);
        if (ticked && expand)
            side.Tree->expandAll();
    };
    fill(FSides[0], TActionType::atInitiator, macro.HasEligibleInitiators(), macro.EligibleInitiators(),
         macro.SelectedInitiators(), true);
    fill(FSides[1], TActionType::atSubject, macro.HasEligibleSubjects(), macro.EligibleSubjects(),
         macro.SelectedSubjects(), false);
    // The check box triggers the filter only if its state changes, so the subjects are filtered
    // here in any case. The initiators get the same in showEvent.
    ApplyFilter(FSides[1]);
}

void TMultipleActionsDialog::showEvent(QShowEvent* event)
{
    // The initiators may have been filled without a filter run, in the constructor or in SetMacro,
    // so they are filtered before the base class handles the event.
    ApplyFilter(FSides[0]);
    QWizard::showEvent(event);
}

void TMultipleActionsDialog::ApplyFilter(TSide& side)
{
    // The model gets the new criteria first, so that the proxy refilters by them and not by the
    // previous ones.
    side.Model->ApplyFilter({side.Categories->Categories(), side.Filter->text(), side.ShowOnlySelected->isChecked()});
    side.Proxy->Refilter();
}

void TMultipleActionsDialog::TicksChanged()
{
    for (TSide& side : FSides) {
        const int count = side.Model->TickedCount();
        side.Counter->setText(ChannelCountText(count));
        // Maroon marks the side whose missing tick keeps the Next button disabled; an empty style
        // sheet restores the normal colour.
        side.Counter->setStyleSheet(count == 0 ? QStringLiteral("color: maroon;") : QString());
    }
    const TChannelArray subjects = Subjects().Ticked();
    // One ticked subject whose parent module is a TDali, or derived from it, is enough to show the
    // note. With no subject ticked any_of gives false and the note is hidden.
    FDaliBand->setVisible(std::any_of(subjects.begin(), subjects.end(), [](const TChannel* channel) {
        return dynamic_cast<const TDali*>(&channel->Parent()) != nullptr;
    }));
    FChannelPage->Changed();
}

void TMultipleActionsDialog::PageEntered(int id)
{
    // Reached when going back as well as forward. The action page needs no preparation, and the id
    // -1 of a wizard without a current page matches neither case.
    if (id == wpChannels)
        EnterChannelPage();
    else if (id == wpParameters)
        EnterParametersPage();
}

void TMultipleActionsDialog::EnterChannelPage()
{
    const TQuorixActionMap* map = ActionMap();
    if (!map)
        return;
    FChannelPage->setSubTitle(Format(WizardText("Please select the initiator(s) who command the '%s' action and the "
                                                "subject(s) who perform the '%s' action"),
                                     {map->Name(), map->Name()}));
    FArrow->SetLabel(map->Name());
    FArrow->setToolTip(GetActionMapTitle(*map));
    // Shows a hand just where a click on the arrow leads back to the action page.
    FArrow->setCursor(FWizardWithMacro ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (map != FPreviousSelectedActionMap) {
        const TChannelArray eligible = GetInitiatorChannelsForActionMap(FProject, map);
        Subjects().Fill(FProject.Modules(), TActionType::atSubject, &eligible);
        ApplyFilter(FSides[1]);
        TicksChanged();
    }
}

void TMultipleActionsDialog::EnterParametersPage()
{
    // The order matters: the parameters are worked out from the subjects, and the rows are built
    // from the parameters.
    FHelper->SetSubjects(GetSubjects());
    FHelper->FigureOutParameters();
    FHelper->UpdateParameterRows();
    // Nothing to choose: the action's parameters, if any, are placeholders without a row.
    if (FHelper->ParameterModel().rowCount() == 0)
        accept();
}

bool TMultipleActionsDialog::validateCurrentPage()
{
    // QWizard calls this for Next and Finish but not for Back. The check sits on the channel page
    // because map, initiators and subjects are all known there, before any parameter is edited.
    if (currentId() == wpChannels) {
        const TMacroCapacity capacity = CountMacroLinks(FProject, GetInitiators(), GetSubjects(), ActionMap());
        // With 8 possible out of 10 needed the question reads "Only 8 of the 10", and an answer
        // other than OK keeps the user on the page. Equal counts, also 0 and 0 when all links
        // already exist, pass without a question.
        if (capacity.Possible < capacity.Needed
            && AskWarningOkCancel(Format(WizardText("Not all actions can be written, max. number of actions will be "
                                                    "exceeded. We recommend using an intermediary (virtual) "
                                                    "channel.\r\n\r\nOnly %d of the %d actions can be "
                                                    "written.\r\n\r\nDo you want to write these actions?"),
                                         {capacity.Possible, capacity.Needed}))
                   != TModalResult::mrOk)
            return false;
    }
    // The base class still has to run, as it asks the page's own validatePage().
    return QWizard::validateCurrentPage();
}

TChannelArray TMultipleActionsDialog::GetInitiators() const
{
    return Initiators().Ticked();
}

TChannelArray TMultipleActionsDialog::GetSubjects() const
{
    return Subjects().Ticked();
}

const TQuorixActionMap* TMultipleActionsDialog::ActionMap() const
{
    // Null as long as no action is selected and no map is preset, so callers have to test it.
    return FHelper->ActionMap();
}

const TQuorixActionParameterList& TMultipleActionsDialog::GetParameters() const
{
    // A reference into the helper, which ends with the dialog. The list is worked out again on
    // each entry to the parameter page, so a caller that needs it longer has to copy it.
    return FHelper->Parameters();
}

std::vector<uint8_t> TMultipleActionsDialog::GetParameterValues()
{
    return FHelper->ParameterValues();
}

} // namespace Quorix
