/*
 * Asks one module for its clock and shows the answer, moving between five panels for waiting,
 * timed out, not a master clock, offline and answered. A request starts a spinner and a time-out,
 * and either the module's time notification or the time-out ends the wait. The form listens to the
 * module for the answer and to the project for the module's removal; when the module or project
 * goes it lets go of the module and closes itself. The window deletes itself on closing, so it has
 * to be created with new.
 */
#include "forms/tools/ModuleTimeForm.h"

#include "forms/common/Labels.h"
#include "forms/common/WindowKeys.h"
#include "forms/tools/ModuleTimeRules.h"

#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace Quorix {

namespace {

// A quarter arc that turns while the window waits for the module.
class TArcSpinner : public QWidget
{
public:
    // The widget keeps no angle of its own but asks for it at each paint, so the form's timer has
    // only to change its number and call update().
    TArcSpinner(QWidget* parent, std::function<int()> angle) : QWidget(parent), FAngleOf(std::move(angle))
    {
        setFixedSize(40, 40);
    }

protected:
    // At an angle of 30 the arc starts at -480 and spans -1440 sixteenths, a quarter turn
    // clockwise. The margin of 4 keeps the thick pen inside the widget.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().highlight().color(), 4, Qt::SolidLine, Qt::RoundCap));
        // Degrees turn clockwise here; QPainter counts sixteenths anticlockwise.
        painter.drawArc(rect().adjusted(4, 4, -4, -4), -FAngleOf() * 16, -90 * 16);
    }

private:
    std::function<int()> FAngleOf;
};

// The optional widget may be created with another parent; adding it to this layout makes it a
// child of the panel, so it is shown and hidden with it.
QWidget* MessagePanel(QWidget* parent, const char* name, const QString& text, QWidget* extra = nullptr)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(panel);
    layout->addStretch(1);
    auto* label = new QLabel(text, panel);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    if (extra)
        layout->addWidget(extra, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return panel;
}

} // namespace

// The time and master-clock interfaces are found by casting the module. The first is required; the
// second may be null, and such a module is asked without the master-clock test.
TModuleTimeForm::TModuleTimeForm(QWidget* owner, TQuorix& installation, TModule& module)
    : QWidget(owner, Qt::Window), FInstallation(installation), FModule(&module),
      FTime(dynamic_cast<ITime*>(&module)), FMasterClock(dynamic_cast<IMasterClock*>(&module)),
      FPanels(new QStackedWidget(this)), FSpinnerTimer(new QTimer(this)), FTimeout(new QTimer(this))
{
    // Thrown before any link to the module or project is made. The stack and the timers already
    // created are children of this widget and are deleted with it.
    if (!FTime)
        throw Exception(Tr("QxTools", "Module does not support time"));
    setObjectName(QStringLiteral("ModuleTimeForm"));
    setWindowTitle(Tr("QxTools", "Module Time"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* caption = CreateTitleLabel(module.FullCaption(), this);
    caption->setObjectName(QStringLiteral("lblModule"));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    auto* model = new QLabel(QString(ModuleTypeInfo(module.TypeId()).DisplayName), this);
    model->setAlignment(Qt::AlignCenter);
    layout->addWidget(model);

    FSpinner = new TArcSpinner(this, [this] { return FAngle; });
    FWaiting = MessagePanel(FPanels, "pnlWaiting",
                            Tr("QxTools", "Requesting time from module, please wait. This can take up to 60 seconds."),
                            FSpinner);
    auto* retry = new QPushButton(Tr("QxTools", "Retry"), this);
    retry->setObjectName(QStringLiteral("btnRetry"));
    FTimedOut = MessagePanel(FPanels, "pnlTimeout", Tr("QxTools", "Module did not answer within expected timeframe."),
                             retry);
    FNoMasterClock = MessagePanel(FPanels, "pnlNoMasterClock",
                                  Tr("QxTools", "Can not get the Module Time, module is not set as master clock."));
    FOffline = MessagePanel(FPanels, "pnlOffline", Tr("QxTools", "Connect to the bus to display the time on the module"));

    FAnswer = new QWidget(FPanels);
    FAnswer->setObjectName(QStringLiteral("pnlAnswer"));
    auto* answer = new QVBoxLayout(FAnswer);
    auto* information = new QLabel(Tr("QxTools", "If you want to change the time on your modules, please use Sync Clock "
                                                  "found in\r\nthe toolbar of the main screen.")
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                   FAnswer);
    answer->addWidget(information);
    answer->addWidget(new QLabel(Tr("QxTools", "The date and time on this module are currently set to:"), FAnswer));
    FTimeText = CreateTitleLabel(QString(), FAnswer);
    FTimeText->setObjectName(QStringLiteral("lblTime"));
    answer->addWidget(FTimeText);
    auto* dst = new QHBoxLayout;
    dst->addWidget(new QLabel(Tr("QxTools", "Automatic re-calculation of DST time table:"), FAnswer));
    FDstText = new QLabel(FAnswer);
    FDstText->setObjectName(QStringLiteral("lblDst"));
    dst->addWidget(FDstText, 1);
    answer->addLayout(dst);
    auto* refresh = new QPushButton(Tr("QxTools", "&Refresh"), FAnswer);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    answer->addWidget(refresh, 0, Qt::AlignLeft);
    answer->addStretch(1);

    for (QWidget* panel : {FWaiting, FTimedOut, FNoMasterClock, FOffline, FAnswer})
        FPanels->addWidget(panel);
    layout->addWidget(FPanels, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(Tr("QxTools", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(close);
    layout->addLayout(buttons);

    FSpinnerTimer->setInterval(SpinnerInterval);
    FTimeout->setInterval(TimeoutInterval);
    // Fires once per request; without this the time-out would keep coming back after its panel is
    // shown.
    FTimeout->setSingleShot(true);
    connect(FSpinnerTimer, &QTimer::timeout, this, [this] {
        FAngle = NextSpinnerAngle(FAngle);
        FSpinner->update();
    });
    connect(FTimeout, &QTimer::timeout, this, [this] { TimedOut(); });
    connect(retry, &QPushButton::clicked, this, [this] { RequestTime(); });
    // Refresh restarts the time-out too: a request that is never answered must not wait for ever.
    connect(refresh, &QPushButton::clicked, this, [this] { RequestTime(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(*this);

    FModuleLink = TModuleLinkHolder(module.ModuleLinks());
    // Answers to any change of the module's time, not only to a request from here. A reply that
    // arrives after the time-out therefore still replaces the timed-out panel.
    FModuleLink.Link().OnTimeChanged = [this](TModule*) { ShowAnswer(); };
    TProjectLink projectLink;
    // The notification covers every module of the project, so the others are filtered out.
    projectLink.OnModuleDeleting = [this](TProjectLinks*, TModule* deleted) {
        if (deleted == FModule)
            Detach();
    };
    projectLink.OnClose = [this](TProjectLinks*) { Detach(); };
    FProjectLink = TProjectLinkHolder(FInstallation.Links(), std::move(projectLink));

    // The order matters: being offline is reported first, whatever the module's settings are. Only
    // a module that has the master-clock interface and is not set as master is turned away; all
    // others are asked at once.
    if (!FInstallation.Online())
        FPanels->setCurrentWidget(FOffline);
    else if (FMasterClock && !FMasterClock->GetMasterClock().IsMasterClock())
        FPanels->setCurrentWidget(FNoMasterClock);
    else
        RequestTime();
    resize(460, 260);
}

TModuleTimeForm::~TModuleTimeForm()
{
    FSpinnerTimer->stop();
    FTimeout->stop();
}

// Releases the module link first, so that no further time notification can reach ShowAnswer, which
// would read the time through FTime. The project link is left in place, because this runs inside
// one of its callbacks.
void TModuleTimeForm::Detach()
{
    FModuleLink = {};
    FModule = nullptr;
    FSpinnerTimer->stop();
    FTimeout->stop();
    // Closing is left to the event loop, so the window does not start to close while the project
    // is still in the middle of its notification.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TModuleTimeForm::RequestTime()
{
    // After Detach the window stays open until the event loop runs, and a click on a button in
    // that time must not use the module.
    if (!FModule)
        return;
    // Panel and timers are set before the request goes out. The other way round, an answer handled
    // during the send would be covered by the waiting panel and followed by a false time-out.
    // Starting a timer that already runs begins its interval anew.
    FPanels->setCurrentWidget(FWaiting);
    FSpinnerTimer->start();
    FTimeout->start();
    Tx_ClockRequest(*FModule);
}

// Stops both timers before showing the values, otherwise the pending time-out would later replace
// the answer. Date and weekday are passed on together with whether the module can store a date, so
// that ModuleTimeText can choose the form.
void TModuleTimeForm::ShowAnswer()
{
    FSpinnerTimer->stop();
    FTimeout->stop();
    const TTimeCollection& time = FTime->GetTimeCollection();
    FTimeText->setText(ModuleTimeText(time.DayOfWeek(), time.DateTime(), time.CanStoreDate()));
    FDstText->setText(time.DaylightSavigns() ? Tr("QxTools", "Enabled") : Tr("QxTools", "Disabled"));
    FPanels->setCurrentWidget(FAnswer);
}

// Only the spinner needs stopping, as the time-out is single-shot. The module link stays active,
// and the retry button on this panel begins a new request.
void TModuleTimeForm::TimedOut()
{
    FSpinnerTimer->stop();
    FPanels->setCurrentWidget(FTimedOut);
}

} // namespace Quorix
