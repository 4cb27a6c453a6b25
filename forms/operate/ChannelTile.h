#pragma once

#include "forms/common/LinkHolder.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;

namespace Quorix {

class TChannel;
class TModResource;

// One channel of the Operate window: a check box, the channel's picture, its caption and its
// status, which follows the channel's status changes. A click anywhere on the tile toggles it.
class TControlDialogChannel : public QFrame
{
public:
    static constexpr int TileHeight = 50;

    TControlDialogChannel(QWidget* parent, TChannel& channel, const TModResource* resources);
    ~TControlDialogChannel() override;

    TChannel* Channel() const { return FChannel; }
    bool Checked() const;
    // Without raising OnCheckboxChange.
    void SetChecked(bool checked);
    void SetAdditionalStatus(const QString& text);
    QString StatusText() const;
    // The channel is going away: the tile lets go of it.
    void ReleaseChannel();

    // Raised whenever the user toggles the tile.
    std::function<void(TControlDialogChannel* sender)> OnCheckboxChange;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTileStatus();
    void ShowCaption();

    TChannel* FChannel;
    TChannelLinkHolder FLink;
    QString FAdditionalStatus;
    QCheckBox* FUse;
    QLabel* FIcon;
    QLabel* FName;
    QLabel* FStatus;
};

} // namespace Quorix
