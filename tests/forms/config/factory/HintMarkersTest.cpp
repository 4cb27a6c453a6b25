// The help markers of real windows: each one shown says its own help, never a help window that
// the program does not have.
#include "forms/common/HintImageFrame.h"
#include "forms/config/factory/WindowFactory.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/Catalogues.h"
#include "support/NamedChild.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Opens the real configuration window of one module per case and reads the tooltips of its help
// markers. Each round builds a module in a fresh project and installs a dialog answerer, which
// then runs inside ShowConfigurationForm, gathers the tooltips and clicks btnOK. The texts are
// checked only after the window has returned, on the strings collected in helps.
struct TMarkerCase
{
    TModuleType Type;
    int Build;
    const char* Help; // the start of one marker's help
};

TEST(HintMarkers, EveryShownMarkerOfAWindowSaysItsOwnHelp)
{
    // A plain TEST has no fixture, so the set-up that TFactoryWindowsTest does for its suites is
    // done here, before any module is created.
    CreateCatalogues();
    RegisterModelClasses();
    QTemporaryDir folder;
    TApplicationSettings settings{{folder.filePath("settings.ini"), folder.filePath("language.ini"),
                                   folder.filePath("credentials")}};
    settings.SetShowHintMarkers(true);
    const TMarkerCase cases[] = {
        {TModuleType::KMDALI_20, 0x2526, "Enabling test mode will make the selected device or group blink"},
        {TModuleType::KMQ46, 0x2120, "Use this to calibrate the sensor."},
        {TModuleType::KMQ32, 0x1409, "The temperature alarms are evaluated from last (alarm 4) to first"},
    };
    for (const TMarkerCase& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TProject project;
        std::unique_ptr<TModule> made = TModuleFactory::CreateModule(c.Type);
        made->Addresses().SetMainAddress(0x10);
        made->SetBuild(c.Build);
        made->FactoryDefaults();
        made->Deserialize();
        // Ownership moves into the project and made is empty from here on, so the rest of the
        // round works through this reference.
        TModule& module = *project.Modules().Add(std::move(made));
        QStringList helps;
        SetDialogAnswerer([&](QDialog& dialog) {
            // The markers have no meta-object of their own: findChildren would take every label.
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                auto* marker = dynamic_cast<THintImageFrame*>(label);
                // isHidden is true only for a marker hidden itself; one on a tab at the back
                // passes, and its tabs are brought forward before isVisible decides.
                if (!marker || marker->isHidden())
                    continue;
                ShowTabsOf(*marker);
                if (!marker->isVisible())
                    continue;
                helps << marker->toolTip();
                // Our information mark, as beside the other hints, not the platform's help mark.
                EXPECT_EQ(marker->pixmap().toImage(), WindowPixmap(WindowPicture::Information).toImage());
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        ShowConfigurationForm(nullptr, module, settings);
        // The answerer holds a reference to this round's helps, so it is removed before that list
        // goes out of scope.
        SetDialogAnswerer({});
        // With no marker collected, the loop below would check nothing and pass.
        EXPECT_FALSE(helps.isEmpty());
        for (const QString& help : helps) {
            EXPECT_FALSE(help.isEmpty());
            EXPECT_FALSE(help.startsWith(QStringLiteral("Click to show help"))) << help.toStdString();
        }
        // One marker starting with the case's text is enough; the others need only pass the loop
        // above.
        EXPECT_TRUE(std::any_of(helps.begin(), helps.end(), [&](const QString& help) {
            return help.startsWith(QString::fromUtf8(c.Help));
        })) << helps.join(" | ").toStdString();
    }
}

} // namespace
