#include "app/QxApp/EditRules.h"

#include "app/QxApp/NameRules.h"
#include "app/QxApp/NoticeLine.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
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

QString CodePageRefusedNotice(const QString& refused)
{
    return Format(Tr("QxNames", "This field cannot store \"%s\": it was left out."), {QuotedPiece(refused)});
}
// The characters that the single-byte code page of files, the settings and peers cannot hold.
const TRefusal CodePageRefusal{[](char32_t c) { return !IsAnsiChar(c); }, CodePageRefusedNotice};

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
    // A masked edit shows no character, and neither does its line.
    QString Notice(bool masked) const
    {
        if (masked)
            return Tr("QxNames", "This field left out what it cannot store.");
        QStringList lines;
        for (const auto& [notice, chars] : FGroups)
            lines << notice(chars);
        return lines.join(QLatin1Char(' '));
    }

private:
    std::vector<std::pair<TRefusedNotice, QString>> FGroups;
};

// Calls each(from, length) for every character of the text, a surrogate pair as one.
template <typename TEach>
void ForEachChar(const QString& text, TEach each)
{
    for (int i = 0; i < text.size(); ++i) {
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        each(i, length);
        i += length - 1;
    }
}

// The rules of one edit: the key filter and the notice line. A key that types a character that a
// rule refuses is refused, and so is such a character that an input method gives.
class TEditRules : public QObject
{
public:
    explicit TEditRules(QWidget& edit) : QObject(&edit), FNotice(edit)
    {
        setObjectName(QLatin1String(RulesName));
        edit.installEventFilter(this);
        // An editable combo box takes the focus and the keys of its edit and hands them on past the
        // edit's event filters.
        if (QWidget* proxy = edit.focusProxy())
            proxy->installEventFilter(this);
    }

    void AddRefusal(const TRefusal& refusal) { FRefusals.push_back(refusal); }
    const QWidget* Notice() const { return FNotice.Shown(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A key whose text is a control code (Return, Enter, Backspace, a shortcut) is a command
            // that the edit carries out, not a typed character: Return and Enter press the window's
            // default button from a line edit and start a new line in a multi-line edit.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
                return false;
            const TSplit typed = Split(text, true);
            if (typed.Refused.IsEmpty())
                return false;
            FNotice.Show(typed.Refused.Notice(Masked()));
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
            FNotice.Show(typed.Refused.Notice(Masked()));
            return true;
        }
        case QEvent::FocusOut:
        case QEvent::Hide:
            FNotice.Hide();
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            FNotice.Place();
            return false;
        default: return false;
        }
    }

    // The rule that refuses the character (of a surrogate pair, the first half), or none.
    virtual const TRefusal* RefusalOf(QChar c) const
    {
        const auto refusal = std::find_if(FRefusals.begin(), FRefusals.end(),
                                          [c](const TRefusal& r) { return r.Refuses(c.unicode()); });
        return refusal == FRefusals.end() ? nullptr : &*refusal;
    }
    // Whether the edit hides the characters it holds.
    virtual bool Masked() const { return false; }

    // The characters of a text that the rules let in, and those they refuse. Of a text that was
    // not typed, those that a name's module cannot store are let in for FixName, which makes them
    // "?". A position in the text follows what is left out.
    struct TSplit
    {
        QString Kept;
        TRefused Refused;
    };
    TSplit Split(const QString& text, bool typed, int* position = nullptr) const
    {
        TSplit split;
        const int at = position ? *position : 0;
        ForEachChar(text, [&](int from, int length) {
            const QStringView chars = QStringView(text).mid(from, length);
            const TRefusal* refusal = RefusalOf(text[from]);
            if (refusal && (typed || refusal != &NameRefusal)) {
                split.Refused.Add(*refusal, chars);
                if (position && from < at)
                    *position -= length;
            } else {
                split.Kept += chars;
            }
        });
        return split;
    }

    TNoticeLine& NoticeLine() { return FNotice; }

private:
    std::vector<TRefusal> FRefusals;
    TNoticeLine FNotice;
};

// The rules of a line edit, a name's among them. Every change of the text that did not come from
// a typed key (a paste, a drop, a text set by the program) passes through the edit's validator,
// which fixes it.
class TLineRules : public TEditRules
{
public:
    explicit TLineRules(QLineEdit& edit) : TEditRules(edit), FEdit(edit)
    {
        edit.setValidator(new TValidator(*this, edit.validator()));
        // The edit takes a fixed text as if the program had set it, which clears its modified flag;
        // a fix of the user's entry is still the user's edit.
        connect(&edit, &QLineEdit::textEdited, this, [this] {
            if (FFixing)
                FEdit.setModified(true);
        });
        connect(&edit, &QLineEdit::textChanged, this, [this] { FFixing = false; });
    }

    // Makes the edit a name's. A shorter size cuts the present text without a word, as a line
    // edit's own limit does: the program changed the size, not the user's entry.
    void SetNameLength(int value)
    {
        FNameLength = value;
        const TNameFix fix = FixName(FEdit.text(), value);
        if (fix.Changed())
            FEdit.setText(fix.Text);
    }

protected:
    const TRefusal* RefusalOf(QChar c) const override
    {
        if (const TRefusal* refusal = TEditRules::RefusalOf(c))
            return refusal;
        return FNameLength && NameRefusal.Refuses(c.unicode()) ? &NameRefusal : nullptr;
    }
    bool Masked() const override { return FEdit.echoMode() != QLineEdit::Normal; }

private:
    // A validator the edit had before still refuses what it refuses, before any fix.
    class TValidator : public QValidator
    {
    public:
        TValidator(TLineRules& rules, const QValidator* kept) : QValidator(&rules), FRules(rules), FKept(kept) {}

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
        TLineRules& FRules;
        QPointer<const QValidator> FKept;
    };

    // Leaves out what the refusals refuse, then fixes a name (FixName); the position follows.
    void Fix(QString& input, int& pos)
    {
        const TSplit split = Split(input, false, &pos);
        input = split.Kept;
        QStringList notices;
        if (!split.Refused.IsEmpty())
            notices << split.Refused.Notice(Masked());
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
        NoticeLine().Show(notices.join(QLatin1Char(' ')));
    }

    QLineEdit& FEdit;
    // The size of a name (0: no limit); none for an edit of another text.
    std::optional<int> FNameLength;
    bool FFixing = false;
};

// The rules of a multi-line edit: what a paste, a drop or the program brings in is left out of
// the document again, where it stands, so that the cursor stays where it was in what is left.
class TPlainTextRules : public TEditRules
{
public:
    explicit TPlainTextRules(QPlainTextEdit& edit) : TEditRules(edit), FEdit(edit)
    {
        connect(&edit, &QPlainTextEdit::textChanged, this, [this] { LeaveOutRefused(); });
    }

private:
    void LeaveOutRefused()
    {
        const QString text = FEdit.toPlainText();
        TRefused refused;
        QTextCursor cursor(FEdit.document());
        int removed = 0;
        ForEachChar(text, [&](int from, int length) {
            const TRefusal* refusal = RefusalOf(text[from]);
            if (!refusal)
                return;
            if (refused.IsEmpty())
                cursor.beginEditBlock();
            refused.Add(*refusal, QStringView(text).mid(from, length));
            cursor.setPosition(from - removed);
            cursor.setPosition(from - removed + length, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            removed += length;
        });
        if (refused.IsEmpty())
            return;
        cursor.endEditBlock();
        NoticeLine().Show(refused.Notice(Masked()));
    }

    QPlainTextEdit& FEdit;
};

template <typename TRules, typename TEdit>
TRules& RulesOf(TEdit& edit)
{
    auto* rules = edit.template findChild<TEditRules*>(QLatin1String(RulesName), Qt::FindDirectChildrenOnly);
    return rules ? static_cast<TRules&>(*rules) : *new TRules(edit);
}

} // namespace

void AttachNameRules(QLineEdit& edit, int maxLength)
{
    RulesOf<TLineRules>(edit).SetNameLength(maxLength);
}

void AttachRefusedChars(QLineEdit& edit, bool (*refuses)(char32_t), TRefusedNotice notice)
{
    RulesOf<TLineRules>(edit).AddRefusal({refuses, notice});
}

void AttachCodePageRules(QLineEdit& edit)
{
    RulesOf<TLineRules>(edit).AddRefusal(CodePageRefusal);
}

void AttachCodePageRules(QPlainTextEdit& edit)
{
    RulesOf<TPlainTextRules>(edit).AddRefusal(CodePageRefusal);
}

const QWidget* EditNotice(const QWidget& edit)
{
    const auto* rules = edit.findChild<const TEditRules*>(QLatin1String(RulesName), Qt::FindDirectChildrenOnly);
    return rules ? rules->Notice() : nullptr;
}

} // namespace Quorix
