// The translations that ship: every text of the translation sources is translated in the .qm file
// of the build, and a translation keeps what the program fills in or reads from it: the same
// placeholders for the same arguments and an accelerator where the English has one. A text that
// quotes another text of the interface quotes it, translated, as the window shows it.
#include "support/TestLanguage.h"

#include "Translations/TranslationSource.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace QuorixTest;
using namespace QuorixTools;

namespace {

// The placeholders of a text, each as the argument it takes and how: the count "%n" of a text with
// a count, which Qt fills in before the formatter sees the text, the project formatter's
// %[index:][-][width][.precision]type (an index sets the argument, the next one follows it) and
// QString::arg's %1 to %99. Sorted by argument, so that a translation may take them in another
// order through indexes; "%%" and a "%" of plain text are none.
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression count(QStringLiteral("^%L?n"));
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
        if (const QRegularExpressionMatch c = count.match(rest); c.hasMatch()) {
            found << QStringLiteral("count");
            i += c.capturedLength() - 1;
        } else if (const QRegularExpressionMatch m = formatted.match(rest); m.hasMatch()) {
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

// What breaks French punctuation in a translation, or empty: a no-break space (U+00A0, or the
// narrow U+202F) belongs before ":", ";", "?", "!" and "»", after "«" and between a number and "%",
// and French quotes stand where English has straight double quotes. A placeholder stands for a
// word or a number and needs the same space; tags of rich text, times and addresses ("12:30",
// "http://") and the ";;" between a file dialog's filters are no punctuation.
QString FrenchPunctuationFault(const QString& translation)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression placeholders(
        QStringLiteral("%(?:\\d+:)?-?\\d*(?:\\.\\d*)?[dusxfngeDUSXFNGE]|%\\d{1,2}"));
    QString text = translation;
    text.remove(tags).replace(placeholders, QStringLiteral("0")).replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (text.contains(u'"'))
        return QStringLiteral("straight double quotes in place of « »");
    const auto spaced = [&](qsizetype i) {
        return i >= 0 && i < text.size() && (text[i] == QChar(0xA0) || text[i] == QChar(0x202F));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'«' && !spaced(i + 1))
            return QStringLiteral("no no-break space after «");
        if (c == u'%' && i > 0 && (text[i - 1].isDigit() || (text[i - 1] == u' ' && i > 1 && text[i - 2].isDigit())))
            return QStringLiteral("no no-break space between a number and %");
        if (!QStringView(u":;?!»").contains(c) || (c == u';' && (next == u';' || (i > 0 && text[i - 1] == u';'))) ||
            (c == u':' && (next == u'/' || next.isDigit())))
            continue;
        if (i > 0 && !spaced(i - 1))
            return QStringLiteral("no no-break space before ") + c;
    }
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
        // A text with a count in each of its forms: English, Dutch and French write one thing and
        // two things differently.
        QStringList translations;
        for (const int n : text.Numerus ? std::vector<int>{1, 2} : std::vector<int>{-1})
            translations << translator.translate(text.Context.toUtf8().constData(), text.Source.toUtf8().constData(),
                                                 comment.isEmpty() ? nullptr : comment.constData(), n);
        if (translations.contains(QString())) {
            check.Untranslated << where;
            continue;
        }
        ++check.Translated;
        for (const QString& translation : translations)
            if (const QString fault = TranslationFault(text.Source, translation); !fault.isEmpty())
                check.Faults << where + QStringLiteral(" -> \"") + translation + QStringLiteral("\": ") + fault;
    }
    return check;
}

// A quoted name as it compares with the text it names: without accelerators, a trailing "...",
// "…" or ":", an action's leading number ("104. ", "0215 ") and the spaces inside French quotes,
// whatever the case ("the timeouts at "momentary"" names the option "Momentary").
QString QuotedKey(QString text)
{
    static const QRegularExpression accelerator(QStringLiteral("&(.)"));
    static const QRegularExpression ending(QStringLiteral("(\\.\\.\\.|…|:)$"));
    static const QRegularExpression number(QStringLiteral("^\\d+\\.? "));
    text.replace(accelerator, QStringLiteral("\\1")).replace(QChar(0xA0), u' ').replace(QChar(0x202F), u' ');
    text = text.simplified().remove(ending).trimmed().remove(number);
    return text.toCaseFolded();
}

// The texts that an English text quotes: in double quotes, or in single quotes that stand apart
// from the words ('Light', not the apostrophe of "module's").
QStringList EnglishQuotes(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"\\n]+)\"|(?<!\\w)'([^'\\n]+)'(?!\\w)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (auto m = quoted.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        found << (match.hasCaptured(1) ? match.captured(1) : match.captured(2));
    }
    return found;
}

// The keys of what a translation quotes, in any of the quotes that Dutch and French write.
QSet<QString> TranslationQuotes(const QString& text)
{
    static const QRegularExpression quoted(
        QStringLiteral("\"([^\"\\n]+)\"|«([^»]+)»|“([^”]+)”|(?<!\\w)'([^'\\n]+)'(?!\\w)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> found;
    for (auto m = quoted.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        for (int group = 1; group <= 4; ++group)
            if (match.hasCaptured(group))
                found.insert(QuotedKey(match.captured(group)));
    }
    return found;
}

// Quoted English that names no text of the interface, with why.
const QSet<QString>& NotInterfaceTexts()
{
    static const QSet<QString> texts{
        QuotedKey(QStringLiteral("KMMETEO")),                 // a module type, an example of a field's value
        QuotedKey(QStringLiteral("ManualsIndexUrl")),         // a settings key
        QuotedKey(QStringLiteral("DownloadPage")),            // a settings key
        QuotedKey(QStringLiteral("[Data]")),                  // a section of a settings file
        QuotedKey(QStringLiteral("manuals.xml")),             // a file name
        QuotedKey(QStringLiteral("Go to last active level")), // a DALI command named by its standard, English
        QuotedKey(QStringLiteral("long pressed")),            // a term of the trade, not a control's text
        QuotedKey(QStringLiteral("lighting")),                // the lighting categories of actions as a word
    };
    return texts;
}

// Quoted English whose wording differs from the text it names: the name that the window shows.
const QHash<QString, QString>& QuotedAs()
{
    static const QHash<QString, QString> names{
        {QuotedKey(QStringLiteral("213. Slave (follow initiator)")), QStringLiteral("Slave (following initiator)")},
    };
    return names;
}

// Each text that quotes another text of the interface, whose translation does not quote that text's
// translation. The quoted text is looked up among the sources, in the quoting text's context
// first, where one English text has translations that differ by window.
QStringList QuotedNameFaults(const std::vector<TTranslationEntry>& entries)
{
    QHash<QString, std::vector<const TTranslationEntry*>> bySource;
    for (const TTranslationEntry& entry : entries)
        if (entry.Current && !entry.Translation.isEmpty())
            bySource[QuotedKey(entry.Source)].push_back(&entry);
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QStringList faults;
    for (const TTranslationEntry& text : entries) {
        if (!text.Current || text.Translations().join(QString()).isEmpty())
            continue;
        for (const QString& quote : EnglishQuotes(text.Source)) {
            const QString key = QuotedKey(quote);
            if (!letter.match(quote).hasMatch() || !Placeholders(quote).isEmpty() || NotInterfaceTexts().contains(key))
                continue;
            std::vector<const TTranslationEntry*> inContext, elsewhere;
            for (const TTranslationEntry* candidate : bySource.value(QuotedKey(QuotedAs().value(key, quote))))
                if (candidate != &text)
                    (candidate->Context == text.Context ? inContext : elsewhere).push_back(candidate);
            const QString where = text.Context + QStringLiteral(" \"") + text.Source.simplified().left(80) + u'"';
            if (inContext.empty() && elsewhere.empty()) {
                faults << where + QStringLiteral(": \"") + quote +
                              QStringLiteral("\" is no text of the interface; name it in NotInterfaceTexts with why");
                continue;
            }
            for (const QString& translation : text.Translations()) {
                const QSet<QString> quoted = TranslationQuotes(translation);
                QStringList wanted;
                for (const TTranslationEntry* candidate : inContext.empty() ? elsewhere : inContext) {
                    if (quoted.contains(QuotedKey(candidate->Translation))) {
                        wanted.clear();
                        break;
                    }
                    wanted << candidate->Translation;
                }
                if (!wanted.isEmpty()) {
                    faults << where + QStringLiteral(": \"") + quote +
                                  QStringLiteral("\" should be quoted as the window shows it: \"") +
                                  wanted.join(QStringLiteral("\" or \"")) + u'"';
                    break;
                }
            }
        }
    }
    return faults;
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
        {"%n modules of types %s", "Typen %s: %n modules", true},                // the count is no argument
        {"%n modules of types %s", "Typen %0:s: %n modules", true},
        {"%n modules of types %s", "Modules van typen %s", false},               // the count lost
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

TEST(TranslationChecks, FrenchPunctuationOfATranslation)
{
    const struct
    {
        const char* Translation;
        bool Sound;
    } cases[] = {
        {"Voulez-vous continuer\u00a0?", true},
        {"Voulez-vous continuer ?", false},                                  // a plain space
        {"Voulez-vous continuer?", false},
        {"ATTENTION\u00a0: %s\u00a0; %d\u00a0!", true},
        {"Module %s: %d", false},                                           // a placeholder is a word
        {"100\u00a0% compatible, 50\u202f%", true},
        {"100 % compatible", false},
        {"Valeur de 0% par défaut", false},
        {"%.1f\u00a0%% terminé", true},
        {"%.1f%% terminé", false},
        {"de «\u00a0=\u00a0» et «\u00a0%1\u00a0»", true},
        {"de \"=\" et d'une valeur", false},
        {"de «=»", false},
        {"à 12:30, voir http://localhost", true},                             // a time and an address
        {"Projet (*.qzp);;Tous les fichiers (*.*)", true},
        {"<span style=\"color:red\">Hors ligne</span>", true},             // a tag's own quotes and colon
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrenchPunctuationFault(QString::fromUtf8(c.Translation)).isEmpty(), c.Sound) << c.Translation;
}

TEST(TranslationChecks, AQuotedNameIsQuotedAsItsTranslation)
{
    const auto entry = [](const char* context, const char* source, const char* translation) {
        return TTranslationEntry{QString::fromUtf8(context), QString::fromUtf8(source), QString(),
                                 QString::fromUtf8(translation), true};
    };
    const std::vector<TTranslationEntry> named{
        entry("LedFeedback", "Monitoring", "Bewaking"),
        entry("Tabs", "&Feedback mode:", "&Terugmeldmodus:"),
        entry("Actions", "Momentary (follow)", "Volgen"),
        entry("Panel", "Button", "Touche"),
        entry("Inputs", "Button", "Bouton"),
    };
    const struct
    {
        TTranslationEntry Text;
        bool Sound;
    } cases[] = {
        {entry("LedFeedback", "Set the mode to \"Monitoring\"", "Zet de modus op \"Bewaking\""), true},
        {entry("LedFeedback", "Set the mode to \"Monitoring\"", "Zet de modus op \"Monitoring\""), false},
        {entry("Other", "Set the mode to 'monitoring'", "Mettez le mode sur «\u00a0bewaking\u00a0»"), true},
        {entry("Other", "In the \"Feedback mode\" tab", "In het tabblad \"Terugmeldmodus\""), true},
        {entry("Other", "Link with action \"104. Momentary (follow)\"", "Koppel met actie \"104. Volgen\""), true},
        {entry("Other", "Link with action \"104. Momentary (follow)\"", "Koppel met \"104. Kortstondig\""), false},
        {entry("Panel", "Press \"Button\"", "Appuyez sur «\u00a0Touche\u00a0»"), true},  // the window's own
        {entry("Panel", "Press \"Button\"", "Appuyez sur «\u00a0Bouton\u00a0»"), false},
        {entry("Other", "Press \"Button\"", "Appuyez sur «\u00a0Bouton\u00a0»"), true},  // either window's
        {entry("Other", "Open \"settings.cfg\"", "Ouvrez «\u00a0settings.cfg\u00a0»"), false}, // unknown
        {entry("Other", "Open \"manuals.xml\"", "Ouvrez «\u00a0manuals.xml\u00a0»"), true},    // listed
        {entry("Other", "The code '4827' or \"%s\"", "Le code «\u00a04827\u00a0» ou «\u00a0%s\u00a0»"), true},
    };
    for (const auto& c : cases) {
        std::vector<TTranslationEntry> entries = named;
        entries.push_back(c.Text);
        const QStringList faults = QuotedNameFaults(entries);
        EXPECT_EQ(faults.isEmpty(), c.Sound) << c.Text.Source.toStdString() << " -> "
                                              << c.Text.Translation.toStdString() << "\n" << FirstLines(faults);
    }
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
    for (const char* language : {"en", "nl", "fr"}) {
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

// Every text with a count that the code has (the Dutch source holds them all, as lupdate finds them)
// has its English forms, and English writes one thing otherwise than two ("1 module", "2 modules").
TEST(TranslationFiles, EnglishWritesOneThingOtherwiseThanMany)
{
    QTranslator english;
    ASSERT_TRUE(english.load(TranslationFile(QStringLiteral("en"))));
    const TTranslationSource source =
        ReadTranslationSource(QStringLiteral(QUORIX_SOURCE_DIR "/translations/QuorixLink_nl.ts"));
    ASSERT_TRUE(source.Error.isEmpty()) << source.Error.toStdString();
    int counted = 0;
    QStringList faults;
    for (const TTranslationEntry& text : source.Entries) {
        if (!text.Current || !text.Numerus)
            continue;
        ++counted;
        const QByteArray context = text.Context.toUtf8();
        const QByteArray sourceText = text.Source.toUtf8();
        const QByteArray comment = text.Comment.toUtf8();
        const auto form = [&](int n) {
            return english.translate(context.constData(), sourceText.constData(),
                                     comment.isEmpty() ? nullptr : comment.constData(), n);
        };
        if (form(1).isEmpty() || form(1) == form(2))
            faults << text.Context + QStringLiteral(" \"") + text.Source + QStringLiteral("\": \"") + form(1) + u'"';
    }
    EXPECT_GT(counted, 0);
    EXPECT_TRUE(faults.empty()) << FirstLines(faults);
}

TEST(TranslationFiles, AQuotedTextOfTheInterfaceIsQuotedAsItsTranslation)
{
    for (const char* language : {"nl", "fr"}) {
        SCOPED_TRACE(language);
        const TTranslationSource source = ReadTranslationSource(
            QStringLiteral(QUORIX_SOURCE_DIR "/translations/QuorixLink_%1.ts").arg(QString::fromLatin1(language)));
        ASSERT_TRUE(source.Error.isEmpty()) << source.Error.toStdString();
        const QStringList faults = QuotedNameFaults(source.Entries);
        EXPECT_TRUE(faults.empty()) << FirstLines(faults);
    }
}

TEST(TranslationFiles, FrenchTranslationsKeepFrenchPunctuation)
{
    const TTranslationSource source =
        ReadTranslationSource(QStringLiteral(QUORIX_SOURCE_DIR "/translations/QuorixLink_fr.ts"));
    ASSERT_TRUE(source.Error.isEmpty()) << source.Error.toStdString();
    QStringList faults;
    for (const TTranslationEntry& text : source.Entries)
        if (text.Current)
            for (const QString& translation : text.Translations())
                if (const QString fault = FrenchPunctuationFault(translation); !fault.isEmpty())
                    faults << text.Context + QStringLiteral(" \"") + translation.simplified().left(80) +
                                  QStringLiteral("\": ") + fault;
    EXPECT_TRUE(faults.empty()) << FirstLines(faults);
}
