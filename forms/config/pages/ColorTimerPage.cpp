/*
 * Binds a TEdgeLit panel's colour time, kept in seconds, to one page row of hour, minute and
 * second boxes. ModuleAssigned checks the module and stores the panel, and BindFields builds the
 * row; the codec from DurationCodec translates between the single number and the three boxes in
 * both directions.
 */
#include "forms/config/pages/ColorTimerPage.h"

#include "forms/config/framework/PageRows.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <utility>

namespace Quorix {

namespace {

constexpr TTextContext ColorTimerText("ColorTimerPage");

// The boxes of a duration in seconds: hours, minutes and seconds.
using TDurationBoxes = std::array<QSpinBox*, 3>;

// A duration as hours, minutes and seconds; each part the boxes cannot show is shown at its
// maximum, and the duration is saved only after an edit of one of them.
TRowCodec DurationCodec(const TDurationBoxes& boxes)
{
    return {.Show =
                [boxes](const QVariant& value) {
                    const uint32_t seconds = value.toUInt();
                    // 3725 seconds become 1, 2 and 5. 100000 seconds would be 27, 46 and 40, but
                    // the hours box stops at 23, so a later Read gives 23 * 3600 + 46 * 60 + 40 =
                    // 85600.
                    const uint32_t parts[] = {seconds / 3600, seconds % 3600 / 60, seconds % 60};
                    for (std::size_t i = 0; i < boxes.size(); ++i) {
                        // setValue emits valueChanged, which Watch reports as an edit; blocking it
                        // keeps the mere showing of a value from counting as the user's change.
                        const QSignalBlocker quiet(boxes[i]);
                        boxes[i]->setValue(int(std::min<uint32_t>(parts[i], uint32_t(boxes[i]->maximum()))));
                    }
                },
            .Read =
                [boxes] {
                    return QVariant(uint32_t(3600 * boxes[0]->value() + 60 * boxes[1]->value() + boxes[2]->value()));
                },
            .Watch =
                [boxes](const std::function<void()>& edited) {
                    for (QSpinBox* box : boxes)
                        QObject::connect(box, &QSpinBox::valueChanged, box, edited);
                }};
}

QWidget* DurationControl(const TDurationBoxes& boxes)
{
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    const QString units[] = {ColorTimerText("h"), ColorTimerText("min."), ColorTimerText("sec.")};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        line->addWidget(boxes[i]);
        line->addWidget(new QLabel(units[i]));
    }
    return control;
}

QSpinBox* DurationBox(const char* name, int maximum)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    return box;
}

} // namespace

TColorTimerPage::TColorTimerPage(QWidget* parent) : TBoundPart(parent)
{
    setObjectName(QStringLiteral("TColorTimerPage"));
}

void TColorTimerPage::ModuleAssigned()
{
    // Stored before the base class goes on, because BindFields dereferences FPanel.
    FPanel = dynamic_cast<TEdgeLit*>(Module());
    if (!FPanel)
        throw Exception(ColorTimerText("Module has no colour timer"));
    TBoundPart::ModuleAssigned();
}

void TColorTimerPage::BindFields()
{
    TPageRows rows(*this, Binder());
    rows.Note(ColorTimerText("This is the duration for the timer of \"set color\" actions on this module (eg. 1704, "
                             "1804, 1809, etc.)"));
    // DurationCodec and DurationControl rely on the order hours, minutes, seconds. The ranges
    // allow at most 23 * 3600 + 59 * 60 + 59 = 86399 seconds.
    const TDurationBoxes boxes = {DurationBox("seHours", 23), DurationBox("seMinutes", 59),
                                  DurationBox("seSeconds", 59)};
    TEdgeLit& panel = *FPanel;
    rows.Compound(QString(), DurationControl(boxes), DurationCodec(boxes),
                  {[&panel] { return QVariant(panel.ColorTime()); },
                   [&panel](const QVariant& seconds) { panel.SetColorTime(seconds.toUInt()); }});
    rows.StretchBelow();
}

} // namespace Quorix
