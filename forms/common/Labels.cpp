/*
 * Creates labels through one plain-text factory, to which the title and multi-line variants add a
 * bold font or cleaned line ends; the wrapped variant builds its own label class.
 */
#include "forms/common/Labels.h"

#include "forms/common/WrappedLabel.h"

#include <QLabel>

namespace Quorix {

QLabel* CreatePlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* CreateTitleLabel(const QString& text, QWidget* parent)
{
    QLabel* label = CreatePlainLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* CreateTextLabel(const QString& text, QWidget* parent)
{
    // Every carriage return goes, so "a\r\nb" becomes "a\nb".
    return CreatePlainLabel(QString(text).remove(QLatin1Char('\r')), parent);
}

QLabel* CreateWrappedTextLabel(const QString& text, QWidget* parent)
{
    return new TWrappedLabel(QString(text).remove(QLatin1Char('\r')), parent);
}

} // namespace Quorix
