/*
 * Turns bus status callbacks into a warning window with one panel per kind of trouble. The
 * constructor builds everything hidden from the user and hooks the callback; BusStatusChanged()
 * then picks the panels, shows the window and restarts a timer. Closing has two paths:
 * TimerFired() closes if the bus is good when the minimum time ends, and otherwise a later good
 * status does. FMinimumTimeOver is the state that both share.
 */
#include "forms/info/BusErrorForm.h"

#include "forms/common/Labels.h"
#include "forms/common/ScreenRoom.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// A titled panel of lines; an empty line stands for a blank line.
QWidget* BusErrorPanel(QWidget* parent, const char* name, const QString& title, const QStringList& lines)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(CreateTitleLabel(title, panel));
    // The lines become one label text, so an empty string between two entries yields two line
    // breaks in a row, seen as a gap.
    QLabel* text = CreatePlainLabel(lines.join(QLatin1Char('\n')), panel);
    text->setWordWrap(true);
    layout->addWidget(text);
    return panel;
}
} // namespace

TBusErrorForm::TBusErrorForm(QWidget* owner, TQuorix& installation, TApplicationSettings& settings)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), FInstallation(installation), FSettings(settings),
      FLink(installation.Links())
{
    setObjectName(QStringLiteral("BusErrorForm"));
    setWindowTitle(Tr("QxBusError", "Bus is experiencing difficulties"));
    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its layout's size hint, so it grows and shrinks as panels are shown or
    // hidden, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The second panel may come while the window shows.
    KeepOnScreenAsItGrows(*this);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    auto* icon = new QLabel(header);
    icon->setPixmap(WindowIcon(WindowPicture::Warning).pixmap(32, 32));
    headerLayout->addWidget(icon);
    auto* headline = CreateTitleLabel(Tr("QxBusError", "The bus is experiencing difficulties"), header);
    headerLayout->addWidget(headline, 1);
    layout->addWidget(header);

    FBufferPanel = BusErrorPanel(
        this, "pnlBufferFull", Tr("QxBusError", "Buffer full"),
        {Tr("QxBusError", "The buffer of one or more modules is full. Waiting until the buffers are empty again."),
         QString(),
         Tr("QxBusError", 
             "(This message disappears automatically. If \"buffer full\" persists or keeps occurring, please "
             "check your installation.)")});
    layout->addWidget(FBufferPanel);
    FOfflinePanel =
        BusErrorPanel(this, "pnlBusOffline", Tr("QxBusError", "Bus offline"),
                      {Tr("QxBusError", "One or more modules have disconnected temporarily (30s) from the bus. "),
                       QString(), Tr("QxBusError", "There is probably something wrong with the bus. "), QString(),
                       Tr("QxBusError", "Please check your installation.")});
    layout->addWidget(FOfflinePanel);

    auto* bottom = new QHBoxLayout;
    FDontShow =
        new QCheckBox(Tr("QxBusError", "Don't show this warning again until the next time QuorixLink starts"), this);
    FDontShow->setObjectName(QStringLiteral("chkDontShow"));
    bottom->addWidget(FDontShow, 1);
    auto* close = new QPushButton(Tr("QxBusError", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The choice takes effect through the settings object, which BusStatusChanged() reads at each
    // status. Clearing the box turns the warnings on again.
    connect(FDontShow, &QCheckBox::toggled, this, [this](bool checked) { FSettings.SetSuppressBusError(checked); });

    // A QTimer repeats by default, so TimerFired() has to stop it itself.
    FTimer = new QTimer(this);
    FTimer->setInterval(DefaultMinimumShowTime);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerFired(); });

    // Hooked last, because BusStatusChanged() uses the panels and the timer created above.
    FLink.Link().OnBusStatusChanged = [this](TProjectLinks*, bool busActive, bool bufferFull) {
        BusStatusChanged(busActive, bufferFull);
    };
}

TBusErrorForm::~TBusErrorForm()
{
    FTimer->stop();
}

// If the timer is already running, Qt begins the wait anew with the new interval.
void TBusErrorForm::SetMinimumShowTime(int ms)
{
    FTimer->setInterval(ms);
}

// isHidden() reflects the panel's own state; isVisible() would also be false whenever the dialog
// itself is closed.
bool TBusErrorForm::OfflinePanelVisible() const
{
    return !FOfflinePanel->isHidden();
}

bool TBusErrorForm::BufferPanelVisible() const
{
    return !FBufferPanel->isHidden();
}

// Each bad status restarts the minimum time: with 5000 ms, bad statuses at 0 and 3000 let the
// timer fire at 8000. A good status at 4000 does nothing, as the minimum is not over. With the
// warning suppressed, a status neither opens nor closes the window.
void TBusErrorForm::BusStatusChanged(bool busActive, bool bufferFull)
{
    if (FSettings.SuppressBusError())
        return;
    if (bufferFull || !busActive) {
        // Both panels are set each time, so a panel left from an earlier status goes away when its
        // trouble has ended. Both show when the bus is off and a buffer is full.
        FOfflinePanel->setVisible(!busActive);
        FBufferPanel->setVisible(bufferFull);
        FTimer->start();
        FMinimumTimeOver = false;
        show();
    } else if (FMinimumTimeOver) {
        close();
    }
}

// A good status that came during the minimum time was passed over, and another may not follow, so
// the current state is asked of the installation here. If the bus is still bad, the window stays
// and the flag lets the next good status close it.
void TBusErrorForm::TimerFired()
{
    FMinimumTimeOver = true;
    FTimer->stop();
    if (FInstallation.BusActive() && !FInstallation.BufferFull())
        close();
}

} // namespace Quorix
