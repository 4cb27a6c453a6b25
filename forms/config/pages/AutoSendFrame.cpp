/*
 * Shows the auto-send interval of one bound module or channel and lets the user change it. Both
 * SetInterface overloads find the interval interface by a cast and end in Bind, which sets the
 * texts and calls RefreshStatus. That method swaps between the "not connected" notice and the
 * current setting, depending on Online. Change runs the dialog, sends the packet to the bound
 * target, asks for fresh data and refreshes.
 */
#include "forms/config/pages/AutoSendFrame.h"

#include "forms/common/HintImageFrame.h"
#include "forms/config/dialogs/AutoSendIntervalDialog.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const AutoSendContext = "AutoSendFrame";
constexpr int AutoSendColumns = 60;

// The title for a report type from 0 to 4; any other number gets the plain "Auto-send" instead of
// failing.
QString AutoSendCaption(int reportType)
{
    switch (reportType) {
    case 0: return Tr(AutoSendContext, "Auto-send of the temperature");
    case 1: return Tr(AutoSendContext, "Auto-send of the light value");
    case 2: return Tr(AutoSendContext, "Auto-send of the pulse counter");
    case 3: return Tr(AutoSendContext, "Auto-send of the light, temperature, wind and rain value");
    case 4: return Tr(AutoSendContext, "Auto-send of the sensor value");
    default: return Tr(AutoSendContext, "Auto-send");
    }
}

} // namespace

// Fills lines greedily. With 10 columns "send every 10 seconds" gives "send every" (4 + 1 + 5 = 10
// still fits), then "10 seconds". An empty text comes back empty.
QString WrapAtBlanks(const QString& text, int columns)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        // The + 1 counts the blank before the word. The test for an empty line keeps an overlong
        // first word from leaving a blank line above it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > columns) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The loop stores a line only when the next word overflows it, so the last one is still to be
    // added.
    lines << line;
    return lines.join(QStringLiteral("\r\n"));
}

TAutoSendFrame::TAutoSendFrame(QWidget* parent)
    : TConfigPart(parent), FBox(new QGroupBox(Tr(AutoSendContext, "Auto-send"))),
      FHint(new THintImageFrame(nullptr, true)), FNotConnected(new QLabel),
      FCurrentCaption(new QLabel(Tr(AutoSendContext, "Current setting:"))), FCurrent(new QLabel),
      FChange(new QPushButton(Tr(AutoSendContext, "&Change")))
{
    setObjectName(QStringLiteral("TAutoSendFrame"));
    FBox->setObjectName(QStringLiteral("gbAutoSend"));
    FNotConnected->setObjectName(QStringLiteral("lblNotConnected"));
    FCurrent->setObjectName(QStringLiteral("lblCurrentSetting"));
    FChange->setObjectName(QStringLiteral("btnChange"));
    // The widgets were created without a parent; the two layouts make them children of the box,
    // and the box a child of the frame, which then deletes them.
    auto* grid = new QGridLayout(FBox);
    grid->addWidget(FNotConnected, 0, 0, 1, 3);
    grid->addWidget(FCurrentCaption, 1, 0, Qt::AlignTop);
    grid->addWidget(FCurrent, 1, 1);
    grid->addWidget(FHint, 1, 2, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(FChange, 2, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBox);
    connect(FChange, &QPushButton::clicked, this, [this] { Change(); });
}

void TAutoSendFrame::SetInterface(TModule& module)
{
    auto* intf = dynamic_cast<IAutoSendInterval*>(&module);
    if (!intf)
        throw Exception(Tr(AutoSendContext, "Module does not support auto-send interface"));
    // One of the two pointers is set and the other cleared, after the cast has succeeded, so a
    // throw leaves the earlier binding whole. Online and Change rely on this to tell a module from
    // a channel.
    FBoundModule = &module;
    FBoundChannel = nullptr;
    Bind(*intf);
}

void TAutoSendFrame::SetInterface(TChannel& channel)
{
    auto* intf = dynamic_cast<IAutoSendInterval*>(&channel);
    if (!intf)
        throw Exception(Tr(AutoSendContext, "Channel does not support auto-send interface"));
    FBoundModule = nullptr;
    FBoundChannel = &channel;
    Bind(*intf);
}

void TAutoSendFrame::Bind(IAutoSendInterval& intf)
{
    // Must be set before RefreshStatus below, which takes a null FIntf for "nothing bound".
    FIntf = &intf;
    FNotConnected->setText(Tr(AutoSendContext, "Connect to the bus to display the status"));
    FHint->SetHintMessage(
        Tr(AutoSendContext, "This is the frequency of reporting the value on the bus. This is useful for Quorix integrators."));
    if (intf.GetAutoIntervalOptions().Contains(TAutoIntervalOption::aitReportType))
        FBox->setTitle(AutoSendCaption(intf.GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType)));
    RefreshStatus();
}

// A channel is online when its parent module is. Without a binding, or for a module without an
// installation, the answer is false.
bool TAutoSendFrame::Online() const
{
    const TModule* module = FBoundModule ? FBoundModule : FBoundChannel ? &FBoundChannel->Parent() : nullptr;
    return module && module->Quorix() && module->Quorix()->Online();
}

void TAutoSendFrame::RefreshStatus()
{
    const bool online = FIntf && Online();
    FNotConnected->setVisible(!online);
    FCurrentCaption->setVisible(online);
    FCurrent->setVisible(online);
    FChange->setVisible(online);
    FHint->setVisible(online);
    // The text is formatted only when online, which also ensures that FIntf is not null here.
    if (online)
        FCurrent->setText(WrapAtBlanks(FormatAutoSendInterval(*FIntf), AutoSendColumns));
}

TAutoSendFrame::~TAutoSendFrame()
{
    // FReadStarted is set only where Change starts a memory read, so a frame that read nothing
    // leaves running transfers alone.
    if (FReadStarted && FBoundModule->TransferRunning())
        FBoundModule->StopTransfer();
}

void TAutoSendFrame::Change()
{
    if (!FIntf)
        return;
    // The dialog works on the interface itself; no value is fetched from it here, and the packet
    // below is built from the module or channel after acceptance.
    TPacketAutoSendIntervalDialog dialog(this, *FIntf);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    if (FBoundModule) {
        FBoundModule->Send(*Tx_ModuleAutoSendInterval(*FBoundModule));
        if (FIntf->GetAutoIntervalOptions().Contains(TAutoIntervalOption::aitMemoryMapValue)) {
            FBoundModule->ReadMemory(FIntf->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitMemoryMapValue));
            FReadStarted = true;
        } else
            FBoundModule->RequestStatus();
    } else {
        // With FIntf set and no module bound, the target is the channel. Both the channel and its
        // module are then asked for their status.
        FBoundChannel->Send(*Tx_ChannelAutoSendInterval(*FBoundChannel));
        FBoundChannel->RequestStatus();
        FBoundChannel->Parent().RequestStatus();
    }
    RefreshStatus();
}

} // namespace Quorix
