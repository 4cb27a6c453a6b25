#include "forms/config/windows/ClockModuleWindow.h"

#include "forms/common/Labels.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/MasterClockPage.h"

#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const ClockWindowContext = "ConfigFormQ54";

QSpinBox* NamedSpin(const char* name, const QString& hint = {})
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setToolTip(hint);
    return spin;
}

// Name, time zone and daylight-saving offset of a clock module.
class TClockModulePage : public TBoundPart
{
public:
    TClockModulePage()
        : FName(new QLineEdit), FTimezone(new QGroupBox(Tr(ClockWindowContext, "Timezone"))),
          FHour(NamedSpin("txtTimezoneHour", Tr(ClockWindowContext, "The offset from UTC without DST"))),
          FMinute(NamedSpin("txtTimezoneMinute", Tr(ClockWindowContext, "The offset from UTC without DST"))),
          FDstHour(NamedSpin("txtDSTOffsetHour", Tr(ClockWindowContext, "The DST offset of your timezone"))),
          FDstMinute(NamedSpin("txtDSTOffsetMinute", Tr(ClockWindowContext, "The DST offset of your timezone"))),
          FDstActive(new QCheckBox(Tr(ClockWindowContext, "Enable"))),
          FSarnikText(new QLabel(Tr(ClockWindowContext, "For timezone settings, use the Sarnik webapp.")))
    {
        setObjectName(QStringLiteral("TClockModulePage"));
        FName->setObjectName(QStringLiteral("txtModuleName"));
        FTimezone->setObjectName(QStringLiteral("gbTimezone"));
        FDstActive->setObjectName(QStringLiteral("chkDSTActive"));
        FSarnikText->setObjectName(QStringLiteral("lblSarnikTimezone"));

        auto* zone = new QGridLayout(FTimezone);
        const auto addRow = [&](int row, const QString& caption, QSpinBox* hours, QSpinBox* minutes) {
            zone->addWidget(new QLabel(caption), row, 0);
            zone->addWidget(hours, row, 1);
            zone->addWidget(new QLabel(Tr(ClockWindowContext, "h")), row, 2);
            zone->addWidget(minutes, row, 3);
            zone->addWidget(new QLabel(Tr(ClockWindowContext, "min.")), row, 4);
        };
        addRow(0, Tr(ClockWindowContext, "Timezone"), FHour, FMinute);
        addRow(1, Tr(ClockWindowContext, "DST Offset"), FDstHour, FDstMinute);
        zone->addWidget(FDstActive, 1, 5);
        zone->addWidget(FSarnikText, 2, 0, 1, 6);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QFormLayout;
        name->addRow(Tr(ClockWindowContext, "Module name:"), FName);
        layout->addLayout(name);
        layout->addWidget(FTimezone);
        connect(FDstActive, &QCheckBox::toggled, this, [this] { UpdateActions(); });
    }

protected:
    void BindFields() override
    {
        auto& clock = GetInterface<TKMQ54Base>(Module());
        const bool timezone = ReachesBuild(TKMQ54Base::FirstTimeZoneBuild);
        const bool sarnikWebApp = clock.TypeId() == TModuleType::KMQ53 && timezone;
        // Below the time-zone build the box is gone; hidden values are stored back as they stand.
        FTimezone->setVisible(timezone);
        for (QWidget* control : FTimezone->findChildren<QWidget*>())
            control->setVisible(!sarnikWebApp);
        FSarnikText->setVisible(sarnikWebApp);

        Binder().BindName(FName, Module()->CaptionSize(), [&clock] { return clock.Caption(); },
                      [&clock](const QString& name) { clock.SetCaption(name); });
        Binder().Bind(FHour, -23, 23, [&clock] { return clock.TimezoneHour(); },
                      [&clock](int v) { clock.SetTimezoneHour(v); });
        Binder().Bind(FMinute, 0, 59, [&clock] { return clock.TimezoneMinute(); },
                      [&clock](int v) { clock.SetTimezoneMinute(v); });
        const auto whileDst = [this] { return FDstActive->isChecked(); };
        Binder()
            .Bind(FDstHour, -23, 23, [&clock] { return clock.DSTOffsetHour(); },
                  [&clock](int v) { clock.SetDSTOffsetHour(v); })
            .EnabledWhen(whileDst);
        Binder()
            .Bind(FDstMinute, 0, 59, [&clock] { return clock.DSTOffsetMinute(); },
                  [&clock](int v) { clock.SetDSTOffsetMinute(v); })
            .EnabledWhen(whileDst);
        Binder().Bind(FDstActive, [&clock] { return clock.DSTActive(); }, [&clock](bool v) { clock.SetDSTActive(v); });
    }

private:
    QLineEdit* FName;
    QGroupBox* FTimezone;
    QSpinBox* FHour;
    QSpinBox* FMinute;
    QSpinBox* FDstHour;
    QSpinBox* FDstMinute;
    QCheckBox* FDstActive;
    QLabel* FSarnikText;
};

} // namespace

TConfigFormQ54::TConfigFormQ54(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ54"));
    auto* general = new TClockModulePage;
    auto* masterClock = new TMasterClockFrame;
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(general);
    layout->addWidget(masterClock);
    DeclarePart(general, general);
    DeclarePart(masterClock, masterClock);
}

} // namespace Quorix
