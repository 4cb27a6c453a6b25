#include "forms/config/windows/InputModuleWindows.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/PushButtonPages.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace Quorix {

namespace {

constexpr int SingleInputNameSize = 15;

constexpr TTextContext SingleInputText("ConfigFormQ13");

// The input's response-time list, "Disabled" included, as the binder's choices.
std::vector<TChoice> SingleInputResponseTimes(const TChannel& input)
{
    QComboBox list;
    FillResponseTimeList(input, list, true);
    std::vector<TChoice> choices;
    for (int i = 0; i < list.count(); ++i)
        choices.push_back({list.itemText(i), list.itemData(i).toInt()});
    return choices;
}

// The name and response time of the one input and the module's long-press time.
class TSingleInputPage : public TBoundPart
{
public:
    TSingleInputPage() : FName(new QLineEdit), FResponseTime(new QComboBox), FLongPressedDelay(new QComboBox)
    {
        setObjectName(QStringLiteral("TSingleInputPage"));
        FName->setObjectName(QStringLiteral("txtButton1"));
        FResponseTime->setObjectName(QStringLiteral("cbResponseTime1"));
        FLongPressedDelay->setObjectName(QStringLiteral("cbLongPressedDelay"));
        FLongPressedDelay->setToolTip(SingleInputText(
            "Time during which a button needs to be pressed before it will be considered 'long pressed'"));

        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel(SingleInputText("Name")), 0, 1);
        grid->addWidget(new QLabel(SingleInputText("Response time")), 0, 2);
        grid->addWidget(new QLabel(SingleInputText("Button 1:")), 1, 0);
        grid->addWidget(FName, 1, 1);
        grid->addWidget(FResponseTime, 1, 2);
        grid->addWidget(new QLabel(SingleInputText("Long pressed time:")), 2, 0);
        grid->addWidget(FLongPressedDelay, 2, 1);
        grid->setColumnStretch(3, 1);
        grid->setRowStretch(3, 1);
    }

protected:
    void BindFields() override
    {
        auto& module = GetInterface<TKMQ13>(Module());
        TQ13Input& input = module.Input();
        Binder().BindName(FName, SingleInputNameSize, [&input] { return input.GetCaption(); },
                      [&input](const QString& name) { input.SetCaption(name); });
        Binder().Bind(FResponseTime, SingleInputResponseTimes(input), [&input] { return int(input.GetResponseTime()); },
                      [&input](int code) { input.SetResponseTime(TResponseTime(code)); });
        Binder().Bind(FLongPressedDelay,
                      {{SingleInputText("1s"), int(TLongPressedDelay::lpd1s)},
                       {SingleInputText("2s"), int(TLongPressedDelay::lpd2s)}},
                      [&module] { return int(module.GetLongPressedDelay()); },
                      [&module](int code) { module.SetLongPressedDelay(TLongPressedDelay(code)); });
    }

private:
    QLineEdit* FName;
    QComboBox* FResponseTime;
    QComboBox* FLongPressedDelay;
};

} // namespace

TConfigFormQ13::TConfigFormQ13(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ13"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* button = new TSingleInputPage;
    pages->addTab(button, SingleInputText("Button"));
    DeclarePart(button, button);
}

TConfigFormQ05::TConfigFormQ05(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ05"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* buttons = new TPushButtonConfigForm;
    pages->addTab(buttons, Tr("ConfigFormQ05", "&General"));
    DeclarePart(buttons, buttons);
}

} // namespace Quorix
