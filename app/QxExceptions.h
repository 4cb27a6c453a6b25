#pragma once

// Crash reporting: unhandled exceptions grouped and shown in the error report window, the report
// archive and its upload, the restart advice, and the small report a fatal signal leaves.
#include "app/QxExceptions/AdviseRestartDialog.h"
#include "app/QxExceptions/CrashReportingApplication.h"
#include "app/QxExceptions/ErrorReport.h"
#include "app/QxExceptions/ErrorReportForm.h"
#include "app/QxExceptions/ExceptionGroup.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxExceptions/FatalSignals.h"
