/*
 * Drives the dialog with the project's link notifications instead of a bus: a foreign transfer
 * start shows it, a transfer stop hides it, and removing the module both hides it and clears its
 * pointer.
 */
#include "forms/main/BusDumpDialog.h"

#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Transfer.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>

using namespace Quorix;
using namespace QuorixTest;

namespace {
class BusDumpDialogTest : public ProjectFixture
{
protected:
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }
};
} // namespace

TEST_F(BusDumpDialogTest, ShownForAForeignDumpOnlyAndForgetsItsModule)
{
    Project.Layers().Add("Ground floor");
    Project.Layers().Add("First floor");
    Project.Layers().Add("Garden");
    TModule* module = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
    TBusDumpDialog dialog(nullptr, Project);

    TTransfer own;
    own.StartRead(0, 15);
    Project.Links().CallModuleMemoryTransferStart(module, own);
    EXPECT_FALSE(dialog.isVisible()) << "our own read";

    // StartUnitiatedRead is the one difference from the read above, with the same range and
    // module, so the dialog must tell the two apart by the transfer itself.
    TTransfer foreign;
    foreign.StartUnitiatedRead(0, 15);
    Project.Links().CallModuleMemoryTransferStart(module, foreign);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Module(), module);
    EXPECT_TRUE(SaveScreenshot(dialog, "BusDumpDialog"));
    Project.Links().CallModuleMemoryTransferStop(module);
    EXPECT_FALSE(dialog.isVisible());

    // Shown again so that the removal, not the stop above, does the hiding; the freed module's
    // pointer must not stay behind.
    Project.Links().CallModuleMemoryTransferStart(module, foreign);
    ASSERT_TRUE(dialog.isVisible());
    Project.Modules().RemoveAndFree(module);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Module(), nullptr);
}
