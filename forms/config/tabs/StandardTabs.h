#pragma once

class QPushButton;
class QTabWidget;

namespace Quorix {

class TConfigForm;
class TProgramsHeadForm;

// The standard parts a window adds from its constructor.

// The "Programs" tab as the last page of pages; the window keeps it and gives it the "Show advanced
// features" clicks.
TProgramsHeadForm& AddProgramsHeadForm(TConfigForm& window, QTabWidget& pages);
// "&Overview" beside "&Close": the program-step overview of the whole installation, modally.
QPushButton* AddOverviewButton(TConfigForm& window);

} // namespace Quorix
