/*
 * Builds the window of a module with two virtual buttons and two motion inputs: one tab for the
 * buttons, one per motion input, then the programs. The window keeps no state of its own; it
 * creates the parts and declares them to the form. On the button page the names travel through the
 * binder, while the reaction combos are copied by hand in Load and Save. Both routes end at the
 * same channel objects, which Button looks up by index.
 */
#include "forms/config/windows/VirtualButtonWindow.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/MotionPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace Quorix {

namespace {

constexpr TTextContext VbText("ConfigFormQ47");

// Names and reaction of the two virtual buttons. A button reacts at once or not at all: any stored
// reaction time but 0 shows as "Disabled" and is saved as the one disabled code.
// Laid out by hand: these channels have no response time of their own, so the button row, which reads
// and writes one, cannot stand for them; the name and reaction of a button share one line.
class TVirtualButtonsPage : public TBoundPart
{
public:
    static constexpr int Buttons = 2;

    TVirtualButtonsPage()
    {
        setObjectName(QStringLiteral("TVirtualButtonsPage"));
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(VbText("Name")), 0, 1);
        grid->addWidget(new QLabel(VbText("Reaction time")), 0, 2);
        const std::array<QString, Buttons> captions{VbText("Button 1:"), VbText("Button 2:")};
        const std::array<QString, Buttons> defaults{VbText("Virtual button 1"), VbText("Virtual button 2")};
        for (int i = 0; i < Buttons; ++i) {
            const auto k = std::size_t(i);
            FNames[k] = new QLineEdit(defaults[k]);
            FNames[k]->setObjectName(QStringLiteral("txtButton%1").arg(i + 1));
            FReactions[k] = new QComboBox;
            FReactions[k]->setObjectName(QStringLiteral("cbReaction%1").arg(i + 1));
            FReactions[k]->addItems({VbText("Immediately"), VbText("Disabled")});
            grid->addWidget(new QLabel(captions[k]), i + 1, 0);
            grid->addWidget(FNames[k], i + 1, 1);
            grid->addWidget(FReactions[k], i + 1, 2);
        }
        grid->setColumnStretch(3, 1);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addWidget(new QLabel(VbText("This is the delay before a button will be considered pressed.")));
        layout->addStretch();
    }

    // The reaction combos are not registered with the binder, so they are filled here after the
    // base has loaded. A stored 0 selects index 0, while a stored 5 selects index 1 just like the
    // disabled code.
    void Load() override
    {
        TBoundPart::Load();
        for (int i = 0; i < Buttons; ++i)
            FReactions[std::size_t(i)]->setCurrentIndex(Button(i).ReactionTime() != 0 ? 1 : 0);
    }

    // Index 1 writes the disabled code and anything else writes 0, so the item order set in the
    // constructor carries meaning. Swapping the items would invert the setting both here and in
    // Load.
    void Save() override
    {
        TBoundPart::Save();
        for (int i = 0; i < Buttons; ++i)
            Button(i).SetReactionTime(FReactions[std::size_t(i)]->currentIndex() == 1
                                          ? TQ47GenericChannel::DisabledReactionTime
                                          : 0);
    }

protected:
    void BindFields() override
    {
        for (int i = 0; i < Buttons; ++i) {
            // The lambdas outlive this loop, so they capture the channel pointer by value; the
            // channel must stay alive as long as the binding.
            TQ47GenericChannel* button = &Button(i);
            Binder().BindName(FNames[std::size_t(i)], 16, [button] { return button->GetCaption(); },
                          [button](const QString& v) { button->SetCaption(v); });
        }
    }

private:
    // Usable only once the part has a module, which must be a TKMQ47, as the reference cast throws
    // std::bad_cast otherwise. The index starts at 0, so index 0 belongs to the edit named
    // txtButton1.
    TQ47GenericChannel& Button(int index) const
    {
        return *dynamic_cast<TKMQ47&>(*Module()).VirtualChannels().GetChannelBySubIdx(index);
    }

    std::array<QLineEdit*, Buttons> FNames{};
    std::array<QComboBox*, Buttons> FReactions{};
};

} // namespace

TConfigFormQ47::TConfigFormQ47(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ47"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);
    auto* buttons = new TVirtualButtonsPage;
    pages->addTab(buttons, VbText("Virtual buttons"));
    DeclarePart(buttons, buttons);
    const auto& interface = dynamic_cast<TKMQ47&>(module);
    const std::array<QString, 2> motionCaptions{VbText("Motion 1"), VbText("Motion 2")};
    // The index i picks channel and caption alike, while object names count from 1: channel 0
    // feeds frmMotion1.
    for (int i = 0; i < 2; ++i) {
        auto* motion = new TPirMotionFrame;
        motion->setObjectName(QStringLiteral("frmMotion%1").arg(i + 1));
        motion->SetParams(interface.PirChannels().GetChannelBySubIdx(i)->PirParams());
        pages->addTab(motion, motionCaptions[std::size_t(i)]);
        DeclarePart(motion, motion);
    }
    AddProgramsHeadForm(*this, *pages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
}

} // namespace Quorix
