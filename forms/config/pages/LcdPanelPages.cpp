/*
 * Builds three configuration tabs over one TKMQ19 module: the LCD text pages with their buttons,
 * the backlight switches and timers, and the preferences. The constructors create the widgets,
 * BindFields ties them to the module through pairs of getters and setters, and Load shows the
 * stored values. BindFields has to run before Load, because it fills in the pointers that Load and
 * the commands rely on. The page editor uses one set of bindings for all LCD pages and looks up
 * FPage at each access, while the backlight list writes its switches straight into the channels.
 */
#include "forms/config/pages/LcdPanelPages.h"

#include "forms/common/TimeBox.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/LedBacklightPages.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/EditRules.h"

#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const LcdPanelContext = "ConfigFrmQ19";
// Marks the item that ShowUnlistedChoice added.
constexpr int UnlistedRole = Qt::UserRole + 7;

// The name lets BindFields find the spin again with findChild. No range is set here, since
// BindPercent hands the limits to the binder together with the accessors.
QSpinBox* PercentSpin(const char* name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setSuffix(PercentText(QString()));
    return spin;
}

// A line of the LCD: a 16-character edit in a fixed font with its "&Align" button, which trims the
// text and pads it with blanks. The module holds the line as it holds names (AttachNameRules).
// Typing and aligning are the user's edits.
TCompoundControl LcdLine(int number)
{
    auto* host = new QWidget;
    // The layout makes edit and button children of the host, so they live and die with the row.
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("txtLine%1").arg(number));
    AttachNameRules(*edit, TLcdPageEditor::LineSize);
    edit->setFont(QFont(QStringLiteral("Monospace")));
    // Room for 20 wide letters, four more than the line holds, so that a full line shows without
    // scrolling. It is measured after setFont because the metrics depend on the font.
    edit->setMinimumWidth(
        edit->fontMetrics().horizontalAdvance(QString(TLcdPageEditor::LineSize + 4, QLatin1Char('M'))));
    auto* align = new QPushButton(Tr(LcdPanelContext, "&Align"));
    align->setObjectName(QStringLiteral("btnAlignLine%1").arg(number));
    row->addWidget(edit);
    row->addWidget(align);
    row->addStretch(1);
    QObject::connect(align, &QPushButton::clicked, edit, [edit] {
        edit->setText(PadLcdText(edit->text(), TLcdPageEditor::LineSize));
        // setText does not emit textEdited, so without this signal the callback connected below
        // would not hear of the aligned text.
        Q_EMIT edit->textEdited(edit->text());
    });
    // The setter uses setText, which leaves textEdited silent, so a value being loaded does not
    // look like typing.
    return {host,
            {[edit](const QVariant& value) { edit->setText(value.toString()); },
             [edit] { return QVariant(edit->text()); },
             [edit](const std::function<void()>& edited) {
                 QObject::connect(edit, &QLineEdit::textEdited, edit, edited);
             }}};
}

// A raw value from minimum to maximum as whole percent.
TProperty<int> Percent(TProperty<int> raw, int minimum, int maximum)
{
    // Both lambdas own their accessor, so the result outlives raw. Each call converts anew and
    // nothing is cached. With a raw range of 0 to 255, 256 values share 101 percentages, so
    // reading and storing again cannot give back every raw value; this is why an untouched
    // percentage must not be stored.
    return {[get = std::move(raw.Get), minimum, maximum] { return ValueToPercent(get(), minimum, maximum); },
            [set = std::move(raw.Set), minimum, maximum](const int& percent) {
                set(PercentToValue(percent, minimum, maximum));
            }};
}

// A percentage of the raw value, from lowest to 100; stored back only when edited.
TFieldRow& BindPercent(TFieldBinder& binder, QSpinBox* spin, int lowest, TProperty<int> percent)
{
    return binder.Bind(spin, lowest, 100, std::move(percent.Get), std::move(percent.Set));
}

} // namespace

void ShowUnlistedChoice(QComboBox& combo, int value)
{
    // Listeners must not take the removal, the insertion or the new selection for a choice by the
    // user.
    const QSignalBlocker quiet(&combo);
    // Runs backwards, because removeItem shifts the later items down and a forward loop would skip
    // one.
    for (int i = combo.count() - 1; i >= 0; --i)
        if (combo.itemData(i, UnlistedRole).toBool())
            combo.removeItem(i);
    // Searched only after the earlier number item is gone, so a match is a regular choice. With
    // the values 0 to 4 in the combo, 7 is appended as "7" at index 5 and selected; a later call
    // with 2 removes that item and selects the regular one.
    if (combo.findData(value) >= 0) {
        combo.setCurrentIndex(combo.findData(value));
        return;
    }
    combo.addItem(QString::number(value), value);
    combo.setItemData(combo.count() - 1, true, UnlistedRole);
    combo.setCurrentIndex(combo.count() - 1);
}

// ---- LCD pages

TLcdPageEditor::TLcdPageEditor() : FRowsHost(new QWidget), FPageText(new QLabel)
{
    setObjectName(QStringLiteral("TLcdPageEditor"));
    auto* layout = new QVBoxLayout(this);
    auto* navigation = new QHBoxLayout;
    auto* previous = new QPushButton(Tr(LcdPanelContext, "< &Previous"));
    previous->setObjectName(QStringLiteral("btnPreviousPage"));
    auto* next = new QPushButton(Tr(LcdPanelContext, "&Next >"));
    next->setObjectName(QStringLiteral("btnNextPage"));
    FPageText->setObjectName(QStringLiteral("lblPage"));
    navigation->addWidget(previous);
    navigation->addWidget(FPageText);
    navigation->addWidget(next);
    navigation->addStretch(1);
    layout->addLayout(navigation);
    (new QGridLayout(FRowsHost))->setContentsMargins(0, 0, 0, 0);
    // FRowsHost was created without a parent; adding it here makes this page its parent. Its own
    // grid takes the rows that BindFields creates, apart from the navigation above.
    layout->addWidget(FRowsHost);
    layout->addStretch(1);
    connect(previous, &QPushButton::clicked, this, [this] { PreviousPage(); });
    connect(next, &QPushButton::clicked, this, [this] { NextPage(); });
}

void TLcdPageEditor::BindFields()
{
    // A cast to a reference, so a module of another type raises std::bad_cast here instead of
    // leaving FModule null.
    FModule = &dynamic_cast<TKMQ19&>(*Module());
    TKMQ19& module = *FModule;
    // Reads FPage at every call. The accessors below hold a copy of this lambda rather than a
    // page, so after FPage changes the same rows read and write the other page without being bound
    // again.
    const auto page = [this, &module]() -> TLcdPage& { return module.LcdPages()[std::size_t(FPage)]; };
    TPageRows rows(*FRowsHost, Binder());
    TPageRows display = rows.Group("grpLcd", Tr(LcdPanelContext, "LCD"));
    for (int line = 0; line < 2; ++line) {
        // A pointer to member lets one loop body serve both lines; the accessors combine it with
        // whichever page is current.
        QString TLcdPage::*const text = line == 0 ? &TLcdPage::Line1 : &TLcdPage::Line2;
        const TCompoundControl edit = LcdLine(line + 1);
        // The text is padded or cut to exactly 16 characters in both directions: "Kitchen" gets
        // nine blanks, and a text of 20 characters loses its last four.
        display.Compound(Tr(LcdPanelContext, "Line %1:").arg(line + 1), edit.Host, edit.Codec,
                         {[page, text] { return QVariant((page().*text).leftJustified(LineSize, QLatin1Char(' '), true)); },
                          [page, text](const QVariant& value) {
                              page().*text = value.toString().leftJustified(LineSize, QLatin1Char(' '), true);
                          }});
    }
    // Reading goes through GetVisible but writing sets the field Visible. A page with
    // AlwaysVisible keeps the box disabled, so the user cannot change it there.
    display.Flag("chkVisible", Tr(LcdPanelContext, "Visible"),
                 {[page] { return page().GetVisible(); }, [page](const bool& visible) { page().Visible = visible; }})
        .EnabledWhen([page] { return !page().AlwaysVisible; });
    TPageRows buttons = rows.Group("grpButtons", Tr(LcdPanelContext, "Push buttons"));
    for (int i = 0; i < ButtonsPerPage; ++i) {
        // Push buttons are numbered across the pages from zero. On the third page (FPage 2) the
        // second row (i 1) gives 2 * 4 + 1 = 9. The lookup is repeated at each call, as it depends
        // on FPage.
        const auto shown = [this, &module, i]() -> TChannel* {
            return module.PushButtons().GetChannelBySubIdx(FPage * ButtonsPerPage + i);
        };
        TButtonRow row = buttons.PagedButton(
            i + 1, QString(), shown, {.Names = {.Name = "txtName"}, .NameLength = NameSize, .OffersDisabled = true});
        row.Name.AtOnce();
        row.ResponseTime.AtOnce();
        // Kept because the caption carries a number that changes with the page; Load writes the
        // text.
        FButtonCaptions[i] = row.Label;
    }
}

void TLcdPageEditor::Load()
{
    // The captions count from one across all pages: with FPage 2 the four rows read "Button 9" to
    // "Button 12". The label pointers come from BindFields, so it must have run.
    TBoundPart::Load();
    for (int i = 0; i < ButtonsPerPage; ++i)
        FButtonCaptions[i]->setText(Tr(LcdPanelContext, "Button %1").arg(FPage * ButtonsPerPage + i + 1));
    UpdateActions();
}

void TLcdPageEditor::UpdateActions()
{
    TBoundPart::UpdateActions();
    // FModule is null until BindFields has run, and the page text is left alone until then.
    if (FModule)
        FPageText->setText(Tr(LcdPanelContext, "Page %1/%2").arg(FPage + 1).arg(FModule->LcdPages().size()));
}

// The page must be an index into LcdPages, from 0 to its size less one; NextPage and PreviousPage
// keep to this by wrapping around.
void TLcdPageEditor::ShowPage(int page)
{
    if (page == FPage)
        return;
    // Has to come before FPage changes. The setters find their page through FPage, so a later Save
    // would write the old page's lines into the new page.
    Save();
    FPage = page;
    // Refills the rows from the new page and, through UpdateActions, renews the page text.
    Load();
}

void TLcdPageEditor::NextPage()
{
    // Wraps from the last page to the first: of five pages, index 4 leads to 5 % 5 = 0. The
    // division needs at least one page.
    ShowPage((FPage + 1) % int(FModule->LcdPages().size()));
}

void TLcdPageEditor::PreviousPage()
{
    const int count = int(FModule->LcdPages().size());
    // The count is added before the division because -1 % 5 is -1 in C++. From index 0 of five
    // pages this gives (0 + 5 - 1) % 5 = 4, the last page.
    ShowPage((FPage + count - 1) % count);
}

// ---- Backlight

TLcdBacklightPage::TLcdBacklightPage()
    : FList(CreateChannelList("VTB", {Tr(LcdPanelContext, "Channel"), Tr(LcdPanelContext, "ON/OFF")},
                              QAbstractItemView::SingleSelection)),
      FToggle(CreateNamedAction(this, Tr(LcdPanelContext, "&Toggle"), "actToggleBacklight")),
      FAllOn(CreateNamedAction(this, Tr(LcdPanelContext, "All &on"), "actBacklightsOn")),
      FAllOff(CreateNamedAction(this, Tr(LcdPanelContext, "All o&ff"), "actBacklightsOff"))
{
    setObjectName(QStringLiteral("TLcdBacklightPage"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FList, 1);
    auto* right = new QVBoxLayout;
    auto* switches = new QHBoxLayout;
    switches->addWidget(CreateActionButton(FToggle, "btnToggle"));
    switches->addWidget(CreateActionButton(FAllOn, "btnAllOn"));
    switches->addWidget(CreateActionButton(FAllOff, "btnAllOff"));
    switches->addStretch(1);
    right->addLayout(switches);
    auto* lcdBox = new QGroupBox(Tr(LcdPanelContext, "LCD backlight"));
    auto* lcd = new QGridLayout(lcdBox);
    auto* note = new QLabel(Tr(LcdPanelContext, "The backlight intensity will change to these values at the chosen times."));
    note->setWordWrap(true);
    lcd->addWidget(note, 0, 0, 1, 3);
    const char* const captions[] = {QT_TRANSLATE_NOOP(LcdPanelContext, "Day:"),
                                    QT_TRANSLATE_NOOP(LcdPanelContext, "Night:")};
    // Row 0 of the grid holds the note, so day and night go to rows 1 and 2. The object names set
    // here are the ones BindFields searches for; a name changed in one place only would make
    // findChild return null.
    for (int t = 0; t < 2; ++t) {
        auto* time = NamedTimeBox(t == 0 ? QStringLiteral("dtDay") : QStringLiteral("dtNight"));
        lcd->addWidget(new QLabel(Tr(LcdPanelContext, captions[t])), t + 1, 0);
        lcd->addWidget(time, t + 1, 1);
        lcd->addWidget(PercentSpin(t == 0 ? "edDayValue" : "edNightValue"), t + 1, 2);
    }
    lcd->setColumnStretch(3, 1);
    right->addWidget(lcdBox);
    auto* ledBox = new QGroupBox(Tr(LcdPanelContext, "Push buttons"));
    auto* led = new QHBoxLayout(ledBox);
    led->addWidget(new QLabel(Tr(LcdPanelContext, "LED backlight intensity:")));
    led->addWidget(PercentSpin("edLedBacklight"));
    led->addStretch(1);
    right->addWidget(ledBox);
    right->addStretch(1);
    layout->addLayout(right, 1);
    connect(FToggle, &QAction::triggered, this, [this] { ToggleSelected(); });
    connect(FAllOn, &QAction::triggered, this, [this] { SetAll(true); });
    connect(FAllOff, &QAction::triggered, this, [this] { SetAll(false); });
    // A double click calls ToggleSelected directly and not through the action, so the enabled
    // state of FToggle does not hold it back.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { ToggleSelected(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
}

void TLcdBacklightPage::BindFields()
{
    FModule = &dynamic_cast<TKMQ19&>(*Module());
    TKMQ19& module = *FModule;
    for (int t = 0; t < 2; ++t) {
        // The accessors keep a reference to the timer, which therefore has to live as long as the
        // bindings.
        TBacklightTimer& timer = t == 0 ? module.DayTimer() : module.NightTimer();
        Binder().Bind(findChild<TTimeBox*>(t == 0 ? QStringLiteral("dtDay") : QStringLiteral("dtNight")),
                      [&timer] { return timer.Time(); }, [&timer](const QTime& time) { timer.SetTime(time); });
        // The two timers offer 1 to 100 percent over the raw range 0 to 255, so the user cannot
        // choose zero. The LED intensity below is the other way round: 0 to 100 percent over 1 to
        // 255.
        BindPercent(Binder(), findChild<QSpinBox*>(t == 0 ? QStringLiteral("edDayValue") : QStringLiteral("edNightValue")),
                    1, Percent(Prop(timer, &TBacklightTimer::Value, &TBacklightTimer::SetValue), 0, 255));
    }
    BindPercent(Binder(), findChild<QSpinBox*>(QStringLiteral("edLedBacklight")), 0,
                Percent(Prop(module, &TKMQ19::LedBacklightIntensity, &TKMQ19::SetLedBacklightIntensity), 1, 255));
}

void TLcdBacklightPage::Load()
{
    TBoundPart::Load();
    // Clearing and filling would otherwise report selection changes and run UpdateActions on a
    // half-built list. Repaint calls UpdateActions itself at the end, so the actions still match.
    const QSignalBlocker quiet(FList);
    FList->clear();
    for (int i = 0; i < FModule->PushButtons().Count(); ++i)
        AddChannelRow(*FList, FModule->PushButtons().GetChannelBySubIdx(i), Resources());
    Repaint();
}

// Changes the existing rows in place, so the selection survives a switch; only Load builds the
// rows. Each channel in the list must implement IButtonBacklight, or the cast raises
// std::bad_cast.
void TLcdBacklightPage::Repaint()
{
    for (int row = 0; row < FList->topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *FList->topLevelItem(row);
        TChannel* channel = ChannelOfRow(item);
        const bool on = dynamic_cast<IButtonBacklight&>(*channel).GetBacklight() != 0;
        item.setText(0, channel->GetFullCaption());
        item.setText(1, (on ? Tr(LcdPanelContext, "On") : Tr(LcdPanelContext, "Off")).toUpper());
        item.setIcon(1, LedPicture(on));
    }
    FList->resizeColumnToContents(0);
    UpdateActions();
}

void TLcdBacklightPage::UpdateActions()
{
    TBoundPart::UpdateActions();
    FToggle->setEnabled(FList->selectedItems().size() == 1);
}

void TLcdBacklightPage::ToggleSelected()
{
    // Checked again here because a double click does not pass through the action.
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    if (selected.size() != 1)
        return;
    auto& backlight =
        dynamic_cast<IButtonBacklight&>(*ChannelOfRow(*selected.front()));
    // Any value other than zero counts as on, so a stored 5 becomes 0, and the next toggle gives
    // 1.
    backlight.SetBacklight(backlight.GetBacklight() != 0 ? 0 : 1);
    Repaint();
    RequestUpdate();
}

void TLcdBacklightPage::SetAll(bool on)
{
    // Goes through the module's push buttons and not the rows, so the selection plays no part.
    for (int i = 0; i < FModule->PushButtons().Count(); ++i)
        dynamic_cast<IButtonBacklight&>(*FModule->PushButtons().GetChannelBySubIdx(i)).SetBacklight(on ? 1 : 0);
    Repaint();
    RequestUpdate();
}

// ---- Preferences

TLcdPreferencesPage::TLcdPreferencesPage()
{
    setObjectName(QStringLiteral("TLcdPreferencesPage"));
    (new QGridLayout(this))->setContentsMargins(0, 0, 0, 0);
}

void TLcdPreferencesPage::BindFields()
{
    // Needed before the first Load, which reads both FModule and the FLanguage set below.
    FModule = &dynamic_cast<TKMQ19&>(*Module());
    TKMQ19& module = *FModule;
    TLcdPages& pages = module.LcdPages();
    TPageRows rows(*this, Binder());
    rows.Flag("chkBatteryWarning", Tr(LcdPanelContext, "Show low battery warning"),
              Prop(module, &TKMQ19::BatteryWarning, &TKMQ19::SetBatteryWarning));
    rows.Flag("chkAutoReturn", Tr(LcdPanelContext, "Automatically return to the first page"),
              {[&pages] { return pages.AutoReturn; }, [&pages](const bool& on) { pages.AutoReturn = on; }});
    rows.Flag("chkShowClock", Tr(LcdPanelContext, "Show the clock as the first page"),
              {[&pages] { return pages.ShowClock; }, [&pages](const bool& on) { pages.ShowClock = on; }});
    std::vector<TChoice> languages;
    const char* const names[] = {QT_TRANSLATE_NOOP(LcdPanelContext, "English"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "French"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "Dutch"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "Spanish"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "German")};
    // The position in names is the stored value: English is 0 and German is 4. Reordering the
    // array would change the meaning of values already stored.
    for (int i = 0; i < int(std::size(names)); ++i)
        languages.push_back({Tr(LcdPanelContext, names[i]), i});
    FLanguage = static_cast<QComboBox*>(
        rows.Choice("cbLanguage", Tr(LcdPanelContext, "Language:"), languages,
                    Prop(module, &TKMQ19::Language, &TKMQ19::SetLanguage))
            .Control());
    // The stored value is a choice number and not the seconds: 0 stands for 1s and 1 for 2s.
    rows.Choice("cbLongPressedDelay", Tr(LcdPanelContext, "Long pressed delay:"),
                {{Tr(LcdPanelContext, "1s"), 0}, {Tr(LcdPanelContext, "2s"), 1}},
                Prop(module, &TKMQ19::LongPressedDelay, &TKMQ19::SetLongPressedDelay));
    static_cast<QSpinBox*>(rows.Number("edLedFeedback", Tr(LcdPanelContext, "LED feedback intensity:"), 0, 100,
                                       Percent(Prop(module, &TKMQ19::LedIntensity, &TKMQ19::SetLedIntensity), 1, 64))
                               .Control())
        ->setSuffix(PercentText(QString()));
}

void TLcdPreferencesPage::Load()
{
    TBoundPart::Load();
    // Comes after the base Load so that this selection is the final one. A language number outside
    // 0 to 4 then appears as a number instead of being lost from view.
    ShowUnlistedChoice(*FLanguage, FModule->Language());
}

} // namespace Quorix
