#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace QuorixTest {

// While it lives, every text that goes through the translation (or only those of the given context)
// comes out marked "~text": a translated text shows where the English one belongs (texts written
// into modules or files), and a text of the program shows apart from Qt's own. A text with a
// disambiguation comes out as "~text|disambiguation", so that a test sees which meaning was asked.
class TMarkedTranslation : public QTranslator
{
public:
    explicit TMarkedTranslation(const char* context = nullptr) : FContext(context)
    {
        QCoreApplication::installTranslator(this);
    }
    ~TMarkedTranslation() override { QCoreApplication::removeTranslator(this); }
    TMarkedTranslation(const TMarkedTranslation&) = delete;
    TMarkedTranslation& operator=(const TMarkedTranslation&) = delete;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int) const override
    {
        if (FContext && qstrcmp(context, FContext) != 0)
            return QString();
        const QString marked = QStringLiteral("~") + QString::fromUtf8(sourceText);
        return disambiguation && *disambiguation ? marked + u'|' + QString::fromUtf8(disambiguation) : marked;
    }
    bool isEmpty() const override { return false; }

private:
    const char* FContext;
};

} // namespace QuorixTest
