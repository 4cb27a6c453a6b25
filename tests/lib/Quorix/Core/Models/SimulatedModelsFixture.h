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
#include "support/SimulatedInstallation.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <vector>

// Models of the simulated bus's modules, end to end over the transport of the parameter: an
// installation with both action catalogues, the images the modules started with by address, and
// memory transfers run to their end.
class SimulatedModelsFixture : public ::testing::TestWithParam<QuorixTest::TSimulatedTransport>
{
protected:
    using TBytes = std::vector<uint8_t>;

    static void SetUpTestSuite()
    {
        if (!Quorix::ActionsLoader)
            Quorix::CreateActionsLoader();
        if (!Quorix::ProgramStepActionsLoader)
            Quorix::CreateProgramStepActionsLoader();
    }

    Quorix::TQuorix& Installation() { return Bus.Installation; }
    template <typename T>
    T& Model(uint8_t address)
    {
        return dynamic_cast<T&>(*Installation().Modules().GetByAddress(address));
    }
    // The simulated module's memory.
    const TBytes& Simulated(uint8_t address) { return Bus.Simulated.Modules().Module(address)->Memory; }

    // Runs a read or write of the module to its end; false on a time-out.
    static bool Transfer(Quorix::TModule& module, bool write)
    {
        bool completed = false;
        bool timedOut = false;
        Quorix::TModuleLink link;
        link.OnTransferComplete = [&](Quorix::TModuleLinks*, Quorix::TModule*) { completed = true; };
        link.OnTransferTimeout = [&](Quorix::TModuleLinks*, Quorix::TModule*) { timedOut = true; };
        module.ModuleLinks().Add(&link);
        if (write)
            module.WriteMemory();
        else
            module.ReadMemory();
        QuorixTest::WaitUntil([&] { return completed || timedOut; }, 20000);
        module.ModuleLinks().Remove(&link);
        return completed;
    }

    // The bytes of the image at the addresses the module's model writes; the others as 0.
    static TBytes WritableBytes(const Quorix::TModule& module, TBytes image)
    {
        for (int a = 0; a < int(image.size()); ++a)
            if (module.Memory().WriteProtected(a))
                image[std::size_t(a)] = 0;
        return image;
    }

    // The links the channel is the subject of: "initiator address.id:number".
    static QStringList OwnLinks(const Quorix::TChannel& channel)
    {
        QStringList links;
        for (const Quorix::TChannelAction* link : channel.Actions())
            if (&link->Subject() == &channel)
                links << QStringLiteral("%1.%2:%3")
                             .arg(link->Initiator()->Address(), 2, 16, QLatin1Char('0'))
                             .arg(link->Initiator()->Id())
                             .arg(link->Id());
        return links;
    }

    QuorixTest::TSimulatedInstallation Bus{GetParam()};
    std::map<uint8_t, TBytes> Images;
};
