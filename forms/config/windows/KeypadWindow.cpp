/*
 * Builds the keypad's window: the shared push-button page, the NO/NC page, a code generator and
 * the program steps tab. A change on the push-button page refills the NO/NC tree, and Load then
 * adapts the finished push-button rows to the keypad by finding their widgets by object name. The
 * generator stands apart from the module: its signals go to small handlers that rebuild read-only
 * key sequences from the current fields. Its sequences start from the chosen group, medium, user
 * number and code.
 */
#include "forms/config/windows/KeypadWindow.h"

#include "forms/common/Labels.h"
#include "forms/common/Named.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/PushButtonPages.h"

#include "app/QxApp/Choices.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Translate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext KeypadText("ConfigFormKP");

// The keypad takes codes of 4 to 8 digits.
constexpr int KeypadShortestCode = 4;
// The two limits are kept in different places: this one by the edits' maximum length while typing,
// the shortest by the methods that build a sequence, since a code has to pass through shorter
// lengths as it is typed.
constexpr int KeypadLongestCode = 8;

// Stands in a sequence where the user presents the card.
const char* const KeypadUseCard = " - USE CARD - ";

// The values travel as item data of the media box and are cast back from int. They are not the
// digits sent to the keypad: kmCards is 0 here but gives a 1 in the sequence, so UserSequence maps
// each one explicitly.
enum class TKeypadMedia { kmCards, kmUserCodes, kmCardSecondaryCode, kmCardCommonCode, kmDelete, kmClearAll };

// Decides both whether the code field is shown and whether its length is checked. Sharing one test
// keeps a hidden, half-typed code from blanking the sequence of a medium that doesn't use it. The
// common-code medium is left out because its sequence contains no code.
bool KeypadMediaTakesUserCode(TKeypadMedia media)
{
    return media == TKeypadMedia::kmUserCodes || media == TKeypadMedia::kmCardSecondaryCode;
}

// Digits only, the other keys dropped; longest 0: no limit.
QLineEdit* KeypadCodeEdit(const char* name, int longest = 0)
{
    auto* edit = Named(new QLineEdit, name);
    // The pattern also accepts an empty text, so a valid field may still hold too short a code;
    // callers check the length themselves. The edit is the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (longest > 0)
        edit->setMaxLength(longest);
    return edit;
}

QLineEdit* KeypadResultEdit(const char* name)
{
    auto* edit = Named(new QLineEdit, name);
    // Read-only rather than disabled, so the user can still select and copy the sequence.
    edit->setReadOnly(true);
    return edit;
}

QLabel* KeypadWrappedText(const QString& text)
{
    auto* label = CreateTextLabel(text);
    // Without wrapping, the label would ask for the width of its longest line and force the window
    // wide.
    label->setWordWrap(true);
    return label;
}

// A generator panel: its text on top, its fields, then the sequence to type; the keypad beside.
QWidget* KeypadPanel(const char* name, const QString& text, QFormLayout*& fields, QLineEdit* result)
{
    // The form layout is handed back through the fields reference, and the caller adds its rows
    // afterwards. The generator reuses one pointer for all its panels, so a panel's rows must be
    // added before the next call replaces it. The result edit is created by the caller and gets
    // its parent through the layout.
    auto* panel = Named(new QWidget, name);
    auto* columns = new QHBoxLayout(panel);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 1);
    auto* keypad = Named(new QLabel, "imgKeypad");
    keypad->setPixmap(WindowPixmap(WindowPicture::Keypad));
    columns->addWidget(keypad, 0, Qt::AlignTop);
    if (!text.isEmpty())
        layout->addWidget(KeypadWrappedText(text));
    fields = new QFormLayout;
    layout->addLayout(fields);
    // Takes up the spare height, which keeps the key sequence at the bottom of the panel however
    // few fields stand above it.
    layout->addStretch(1);
    auto* sequence = new QFormLayout;
    sequence->addRow(KeypadText("Key sequence:"), result);
    layout->addLayout(sequence);
    return panel;
}

// The code generator tab. Recomputes each sequence as its inputs change; keeps nothing elsewhere.
// Laid out by hand: it is a calculator, not a page of settings, so no row binds its fields.
class TKeypadCodeGenerator : public QWidget
{
public:
    TKeypadCodeGenerator()
        : FCode(Named(new QComboBox, "cbCode")), FPanels(Named(new QStackedWidget, "pnlCodes")),
          FMasterCode(KeypadCodeEdit("txtMasterCode")), FEnterResult(KeypadResultEdit("txtEnterSequence")),
          FExitResult(KeypadResultEdit("txtExitSequence")),
          FNewMasterCode(KeypadCodeEdit("txtNewMasterCode", KeypadLongestCode)),
          FNewMasterResult(KeypadResultEdit("txtNewMasterSequence")), FMedia(Named(new QComboBox, "cbMedia")),
          FGroup(Named(new QComboBox, "cbGroup")), FUserId(Named(new QSpinBox, "seUserId")),
          FUserCode(KeypadCodeEdit("txtUserCode", KeypadLongestCode)),
          FUserResult(KeypadResultEdit("txtUserSequence"))
    {
        setObjectName(QStringLiteral("tsCodeGenerator"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(KeypadWrappedText(
            KeypadText("You can program the keypad by using combinations of key inputs. Select the programming type "
                       "in the combobox below.\r\n\r\nAfter programming you should always exit the programming "
                       "mode to avoid data loss.")));
        // The order must match the order in which the panels are added to FPanels below, because
        // the index of this box is used directly as the index of the panel.
        FCode->addItems({KeypadText("Enter programming mode"), KeypadText("Exit programming mode"),
                         KeypadText("Change master code"), KeypadText("User code & cards for output 1/2")});
        layout->addWidget(FCode);
        layout->addWidget(FPanels, 1);

        QFormLayout* fields = nullptr;
        FPanels->addWidget(KeypadPanel(
            "pnlEnterProgramming",
            KeypadText("To start programming, you must first enter the programming mode. \r\nEnter your master code "
                       "below to generate the code.\r\n\r\nIf this is the first time you are programming the key "
                       "pad, the default is '4827'."),
            fields, FEnterResult));
        fields->addRow(KeypadText("Master code:"), FMasterCode);

        FPanels->addWidget(KeypadPanel(
            "pnlExitProgramming",
            KeypadText("Exiting programming mode is always necessary after programming to avoid data loss."), fields,
            FExitResult));
        // This sequence depends on no input, so it is set once and has no handler.
        FExitResult->setText(QStringLiteral("**"));

        FPanels->addWidget(KeypadPanel("pnlChangeMasterCode", {}, fields, FNewMasterResult));
        fields->addRow(KeypadText("New master code:"), FNewMasterCode);
        fields->addRow(KeypadWrappedText(
            KeypadText("It is advised that you change the master code as soon as possible. This code is necessary "
                       "to enter programming mode.\r\nThe code should be between 4 and 8 digits long.")));

        FPanels->addWidget(
            KeypadPanel("pnlUserCodes", KeypadText("Add or remove users to output 1/2"), fields, FUserResult));
        FillChoices(*FMedia, {{KeypadText("Cards only (125kHz Proximity EM Card)"), int(TKeypadMedia::kmCards)},
                              {KeypadText("User codes only (4-8 digits)"), int(TKeypadMedia::kmUserCodes)},
                              {KeypadText("Card + Secondary user code"), int(TKeypadMedia::kmCardSecondaryCode)},
                              {KeypadText("Card + Common user code"), int(TKeypadMedia::kmCardCommonCode)},
                              {KeypadText("Delete cards/codes"), int(TKeypadMedia::kmDelete)},
                              {KeypadText("Clear all"), int(TKeypadMedia::kmClearAll)}});
        // The group number is the item data; GroupChanged picks the user ID range by it and
        // UserSequence the prefix.
        FillChoices(*FGroup, {{KeypadText("Group 1 (1000 user codes)"), 1}, {KeypadText("Group 2 (100 user codes)"), 2}});
        FUserIdLabel = new QLabel(KeypadText("User ID:"));
        FUserCodeLabel = new QLabel(KeypadText("User code:"));
        fields->addRow(KeypadText("Media:"), FMedia);
        fields->addRow(KeypadText("Group:"), FGroup);
        fields->addRow(FUserIdLabel, FUserId);
        fields->addRow(FUserCodeLabel, FUserCode);
        // The range of group 1, the first entry; GroupChanged sets it again whenever the group
        // changes. The code field starts hidden for the same reason, as the first medium is cards.
        FUserId->setRange(0, 999);
        FUserCodeLabel->setVisible(false);
        FUserCode->setVisible(false);

        // Connected only after the boxes are filled and the range is set, so no handler runs on a
        // half-built form. The price is that nothing has been computed yet, hence the direct call
        // of UserChanged at the end.
        connect(FCode, &QComboBox::currentIndexChanged, FPanels, &QStackedWidget::setCurrentIndex);
        connect(FMasterCode, &QLineEdit::textChanged, this, [this] { EnterChanged(); });
        connect(FNewMasterCode, &QLineEdit::textChanged, this, [this] { NewMasterCodeChanged(); });
        connect(FMedia, &QComboBox::currentIndexChanged, this, [this] { MediaChanged(); });
        connect(FGroup, &QComboBox::currentIndexChanged, this, [this] { GroupChanged(); });
        connect(FUserId, &QSpinBox::valueChanged, this, [this] { UserChanged(); });
        connect(FUserCode, &QLineEdit::textChanged, this, [this] { UserChanged(); });
        UserChanged();
    }

private:
    // The master code is a secret: nothing until it is a whole code (an empty one would read as
    // the exit sequence).
    void EnterChanged()
    {
        const QString code = FMasterCode->text();
        // With 1234 the result is 1234**, while 123 leaves the field empty.
        FEnterResult->setText(code.size() < KeypadShortestCode ? QString() : code + QStringLiteral("**"));
    }
    void NewMasterCodeChanged()
    {
        // A new code of 5678 gives 015678#. The field is emptied again when the code drops below
        // the shortest length, so no stale sequence stays behind.
        const QString code = FNewMasterCode->text();
        FNewMasterResult->setText(code.size() < KeypadShortestCode ? QString()
                                                                   : QStringLiteral("01") + code + QLatin1Char('#'));
    }
    void MediaChanged()
    {
        // Hiding a field leaves its content alone: a typed code or user ID is back when the user
        // returns to a medium that needs it. Labels are hidden along with their fields. The group
        // stays visible for every medium, since even clearing all puts its prefix in the sequence.
        const auto media = TKeypadMedia(FMedia->currentData().toInt());
        FUserCodeLabel->setVisible(KeypadMediaTakesUserCode(media));
        FUserCode->setVisible(KeypadMediaTakesUserCode(media));
        FUserIdLabel->setVisible(media != TKeypadMedia::kmClearAll);
        FUserId->setVisible(media != TKeypadMedia::kmClearAll);
        UserChanged();
    }
    void GroupChanged()
    {
        const bool first = FGroup->currentData().toInt() == 1;
        {
            // Both calls can change the value and emit valueChanged, which would rebuild the
            // sequence in between. With the signals blocked, it is rebuilt once by the call after
            // this block.
            const QSignalBlocker blocker(FUserId);
            FUserId->setRange(first ? 0 : 1, first ? 999 : 100);
            // Starts over at the lowest ID instead of keeping a clamped one: going from ID 500 in
            // group 1 to group 2 gives 1, not 100.
            FUserId->setValue(FUserId->minimum());
        }
        UserChanged();
    }
    void UserChanged() { FUserResult->setText(UserSequence()); }
    QString UserSequence() const
    {
        // Builds the sequence as group prefix, medium digit, three-digit user ID, then card mark
        // or code, and a closing #. Group 2 with user codes, ID 7 and code 1234 gives 20, 2, 007,
        // 1234 and #, that is 2020071234#. An empty result means that the medium needs a code
        // which is still too short.
        const auto media = TKeypadMedia(FMedia->currentData().toInt());
        const QString code = FUserCode->text();
        if (KeypadMediaTakesUserCode(media) && code.size() < KeypadShortestCode)
            return {};
        // Padded with zeros to three digits, so 7 becomes 007; the largest ID, 999, just fits.
        const QString id = QStringLiteral("%1").arg(FUserId->value(), 3, 10, QLatin1Char('0'));
        const QString card = QString::fromLatin1(KeypadUseCard);
        QString body;
        switch (media) {
        case TKeypadMedia::kmCards: body = QLatin1Char('1') + id + card; break;
        case TKeypadMedia::kmUserCodes: body = QLatin1Char('2') + id + code; break;
        // The card mark comes before the code, so the user presents the card first and types the
        // code afterwards.
        case TKeypadMedia::kmCardSecondaryCode: body = QLatin1Char('3') + id + card + code; break;
        case TKeypadMedia::kmCardCommonCode: body = QLatin1Char('4') + id + card; break;
        case TKeypadMedia::kmDelete: body = QLatin1Char('5') + id; break;
        // Uses neither the ID nor the code: group 1 gives 100999# and group 2 gives 200999#.
        case TKeypadMedia::kmClearAll: body = QStringLiteral("0999"); break;
        }
        const QString prefix = FGroup->currentData().toInt() == 1 ? QStringLiteral("10") : QStringLiteral("20");
        return prefix + body + QLatin1Char('#');
    }

    QComboBox* FCode;
    QStackedWidget* FPanels;
    QLineEdit* FMasterCode;
    QLineEdit* FEnterResult;
    QLineEdit* FExitResult;
    QLineEdit* FNewMasterCode;
    QLineEdit* FNewMasterResult;
    QComboBox* FMedia;
    QComboBox* FGroup;
    QLabel* FUserIdLabel;
    QSpinBox* FUserId;
    QLabel* FUserCodeLabel;
    QLineEdit* FUserCode;
    QLineEdit* FUserResult;
};

// The label the push-button page shows before the name edit (the cell left of it in its grid).
QLabel* KeypadLabelBeside(QWidget& page, QLineEdit& edit)
{
    // Searches all grids below the page, nested ones too, and takes the first that holds the edit
    // directly; indexOf returns -1 for the others. The result is null when no grid holds it, when
    // the cell to the left is empty, or when that cell holds something other than a label.
    for (QGridLayout* grid : page.findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(&edit);
        if (index < 0)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        QLayoutItem* item = grid->itemAtPosition(row, column - 1);
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    }
    return nullptr;
}

} // namespace

TConfigFormKP::TConfigFormKP(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormKP"));
    auto* pages = Named(new QTabWidget, "PageControl");
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    auto* buttons = new TPushButtonConfigForm;
    auto* inverted = new TInvertedFrame;
    // Kept for Load, which looks up the row widgets inside this page.
    FButtons = buttons;
    pages->addTab(buttons, KeypadText("General"));
    pages->addTab(inverted, KeypadText("NO/NC"));
    pages->addTab(new TKeypadCodeGenerator, KeypadText("Keypad programming code generator"));
    // The lambda holds a plain pointer to the NO/NC page; both pages are children of the same tab
    // control. The generator has no DeclarePart call, as it holds no module settings.
    buttons->OnChange = [inverted] { inverted->FillTree(); };
    DeclarePart(buttons, buttons);
    DeclarePart(inverted, inverted);
    AddProgramStepsTab(*pages, module);
}

// Must run once the push-button page has its rows, because it finds them by name and changes them
// in place.
void TConfigFormKP::Load()
{
    // The page's rows are made with the module: the user groups and the tamper alarm get their names.
    const QString captions[KeypadInputs] = {KeypadText("User group %1:").arg(1), KeypadText("User group %1:").arg(2),
                                            KeypadText("Tamper alarm:")};
    // Object names count from 1 and captions from 0: i = 2 pairs txtButton3 with the tamper alarm.
    // A row whose edit or label isn't found is skipped and keeps its own text.
    for (int i = 0; i < KeypadInputs; ++i)
        if (auto* name = FButtons->findChild<QLineEdit*>(QStringLiteral("txtButton%1").arg(i + 1)))
            if (QLabel* label = KeypadLabelBeside(*FButtons, *name))
                label->setText(captions[i]);
    // The page shows the response times of the inputs it loads; the keypad's are fixed.
    for (int i = 1; i <= KeypadInputs; ++i)
        for (const char* name : {"cbResponseTime%1", "imgResponseTime%1"})
            if (auto* control = FButtons->findChild<QWidget*>(QString::fromLatin1(name).arg(i)))
                control->setVisible(false);
}

} // namespace Quorix
