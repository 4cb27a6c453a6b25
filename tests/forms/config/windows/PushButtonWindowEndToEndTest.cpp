// Settings made in the push-button interface window reach the simulated module with a Quick Write.
#include "forms/config/factory/WindowFactory.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/ModelEndToEnd.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Takes one KMQ22 module through a full round: a simulated module is seeded with a factory image,
// detected and read, edited by an answerer inside the modal configuration window, written back and
// decoded by a fresh model. Inputs 1, 2 and 3 each carry one change, a name, a response time and a
// dual mode, so each check stands on its own. The helper finds an input by channel number, accepts
// only channels with a response time, and throws when none matches.
TChannel& InputOf(TModule& module, int number)
{
    for (TChannel* channel : module.Channels())
        if (channel->ChannelIdx() == number && dynamic_cast<IResponseTime*>(channel))
            return *channel;
    throw std::runtime_error("no such input");
}

TEST(PushButtonWindowEndToEnd, ANameAResponseTimeAndADualModeReachTheModuleAfterAQuickWrite)
{
    CreateCatalogues();
    RegisterModelClasses();
    QTemporaryDir folder;
    TApplicationSettings settings{{folder.filePath("settings.ini"), folder.filePath("language.ini"),
                                   folder.filePath("credentials")}};
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::KMQ22);
    factory->SetBuild(0x1409);
    factory->FactoryDefaults();
    factory->Serialize();
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedInputModule>(
        TModuleType::KMQ22, 0x15, 0x0115, uint16_t(factory->Build()), std::vector<uint8_t>(image.begin(), image.end())));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x15, 0x15, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(0x15);
    ASSERT_TRUE(RunTransfer(module, false));

    // Called for both dialogs: the mode dialog opens inside the trigger() below and is recognised
    // by its object name.
    SetDialogAnswerer([](QDialog& dialog) {
        if (dialog.objectName() == "TMultiFunctionDialog") {
            dialog.findChild<QRadioButton*>("chkModeDual")->setChecked(true);
            auto* partner = dialog.findChild<QComboBox*>("cbLongPressedButton");
            // The last entry of the partner list is input 8, which the final check expects.
            partner->setCurrentIndex(partner->count() - 1);
            dialog.accept();
            return;
        }
        auto* name = dialog.findChild<QLineEdit*>("txtButton1");
        // With the old name selected, the typed keys replace it instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, "Hall");
        auto* time = dialog.findChild<QComboBox*>("cbResponseTime2");
        time->setCurrentIndex(time->findText("1s"));
        // Qt does not send activated for setCurrentIndex, so the user's choice is signalled by
        // hand.
        Q_EMIT time->activated(time->currentIndex());
        auto* modes = dialog.findChild<QWidget*>("TButtonModeFrame");
        auto* list = modes->findChild<QTreeWidget*>("VT");
        // Row 2 is input 3, as rows count from zero.
        list->topLevelItem(2)->setSelected(true);
        modes->findChild<QAction*>("actEdit")->trigger();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    // What the module now holds, read by a fresh model.
    std::unique_ptr<TModule> written = ReadBackFrom(twin, TModuleType::KMQ22, module.Build());
    EXPECT_EQ(InputOf(*written, 1).GetCaption(), "Hall");
    EXPECT_EQ(dynamic_cast<IResponseTime&>(InputOf(*written, 2)).GetResponseTime(), TResponseTime::rt1s);
    auto& dual = dynamic_cast<IButtonMode&>(InputOf(*written, 3));
    EXPECT_EQ(dual.GetMode(), TPushButtonMode::pbmDual);
    EXPECT_EQ(dual.GetMultiModeTo(), 8);
}

} // namespace
