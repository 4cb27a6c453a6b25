#pragma once

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Memory.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/ModelEndToEnd.h"
#include "support/SimulatedInstallation.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <vector>

using QuorixTest::OwnLinks;
using QuorixTest::WritableBytes;

// Models of the simulated bus's modules, end to end over the transport of the parameter: an
// installation with both action catalogues, the images the modules started with by address, and
// memory transfers run to their end.
class SimulatedModelsFixture : public ::testing::TestWithParam<QuorixTest::TSimulatedTransport>
{
protected:
    using TBytes = std::vector<uint8_t>;

    static void SetUpTestSuite() { QuorixTest::CreateCatalogues(); }

    Quorix::TQuorix& Installation() { return Bus.Installation; }
    template <typename T>
    T& Model(uint8_t address)
    {
        return dynamic_cast<T&>(*Installation().Modules().GetByAddress(address));
    }
    // The simulated module's memory.
    const TBytes& Simulated(uint8_t address) { return Bus.Simulated.Modules().Module(address)->Memory; }

    // Runs a read or write of the module to its end; false on a time-out.
    static bool Transfer(Quorix::TModule& module, bool write) { return QuorixTest::RunTransfer(module, write); }

    QuorixTest::TSimulatedInstallation Bus{GetParam()};
    std::map<uint8_t, TBytes> Images;
};
