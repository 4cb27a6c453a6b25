/*
 * Shows one channel as a tile that the user can toggle and keeps its status line in step with the
 * channel. The constructor builds the row and hooks a handler to the channel's links, so a status
 * change runs UpdateTileStatus, as does a new additional text. Toggles by the user, on the check
 * box or elsewhere on the tile, end in OnCheckboxChange, while SetChecked called from outside
 * stays silent. After ReleaseChannel the channel pointer is null and the refreshing methods return
 * without touching it.
 */
#include "forms/operate/ChannelTile.h"

#include "forms/common/Labels.h"

#include "app/QxApp/ChannelStatusTexts.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// The channel's full caption as a line of the given width shows it: the caption gives way to the
// channel number, which stays whole.
QString TileCaption(const TChannel& channel, const QFontMetrics& metrics, int width)
{
    const QString full = channel.GetFullCaption();
    const QString caption = channel.GetCaption();
    // When the full caption does not begin with the plain one, the number cannot be split off, so
    // the text is returned uncut even if it is too wide.
    if (metrics.horizontalAdvance(full) <= width || !full.startsWith(caption))
        return full;
    const QString number = full.mid(caption.size());
    // The number's width is taken off first: with 100 pixels and a number 30 wide, the caption is
    // elided to 70.
    return metrics.elidedText(caption, Qt::ElideRight, width - metrics.horizontalAdvance(number)) + number;
}

} // namespace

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
    // The name takes the room the tile gives it, and is cut to fit (ShowCaption).
    FName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's width is known only once the layout has run, so the caption is fitted on its
    // resize events.
    FName->installEventFilter(this);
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
    // clicked comes from the user's action and not from setChecked, and the box already holds its
    // new state when the callback reads Checked().
    connect(FUse, &QCheckBox::clicked, this, [this] {
        if (OnCheckboxChange)
            OnCheckboxChange(this);
    });
    FLink = TChannelLinkHolder(channel.Links());
    FLink.Link().OnStatusChanged = [this](TChannel*) { UpdateTileStatus(); };
    // Fills the status line at once, as the handler above runs only on a later change.
    UpdateTileStatus();
}

// Lets go of the link first, because its handler captures this tile.
TControlDialogChannel::~TControlDialogChannel()
{
    ReleaseChannel();
}

void TControlDialogChannel::ReleaseChannel()
{
    // The last caption and status stay visible; only the connection to the channel ends.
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

bool TControlDialogChannel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FName && event->type() == QEvent::Resize)
        ShowCaption();
    return QFrame::eventFilter(watched, event);
}

void TControlDialogChannel::ShowCaption()
{
    // Starts from the channel's caption and not from the label's text, so a widened tile gets back
    // what was cut.
    if (FChannel)
        FName->setText(TileCaption(*FChannel, FName->fontMetrics(), FName->contentsRect().width()));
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
    // A status "On" with the additional text "50%" reads "On (50%)".
    if (!FAdditionalStatus.isEmpty())
        text += QStringLiteral(" (") + FAdditionalStatus + QLatin1Char(')');
    FStatus->setText(text);
    QFont font = FStatus->font();
    font.setBold(FChannel->IsActive());
    FStatus->setFont(font);
}

void TControlDialogChannel::mousePressEvent(QMouseEvent* event)
{
    // SetChecked is silent, so the callback is raised by hand, after the change. Any mouse button
    // toggles, on press.
    SetChecked(!Checked());
    if (OnCheckboxChange)
        OnCheckboxChange(this);
    event->accept();
}

void TControlDialogChannel::enterEvent(QEnterEvent* event)
{
    // With the focus on the check box, the space bar toggles the tile under the pointer.
    FUse->setFocus();
    QFrame::enterEvent(event);
}

} // namespace Quorix
