// The translations that ship: every text of the translation sources is translated in the .qm file
// of the build, and a translation keeps what the program fills in or reads from it: the same
// placeholders for the same arguments and an accelerator where the English has one.
#include "support/TestLanguage.h"

#include "Translations/TranslationSource.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace QuorixTest;
using namespace QuorixTools;

namespace {

// The placeholders of a text, each as the argument it takes and how: the project formatter's
// %[index:][-][width][.precision]type (an index sets the argument, the next one follows it) and
// QString::arg's %1 to %99. Sorted by argument, so that a translation may take them in another
// order through indexes; "%%" and a "%" of plain text are none.
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression formatted(QStringLiteral("^%(?:(\\d+):)?(-?\\d*(?:\\.\\d*)?[dusxfngeDUSXFNGE])"));
    static const QRegularExpression numbered(QStringLiteral("^%(\\d{1,2})"));
    QStringList found;
    int next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        const QStringView rest = QStringView(text).mid(i);
        if (const QRegularExpressionMatch m = formatted.match(rest); m.hasMatch()) {
            if (m.hasCaptured(1))
                next = m.captured(1).toInt();
            found << QStringLiteral("%1:%2").arg(next++, 2, 10, QLatin1Char('0')).arg(m.captured(2).toLower());
            i += m.capturedLength() - 1;
        } else if (const QRegularExpressionMatch n = numbered.match(rest); n.hasMatch()) {
            found << QStringLiteral("arg %1").arg(n.captured(1).toInt(), 2, 10, QLatin1Char('0'));
            i += n.capturedLength() - 1;
        }
    }
    found.sort();
    return found;
}

// The accelerators of a plain text: "&" before a character other than "&" or a space; "&&" is an
// ampersand, and so is an "&" standing alone between words ("Sunrise & Sunset", a list entry).
int Accelerators(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&' && !text[i + 1].isSpace())
            ++count;
        ++i;
    }
    return count;
}

// What is wrong with a translation of the English text, or empty.
QString TranslationFault(const QString& english, const QString& translation)
{
    if (Placeholders(translation) != Placeholders(english))
        return QStringLiteral("placeholders ") + Placeholders(translation).join(u',') + QStringLiteral(" for ") +
               Placeholders(english).join(u',');
    // Rich text writes "&" for its entities; it has no accelerators.
    if (!Qt::mightBeRichText(english) && Accelerators(translation) != Accelerators(english))
        return QStringLiteral("%1 accelerator(s) for %2").arg(Accelerators(translation)).arg(Accelerators(english));
    return QString();
}

struct TLanguageCheck
{
    int Translated = 0;
    QStringList Untranslated;
    QStringList Faults;
};

TLanguageCheck CheckLanguage(const QString& language)
{
    TLanguageCheck check;
    QTranslator translator;
    if (!translator.load(TranslationFile(language))) {
        ADD_FAILURE() << "cannot load " << TranslationFile(language).toStdString();
        return check;
    }
    // The pseudo-translation is made from the Dutch source.
    const QString sourceLanguage = language == QLatin1String("xx") ? QStringLiteral("nl") : language;
    const TTranslationSource source = ReadTranslationSource(
        QStringLiteral(QUORIX_SOURCE_DIR "/translations/QuorixLink_%1.ts").arg(sourceLanguage));
    EXPECT_TRUE(source.Error.isEmpty()) << source.Error.toStdString();
    EXPECT_FALSE(source.Entries.empty());
    for (const TTranslationEntry& text : source.Entries) {
        if (!text.Current)
            continue;
        const QString where = text.Context + QStringLiteral(" \"") + text.Source + u'"' +
                              (text.Comment.isEmpty() ? QString() : QStringLiteral(" (") + text.Comment + u')');
        const QByteArray comment = text.Comment.toUtf8();
        const QString translation =
            translator.translate(text.Context.toUtf8().constData(), text.Source.toUtf8().constData(),
                                 comment.isEmpty() ? nullptr : comment.constData());
        if (translation.isEmpty()) {
            check.Untranslated << where;
            continue;
        }
        ++check.Translated;
        if (const QString fault = TranslationFault(text.Source, translation); !fault.isEmpty())
            check.Faults << where + QStringLiteral(" -> \"") + translation + QStringLiteral("\": ") + fault;
    }
    return check;
}

std::string FirstLines(const QStringList& lines)
{
    return lines.mid(0, 40).join(u'\n').toStdString() + (lines.size() > 40 ? "\n..." : "");
}

} // namespace

TEST(TranslationChecks, PlaceholdersAndAcceleratorsOfATranslation)
{
    const struct
    {
        const char* English;
        const char* Translation;
        bool Sound;
    } cases[] = {
        {"Module %s at address %.2x", "Module %s op adres %.2x", true},
        {"Module %s at address %.2x", "Adres %.2x: module %s", false},           // the arguments swapped
        {"Module %s at address %.2x", "Adres %1:.2x: module %0:s", true},        // swapped through indexes
        {"Module %s at address %.2x", "Module %s op adres %x", false},           // another precision
        {"%d of %d", "%d van %d", true},
        {"%d of %d", "%d", false},                                               // an argument lost
        {"%1 of %2", "%2 op %1", true},                                          // QString::arg takes any order
        {"%1 of %2", "%1 op %3", false},
        {"Dim to 0%", "Dimmen tot 0%", true},                                    // a percent of plain text
        {"%.1f%% done", "%.1f%% klaar", true},
        {"&Close", "&Sluiten", true},
        {"&Close", "Sluiten", false},
        {"Save && Restart", "Opslaan && herstarten", true},                      // "&&" is an ampersand
        {"Save && Restart", "&Opslaan && herstarten", false},
        {"<b>Tom &amp; Jerry</b>", "<b>Tom &amp; Jerry</b>", true},              // entities are no accelerators
        {"Sunrise & Sunset", "Zonsopgang en zonsondergang", true},               // an "&" between words
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslationFault(QString::fromUtf8(c.English), QString::fromUtf8(c.Translation)).isEmpty(), c.Sound)
            << c.English << " -> " << c.Translation;
}

// The pseudo-translation of the build covers every text, so a run under it leaves unmarked only
// the texts that are not in the translation files.
TEST(TranslationFiles, ThePseudoTranslationTranslatesEverySourceText)
{
    const TLanguageCheck check = CheckLanguage(QStringLiteral("xx"));
    EXPECT_GT(check.Translated, 0);
    EXPECT_TRUE(check.Untranslated.empty()) << FirstLines(check.Untranslated);
    EXPECT_TRUE(check.Faults.empty()) << FirstLines(check.Faults);
}

TEST(TranslationFiles, EveryTranslationKeepsPlaceholdersAndAccelerators)
{
    for (const char* language : {"nl", "fr"}) {
        SCOPED_TRACE(language);
        const TLanguageCheck check = CheckLanguage(QString::fromLatin1(language));
        EXPECT_GT(check.Translated, 0);
        EXPECT_TRUE(check.Faults.empty()) << FirstLines(check.Faults);
    }
}

TEST(TranslationFiles, DutchAndFrenchTranslateEverySourceText)
{
    for (const char* language : {"nl", "fr"}) {
        SCOPED_TRACE(language);
        const TLanguageCheck check = CheckLanguage(QString::fromLatin1(language));
        EXPECT_TRUE(check.Untranslated.empty()) << check.Untranslated.size() << " untranslated, among them:\n"
                                                << FirstLines(check.Untranslated);
    }
}
