// The simulated bus as a program: a simulated installation on 127.0.0.1, and a project file whose
// connection points at it, to try QuorixLink without hardware.
#include "SimulatedBusServer.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "support/Catalogues.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <vector>

int main(int argc, char* argv[])
{
    // The glass panels' factory pages are drawn with a painter, which needs a GUI application. Nothing is shown, so it always draws offscreen: a platform that the environment
    // or the command line names would only stop it where there is no display. The last
    // "-platform" wins over QT_QPA_PLATFORM and over those before it.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.end(), {platformOption, offscreen, nullptr});
    int count = argc + 2;
    QGuiApplication app(count, arguments.data());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const std::optional<QuorixSimulatedBus::TOptions> options = QuorixSimulatedBus::ParseArguments(app.arguments(), error);
    if (!options) {
        err << error << Qt::endl;
        return 2;
    }
    Quorix::RegisterModelClasses();
    Quorix::DrawFactoryPagesAsTheEditor();
    QuorixTest::CreateCatalogues();

    QuorixSimulatedBus::TServer server(options->Port);
    if (!server.IsListening()) {
        err << QStringLiteral("Cannot listen on 127.0.0.1:%1: %2").arg(options->Port).arg(server.ErrorString()) << Qt::endl;
        return 1;
    }
    if (QFileInfo::exists(options->ProjectFile)) {
        out << QStringLiteral("The project file %1 exists and is kept; delete it to have it written again.")
                   .arg(options->ProjectFile)
            << Qt::endl;
    } else if (server.WriteProject(options->ProjectFile, error)) {
        out << QStringLiteral("Wrote the project file %1.").arg(options->ProjectFile) << Qt::endl;
    } else {
        err << error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("The simulated bus of %1 modules listens on 127.0.0.1:%2; Ctrl+C ends it.")
               .arg(server.ModuleCount())
               .arg(server.Port())
        << Qt::endl;
    return app.exec();
}
