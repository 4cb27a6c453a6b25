#pragma once

#include "app/QxProj/ProjectRecords.h"

#include "Quorix/Core/Installation/Installation.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace Quorix {

class TEnergyMonitoringBuilder;
class TXmlElement;
struct TProjectLink;

// The one installation of the process as a document: the installation root plus the project's
// name, comments, customer, installer, connection and master-clock preferences, kept in a project
// file (".qzp") with numbered backups, one packet-log file per opening, and a reference copy from
// which it tells whether anything changed since the last save.
class TProject : public TQuorix
{
public:
    TProject();
    ~TProject() override;

    // The energy-monitoring selections and limits, kept in the project file.
    TEnergyMonitoringBuilder& EnergyMonitoringBuilder() const { return *FEnergyMonitoringBuilder; }
    bool Active() const { return FActive; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& Comments() const { return FComments; }
    void SetComments(const QString& value) { FComments = value; }
    TCustomer& Customer() { return FCustomer; }
    const TCustomer& Customer() const { return FCustomer; }
    TCustomer& Installer() { return FInstaller; }
    const TCustomer& Installer() const { return FInstaller; }
    TConnection& Connection() { return FConnection; }
    const TConnection& Connection() const { return FConnection; }
    // The file version of the program that last saved the file, and the time of that save.
    const QString& Version() const { return FVersion; }
    void SetVersion(const QString& value) { FVersion = value; }
    const QString& DateModified() const { return FDateModified; }
    void SetDateModified(const QString& value) { FDateModified = value; }
    // The copy of the project as last opened or saved; nullptr before that.
    TProject* ReferenceProject() const { return FReferenceProject.get(); }

    bool IgnoreMultipleMasterClocks() const { return FIgnoreMultipleMasterClocks; }
    void SetIgnoreMultipleMasterClocks(bool value) { FIgnoreMultipleMasterClocks = value; }
    bool IgnoreNoSarnikMasterClock() const { return FIgnoreNoSarnikMasterClock; }
    void SetIgnoreNoSarnikMasterClock(bool value) { FIgnoreNoSarnikMasterClock = value; }
    bool IgnoreNoMasterClock() const { return FIgnoreNoMasterClock; }
    void SetIgnoreNoMasterClock(bool value) { FIgnoreNoMasterClock = value; }
    // The last opened file carried no snapshot verification.
    bool SnapshotUnverified() const { return FSnapshotUnverified; }
    void SetSnapshotUnverified(bool value) { FSnapshotUnverified = value; }
    // Module elements of the file of types this version cannot make a model of (a newer version
    // wrote them): kept as they were read and written back after the modules.
    const std::vector<TXmlElement>& UnknownModules() const { return FUnknownModules; }
    void KeepUnknownModule(const TXmlElement& element);

    // Empties the document fields, the layers and the energy-monitoring set-up, stops the status
    // requests, closes the bus, removes every module and resets the reference copy. The
    // master-clock preferences stay.
    void Reset();
    // Always true; an active project becomes inactive, is reset, closes its packet-log file and
    // tells the observers.
    bool Close();
    // Reads FileName. False without a message when the file does not exist; a file that is not a
    // project's XML, and any other error in the file, raises, and the project is left reset and
    // inactive either way. A file with modules this version cannot show
    // opens after an information box that says so.
    bool Open();
    // Creates the folder of FileName when needed, resets and saves the empty project. The name
    // given before stays: a new project is saved with the name its creator chose.
    bool CreateNew();
    // The project file's bytes; the current state becomes the reference copy.
    QByteArray ExportStream();
    // Writes the export into FileName whole or not at all (the file stays as it was on a failure,
    // which raises); with backup, then copies it into the backup folder and prunes the backups.
    // When the file changed on disk since this project read or wrote it (another instance saved
    // it), asks first; false, with nothing written, when the user keeps the file.
    bool Save(bool withBackup);

    // Closes the packet-log file, prunes the packet-log folder and starts a new file.
    void RestartLog();
    void CloseLog();
    // The packet-log file of this opening; empty when none is open.
    QString PacketLogFileName() const;

    // A deep copy with plain modules, channels and actions whose initiators are the copy's
    // channels; it starts no bus and no status requests.
    std::unique_ptr<TProject> Clone() const;
    // Into a TProject: its reset, then the modules, document fields and layers; into any other
    // installation: the modules.
    void AssignTo(TQuorix& dest) const override;
    void UpdateReferenceProject();
    // Something differs from the reference copy; false while inactive.
    bool HasChanges() const;
    // Some module's memory image holds bytes still to be written to the bus.
    bool HasSyncChanges() const { return TQuorix::HasChanges(); }

private:
    struct TCloneTag
    {
    };
    // A reference copy or clone: no status requests.
    explicit TProject(TCloneTag);

    // The document fields, layers and kept elements of unknown modules into project, whose layers
    // are empty.
    void AssignDocumentTo(TProject& project) const;
    void LogUpdated();
    // The energy selections of the module and of its channels go with it.
    void ModuleDeleting(const TModule& module);
    // The project's own copy of a file written here, made after the file is complete.
    void WriteBackup();
    // The file's bytes as this project last read or wrote them, to tell a change made by others;
    // forgotten on closing.
    void RememberFileContent(const QByteArray& bytes);
    // FileName holds other bytes than this project last read or wrote there, and the user chose
    // to keep them.
    bool KeepsChangedFile() const;

    std::unique_ptr<TEnergyMonitoringBuilder> FEnergyMonitoringBuilder;
    std::unique_ptr<TProjectLink> FProjectLink;
    bool FActive = false;
    QString FFileName;
    QString FName;
    QString FComments;
    TCustomer FCustomer;
    TCustomer FInstaller;
    QString FVersion;
    QString FDateModified;
    std::unique_ptr<TProject> FReferenceProject;
    TConnection FConnection;
    std::unique_ptr<QFile> FPacketLogFile;
    bool FIgnoreMultipleMasterClocks = false;
    bool FIgnoreNoSarnikMasterClock = false;
    bool FIgnoreNoMasterClock = false;
    bool FSnapshotUnverified = false;
    std::vector<TXmlElement> FUnknownModules;
    QString FDiskFileName;
    // Shared with the buffer that was read or written: no copy.
    QByteArray FDiskContent;
};

// Two modules are the same module: equal type and serial when both have a serial, else equal
// type, build and main address.
bool IsSameModule(const TModule& a, const TModule& b);
// Equal memory sizes and, at every address, equal work and snapshot bytes.
bool IsSameModuleData(const TModule& a, const TModule& b);

} // namespace Quorix
