// The energy management wizard and its dialogs through their widgets, and through the main
// window's command against the simulated bus.
#include "forms/tools/DimmerReplacementWizard.h"
#include "forms/tools/EnergyDialogs.h"
#include "forms/tools/EnergyMonitoringForm.h"
#include "forms/tools/EnergyWiring.h"
#include "forms/tools/InstallationToolsFixture.h"

#include "app/QxApp/EditRules.h"

#include "support/MarkedTranslation.h"
#include "support/Screenshots.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>

#include <deque>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Type, build and address. This module supplies the four counter inputs that the tests fill up.
const TToolModule EnergyMeters{TModuleType::KMQ34, 0x1400, 0x41};
// Its relays are the channels offered for consumers. It has no row in the list of display
// functions.
const TToolModule EnergyRelays{TModuleType::KMQ16, 0x1409, 0x51};
const TToolModule EnergyDisplay{TModuleType::KMQ19, 0x1300, 0x61};
// This panel offers seven functions against three for the display above, since it can light up as
// well.
const TToolModule EnergyEdgeLit{TModuleType::KMQ51_20, 0x2310, 0x71};

// Looks a child up by name at any depth and throws with that name if it is missing. Callers get a
// reference and need no null check. Wizard pages that are not current are searched too, so a test
// can use their widgets without turning to them.
template <typename T>
T& Find(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::runtime_error(std::string("no child ") + name);
    return *child;
}

// The dialogs opened by the wizard are answered from a queue. Consumer and Counter produce
// ready-made steps for it, Answer loads it, and each window that opens uses up one step in order.
class EnergyWizardTest : public TInstallationToolsFixture
{
protected:
    // The installed handler holds a pointer to this fixture, so it is taken out before the fixture
    // goes.
    ~EnergyWizardTest() override { SetMessageBoxAnswerer({}); }

    // Puts the modules into the project alone. The tests that need them on the simulated bus add
    // them there themselves.
    void AddToProject(std::initializer_list<TToolModule> modules)
    {
        for (const TToolModule& m : modules)
            AddModule(Project, m.Type, m.Build, m.Address);
    }
    // The builder belongs to the project and not to a wizard, so what is entered in one wizard is
    // still there when the next one opens.
    TEnergyMonitoringBuilder& Builder() { return Project.EnergyMonitoringBuilder(); }

    // The windows that open next are answered in turn by these steps.
    void Answer(std::deque<std::function<void(QDialog&)>> steps)
    {
        // Replaces whatever steps were left, so one call must name all the windows still to come.
        Steps = std::move(steps);
        SetDialogAnswerer([this](QDialog& dialog) {
            // A window that no step was planned for fails the test with its name.
            ASSERT_FALSE(Steps.empty()) << dialog.objectName().toStdString();
            // The step is moved out and removed from the queue before it runs, because it may
            // itself open a window or call Answer, and both change the queue.
            auto step = std::move(Steps.front());
            Steps.pop_front();
            step(dialog);
        });
    }
    // Message boxes answered with the button, their texts kept in Messages.
    void AnswerMessages(QMessageBox::StandardButton button)
    {
        // The button is fixed when this is called, so a different reply needs another call. It is
        // given to each box alike, whether a question or a notice.
        SetMessageBoxAnswerer([this, button](QMessageBox& box) {
            Messages << box.text();
            return button;
        });
    }

    // The consumer dialog filled in and closed with OK.
    static std::function<void(QDialog&)> Consumer(const QString& name, int watts)
    {
        // Name and consumption are copied into the step, since it runs later, when the dialog
        // opens.
        return [name, watts](QDialog& dialog) {
            Find<QLineEdit>(dialog, "txtName").setText(name);
            Find<QSpinBox>(dialog, "txtConsumption").setValue(watts);
            Find<QPushButton>(dialog, "btnOk").click();
        };
    }
    // The counter dialog with the meter and type rows chosen, closed with OK.
    static std::function<void(QDialog&)> Counter(int presetRow, int typeRow)
    {
        return [presetRow, typeRow](QDialog& dialog) {
            // The meter comes first: choosing it refills the list of types and selects its first
            // row, so a type chosen earlier would be lost.
            Find<QListWidget>(dialog, "lstPresets").setCurrentRow(presetRow);
            Find<QListWidget>(dialog, "lstTypes").setCurrentRow(typeRow);
            Find<QPushButton>(dialog, "btnOk").click();
        };
    }

    std::deque<std::function<void(QDialog&)>> Steps;
};

} // namespace

// The wizards' buttons carry the program's own texts, translated with its other texts, not Qt's.
TEST_F(EnergyWizardTest, WizardButtonsAreTheProgramsOwnTexts)
{
    // Installed before the wizards are built. It marks the texts of this context with "~", so a
    // button still showing Qt's own text would lack the mark.
    const QuorixTest::TMarkedTranslation ours("QxCommon");
    TEnergyMonitoringForm energy(nullptr, Project, Builder());
    TDimmerReplacementWizard dimmer(nullptr, Project);
    // The casts give both wizards one pointer type, which the braced list needs.
    for (QWizard* wizard : {static_cast<QWizard*>(&energy), static_cast<QWizard*>(&dimmer)}) {
        SCOPED_TRACE(wizard->objectName().toStdString());
        EXPECT_EQ(wizard->buttonText(QWizard::BackButton), "~< &Back");
        EXPECT_EQ(wizard->buttonText(QWizard::NextButton), "~&Next >");
        EXPECT_EQ(wizard->buttonText(QWizard::FinishButton), "~&Finish");
        EXPECT_EQ(wizard->buttonText(QWizard::CancelButton), "~Cancel");
    }
}

// The wiring diagram's labels are texts of the program: drawn in the interface's language.
TEST_F(EnergyWizardTest, TheWiringDiagramIsLabelledInTheInterfacesLanguage)
{
    // Drawn before the marked translation is installed, so it is the picture to compare with.
    const QImage english = EnergyWiringPicture(1).toImage();
    const QuorixTest::TMarkedTranslation translated("QxEnergyWizard");
    const QImage marked = EnergyWiringPicture(1).toImage();
    // Same size but other pixels: the labels follow the translation while the diagram keeps its
    // dimensions.
    EXPECT_EQ(marked.size(), english.size());
    EXPECT_NE(marked, english);
}

// Follows the maximum from the idle value through an added consumer to a value of the user's own,
// and on the way tests what the consumer dialog refuses. At the end it takes pictures while
// stepping through the wizard.
TEST_F(EnergyWizardTest, AutoMaximumIsIdlePlusConsumersAndAConsumerNeedsANameAndAConsumption)
{
    AddToProject({EnergyRelays});
    TEnergyMonitoringForm form(nullptr, Project, Builder());
    form.show();
    auto& max = Find<QSpinBox>(form, "txtMaxConsumption");
    // The automatic maximum is on at first, so the field shows a computed value and takes no
    // input.
    EXPECT_FALSE(max.isEnabled());
    Find<QSpinBox>(form, "txtIdleConsumption").setValue(300);
    // No consumers yet, so the maximum equals the idle consumption.
    EXPECT_EQ(max.value(), 300);

    Answer({[&](QDialog& dialog) {
        auto& name = Find<QLineEdit>(dialog, "txtName");
        // The name follows the chosen relay until one is typed.
        EXPECT_EQ(name.text(), TEnergyMonitoringBuilder::GetSelectableConsumerChannels(Project.Modules(),
                                                                                      Builder().Consumers(), nullptr)
                                   .front()
                                   ->GetCaption());
        // OK is pressed twice with something missing, first the name and then the consumption.
        // Each press must give its own message and leave the dialog open.
        name.clear();
        Find<QPushButton>(dialog, "btnOk").click();
        name.setText("Boiler");
        Find<QPushButton>(dialog, "btnOk").click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(SaveScreenshot(dialog, "EnergyConsumerSelectionDialog"));
        // The ready-made step is applied at once to the dialog already open; it does not go
        // through the queue.
        Consumer("Boiler", 2000)(dialog);
    }});
    Find<QPushButton>(form, "btnAddConsumer").click();
    EXPECT_EQ(Messages, QStringList({"Please insert a name for the consumer.",
                                     "Please insert a consumption value for the consumer."}));
    ASSERT_EQ(Builder().Consumers().Count(), 1);
    EXPECT_EQ(Builder().Consumers().GetItem(0)->Caption(), "Boiler");
    // 300 idle and 2000 for the boiler. The builder holds the same sum as the field.
    EXPECT_EQ(max.value(), 2300);
    EXPECT_EQ(Builder().GetMaxConsumption(), 2300u);
    EXPECT_EQ(Find<QTreeWidget>(form, "lstConsumers").topLevelItem(0)->text(1), "2000 W");

    // A level chosen in the limits list is stored at once; without "Auto" the maximum is the user's.
    auto& level = Find<QComboBox>(form, "cmbLevel0");
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the signal is sent by hand.
    level.setCurrentIndex(2);
    Q_EMIT level.activated(2);
    EXPECT_EQ(Builder().Consumers().GetItem(0)->Level(), TEnergyConsumerActivationLevel::calInjecting);
    // Unticking frees the field but keeps the 2300 it showed, so the user starts from the computed
    // value.
    Find<QCheckBox>(form, "chkAutoMaxConsumption").setChecked(false);
    EXPECT_TRUE(max.isEnabled());
    EXPECT_EQ(Builder().GetMaxConsumption(), 2300u);
    // With the automatic maximum on, an idle value of 100 would give 2100. The 5000 must stay.
    max.setValue(5000);
    Find<QSpinBox>(form, "txtIdleConsumption").setValue(100);
    EXPECT_EQ(max.value(), 5000);
    EXPECT_EQ(Builder().GetMaxConsumption(), 5000u);

    EXPECT_FALSE(Find<QLabel>(form, "imgWiring").pixmap().isNull());
    for (int page = 0; page < 6; ++page) {
        EXPECT_TRUE(SaveScreenshot(form, QStringLiteral("EnergyMonitoringForm%1").arg(page)));
        form.next();
    }
}

// Chooses one meter after another and checks three effects: how many types are offered, whether
// the pulse table may be used, and which row of the table is chosen.
TEST_F(EnergyWizardTest, TheCounterDialogOffersTypesByMeterAndKeepsPulsesThatAMeterCannotTake)
{
    AddToProject({EnergyMeters});
    const std::vector<TChannel*> channels = TEnergyMonitoringBuilder::GetSelectableCounterChannels(
        Project.Modules(), Builder().Counters(), nullptr);
    ASSERT_EQ(channels.size(), 4u);
    // The last argument is null, so no existing counter is edited and the dialog starts with its
    // defaults: first meter, first input, and the table row for factor 1.00 with 10 pulses.
    TEnergyCounterSelectionDialog dialog(nullptr, channels, nullptr);
    auto& presets = Find<QListWidget>(dialog, "lstPresets");
    auto& table = Find<QListWidget>(dialog, "lstCounterTable");
    auto& types = Find<QListWidget>(dialog, "lstTypes");
    ASSERT_EQ(table.count(), EnergyCounterTableSize);
    EXPECT_EQ(presets.currentRow(), 0);
    EXPECT_EQ(Find<QListWidget>(dialog, "lstChannels").currentRow(), 0);
    EXPECT_EQ(table.currentRow(), FindPowerSettingIndex(TEnergyCounterFactor::ef1_00, 10));

    // TableEnabled tells whether the user may choose the pulses. Where it is false the meter
    // dictates them, and the table still shows their row if it has one.
    const struct
    {
        int Preset;
        int Types;
        bool TableEnabled;
        int TableRow; // -1: the row chosen before stays
    } cases[] = {
        {1, 3, false, FindPowerSettingIndex(TEnergyCounterFactor::ef1_00, 5)},
        {2, 1, false, FindPowerSettingIndex(TEnergyCounterFactor::ef1_00, 10)},
        {5, 1, false, FindPowerSettingIndex(TEnergyCounterFactor::ef1_00, 8)},
        {7, 3, true, FindPowerSettingIndex(TEnergyCounterFactor::ef1_00, 1)},
        {6, 1, true, FindPowerSettingIndex(TEnergyCounterFactor::ef1_00, 1)},
        // The wind-speed meter's 250 pulses are not in the table.
        {8, 1, false, -1},
    };
    for (const auto& c : cases) {
        // Each case starts from row 120. A meter without a row of its own must leave it there, and
        // a row left over from the case before cannot pass for that.
        const int before = 120;
        table.setCurrentRow(before);
        presets.setCurrentRow(c.Preset);
        EXPECT_EQ(types.count(), c.Types) << c.Preset;
        EXPECT_EQ(types.currentRow(), 0) << c.Preset;
        EXPECT_EQ(types.item(0)->text(), "Consumption");
        EXPECT_EQ(table.isEnabled(), c.TableEnabled) << c.Preset;
        EXPECT_EQ(table.currentRow(), c.TableRow < 0 ? before : c.TableRow) << c.Preset;
    }
    dialog.show();
    EXPECT_TRUE(SaveScreenshot(dialog, "EnergyCounterSelectionDialog"));
    // The last case was meter 8, which kept row 120, and the selection returns both.
    EXPECT_EQ(dialog.Selection()->CounterTableIndex(), 120);
    EXPECT_EQ(dialog.Selection()->CounterPresetIndex(), 8);
}

// Fills the four inputs, runs out of them, then edits the second counter and deletes it, with the
// list, the builder and the freed input checked along the way.
TEST_F(EnergyWizardTest, CountersAreAddedEditedAndDeletedUntilNoInputIsLeft)
{
    AddToProject({EnergyMeters});
    TEnergyMonitoringForm form(nullptr, Project, Builder());
    form.show();
    auto& add = Find<QPushButton>(form, "btnAddCounter");
    auto& list = Find<QTreeWidget>(form, "lstCounters");
    EXPECT_FALSE(Find<QPushButton>(form, "btnEditCounter").isEnabled());
    // Four steps for five clicks: the fifth finds no free input and must end in a message. If a
    // dialog opened instead, the empty queue would fail the test.
    Answer({Counter(0, 1), Counter(2, 0), Counter(7, 2), Counter(0, 0)});
    for (int i = 0; i < 5; ++i)
        add.click();
    EXPECT_EQ(Messages, QStringList{"There are no more counter channels available for use. Please add an additional "
                                    "KMQ34 to the installation."});
    ASSERT_EQ(Builder().Counters().Count(), 4);
    // The columns hold the meter, the type and the input. Row 0 was made with type row 1, which
    // reads "Injection" for that meter.
    EXPECT_EQ(list.topLevelItem(0)->text(0), "FIN7M.24.8.230.0110");
    EXPECT_EQ(list.topLevelItem(0)->text(1), "Injection");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "Solar production");
    // Kept to show that editing leaves the counter on its input and that deleting gives the input
    // back.
    TChannel* second = Builder().Counters().GetItem(1)->Channel();
    EXPECT_EQ(list.topLevelItem(1)->text(2), second->Parent().FullCaption() + " - " + second->GetFullCaption());

    // Editing keeps the counter's own input eligible and shows what it holds.
    list.setCurrentItem(list.topLevelItem(1));
    Answer({[&](QDialog& dialog) {
        auto& channels = Find<QListWidget>(dialog, "lstChannels");
        // All four inputs are in use, so the list can hold no other than the counter's own.
        EXPECT_EQ(channels.count(), 1);
        EXPECT_EQ(channels.currentRow(), 0);
        EXPECT_EQ(Find<QListWidget>(dialog, "lstPresets").currentRow(), 2);
        Find<QListWidget>(dialog, "lstPresets").setCurrentRow(5);
        Find<QPushButton>(dialog, "btnOk").click();
    }});
    Find<QPushButton>(form, "btnEditCounter").click();
    EXPECT_EQ(Builder().Counters().GetItem(1)->CounterPresetIndex(), 5);
    EXPECT_EQ(Builder().Counters().GetItem(1)->Channel(), second);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "Kestrova Q80");

    Messages.clear();
    AnswerMessages(QMessageBox::No);
    // The row is selected before each click on the button, so both attempts aim at the same
    // counter.
    list.setCurrentItem(list.topLevelItem(1));
    Find<QPushButton>(form, "btnDeleteCounter").click();
    EXPECT_EQ(Builder().Counters().Count(), 4);
    AnswerMessages(QMessageBox::Yes);
    list.setCurrentItem(list.topLevelItem(1));
    Find<QPushButton>(form, "btnDeleteCounter").click();
    // The question came both times; after No the count stayed at four, and after Yes it fell to
    // three.
    EXPECT_EQ(Messages, QStringList(2, "Do you wish to remove this energy counter?"));
    EXPECT_EQ(Builder().Counters().Count(), 3);
    EXPECT_FALSE(Builder().Counters().HasChannel(second));
}

// Opens the wizard twice on one project. The second must find the two selections of the first,
// with the ticked function, and not add another pair.
TEST_F(EnergyWizardTest, OpeningTwiceKeepsOneFunctionSelectionPerPanel)
{
    AddToProject({EnergyRelays, EnergyDisplay, EnergyEdgeLit});
    // Gives the number of functions under each panel, in the order of the list.
    const auto functionRows = [](QTreeWidget& tree) {
        std::vector<int> rows;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            rows.push_back(tree.topLevelItem(i)->childCount());
        return rows;
    };
    {
        // This wizard is gone before the next one opens, so what the second shows can come from
        // the builder alone. It is neither shown nor finished: ticking a function is enough to
        // store it.
        TEnergyMonitoringForm form(nullptr, Project, Builder());
        auto& tree = Find<QTreeWidget>(form, "lstFunctions");
        // The LCD panel shows counters; the edge-lit OLED panel shows them and lights up.
        EXPECT_EQ(functionRows(tree), (std::vector<int>{3, 7}));
        tree.topLevelItem(1)->child(4)->setCheckState(1, Qt::Checked);
    }
    TEnergyMonitoringForm again(nullptr, Project, Builder());
    // Two panels, two selections, even after the second opening. The relay module adds none.
    ASSERT_EQ(Builder().Functions().Count(), 2);
    // A reference to the stored selection, so the last check sees the effect of the unticking
    // directly.
    const TEnergyFunctionSelection& edgeLit = *Builder().Functions().GetItem(1);
    EXPECT_EQ(edgeLit.Module(), Project.Modules().GetByAddress(EnergyEdgeLit.Address));
    EXPECT_EQ(edgeLit.Functions(), TEnergyFunctions{TEnergyFunction::efLightUpConsumption});
    auto& tree = Find<QTreeWidget>(again, "lstFunctions");
    EXPECT_EQ(tree.topLevelItem(1)->child(4)->checkState(1), Qt::Checked);
    again.show();
    // Turns the pages until the fifth, index 4, which holds the functions, because the rows have
    // no settled size until their page is shown.
    while (again.currentId() != again.pageIds()[4])
        again.next();
    // Each function's text shows whole, beside the margins the list keeps around a text.
    const int margins = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
    const QAbstractItemModel& rows = *tree.model();
    for (int i = 0; i < rows.rowCount(); ++i)
        for (int j = 0; j < rows.rowCount(rows.index(i, 0)); ++j) {
            const QModelIndex function = rows.index(j, 0, rows.index(i, 0));
            const QString text = function.data().toString();
            // A narrower cell would cut the text off with an ellipsis.
            EXPECT_GE(tree.visualRect(function).width(), tree.fontMetrics().horizontalAdvance(text) + margins)
                << text.toStdString();
        }
    EXPECT_TRUE(SaveScreenshot(again, "EnergyMonitoringFormFunctions"));
    tree.topLevelItem(1)->child(4)->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(edgeLit.Functions().IsEmpty());
}

// The last page lists, per module, what "Finish" will write; with nothing set up it says so.
TEST_F(EnergyWizardTest, TheLastPageShowsWhatFinishWillChange)
{
    AddToProject({EnergyMeters, EnergyRelays, EnergyDisplay});
    // Turns the pages to the last one and flattens its tree into lines. A node reads "first |
    // second", or the first column alone if the second is empty, and children are indented by two
    // spaces.
    const auto changes = [](TEnergyMonitoringForm& form) {
        form.show();
        // Each page is passed with next, as in use, so the last page is prepared from what the
        // earlier ones hold.
        while (!form.currentPage()->isFinalPage())
            form.next();
        QStringList rows;
        auto& list = Find<QTreeWidget>(form, "lstChanges");
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem& node = *list.topLevelItem(i);
            rows << (node.text(1).isEmpty() ? node.text(0) : node.text(0) + " | " + node.text(1));
            for (int c = 0; c < node.childCount(); ++c)
                rows << "  " + node.child(c)->text(0) + " | " + node.child(c)->text(1);
        }
        return rows;
    };
    {
        TEnergyMonitoringForm empty(nullptr, Project, Builder());
        EXPECT_EQ(changes(empty), QStringList{"Nothing is set up: 'Finish' changes no module."});
    }

    TEnergyMonitoringForm form(nullptr, Project, Builder());
    // Both steps are loaded in advance: the first button opens the counter dialog, the second the
    // consumer dialog.
    Answer({Counter(2, 0), Consumer("Boiler", 2000)});
    Find<QPushButton>(form, "btnAddCounter").click();
    Find<QPushButton>(form, "btnAddConsumer").click();
    // The form is not shown yet and this page is not current, but its widgets exist and store what
    // is ticked.
    Find<QTreeWidget>(form, "lstFunctions").topLevelItem(0)->child(0)->setCheckState(1, Qt::Checked);
    const TModules& modules = Project.Modules();
    const auto caption = [&](const TToolModule& m) { return modules.GetByAddress(m.Address)->FullCaption(); };
    // The modules come in project order and the limits last. The maximum is 0 idle plus 2000 for
    // the boiler.
    EXPECT_EQ(changes(form),
              (QStringList{caption(EnergyMeters),
                           "  " + Builder().Counters().GetItem(0)->Channel()->GetFullCaption()
                               + " | Energy counter KMQ70: Consumption",
                           caption(EnergyRelays),
                           "  " + Builder().Consumers().GetItem(0)->Channel()->GetFullCaption()
                               + " | Consumer \"Boiler\": 2000 W, Under maximum consumption",
                           caption(EnergyDisplay), "  Function | Add a display for energy consumption",
                           "Limits | Max. consumption 2000 W, min. injection 0 W"}));
    EXPECT_TRUE(SaveScreenshot(form, "EnergyMonitoringFormComplete"));
}

// Covers two ways of not changing modules: leaving the wizard, which keeps the entries in the
// project, and "Finish" with a set-up that is refused.
TEST_F(EnergyWizardTest, CancelKeepsTheEntriesAndAnInvalidSetUpChangesNoImage)
{
    AddToProject({EnergyMeters, EnergyRelays});
    // A copy of each module's whole image, taken before any wizard opens.
    std::vector<std::vector<uint8_t>> images;
    for (const TModule* module : Project.Modules())
        images.push_back(module->Memory().ReadArray(0, module->Memory().Size()));
    {
        TEnergyMonitoringForm form(nullptr, Project, Builder());
        form.show();
        Answer({Consumer("Boiler", 2000)});
        Find<QPushButton>(form, "btnAddConsumer").click();
        AnswerMessages(QMessageBox::No);
        // Closing asks first: No keeps the wizard open, Yes closes it as rejected.
        form.reject();
        EXPECT_TRUE(form.isVisible());
        AnswerMessages(QMessageBox::Yes);
        form.reject();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // The consumer survived the cancelled wizard, because it is stored in the project's builder.
    // The second wizard below starts with it.
    ASSERT_EQ(Builder().Consumers().Count(), 1);

    TEnergyMonitoringForm form(nullptr, Project, Builder());
    form.show();
    while (!form.currentPage()->isFinalPage())
        form.next();
    Messages.clear();
    form.button(QWizard::FinishButton)->click();
    // The boiler's level compares against measured consumption and wants two counters, and none is
    // set up, so "Finish" reports this and the wizard stays open.
    EXPECT_EQ(Messages, QStringList{"The use of the \"Under maximum consumption\" activation level requires at least "
                                    "2 \"Consumption\" counter(s)."});
    EXPECT_TRUE(form.isVisible());
    // Runs along with the modules in the same order in which the copies were taken.
    int i = 0;
    for (const TModule* module : Project.Modules())
        EXPECT_EQ(module->Memory().ReadArray(0, module->Memory().Size()), images[std::size_t(i++)]) << module->FullCaption().toStdString();
}

// The whole way: the wizard from the main window's command, a quick write to the simulated bus,
// then a quick read that must bring back what was deliberately spoilt in the model.
TEST_F(EnergyWizardTest, FinishThenAQuickWriteCarriesTheSetUpToTheModules)
{
    const std::vector<TToolModule> modules{EnergyMeters, EnergyRelays};
    for (const TToolModule& m : modules)
        AddSimulated(m);
    auto form = Connected(modules);
    TModule* meters = Detect(*form, EnergyMeters.Address);
    TModule* relays = Detect(*form, EnergyRelays.Address);
    ASSERT_TRUE(meters && relays);
    // Marks both images as written, so the changes found after "Finish" come from the wizard.
    MarkWritten(*meters);
    MarkWritten(*relays);

    // The one planned window is the wizard itself. Its step loads the queue anew for the three
    // dialogs opened from inside it.
    Answer({[&](QDialog& shown) {
        auto& wizard = dynamic_cast<TEnergyMonitoringForm&>(shown);
        // Two consumption counters, since the consumer's level needs at least that many for
        // "Finish" to be accepted.
        Answer({Counter(2, 0), Counter(2, 0), Consumer("Boiler", 2000)});
        wizard.next();
        Find<QPushButton>(wizard, "btnAddCounter").click();
        Find<QPushButton>(wizard, "btnAddCounter").click();
        wizard.next();
        Find<QPushButton>(wizard, "btnAddConsumer").click();
        while (!wizard.currentPage()->isFinalPage())
            wizard.next();
        wizard.button(QWizard::FinishButton)->click();
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    }});
    ASSERT_TRUE(Trigger(*form, TCommandId::actEnergyManagement));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    TChannel* maxConsumption = form->Project().EnergyMonitoringBuilder().MaxConsumptionChannel();
    ASSERT_NE(maxConsumption, nullptr);
    TChannel* relay = form->Project().EnergyMonitoringBuilder().Consumers().GetItem(0)->Channel();
    // "Finish" gave the relay a single link, and its action is remembered for the comparison after
    // reading back.
    ASSERT_EQ(relay->Actions().Count(), 1);
    const int32_t followsCounter = relay->Actions().GetAction(0)->Id();
    ASSERT_TRUE(meters->Memory().HasChanges());
    ASSERT_TRUE(relays->Memory().HasChanges());

    // Replaces the wizard's steps: from here on, a dialog that is not part of a transfer is a
    // failure.
    AnswerLettingTransfersRun([](QDialog& dialog) { FAIL() << dialog.objectName().toStdString(); });
    for (TModule* module : {meters, relays}) {
        form->SelectModuleNode(module);
        ASSERT_TRUE(Trigger(*form, TCommandId::actQuickWrite));
        const TSimulatedModule& twin = *Bus.Modules().Module(module->MainAddress());
        // The simulated module is compared with the image byte by byte. Write-protected bytes are
        // passed over, because a write does not carry them to the module.
        for (int addr = 0; addr < module->GetTruncatedMemorySize(); ++addr) {
            if (module->Memory().WriteProtected(addr))
                continue;
            ASSERT_EQ(twin.Byte(addr), module->Memory().Data(addr)) << module->FullCaption().toStdString() << addr;
        }
    }
    // The module read back holds the counter settings and the link.
    maxConsumption->SetCaption("changed");
    relay->Actions().Clear();
    form->SelectModuleNode(meters);
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    form->SelectModuleNode(relays);
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    EXPECT_EQ(maxConsumption->GetCaption(), "Max. consumption");
    // Ten pulses belong to meter row 2, which both counters were given in the wizard.
    EXPECT_EQ(GetInterface<IEnergyCounterSettings>(maxConsumption).GetEnergyCounterSettings().Pulses(), 10);
    EXPECT_TRUE(relay->Actions().Contains(maxConsumption, followsCounter));
}

// Pastes a name that breaks both rules at once: it has characters that cannot be stored and is
// longer than the relay's caption.
TEST_F(EnergyWizardTest, AConsumerNameIsOneTheRelayCanStore)
{
    AddToProject({EnergyRelays});
    TChannel* relay =
        TEnergyMonitoringBuilder::GetSelectableConsumerChannels(Project.Modules(), Builder().Consumers(), nullptr).front();
    TEnergyConsumerSelectionDialog dialog(nullptr, {relay}, nullptr);
    dialog.show();
    auto& name = Find<QLineEdit>(dialog, "txtName");
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Küche ☃ 温度 and the garden shed"));
    name.selectAll();
    QTest::keyClick(&name, Qt::Key_V, Qt::ControlModifier);
    // With a size of 0 the expected text would be empty, and an edit that had lost everything
    // would pass.
    ASSERT_GT(relay->CaptionSize(), 0);
    EXPECT_EQ(name.text(), QString::fromUtf16(u"Küche ? ?? and the garden shed").left(relay->CaptionSize()));
    // The cast gives null both when there is no notice and when it is not a label, so one check
    // covers both.
    const auto* notice = qobject_cast<const QLabel*>(EditNotice(name));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Characters that a module cannot store were replaced by \"?\". The name "
                                             "was cut to %1 characters.")
                                  .arg(relay->CaptionSize()));
}
