/*
 * Writes a colour palette as text, reads such text back into entries, and stores entries in a
 * palette. The data lines carry what plain fields can hold, and the "[Info]" section carries the
 * whites and the texts that a field would alter. The reader gathers both sections first and joins
 * them by entry index at the end, so the sections may come in either order. A bad line raises
 * before anything is returned, and storing is a separate step, so a faulty file leaves the palette
 * as it was.
 */
#include "forms/config/rules/ColorPaletteFile.h"

#include "app/QxApp/NameRules.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QRegularExpression>
#include <QStringList>

#include <map>

namespace Quorix {

namespace {

const char* const PaletteFileContext = "ColorPaletteFile";
constexpr int PaletteFileFields = 7;
// The key of "[Info]" that keeps the whites, which the data lines have no field for.
const QString WhiteKey = QStringLiteral("White");
// The keys of "[Info]", followed by an entry's index, that keep a name or remark whole where its
// field in the data line cannot: the field has no quoting.
const QString NameKey = QStringLiteral("Name");
const QString RemarkKey = QStringLiteral("Remark");

[[noreturn]] void RaisePaletteFileLine(int line, const QString& message)
{
    throw Exception(Format(Tr(PaletteFileContext, "Line %d of the palette file: %s"), {line, message}));
}

[[noreturn]] void RaisePaletteFileNoEntry(int line, const QString& index, int paletteSize)
{
    RaisePaletteFileLine(line, Format(Tr(PaletteFileContext, "the palette has no entry \"%s\" (it has %d)"),
                                      {QuotedPiece(index), paletteSize}));
}

int PaletteFileInteger(const QString& text, int highest, int line)
{
    // toInt clears ok for an empty text, for letters and for a number too large for int, so these
    // end in the same error as a value out of range. Callers narrow the result to uint8_t and
    // depend on the bound checked here.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > highest)
        RaisePaletteFileLine(line, Format(Tr(PaletteFileContext, "\"%s\" is not a whole number from 0 to %d"),
                                          {QuotedPiece(text), highest}));
    return value;
}

// The whites of the "[Info]" key: one whole number from 0 to 255 per palette entry, in palette
// order, separated by ",".
std::vector<uint8_t> ReadPaletteFileWhites(const QString& text, int paletteSize, int line)
{
    const QStringList values = text.split(QLatin1Char(','));
    // The count must match exactly, because ReadPaletteFile later looks up the whites by entry
    // index without another check.
    if (values.size() != paletteSize)
        RaisePaletteFileLine(line, Format(Tr(PaletteFileContext, "\"%s\" holds %n values where the palette has %d entries",
                                             nullptr, int(values.size())),
                                          {WhiteKey, paletteSize}));
    std::vector<uint8_t> whites;
    for (const QString& value : values)
        whites.push_back(uint8_t(PaletteFileInteger(value.trimmed(), 255, line)));
    return whites;
}

// A name or remark as its field in a data line holds it, and as every reader reads it back:
// without the field separator and line breaks, and trimmed.
QString PaletteFileField(const QString& text)
{
    QString field = text;
    // Each character is replaced by one other, so "A;B" becomes "A,B" and a CR LF inside the text
    // becomes two blanks. Trimming comes last, so that a line break at either end disappears as
    // well.
    field.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return field.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// The "[Info]" line that keeps the text whole, when its field does not.
void WritePaletteFileText(QStringList& lines, const QString& key, int index, const QString& text)
{
    // Percent-encoding turns "A;B" into "A%3BB" and a blank into "%20". The value therefore stays
    // on one line, is plain Latin-1, and keeps its outer blanks when the reader trims it.
    if (PaletteFileField(text) != text)
        lines << key + QString::number(index) + QLatin1Char('=') + QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

// The texts that "[Info]" keeps whole, by entry index.
struct TPaletteFileTexts
{
    std::map<int, QString> Names;
    std::map<int, QString> Remarks;

    // Takes the line when its key is one of a whole text; other keys are passed over.
    void Read(const QString& key, const QString& value, int paletteSize, int line)
    {
        // The digits are required, so "Version" or a bare "Name" does not match and is passed
        // over.
        static const QRegularExpression textKey(QStringLiteral("^(%1|%2)(\\d+)$").arg(NameKey, RemarkKey));
        const QRegularExpressionMatch match = textKey.match(key);
        if (!match.hasMatch())
            return;
        bool ok = false;
        const int index = match.captured(2).toInt(&ok);
        // The pattern admits digits only, so the index cannot be negative; ok is false just for a
        // number too large for int.
        if (!ok || index >= paletteSize)
            RaisePaletteFileNoEntry(line, match.captured(2), paletteSize);
        const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(value.trimmed().toLatin1()));
        (match.captured(1) == NameKey ? Names : Remarks)[index] = text;
    }

    // The whole text of the field, when the data line holds what a writer made of it.
    static void Restore(QString& field, const std::map<int, QString>& texts, int index)
    {
        const auto text = texts.find(index);
        // A data line with "A,B" gets "A;B" back, because that text still reduces to the field. If
        // the field was changed to "C" in the meantime, the two no longer agree and the field
        // wins.
        if (text != texts.end() && PaletteFileField(text->second) == field)
            field = text->second;
    }
};

TPaletteFileEntry ReadPaletteFileLine(const QString& text, int paletteSize, int line)
{
    // Empty parts are kept, so "0;1;2;3;4;;" still counts as seven fields with an empty name and
    // remark.
    QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() < PaletteFileFields)
        RaisePaletteFileLine(line, Format(Tr(PaletteFileContext, "a palette entry has %d fields separated by \";\""),
                                          {PaletteFileFields}));
    for (QString& field : fields)
        field = field.trimmed();
    TPaletteFileEntry entry;
    bool ok = false;
    entry.Index = fields[0].toInt(&ok);
    // The index is checked here because later steps use it directly to look up the white and the
    // palette entry.
    if (!ok || entry.Index < 0 || entry.Index >= paletteSize)
        RaisePaletteFileNoEntry(line, fields[0], paletteSize);
    entry.Red = uint8_t(PaletteFileInteger(fields[1], 255, line));
    entry.Green = uint8_t(PaletteFileInteger(fields[2], 255, line));
    entry.Blue = uint8_t(PaletteFileInteger(fields[3], 255, line));
    entry.Saturation = uint8_t(PaletteFileInteger(fields[4], 255, line));
    entry.Name = fields[5];
    entry.Remark = fields[6];
    // White is still unset at this point; ReadPaletteFile fills it in once the whole file has been
    // read.
    return entry;
}

} // namespace

QByteArray WritePaletteFile(const TColorPalettes* palettes)
{
    QStringList lines{QStringLiteral("[Info]"), QStringLiteral("Version=1")};
    if (palettes) {
        QStringList whites;
        for (int i = 0; i < palettes->Count(); ++i)
            whites << QString::number(palettes->Item(i).White());
        lines << WhiteKey + QLatin1Char('=') + whites.join(QLatin1Char(','));
    }
    // The data lines gather in a list of their own, because the loop below still adds name and
    // remark keys to "[Info]". Those must stand before the "[Data]" line, so the two lists are
    // joined only at the end.
    QStringList data{QStringLiteral("[Data]")};
    for (int i = 0; palettes && i < palettes->Count(); ++i) {
        const TColorPalette& entry = palettes->Item(i);
        WritePaletteFileText(lines, NameKey, i, entry.Name());
        WritePaletteFileText(lines, RemarkKey, i, entry.Remark());
        data << Format(QStringLiteral("%d;%d;%d;%d;%d;%s;%s"),
                       {i, int(entry.Red()), int(entry.Green()), int(entry.Blue()), int(entry.Saturation()),
                        PaletteFileField(entry.Name()), PaletteFileField(entry.Remark())});
    }
    lines << data;
    return QByteArrayLiteral("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

std::vector<TPaletteFileEntry> ReadPaletteFile(const QByteArray& bytes, int paletteSize)
{
    QString text = QString::fromUtf8(bytes);
    // A byte-order mark left in the text would stick to the first line, and "[Info]" would not be
    // recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF stands first in the pattern so that it counts as one break; otherwise it would yield
    // an extra empty line and shift the line numbers in the error messages.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    std::vector<TPaletteFileEntry> entries;
    std::vector<uint8_t> whites;
    TPaletteFileTexts texts;
    bool info = false;
    bool data = false;
    bool sawData = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Lines before the first of these headers belong to neither section and are skipped.
        if (line == QLatin1String("[Info]") || line == QLatin1String("[Data]")) {
            data = line == QLatin1String("[Data]");
            info = !data;
            sawData = sawData || data;
        } else if (data && !line.trimmed().isEmpty()) {
            entries.push_back(ReadPaletteFileLine(line, paletteSize, i + 1));
        } else if (info) {
            const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
            // Takes everything after the first "=", including any further "=" in the value.
            const QString value = line.section(QLatin1Char('='), 1);
            if (key == WhiteKey)
                whites = ReadPaletteFileWhites(value, paletteSize, i + 1);
            else
                texts.Read(key, value, paletteSize, i + 1);
        }
    }
    // A "[Data]" line with nothing below it is accepted and gives no entries.
    if (!sawData)
        throw Exception(Tr(PaletteFileContext, "The file is no palette file: it has no \"[Data]\" line."));
    // The index and the number of whites were both checked against paletteSize, so the lookup
    // below stays in range.
    for (TPaletteFileEntry& entry : entries) {
        if (!whites.empty())
            entry.White = whites[std::size_t(entry.Index)];
        TPaletteFileTexts::Restore(entry.Name, texts.Names, entry.Index);
        TPaletteFileTexts::Restore(entry.Remark, texts.Remarks, entry.Index);
    }
    return entries;
}

QString ApplyPaletteFile(TColorPalettes& palettes, const std::vector<TPaletteFileEntry>& entries)
{
    // One object serves all entries, so that a single notice covers every name in the file.
    TNamesFromFile names;
    for (const TPaletteFileEntry& entry : entries) {
        // The index is not checked again: the entries must have been read with the size of this
        // palette. When an index occurs twice, the later entry is stored over the earlier one.
        TColorPalette& palette = palettes.Item(entry.Index);
        palette.SetInitial(names.Fix(entry.Name, TColorPalette::NameSize), entry.Saturation, entry.Red, entry.Green,
                           entry.Blue, entry.White.value_or(palette.White()));
        palette.SetRemark(entry.Remark);
    }
    return names.Notice();
}

} // namespace Quorix
