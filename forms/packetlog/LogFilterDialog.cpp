/*
 * Provides the help window for the packet log's display filter. The constructor assembles one HTML
 * text from blocks of terms and meanings, each added by AddFilterHelpBlock, and puts it in a
 * scrolling label. The examples live in a table of their own, which FilterHelpExamples also hands
 * out, so the window and other users read the same entries. ShowOver places the window and brings
 * it to the front.
 */
#include "forms/packetlog/LogFilterDialog.h"

#include "forms/common/ScreenRoom.h"
#include "forms/common/WindowKeys.h"

#include "Quorix/Translate.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <initializer_list>

namespace Quorix {

namespace {
// The filter joins comparisons with a single "&" or "|"; "&&" would be two operators.
constexpr TFilterHelpEntry FilterExamples[] = {
    {"module.type == KMQ38", QT_TRANSLATE_NOOP("QxPacketLog", "every packet of all connected and scanned Q38")},
    {"packet.direction == in", QT_TRANSLATE_NOOP("QxPacketLog", "every received packet")},
    {"packet.command == $00", QT_TRANSLATE_NOOP("QxPacketLog", "every packet with command $00")},
    {"packet.addr <> [$01, $04]", QT_TRANSLATE_NOOP("QxPacketLog", "every packet not from address $01 or $04")},
    {"packet.timestamp == [ymd, 20170403]", QT_TRANSLATE_NOOP("QxPacketLog", "only packets from 3rd of April 2017")},
    {"packet.timestamp == [mis, 011022]",
     QT_TRANSLATE_NOOP("QxPacketLog", "packets from January when the time was 10m 22s")},
    {"packet.byte == [6, $02]", QT_TRANSLATE_NOOP("QxPacketLog", "the 7th byte is $02")},
    {"packet.byte == [0, $04, true]", QT_TRANSLATE_NOOP("QxPacketLog", "the first byte from the end is $04")},
    {"(packet.addr == $01 & packet.command == $00) | module.type == KMMETEO",
     QT_TRANSLATE_NOOP("QxPacketLog",
                       "packets of address $01 with command $00, and every packet of a weather station")}};

// Appends a heading and a two-column table to html. Titles and meanings are translated here,
// having only been marked for translation where they are listed; terms are filter syntax and stay
// as they are. Escaping comes after translation and is needed because the terms contain markup
// characters: "<>" becomes "&lt;&gt;" and "&" becomes "&amp;". Passing both texts to one arg call
// also keeps a percent sign in the term from being taken as a placeholder.
void AddFilterHelpBlock(QString& html, const char* title, std::span<const TFilterHelpEntry> entries)
{
    html += QStringLiteral("<h4>%1</h4><table cellspacing=\"2\">").arg(Tr("QxPacketLog", title).toHtmlEscaped());
    for (const TFilterHelpEntry& entry : entries)
        html +=
            QStringLiteral("<tr><td><tt>%1</tt></td><td>&nbsp;&nbsp;%2</td></tr>")
                .arg(QString::fromUtf8(entry.Term).toHtmlEscaped(), Tr("QxPacketLog", entry.Meaning).toHtmlEscaped());
    html += QStringLiteral("</table>");
}

// Lets callers write a block as a braced list. The span only views the list's temporary array,
// which lives until the call ends; that is enough, as the entries are copied into html straight
// away.
void AddFilterHelpBlock(QString& html, const char* title, std::initializer_list<TFilterHelpEntry> entries)
{
    AddFilterHelpBlock(html, title, std::span(entries.begin(), entries.size()));
}
} // namespace

// The table is constant and static, so the span stays valid. Its meanings are the untranslated
// source texts and still need Tr with the QxPacketLog context.
std::span<const TFilterHelpEntry> FilterHelpExamples()
{
    return FilterExamples;
}

// Qt::Window makes this a window of its own even when it has a parent. The text is put together
// once, here, in the language in use at that moment.
TLogFilterDialog::TLogFilterDialog(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LogFilterDialog"));
    setWindowTitle(Tr("QxPacketLog", "Information for the displayfilter on the packet log"));
    QString html;
    AddFilterHelpBlock(html, QT_TRANSLATE_NOOP("QxPacketLog", "Boolean algebra"),
                       {{"&", QT_TRANSLATE_NOOP("QxPacketLog", "AND")},
                        {"|", QT_TRANSLATE_NOOP("QxPacketLog", "OR")},
                        {"!", QT_TRANSLATE_NOOP("QxPacketLog", "NOT")}});
    AddFilterHelpBlock(html, QT_TRANSLATE_NOOP("QxPacketLog", "Operators"),
                       {{"==", QT_TRANSLATE_NOOP("QxPacketLog", "equal")},
                        {"<>", QT_TRANSLATE_NOOP("QxPacketLog", "not equal")},
                        {">", QT_TRANSLATE_NOOP("QxPacketLog", "greater than")},
                        {"<", QT_TRANSLATE_NOOP("QxPacketLog", "less than")},
                        {">=", QT_TRANSLATE_NOOP("QxPacketLog", "greater than or equal to")},
                        {"<=", QT_TRANSLATE_NOOP("QxPacketLog", "less than or equal to")}});
    AddFilterHelpBlock(html, QT_TRANSLATE_NOOP("QxPacketLog", "Values"),
                       {{"01", QT_TRANSLATE_NOOP("QxPacketLog", "decimal value")},
                        {"$B4", QT_TRANSLATE_NOOP("QxPacketLog", "hexadecimal value")},
                        {"[01,$B4,$37]", QT_TRANSLATE_NOOP("QxPacketLog", "list")}});
    AddFilterHelpBlock(html, QT_TRANSLATE_NOOP("QxPacketLog", "Time format"),
                       {{"y", QT_TRANSLATE_NOOP("QxPacketLog", "year (4digits)")},
                        {"m", QT_TRANSLATE_NOOP("QxPacketLog", "month (with leading zero)")},
                        {"d", QT_TRANSLATE_NOOP("QxPacketLog", "day (with leading zero)")},
                        {"h", QT_TRANSLATE_NOOP("QxPacketLog", "hours (24-hour notation)")},
                        {"i", QT_TRANSLATE_NOOP("QxPacketLog", "minute (with leading zero)")},
                        {"s", QT_TRANSLATE_NOOP("QxPacketLog", "second (with leading zero)")},
                        {"l", QT_TRANSLATE_NOOP("QxPacketLog", "milliseconds (with leading zero)")}});
    AddFilterHelpBlock(
        html, QT_TRANSLATE_NOOP("QxPacketLog", "Available expressions"),
        {{"module.type", QT_TRANSLATE_NOOP("QxPacketLog", "module type, e.g. \"KMMETEO\"")},
         {"packet.addr", QT_TRANSLATE_NOOP("QxPacketLog", "$00 to $FF (decimal or hexadecimal value)")},
         {"packet.command", QT_TRANSLATE_NOOP("QxPacketLog", "$00 to $FF (decimal or hexadecimal value)")},
         {"packet.direction", QT_TRANSLATE_NOOP("QxPacketLog", "in or out")},
         {"packet.timestamp", QT_TRANSLATE_NOOP("QxPacketLog", "[time format, time string]")},
         {"packet.byte",
          QT_TRANSLATE_NOOP("QxPacketLog",
                            "[byte number (starting from 0), byte to compare, (optional) from end = true]")}});
    // The table is an array, so this call goes directly to the span overload.
    AddFilterHelpBlock(html, QT_TRANSLATE_NOOP("QxPacketLog", "Examples"), FilterExamples);
    auto* label = new QLabel(html, this);
    label->setObjectName(QStringLiteral("lblFilterHelp"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMargin(8);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(label);
    // The label takes the width of the scroll area, so long meanings wrap and the text scrolls
    // downwards.
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(620, 640);
    CloseOnEscape(*this);
}

// A hidden window gets its size and place anew on the screen that shows the given window. One that
// is already visible stays where the user has put it and only comes to the front.
void TLogFilterDialog::ShowOver(const QWidget& window)
{
    if (!isVisible()) {
        const QScreen& screen = *window.screen();
        // Each dimension is limited separately: with room for 1024 by 600 the window becomes 620
        // by 600. The size is settled before the window is centred.
        resize(QSize(620, 640).boundedTo(ScreenRoom(screen)));
        CentreOnScreen(*this, screen);
    }
    show();
    // Calling show on a visible window does not lift it above others, so raise is needed as well.
    raise();
}

} // namespace Quorix
