#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace QuorixTest {

// The tests run in English, whatever the settings store. QUORIX_TEST_LANGUAGE=nl, fr or xx (the
// pseudo-translation, which marks every translatable text "[[...]]") runs them with the program's
// translation of that language installed; their screenshots then go to screenshots/<language>/.
inline QString TestLanguage()
{
    return qEnvironmentVariable("QUORIX_TEST_LANGUAGE");
}

// The program's translation file of a language, as the build makes it.
inline QString TranslationFile(const QString& language)
{
    return QDir(QStringLiteral(QUORIX_TRANSLATIONS_DIR)).filePath(QStringLiteral("QuorixLink_%1.qm").arg(language));
}

// The folder of the screenshots: screenshots/ beside the test program, or screenshots/<language>/
// in a run under a test language.
inline QString ScreenshotFolder()
{
    const QString language = TestLanguage();
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(language.isEmpty() ? QStringLiteral("screenshots") : QStringLiteral("screenshots/") + language);
}

// The texts that the test language's translation did not know, "context<tab>text", in the order
// they were first asked for.
class TUnknownTexts
{
public:
    static TUnknownTexts& Instance()
    {
        static TUnknownTexts texts;
        return texts;
    }
    void Add(const QString& text)
    {
        const QMutexLocker lock(&FLock);
        if (!FTexts.contains(text)) {
            FTexts.insert(text);
            FOrder.append(text);
        }
    }
    qsizetype Count() const
    {
        const QMutexLocker lock(&FLock);
        return FOrder.size();
    }
    // Those first asked for after the first count of them.
    QStringList From(qsizetype first) const
    {
        const QMutexLocker lock(&FLock);
        return FOrder.mid(first);
    }

private:
    mutable QMutex FLock;
    QSet<QString> FTexts;
    QStringList FOrder;
};

// The texts of the program that the test language's translation did not know since this object
// was made: Qt's own texts (contexts "Q" and a capital, "CloseButton"), which Qt's translation
// brings, and texts without a letter are left out.
class TUnknownTextsSince
{
public:
    QStringList Texts() const
    {
        static const QRegularExpression qtContext(QStringLiteral("^(Q[A-Z]|CloseButton\t)"));
        static const QRegularExpression letter(QStringLiteral("\\p{L}"));
        QStringList texts;
        for (const QString& text : TUnknownTexts::Instance().From(FFirst))
            if (!qtContext.match(text).hasMatch() && letter.match(text.section(QLatin1Char('\t'), 1)).hasMatch())
                texts << text;
        return texts;
    }

private:
    qsizetype FFirst = TUnknownTexts::Instance().Count();
};

// Asked after the language's translation, so it hears of every text that the translation does not
// know: texts that do not reach the translation files, and in Dutch or French the untranslated ones.
// Texts of several lines are written with their line ends as \n.
class TUntranslatedTexts : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (context && sourceText && *sourceText) {
            const QMutexLocker lock(&FLock);
            const QString text = QString::fromUtf8(sourceText)
                                     .replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                     .replace(QLatin1Char('\n'), QLatin1String("\\n"));
            const QString entry = QString::fromUtf8(context) + QLatin1Char('\t') + text;
            FTexts.insert(entry);
            TUnknownTexts::Instance().Add(entry);
        }
        return QString();
    }
    bool isEmpty() const override { return false; }

    // Adds the texts to the file, one "context<tab>text" line each, sorted; the test programs of
    // one run (ctest starts one per suite) share the file.
    bool Save(const QString& fileName) const
    {
        QLockFile lock(fileName + QStringLiteral(".lock"));
        if (!lock.lock())
            return false;
        QSet<QString> texts;
        {
            const QMutexLocker own(&FLock);
            texts = FTexts;
        }
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
                texts.insert(line);
        file.close();
        QStringList lines(texts.begin(), texts.end());
        lines.sort();
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') >= 0;
    }

private:
    mutable QMutex FLock;
    mutable QSet<QString> FTexts;
};

// The texts that the test language's translation gave, so that a check can tell a translated text
// from one that is still English.
class TTranslatedTexts
{
public:
    static TTranslatedTexts& Instance()
    {
        static TTranslatedTexts texts;
        return texts;
    }
    void Add(const QString& text)
    {
        const QMutexLocker lock(&FLock);
        FTexts.insert(text);
    }
    bool Contains(const QString& text) const
    {
        const QMutexLocker lock(&FLock);
        return FTexts.contains(text);
    }

private:
    mutable QMutex FLock;
    QSet<QString> FTexts;
};

// The language's translation, noting every text it gives.
class TNotingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty())
            TTranslatedTexts::Instance().Add(text);
        return text;
    }
};

// Whether the text is one that the test language's translation gave.
inline bool IsTranslation(const QString& text)
{
    return TTranslatedTexts::Instance().Contains(text);
}

// The interface in one language while it lives, whatever language the run is in: the program's
// translation of "nl" or "fr", or for "en" the English texts themselves, with the English forms of
// the texts with a count.
class TInterfaceLanguage : public QTranslator
{
public:
    explicit TInterfaceLanguage(const QString& language)
    {
        FEnglish = language == QLatin1String("en");
        if (!load(TranslationFile(language)))
            FError = QStringLiteral("cannot load ") + TranslationFile(language);
        QCoreApplication::installTranslator(this);
    }
    ~TInterfaceLanguage() override { QCoreApplication::removeTranslator(this); }
    TInterfaceLanguage(const TInterfaceLanguage&) = delete;
    TInterfaceLanguage& operator=(const TInterfaceLanguage&) = delete;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        return FEnglish && text.isNull() ? QString::fromUtf8(sourceText) : text;
    }
    bool isEmpty() const override { return !FEnglish && QTranslator::isEmpty(); }

    // Why the language could not be installed, or empty.
    const QString& Error() const { return FError; }

private:
    bool FEnglish = false;
    QString FError;
};

// The translation of the test language for the whole run, when one is asked for: installed at
// construction; the texts it did not know are written to screenshots/<language>/untranslated.txt
// at the end of the run. Beneath it, as the program has them in every language, lie the English
// forms of the texts with a count.
class TTestLanguage
{
public:
    TTestLanguage()
    {
        if (!FEnglishForms.load(TranslationFile(QStringLiteral("en")))) {
            FError = QStringLiteral("cannot load ") + TranslationFile(QStringLiteral("en"));
            return;
        }
        QCoreApplication::installTranslator(&FEnglishForms);
        const QString language = TestLanguage();
        if (language.isEmpty())
            return;
        FUntranslated = std::make_unique<TUntranslatedTexts>();
        FTranslation = std::make_unique<TNotingTranslator>();
        if (!FTranslation->load(TranslationFile(language))) {
            FError = QStringLiteral("QUORIX_TEST_LANGUAGE: cannot load ") + TranslationFile(language);
            return;
        }
        QCoreApplication::installTranslator(FUntranslated.get());
        QCoreApplication::installTranslator(FTranslation.get());
    }
    ~TTestLanguage()
    {
        if (!FTranslation || !FError.isEmpty())
            return;
        QCoreApplication::removeTranslator(FTranslation.get());
        QCoreApplication::removeTranslator(FUntranslated.get());
        const QString folder = ScreenshotFolder();
        QDir().mkpath(folder);
        FUntranslated->Save(QDir(folder).filePath(QStringLiteral("untranslated.txt")));
    }
    TTestLanguage(const TTestLanguage&) = delete;
    TTestLanguage& operator=(const TTestLanguage&) = delete;

    // Why the asked language could not be installed, or empty.
    const QString& Error() const { return FError; }

private:
    QTranslator FEnglishForms;
    std::unique_ptr<TUntranslatedTexts> FUntranslated;
    std::unique_ptr<TNotingTranslator> FTranslation;
    QString FError;
};

} // namespace QuorixTest
