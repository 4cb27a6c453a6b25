#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <functional>

namespace QuorixTest {

namespace ClippedDetail {

// The text as drawn: an accelerator's "&" is not, "&&" is one "&".
inline QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width of the widest line of the text in the widget's font.
inline int TextWidth(const QWidget& widget, const QString& text)
{
    int widest = 0;
    const QString shown = Shown(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QString line : shown.split(QLatin1Char('\n'))) {
        // Spaces that end a line take no room.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

inline QString Describe(const QWidget& widget, const QString& text, int needs, int has)
{
    return QStringLiteral("%1 (%2) \"%3\": needs %4 px, shows %5")
        .arg(widget.objectName(), QString::fromLatin1(widget.metaObject()->className()), Shown(text))
        .arg(needs)
        .arg(has);
}

// The width a button gives its text: its contents less its indicator or icon.
inline int ButtonTextRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    int room = button.style()->subElementRect(contents, &option, &button).width();
    if (!button.icon().isNull())
        room -= button.iconSize().width() + 4;
    return room;
}

// What of the widget's own texts does not show whole.
inline void CheckOwn(const QWidget& widget, QStringList& clipped)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString text = label->text();
        if (text.isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                clipped << Describe(widget, text, needs, label->height()) + QStringLiteral(" high");
        } else if (const int needs = TextWidth(widget, text); needs > room.width())
            clipped << Describe(widget, text, needs, room.width());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (!qobject_cast<const QPushButton*>(button) && !qobject_cast<const QCheckBox*>(button) &&
            !qobject_cast<const QRadioButton*>(button))
            return;
        if (const int needs = TextWidth(widget, button->text()), has = ButtonTextRoom(*button); needs > has)
            clipped << Describe(widget, button->text(), needs, has);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        if (!group->title().isEmpty() && title.right() >= group->width())
            clipped << Describe(widget, group->title(), title.right() + 1, group->width());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        if (tabs->sizeHint().width() > tabs->width()) {
            QStringList captions;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    captions << Shown(tabs->tabText(i));
            clipped << Describe(widget, captions.join(QStringLiteral(" | ")), tabs->sizeHint().width(),
                                tabs->width());
        }
    } else if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
        // Captions that wrap onto lines are left to the header.
        if (!header->model() || header->orientation() != Qt::Horizontal ||
            (int(header->defaultAlignment()) & Qt::TextWordWrap))
            return;
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            // The last section of a stretching header ends where the view does.
            int has = header->sectionSize(section);
            if (header->stretchLastSection() && header->visualIndex(section) == header->count() - 1)
                has = std::max(has, header->viewport()->width() - header->sectionViewportPosition(section));
            if (const int needs = TextWidth(widget, text) + margins; needs > has)
                clipped << Describe(widget, text, needs, has);
        }
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        int room = field.width();
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            room -= combo->iconSize().width() + 4;
        if (const int needs = TextWidth(widget, combo->currentText()); !combo->isEditable() && needs > room)
            clipped << Describe(widget, combo->currentText(), needs, room);
    }
}

// A control that runs past its parent's edge is cut there (a scroll area's contents scroll).
inline void CheckInside(const QWidget& parent, const QWidget& child, QStringList& clipped)
{
    if (qobject_cast<const QAbstractScrollArea*>(&parent) ||
        qobject_cast<const QAbstractScrollArea*>(parent.parentWidget()) || parent.rect().contains(child.geometry()))
        return;
    clipped << QStringLiteral("%1 (%2) runs past %3 (%4): %5,%6 %7x%8 in %9x%10")
                   .arg(child.objectName(), QString::fromLatin1(child.metaObject()->className()), parent.objectName(),
                        QString::fromLatin1(parent.metaObject()->className()))
                   .arg(child.x())
                   .arg(child.y())
                   .arg(child.width())
                   .arg(child.height())
                   .arg(parent.width())
                   .arg(parent.height());
}

// Every shown descendant; each page of a page stack is shown in turn and looked at while it shows.
inline void CheckShown(QWidget& root, QStringList& clipped)
{
    for (QWidget* child : root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible())
            continue;
        if (auto* stack = qobject_cast<QStackedWidget*>(child)) {
            auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
            QWidget* current = stack->currentWidget();
            for (int i = 0; i < stack->count(); ++i) {
                if (tabs && !tabs->isTabVisible(i))
                    continue;
                if (tabs)
                    tabs->setCurrentIndex(i);
                else
                    stack->setCurrentIndex(i);
                QCoreApplication::processEvents();
                CheckShown(*stack->widget(i), clipped);
            }
            if (tabs)
                tabs->setCurrentWidget(current);
            else
                stack->setCurrentWidget(current);
            continue;
        }
        CheckInside(root, *child, clipped);
        CheckOwn(*child, clipped);
        CheckShown(*child, clipped);
    }
}

} // namespace ClippedDetail

// The texts of a shown window that do not show whole, one line each ("name (class) "text": needs
// N px, shows M"): labels, push buttons, check boxes and radio buttons whose text is wider than the
// room they give it (a word-wrapped label: higher), group titles that run past their frame, tab
// rows that need more room than they have, column headers narrower than their caption, combo
// boxes narrower than their chosen item and controls that run past their parent. Every page of
// every page stack (the pages of a tab control) is looked at.
inline QStringList ClippedTexts(QWidget& window)
{
    QStringList clipped;
    ClippedDetail::CheckShown(window, clipped);
    clipped.removeDuplicates();
    return clipped;
}

} // namespace QuorixTest
