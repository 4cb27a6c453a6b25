#include "forms/config/windows/ClockModuleWindow.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/MasterClockPage.h"

#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPoint>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace Quorix {

namespace {

constexpr TTextContext ClockText("ConfigFormQ54");

QSpinBox* OffsetSpin(const char* name, int minimum, int maximum, const QString& hint)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    spin->setToolTip(hint);
    return spin;
}

// An offset's value is a QPoint(hours, minutes). A part that still shows what was loaded is not the
// user's: it reads as invalid and is not written, so a minute the spin cannot show stays as stored
// when only the hour changes.
TRowCodec OffsetCodec(QSpinBox* hours, QSpinBox* minutes)
{
    auto shown = std::make_shared<QPoint>();
    const auto part = [](const QSpinBox* spin, int shownValue) {
        return spin->value() == shownValue ? QVariant() : QVariant(spin->value());
    };
    return {[hours, minutes, shown](const QVariant& value) {
                const QSignalBlocker quietHours(hours);
                const QSignalBlocker quietMinutes(minutes);
                hours->setValue(value.toPoint().x());
                minutes->setValue(value.toPoint().y());
                *shown = {hours->value(), minutes->value()};
            },
            [hours, minutes, shown, part] {
                return QVariant(QVariantList{part(hours, shown->x()), part(minutes, shown->y())});
            },
            [hours, minutes](const std::function<void()>& edited) {
                QObject::connect(hours, &QSpinBox::valueChanged, hours, edited);
                QObject::connect(minutes, &QSpinBox::valueChanged, minutes, edited);
            }};
}

// An offset as hours and minutes side by side, each spin with its unit.
struct TOffsetControl
{
    QWidget* Control;
    TRowCodec Codec;
};

TOffsetControl OffsetControl(const char* hoursName, const char* minutesName, const QString& hint)
{
    QSpinBox* hours = OffsetSpin(hoursName, -23, 23, hint);
    QSpinBox* minutes = OffsetSpin(minutesName, 0, 59, hint);
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(hours);
    line->addWidget(new QLabel(ClockText("h")));
    line->addWidget(minutes);
    line->addWidget(new QLabel(ClockText("min.")));
    line->addStretch();
    return {control, OffsetCodec(hours, minutes)};
}

// The hours and minutes of an offset the clock keeps apart; only the parts the user changed are
// written.
TProperty<QVariant> OffsetProperty(TKMQ54Base& clock, int (TKMQ54Base::*hours)() const,
                                   void (TKMQ54Base::*setHours)(int), int (TKMQ54Base::*minutes)() const,
                                   void (TKMQ54Base::*setMinutes)(int))
{
    return {[&clock, hours, minutes] { return QVariant(QPoint((clock.*hours)(), (clock.*minutes)())); },
            [&clock, setHours, setMinutes](const QVariant& value) {
                const QVariantList parts = value.toList();
                if (parts.value(0).isValid())
                    (clock.*setHours)(parts.value(0).toInt());
                if (parts.value(1).isValid())
                    (clock.*setMinutes)(parts.value(1).toInt());
            }};
}

// Name, time zone and daylight-saving offset of a clock module.
class TClockModulePage : public TBoundPart
{
public:
    TClockModulePage()
    {
        setObjectName(QStringLiteral("TClockModulePage"));
        new QVBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void BindFields() override
    {
        auto& clock = GetInterface<TKMQ54Base>(Module());
        TPageRows rows(*this, Binder());
        rows.Name("txtModuleName", ClockText("Module name:"), clock.CaptionSize(),
                  {[&clock] { return clock.Caption(); }, [&clock](const QString& name) { clock.SetCaption(name); }});

        // Below the time-zone build the box is gone; its values are stored back as they stand. The
        // clock and interface module takes its time zone from the web app from that build on.
        TPageRows zone = rows.Group("gbTimezone", ClockText("Timezone"));
        zone.FromBuild(TKMQ54Base::FirstTimeZoneBuild);
        const bool sarnikWebApp = clock.TypeId() == TModuleType::KMQ53;
        TOffsetControl timezone = OffsetControl("txtTimezoneHour", "txtTimezoneMinute",
                                                ClockText("The offset from UTC without DST"));
        zone.Compound(ClockText("Timezone"), timezone.Control, std::move(timezone.Codec),
                      OffsetProperty(clock, &TKMQ54Base::TimezoneHour, &TKMQ54Base::SetTimezoneHour,
                                     &TKMQ54Base::TimezoneMinute, &TKMQ54Base::SetTimezoneMinute))
            .Present(!sarnikWebApp);
        TOffsetControl dst = OffsetControl("txtDSTOffsetHour", "txtDSTOffsetMinute",
                                           ClockText("The DST offset of your timezone"));
        TPageRow dstOffset =
            zone.Compound(ClockText("DST Offset"), dst.Control, std::move(dst.Codec),
                          OffsetProperty(clock, &TKMQ54Base::DSTOffsetHour, &TKMQ54Base::SetDSTOffsetHour,
                                         &TKMQ54Base::DSTOffsetMinute, &TKMQ54Base::SetDSTOffsetMinute));
        dstOffset.Present(!sarnikWebApp);
        TPageRow active = zone.Flag("chkDSTActive", ClockText("Enable"),
                                    Prop(clock, &TKMQ54Base::DSTActive, &TKMQ54Base::SetDSTActive));
        active.Present(!sarnikWebApp);
        dstOffset.EnabledWhen(
            [check = static_cast<QAbstractButton*>(active.Control())] { return check->isChecked(); });
        zone.Note(ClockText("For timezone settings, use the Sarnik webapp."), "lblSarnikTimezone")
            ->setVisible(sarnikWebApp);
    }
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
