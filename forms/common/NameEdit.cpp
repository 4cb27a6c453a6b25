#include "forms/common/NameEdit.h"

#include "forms/common/NameRules.h"

#include "Quorix/Utils/Text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace Quorix {

namespace {

const char* const RulesName = "NameRules";

// Fixes every change of the text that did not come from a typed key: a paste, a drop, a text set by
// the program. A validator the edit had before still refuses what it refuses, before any fix.
class TNameValidator : public QValidator
{
public:
    TNameValidator(QObject* parent, const QValidator* kept, std::function<void(const TNameFix&)> onFix)
        : QValidator(parent), FKept(kept), FOnFix(std::move(onFix))
    {
    }

    int MaxLength = 0;

    State validate(QString& input, int& pos) const override
    {
        const State kept = FKept ? FKept->validate(input, pos) : Acceptable;
        if (kept == Invalid)
            return Invalid;
        const TNameFix fix = FixName(input, MaxLength, &pos);
        if (fix.Changed()) {
            input = fix.Text;
            FOnFix(fix);
        }
        return kept;
    }

    void fixup(QString& input) const override
    {
        if (FKept)
            FKept->fixup(input);
    }

private:
    QPointer<const QValidator> FKept;
    std::function<void(const TNameFix&)> FOnFix;
};

// The rules of one name edit: the key filter, the validator and the notice line.
class TNameRules : public QObject
{
public:
    TNameRules(QLineEdit& edit, int maxLength)
        : QObject(&edit), FEdit(edit),
          FValidator(new TNameValidator(this, edit.validator(), [this](const TNameFix& fix) { Fixed(fix); }))
    {
        setObjectName(QLatin1String(RulesName));
        edit.setValidator(FValidator);
        edit.installEventFilter(this);
        // The edit takes a fixed text as if the program had set it, which clears its modified flag;
        // a fix of the user's entry is still the user's edit.
        connect(&edit, &QLineEdit::textEdited, this, [this] {
            if (FFixing)
                FEdit.setModified(true);
        });
        connect(&edit, &QLineEdit::textChanged, this, [this] { FFixing = false; });
        SetMaxLength(maxLength);
    }

    ~TNameRules() override { delete FNotice; }

    // A shorter size cuts the present text without a word, as a line edit's own limit does: the
    // program changed the size, not the user's entry.
    void SetMaxLength(int value)
    {
        FValidator->MaxLength = value;
        const TNameFix fix = FixName(FEdit.text(), value);
        if (fix.Changed())
            FEdit.setText(fix.Text);
    }
    const QWidget* Notice() const { return FNotice && FNotice->isVisible() ? FNotice.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A typed character the module cannot store is refused; shortcuts carry control codes only.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.isEmpty() || IsStorableText(text))
                return false;
            Notify(RefusedCharsNotice(SplitTyped(text).Refused));
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (IsStorableText(input->commitString()))
                return false;
            const TTypedChars typed = SplitTyped(input->commitString());
            QInputMethodEvent kept(input->preeditString(), input->attributes());
            kept.setCommitString(typed.Kept, input->replacementStart(), input->replacementLength());
            QCoreApplication::sendEvent(watched, &kept);
            Notify(RefusedCharsNotice(typed.Refused));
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
    // The typed characters that a module can store, and those it cannot (a surrogate pair as one).
    struct TTypedChars
    {
        QString Kept;
        QString Refused;
    };
    static TTypedChars SplitTyped(const QString& text)
    {
        TTypedChars typed;
        for (int i = 0; i < text.size(); ++i) {
            if (IsStorableChar(text[i].unicode())) {
                typed.Kept.append(text[i]);
                continue;
            }
            typed.Refused.append(text[i]);
            if (text[i].isHighSurrogate() && i + 1 < text.size())
                typed.Refused.append(text[++i]);
        }
        return typed;
    }

    void Fixed(const TNameFix& fix)
    {
        FFixing = true;
        Notify(NameFixNotice(fix, FValidator->MaxLength));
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
        }
        FNotice->setText(text);
        Place();
        FNotice->show();
        FNotice->raise();
    }

    // Just under the edit, at least as wide as the edit, inside the window.
    void Place()
    {
        if (!FNotice)
            return;
        QWidget* window = FNotice->parentWidget();
        const QPoint below = FEdit.mapTo(window, QPoint(0, FEdit.height()));
        const int width = std::min(std::max(FEdit.width(), 260), window->width());
        FNotice->setFixedWidth(width);
        FNotice->adjustSize();
        FNotice->move(std::clamp(below.x(), 0, std::max(0, window->width() - width)), below.y());
    }

    QLineEdit& FEdit;
    TNameValidator* FValidator;
    QPointer<QLabel> FNotice;
    bool FFixing = false;
};

TNameRules* RulesOf(const QLineEdit& edit)
{
    return edit.findChild<TNameRules*>(QLatin1String(RulesName), Qt::FindDirectChildrenOnly);
}

} // namespace

void AttachNameRules(QLineEdit& edit, int maxLength)
{
    if (TNameRules* rules = RulesOf(edit))
        rules->SetMaxLength(maxLength);
    else
        new TNameRules(edit, maxLength);
}

const QWidget* NameNotice(const QLineEdit& edit)
{
    const TNameRules* rules = RulesOf(edit);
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
