/*
 * Carries a project through its life as a document: open or create, save with a backup, close.
 * Open and Save both remember the exact bytes on disk, which the next Save compares with the file
 * to notice a change made by others, and both renew the reference copy that the change check uses.
 * Reset empties the contents and is the common ground of opening, creating, closing and failing.
 * Observers in Links() are told of an opening only once the project is active and its packet log
 * has been restarted.
 */
#include "app/QxProj/Project.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxProj/Backups.h"
#include "app/QxProj/EnergyElement.h"
#include "app/QxProj/ProjectErrors.h"
#include "app/QxProj/ProjectFile.h"
#include "app/QxProj/XmlTree.h"
#include "app/VerInfo.h"

#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Quorix {

namespace {

// The information box of a file with modules of types this version cannot show. It names the first
// few types, so that the box fits the screen however many the file holds.
QString UnknownModulesText(const std::vector<TXmlElement>& elements)
{
    constexpr qsizetype NamedTypes = 8;
    QStringList types;
    bool more = false;
    for (const TXmlElement& element : elements) {
        const QString type = QuotedPiece(element.Attribute(u"type"));
        if (types.contains(type))
            continue;
        // The mark for more is set only by a ninth distinct type: a file with exactly 8 types
        // lists them all and gets no ellipsis.
        if (types.size() == NamedTypes) {
            more = true;
            break;
        }
        types << type;
    }
    if (more)
        types << QString(QChar(0x2026));
    // The number counts modules while the list names distinct types, so three modules of one type
    // read as 3 with a single name.
    return Format(Tr("QxProj", "This project holds %n modules of types that this version of QuorixLink cannot show (%s). "
                               "They stay in the project file as they are; open the project with a newer version of "
                               "QuorixLink to work on them.",
                     nullptr, int(elements.size())),
                  {types.join(QStringLiteral(", "))});
}

} // namespace

TProject::TProject()
    : FEnergyMonitoringBuilder(std::make_unique<TEnergyMonitoringBuilder>(*this)),
      FProjectLink(std::make_unique<TProjectLink>())
{
    // Both callbacks are set before the link joins Links(), so no notification can reach it
    // without them.
    FProjectLink->OnLogUpdated = [this](TProjectLinks*) { LogUpdated(); };
    FProjectLink->OnModuleDeleting = [this](TProjectLinks*, TModule* module) { ModuleDeleting(*module); };
    Links().Add(FProjectLink.get());
}

TProject::TProject(TCloneTag) : TProject()
{
    StopRequestStatusThread();
}

TProject::~TProject()
{
    // The link is registered by raw pointer and therefore has to leave Links() here, before the
    // member that owns it is destroyed.
    FReferenceProject.reset();
    CloseLog();
    Links().Remove(FProjectLink.get());
}

// FFileName, FActive and the remembered disk bytes are left alone. Open and CreateNew rely on
// this: they reset first and then go on with the file name set before.
void TProject::Reset()
{
    FName.clear();
    FComments.clear();
    FDateModified.clear();
    FVersion.clear();
    StopRequestStatusThread();
    BusWrapper().Close();
    FCustomer.Reset();
    FInstaller.Reset();
    FConnection.Reset();
    ResetUndestinedPackets();
    Modules().ClearAndFree();
    Layers().Clear();
    ResetEnergyMonitoring(*FEnergyMonitoringBuilder);
    // The reference object itself stays and is only emptied; this is the same method run on a
    // second project.
    if (FReferenceProject)
        FReferenceProject->Reset();
    FSnapshotUnverified = false;
    FUnknownModules.clear();
}

void TProject::KeepUnknownModule(const TXmlElement& element)
{
    FUnknownModules.push_back(element);
}

bool TProject::Close()
{
    if (!FActive)
        return true;
    // With the flag down first, HasChanges answers false while the contents are being emptied. The
    // packet-log file closes after the reset, so entries logged during it can still be written.
    FActive = false;
    Reset();
    FDiskFileName.clear();
    FDiskContent.clear();
    CloseLog();
    Links().CallClose();
    return true;
}

bool TProject::Open()
{
    Close();
    // Modules set up before any project was open never mix with the file's.
    Reset();
    QFile file(FFileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("QxProj", "Cannot open file \"%s\". %s"), {FFileName, file.errorString()}));
    const QByteArray xml = file.readAll();
    file.close();
    // Nothing of a file that fails half-way stays in the installation.
    try {
        ReadProjectDocument(*this, xml, [](const QString& message) { ShowError(message); });
        if (!FUnknownModules.empty())
            ShowInformation(UnknownModulesText(FUnknownModules));
    } catch (const EXmlFormatError&) {
        Reset();
        // The caller's one box about the failure names the file.
        throw Exception(Tr("QxProj", "There was a problem reading the QZP file. It appears to be improperly formatted."));
    } catch (...) {
        Reset();
        throw;
    }
    // The bytes as read are remembered, not a new export, because the later check compares them
    // with the file on disk byte for byte.
    RememberFileContent(xml);
    FActive = true;
    UpdateReferenceProject();
    RestartLog();
    Links().CallOpen();
    return true;
}

bool TProject::CreateNew()
{
    if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        return false;
    // Reset clears the name, so it is carried across in a local.
    const QString name = FName;
    Reset();
    FName = name;
    FActive = Save(false);
    if (FActive) {
        RestartLog();
        Links().CallOpen();
    }
    return FActive;
}

QByteArray TProject::ExportStream()
{
    // Date and version are part of the document and must be set before it is written. The
    // reference copy is renewed last, so a raise while writing the document does not touch it.
    FDateModified = QDateTime::currentDateTime().toString(QStringLiteral("d/MM/yyyy hh:mm:ss"));
    FVersion = TVersionInfo(QCoreApplication::applicationFilePath()).FileVersion();
    QByteArray xml = WriteProjectDocument(*this);
    UpdateReferenceProject();
    return xml;
}

bool TProject::Save(bool withBackup)
{
    if (FFileName.isEmpty())
        throw Exception(Tr("QxProj", "Trying to save a project with no filename"));
    if (KeepsChangedFile())
        return false;
    // ExportStream makes the current state the reference before anything is on disk, and
    // UpdateReferenceProject destroys the old reference as it does so. Moving the old one aside
    // lets the catch block put it back; otherwise a failed write would leave HasChanges answering
    // false for unsaved work.
    std::unique_ptr<TProject> keptReference = std::move(FReferenceProject);
    QByteArray xml;
    try {
        xml = ExportStream();
        SaveWholeFile(FFileName, xml);
        RememberFileContent(xml);
    } catch (...) {
        // A save that did not reach the disk leaves the project "changed".
        FReferenceProject = std::move(keptReference);
        throw;
    }
    const bool written = !xml.isEmpty();
    if (withBackup && written)
        WriteBackup();
    return written;
}

void TProject::ModuleDeleting(const TModule& module)
{
    // The builder may have let go of the module's channels already: a selection without its
    // channel or module goes too.
    const auto gone = [&module](const TChannel* channel) { return !channel || &channel->Parent() == &module; };
    // Counters and consumers are tied to a channel, functions to the module itself, hence the two
    // tests. Both compare object addresses, so the selections of another module with equal type
    // and bus address stay.
    TEnergyMonitoringBuilder& energy = *FEnergyMonitoringBuilder;
    energy.Counters().RemoveIf([&](const TEnergyCounterSelection& s) { return gone(s.Channel()); });
    energy.Consumers().RemoveIf([&](const TEnergyConsumerSelection& s) { return gone(s.Channel()); });
    energy.Functions().RemoveIf([&](const TEnergyFunctionSelection& s) { return !s.Module() || s.Module() == &module; });
}

void TProject::RememberFileContent(const QByteArray& bytes)
{
    FDiskFileName = FFileName;
    FDiskContent = bytes;
}

bool TProject::KeepsChangedFile() const
{
    // A file chosen with "Save as" has had its own question.
    if (FDiskFileName.isEmpty() || QFileInfo(FDiskFileName) != QFileInfo(FFileName))
        return false;
    QFile file(FFileName);
    // A file that cannot be opened, for instance because it was deleted, does not hold up the
    // save. The sizes are compared first, so a file of another length goes straight to the
    // question without being read.
    if (!file.open(QIODevice::ReadOnly) || (file.size() == FDiskContent.size() && file.readAll() == FDiskContent))
        return false;
    // Only mrYes lets the save go on; any other result keeps the file on disk.
    return AskWarningYesNo(Format(Tr("QxProj", "The project file \"%s\" was changed on disk since it was opened or saved "
                                               "here, perhaps by another instance of QuorixLink.\r\n\r\nSave over it "
                                               "and lose those changes?"),
                                  {FFileName}))
           != TModalResult::mrYes;
}

void TProject::WriteBackup()
{
    // Pruning waits until the new copy exists, so a failed copy costs no older backup. The project
    // file is already complete at this point: a raise from here means only that the backup is
    // missing.
    const QString backup = GetNextBackupFileName(FFileName);
    QFile project(FFileName);
    if (!project.copy(backup))
        throw Exception(Format(Tr("QxProj", "Cannot copy the project to the backup \"%s\". %s"), {backup, project.errorString()}));
    PruneProjectBackups(FFileName);
}

} // namespace Quorix
