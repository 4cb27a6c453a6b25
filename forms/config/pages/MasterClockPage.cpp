#include "forms/config/pages/MasterClockPage.h"

#include "forms/common/Labels.h"
#include "forms/config/dialogs/MasterClockAdvice.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {
const char* const MasterClockContext = "MasterClockFrame";
}

TMasterClockFrame::TMasterClockFrame(QWidget* parent)
    : TBoundPart(parent), FEnabled(new QCheckBox(Tr(MasterClockContext, "Enabled"))), FUpdateTime(new QWidget),
      FHour(new QSpinBox), FMinute(new QSpinBox),
      FEvery17Hours(CreateTextLabel(
          Tr(MasterClockContext, "Every 17 hours, the clock of all modules is synchronized with the master clock.")))
{
    setObjectName(QStringLiteral("TMasterClockFrame"));
    FEnabled->setObjectName(QStringLiteral("chkMasterClockEnabled"));
    FHour->setObjectName(QStringLiteral("txtHour"));
    FMinute->setObjectName(QStringLiteral("txtMinute"));
    FEvery17Hours->setObjectName(QStringLiteral("lblEvery17Hours"));

    auto* group = new QGroupBox(Tr(MasterClockContext, "Master clock"));
    auto* rows = new QVBoxLayout(group);
    rows->addWidget(FEnabled);
    auto* time = new QHBoxLayout(FUpdateTime);
    time->setContentsMargins(0, 0, 0, 0);
    time->addWidget(new QLabel(Tr(MasterClockContext, "Update the time on the bus every day at")));
    time->addWidget(FHour);
    time->addWidget(new QLabel(Tr(MasterClockContext, "h")));
    time->addWidget(FMinute);
    time->addWidget(new QLabel(Tr(MasterClockContext, "min.")));
    time->addStretch();
    rows->addWidget(FUpdateTime);
    rows->addWidget(FEvery17Hours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);

    connect(FEnabled, &QCheckBox::clicked, this, [this] { EnabledClicked(); });
}

void TMasterClockFrame::BindFields()
{
    FMasterClock = &GetInterface<IMasterClock>(Module()).GetMasterClock();
    const bool hasUpdateTime = FMasterClock->HasUpdateTime();
    FUpdateTime->setVisible(hasUpdateTime);
    FEvery17Hours->setVisible(!hasUpdateTime);
    if (!hasUpdateTime)
        return;
    const auto whileMaster = [this] { return FEnabled->isChecked(); };
    Binder()
        .Bind(
            FHour, 0, 23, [this] { return FMasterClock->UpdateTime().hour(); },
            [this](int hour) { FMasterClock->SetUpdateTime(QTime(hour, FMinute->value(), 0)); })
        .EnabledWhen(whileMaster);
    Binder()
        .Bind(
            FMinute, 0, 59, [this] { return FMasterClock->UpdateTime().minute(); },
            [this](int minute) { FMasterClock->SetUpdateTime(QTime(FHour->value(), minute, 0)); })
        .EnabledWhen(whileMaster);
}

void TMasterClockFrame::Load()
{
    {
        const QSignalBlocker quiet(FEnabled);
        FEnabled->setChecked(FMasterClock->IsMasterClock());
    }
    TBoundPart::Load();
}

void TMasterClockFrame::EnabledClicked()
{
    FMasterClock->SetIsMasterClock(FEnabled->isChecked());
    AdviseMasterClock(this, *Module());
    {
        const QSignalBlocker quiet(FEnabled);
        FEnabled->setChecked(FMasterClock->IsMasterClock());
    }
    UpdateActions();
}

} // namespace Quorix
