#pragma once

#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace QuorixTest {

// The program's own rich labels: links and the filter help, whose outside texts are escaped.
inline const QStringList& OwnRichLabels()
{
    static const QStringList names{QStringLiteral("lblViewList"), QStringLiteral("lblDownload"),
                                   QStringLiteral("lblFilterHelp")};
    return names;
}

// Whether Qt reads a text in the format as markup; the automatic format reads a text as markup when
// its first line holds a tag.
inline bool ReadsAsMarkup(const QString& text, Qt::TextFormat format)
{
    return format == Qt::AutoText ? Qt::mightBeRichText(text) : format != Qt::PlainText;
}

// The labels of the widget's window that Qt reads as markup, each as "name: text", but for the
// program's own rich labels. A label left in the automatic format reads a name, remark, path or
// typed text that looks like markup as markup.
inline QStringList MarkupLabels(const QWidget& widget)
{
    QStringList found;
    for (const QLabel* label : widget.window()->findChildren<const QLabel*>()) {
        if (ReadsAsMarkup(label->text(), label->textFormat()) && !OwnRichLabels().contains(label->objectName()))
            found << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return found;
}

} // namespace QuorixTest
