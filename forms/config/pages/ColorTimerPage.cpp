#include "forms/config/pages/ColorTimerPage.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace Quorix {

namespace {

const char* const ColorTimerContext = "ColorTimerPage";

QSpinBox* ColorTimerBox(const char* name, int maximum)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    return box;
}

} // namespace

TColorTimerPage::TColorTimerPage(QWidget* parent)
    : TConfigPart(parent), FHours(ColorTimerBox("seHours", 23)), FMinutes(ColorTimerBox("seMinutes", 59)),
      FSeconds(ColorTimerBox("seSeconds", 59))
{
    setObjectName(QStringLiteral("TColorTimerPage"));
    auto* grid = new QGridLayout(this);
    auto* text = new QLabel(Tr(ColorTimerContext, "This is the duration for the timer of \"set color\" actions on "
                                                  "this module (eg. 1704, 1804, 1809, etc.)"));
    text->setWordWrap(true);
    grid->addWidget(text, 0, 0, 1, 6);
    int column = 0;
    for (const auto& [box, unit] : {std::pair{FHours, Tr(ColorTimerContext, "h")},
                                    std::pair{FMinutes, Tr(ColorTimerContext, "min.")},
                                    std::pair{FSeconds, Tr(ColorTimerContext, "sec.")}}) {
        grid->addWidget(box, 1, column++);
        grid->addWidget(new QLabel(unit), 1, column++);
        connect(box, &QSpinBox::valueChanged, this, [this] { FEdited = true; });
    }
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(2, 1);
}

void TColorTimerPage::ModuleAssigned()
{
    FPanel = dynamic_cast<TEdgeLit*>(Module());
    if (!FPanel)
        throw Exception(Tr(ColorTimerContext, "Module has no colour timer"));
}

void TColorTimerPage::Load()
{
    const uint32_t seconds = FPanel->ColorTime();
    for (const auto& [box, value] : {std::pair{FHours, seconds / 3600}, std::pair{FMinutes, seconds % 3600 / 60},
                                     std::pair{FSeconds, seconds % 60}}) {
        const QSignalBlocker quiet(box);
        box->setValue(int(std::min<uint32_t>(value, uint32_t(box->maximum()))));
    }
    FEdited = false;
}

void TColorTimerPage::Save()
{
    if (FEdited)
        FPanel->SetColorTime(uint32_t(3600 * FHours->value() + 60 * FMinutes->value() + FSeconds->value()));
}

} // namespace Quorix
