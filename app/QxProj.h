#pragma once

// The project: the installation as a document with its file, backups, packet-log files, change
// tracking and clone.
#include "app/QxProj/Backups.h"
#include "app/QxProj/Project.h"
#include "app/QxProj/ProjectFile.h"
#include "app/QxProj/ProjectRecords.h"
