#include "forms/operate/ChannelTile.h"

#include "forms/common/Labels.h"

#include "app/QxApp/ChannelStatusTexts.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quorix {

TControlDialogChannel::TControlDialogChannel(QWidget* parent, TChannel& channel, const TModResource* resources)
    : QFrame(parent), FChannel(&channel), FUse(new QCheckBox(this)), FIcon(new QLabel(this)),
      FName(CreatePlainLabel(channel.GetFullCaption(), this)), FStatus(CreatePlainLabel(QString(), this))
{
    setObjectName(QStringLiteral("tile%1").arg(channel.ChannelIdx()));
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(TileHeight);
    setCursor(Qt::PointingHandCursor);
    FUse->setObjectName(QStringLiteral("chkUse"));
    FName->setObjectName(QStringLiteral("lblName"));
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    if (resources) {
        const bool hub = channel.GetChannelType() == TChannelType::chHub;
        const TImageIndex image = hub ? GetModuleImageIndex(TImageKind::ikNormal, channel.Parent())
                                      : GetChannelImageIndex(TImageKind::ikNormal, channel);
        FIcon->setPixmap(resources->Icon(image).pixmap(16, 16));
    }
    FIcon->setFixedWidth(18);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(FUse);
    layout->addWidget(FIcon);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(FName);
    lines->addWidget(FStatus);
    layout->addLayout(lines, 1);
    connect(FUse, &QCheckBox::clicked, this, [this] {
        if (OnCheckboxChange)
            OnCheckboxChange(this);
    });
    FLink = TChannelLinkHolder(channel.Links());
    FLink.Link().OnStatusChanged = [this](TChannel*) { UpdateTileStatus(); };
    UpdateTileStatus();
}

TControlDialogChannel::~TControlDialogChannel()
{
    ReleaseChannel();
}

void TControlDialogChannel::ReleaseChannel()
{
    FLink = {};
    FChannel = nullptr;
}

bool TControlDialogChannel::Checked() const
{
    return FUse->isChecked();
}

void TControlDialogChannel::SetChecked(bool checked)
{
    const QSignalBlocker blocker(FUse);
    FUse->setChecked(checked);
}

void TControlDialogChannel::SetAdditionalStatus(const QString& text)
{
    FAdditionalStatus = text;
    UpdateTileStatus();
}

QString TControlDialogChannel::StatusText() const
{
    return FStatus->text();
}

void TControlDialogChannel::UpdateTileStatus()
{
    if (!FChannel)
        return;
    QString text = GetChannelStatusText(*FChannel);
    if (!FAdditionalStatus.isEmpty())
        text += QStringLiteral(" (") + FAdditionalStatus + QLatin1Char(')');
    FStatus->setText(text);
    QFont font = FStatus->font();
    font.setBold(FChannel->IsActive());
    FStatus->setFont(font);
}

void TControlDialogChannel::mousePressEvent(QMouseEvent* event)
{
    SetChecked(!Checked());
    if (OnCheckboxChange)
        OnCheckboxChange(this);
    event->accept();
}

void TControlDialogChannel::enterEvent(QEnterEvent* event)
{
    FUse->setFocus();
    QFrame::enterEvent(event);
}

} // namespace Quorix
