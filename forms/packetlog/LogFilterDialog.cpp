#include "forms/packetlog/LogFilterDialog.h"

#include "Quorix/Translate.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <initializer_list>

namespace Quorix {

namespace {
// The filter joins comparisons with a single "&" or "|"; "&&" would be two operators.
constexpr TFilterHelpEntry FilterExamples[] = {
    {"module.type == KMQ38", "every packet of all connected and scanned Q38"},
    {"packet.direction == in", "every received packet"},
    {"packet.command == $00", "every packet with command $00"},
    {"packet.addr <> [$01, $04]", "every packet not from address $01 or $04"},
    {"packet.timestamp == [ymd, 20170403]", "only packets from 3rd of April 2017"},
    {"packet.timestamp == [mis, 011022]", "packets from January when the time was 10m 22s"},
    {"packet.byte == [6, $02]", "the 7th byte is $02"},
    {"packet.byte == [0, $04, true]", "the first byte from the end is $04"},
    {"(packet.addr == $01 & packet.command == $00) | module.type == KMMETEO",
     "packets of address $01 with command $00, and every packet of a weather station"}};

void AddFilterHelpBlock(QString& html, const char* title, std::span<const TFilterHelpEntry> entries)
{
    html += QStringLiteral("<h4>%1</h4><table cellspacing=\"2\">").arg(Tr("QxPacketLog", title).toHtmlEscaped());
    for (const TFilterHelpEntry& entry : entries)
        html +=
            QStringLiteral("<tr><td><tt>%1</tt></td><td>&nbsp;&nbsp;%2</td></tr>")
                .arg(QString::fromUtf8(entry.Term).toHtmlEscaped(), Tr("QxPacketLog", entry.Meaning).toHtmlEscaped());
    html += QStringLiteral("</table>");
}

void AddFilterHelpBlock(QString& html, const char* title, std::initializer_list<TFilterHelpEntry> entries)
{
    AddFilterHelpBlock(html, title, std::span(entries.begin(), entries.size()));
}
} // namespace

std::span<const TFilterHelpEntry> FilterHelpExamples()
{
    return FilterExamples;
}

TLogFilterDialog::TLogFilterDialog(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LogFilterDialog"));
    setWindowTitle(Tr("QxPacketLog", "Information for the displayfilter on the packet log"));
    QString html;
    AddFilterHelpBlock(html, "Boolean algebra", {{"&", "AND"}, {"|", "OR"}, {"!", "NOT"}});
    AddFilterHelpBlock(html, "Operators",
                       {{"==", "equal"}, {"<>", "not equal"}, {">", "greater than"}, {"<", "less than"},
                        {">=", "greater than or equal to"}, {"<=", "less than or equal to"}});
    AddFilterHelpBlock(html, "Values",
                       {{"01", "decimal value"}, {"$B4", "hexadecimal value"}, {"[01,$B4,$37]", "list"}});
    AddFilterHelpBlock(html, "Time format",
                       {{"y", "year (4digits)"}, {"m", "month (with leading zero)"}, {"d", "day (with leading zero)"},
                        {"h", "hours (24-hour notation)"}, {"i", "minute (with leading zero)"},
                        {"s", "second (with leading zero)"}, {"l", "milliseconds (with leading zero)"}});
    AddFilterHelpBlock(
        html, "Available expressions",
        {{"module.type", "module type, e.g. \"KMMETEO\""},
         {"packet.addr", "$00 to $FF (decimal or hexadecimal value)"},
         {"packet.command", "$00 to $FF (decimal or hexadecimal value)"},
         {"packet.direction", "in or out"},
         {"packet.timestamp", "[time format, time string]"},
         {"packet.byte", "[byte number (starting from 0), byte to compare, (optional) from end = true]"}});
    AddFilterHelpBlock(html, "Examples", FilterExamples);
    auto* label = new QLabel(html, this);
    label->setObjectName(QStringLiteral("lblFilterHelp"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMargin(8);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(620, 640);
}

} // namespace Quorix
