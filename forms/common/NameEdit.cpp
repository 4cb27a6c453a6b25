#include "forms/common/NameEdit.h"

#include "forms/common/NameRules.h"

#include "app/QxApp/Texts.h"

#include "Quorix/Utils/Text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Quorix {

namespace {

const char* const RulesName = "EditRules";

// Characters an edit leaves out, and the line that says so.
struct TRefusal
{
    bool (*Refuses)(char32_t);
    TRefusedNotice Notice;
};

// A name's typed characters that a module cannot store; pasted ones become "?" instead (FixName).
const TRefusal NameRefusal{[](char32_t c) { return !IsStorableChar(c); }, RefusedCharsNotice};

// The characters of a text that rules refuse, and the lines that say so, one per rule.
class TRefused
{
public:
    void Add(const TRefusal& rule, QStringView chars)
    {
        auto group = std::find_if(FGroups.begin(), FGroups.end(), [&](const auto& g) { return g.first == rule.Notice; });
        if (group == FGroups.end())
            FGroups.emplace_back(rule.Notice, chars.toString());
        else
            group->second += chars;
    }
    bool IsEmpty() const { return FGroups.empty(); }
    QString Notice() const
    {
        QStringList lines;
        for (const auto& [notice, chars] : FGroups)
            lines << notice(chars);
        return lines.join(QLatin1Char(' '));
    }

private:
    std::vector<std::pair<TRefusedNotice, QString>> FGroups;
};

// The rules of one edit: the key filter, the validator and the notice line.
class TEditRules : public QObject
{
public:
    explicit TEditRules(QLineEdit& edit) : QObject(&edit), FEdit(edit), FValidator(new TValidator(*this, edit.validator()))
    {
        setObjectName(QLatin1String(RulesName));
        edit.setValidator(FValidator);
        edit.installEventFilter(this);
        // An editable combo box takes the focus and the keys of its edit and hands them on past the
        // edit's event filters.
        if (QWidget* proxy = edit.focusProxy())
            proxy->installEventFilter(this);
        // The edit takes a fixed text as if the program had set it, which clears its modified flag;
        // a fix of the user's entry is still the user's edit.
        connect(&edit, &QLineEdit::textEdited, this, [this] {
            if (FFixing)
                FEdit.setModified(true);
        });
        connect(&edit, &QLineEdit::textChanged, this, [this] { FFixing = false; });
    }

    ~TEditRules() override { delete FNotice; }

    // Makes the edit a name's. A shorter size cuts the present text without a word, as a line
    // edit's own limit does: the program changed the size, not the user's entry.
    void SetNameLength(int value)
    {
        FNameLength = value;
        const TNameFix fix = FixName(FEdit.text(), value);
        if (fix.Changed())
            FEdit.setText(fix.Text);
    }
    void AddRefusal(const TRefusal& refusal) { FRefusals.push_back(refusal); }
    const QWidget* Notice() const { return FNotice && FNotice->isVisible() ? FNotice.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A typed character that a rule refuses is refused; shortcuts carry control codes only.
            const TSplit typed = Split(static_cast<QKeyEvent*>(event)->text(), true);
            if (typed.Refused.IsEmpty())
                return false;
            Notify(typed.Refused.Notice());
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const TSplit typed = Split(input->commitString(), true);
            if (typed.Refused.IsEmpty())
                return false;
            QInputMethodEvent kept(input->preeditString(), input->attributes());
            kept.setCommitString(typed.Kept, input->replacementStart(), input->replacementLength());
            QCoreApplication::sendEvent(watched, &kept);
            Notify(typed.Refused.Notice());
            return true;
        }
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (FNotice)
                FNotice->hide();
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            Place();
            return false;
        default: return false;
        }
    }

private:
    // Fixes every change of the text that did not come from a typed key: a paste, a drop, a text
    // set by the program. A validator the edit had before still refuses what it refuses, before any fix.
    class TValidator : public QValidator
    {
    public:
        TValidator(TEditRules& rules, const QValidator* kept) : QValidator(&rules), FRules(rules), FKept(kept) {}

        State validate(QString& input, int& pos) const override
        {
            const State kept = FKept ? FKept->validate(input, pos) : Acceptable;
            if (kept == Invalid)
                return Invalid;
            FRules.Fix(input, pos);
            return kept;
        }

        void fixup(QString& input) const override
        {
            if (FKept)
                FKept->fixup(input);
        }

    private:
        TEditRules& FRules;
        QPointer<const QValidator> FKept;
    };

    // The rule that refuses the character (of a surrogate pair, the first half), or none.
    const TRefusal* RefusalOf(QChar c) const
    {
        for (const TRefusal& refusal : FRefusals) {
            if (refusal.Refuses(c.unicode()))
                return &refusal;
        }
        return FNameLength && NameRefusal.Refuses(c.unicode()) ? &NameRefusal : nullptr;
    }

    // The characters of a text that the rules let in, and those they refuse (a surrogate pair as
    // one). Of a text that was not typed, those that a name's module cannot store are let in for
    // FixName, which makes them "?". A position in the text follows what is left out.
    struct TSplit
    {
        QString Kept;
        TRefused Refused;
    };
    TSplit Split(const QString& text, bool typed, int* position = nullptr) const
    {
        TSplit split;
        const int at = position ? *position : 0;
        for (int i = 0; i < text.size(); ++i) {
            const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QStringView chars = QStringView(text).mid(i, length);
            const TRefusal* refusal = RefusalOf(text[i]);
            if (refusal && (typed || refusal != &NameRefusal)) {
                split.Refused.Add(*refusal, chars);
                if (position && i < at)
                    *position -= length;
            } else {
                split.Kept += chars;
            }
            i += length - 1;
        }
        return split;
    }

    // Leaves out what the refusals refuse, then fixes a name (FixName); the position follows.
    void Fix(QString& input, int& pos)
    {
        const TSplit split = Split(input, false, &pos);
        input = split.Kept;
        QStringList notices;
        if (!split.Refused.IsEmpty())
            notices << split.Refused.Notice();
        if (FNameLength) {
            const TNameFix fix = FixName(input, *FNameLength, &pos);
            if (fix.Changed()) {
                input = fix.Text;
                notices << NameFixNotice(fix, *FNameLength);
            }
        }
        if (notices.isEmpty())
            return;
        FFixing = true;
        Notify(notices.join(QLatin1Char(' ')));
    }

    // The notice line under the edit says the text until the edit loses the focus; a later word
    // takes the same line.
    void Notify(const QString& text)
    {
        // A text set before the edit shows needs no word.
        if (!FEdit.isVisible())
            return;
        if (!FNotice) {
            FNotice = new QLabel(FEdit.window());
            FNotice->setObjectName(QStringLiteral("lblNameNotice"));
            FNotice->setWordWrap(true);
            FNotice->setAutoFillBackground(true);
            FNotice->setFrameShape(QFrame::Box);
            FNotice->setForegroundRole(QPalette::ToolTipText);
            FNotice->setBackgroundRole(QPalette::ToolTipBase);
            FNotice->setMargin(2);
            // It lies over the fields below: a click there reaches them and ends the notice.
            FNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        FNotice->setText(text);
        Place();
        FNotice->show();
        FNotice->raise();
    }

    // Just under the edit (above it where the window ends below it), at least as wide as the
    // edit, inside the window.
    void Place()
    {
        if (!FNotice)
            return;
        QWidget* window = FNotice->parentWidget();
        const QPoint top = FEdit.mapTo(window, QPoint(0, 0));
        const int width = std::min(std::max(FEdit.width(), 260), window->width());
        FNotice->setFixedWidth(width);
        FNotice->adjustSize();
        int y = top.y() + FEdit.height();
        if (y + FNotice->height() > window->height())
            y = std::max(0, top.y() - FNotice->height());
        FNotice->move(std::clamp(top.x(), 0, std::max(0, window->width() - width)), y);
    }

    QLineEdit& FEdit;
    TValidator* FValidator;
    // The size of a name (0: no limit); none for an edit of another text.
    std::optional<int> FNameLength;
    std::vector<TRefusal> FRefusals;
    QPointer<QLabel> FNotice;
    bool FFixing = false;
};

TEditRules& RulesOf(QLineEdit& edit)
{
    auto* rules = edit.findChild<TEditRules*>(QLatin1String(RulesName), Qt::FindDirectChildrenOnly);
    return rules ? *rules : *new TEditRules(edit);
}

} // namespace

void AttachNameRules(QLineEdit& edit, int maxLength)
{
    RulesOf(edit).SetNameLength(maxLength);
}

void AttachRefusedChars(QLineEdit& edit, bool (*refuses)(char32_t), TRefusedNotice notice)
{
    RulesOf(edit).AddRefusal({refuses, notice});
}

void AttachCodePageRules(QLineEdit& edit)
{
    AttachRefusedChars(edit, [](char32_t c) { return !IsAnsiChar(c); }, CodePageRefusedNotice);
}

const QWidget* NameNotice(const QLineEdit& edit)
{
    const auto* rules = edit.findChild<const TEditRules*>(QLatin1String(RulesName), Qt::FindDirectChildrenOnly);
    return rules ? rules->Notice() : nullptr;
}

QWidget* TNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QVariant size = index.data(NameSizeRole);
    if (!size.isValid())
        return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtName"));
    edit->setFrame(false);
    AttachNameRules(*edit, size.toInt());
    return edit;
}

void TNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString name = static_cast<QLineEdit*>(editor)->text();
    if (name != index.data(Qt::EditRole).toString())
        model->setData(index, name, Qt::EditRole);
}

} // namespace Quorix
