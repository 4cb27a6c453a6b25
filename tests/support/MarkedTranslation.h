#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace QuorixTest {

// While it lives, every text that goes through the translation comes out marked "~text", so that a
// translated text shows where the English one belongs (texts written into modules or files).
class TMarkedTranslation : public QTranslator
{
public:
    TMarkedTranslation() { QCoreApplication::installTranslator(this); }
    ~TMarkedTranslation() override { QCoreApplication::removeTranslator(this); }
    TMarkedTranslation(const TMarkedTranslation&) = delete;
    TMarkedTranslation& operator=(const TMarkedTranslation&) = delete;

    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QStringLiteral("~") + QString::fromUtf8(sourceText);
    }
    bool isEmpty() const override { return false; }
};

} // namespace QuorixTest
