#pragma once

#include "forms/common/LinkHolder.h"

#include <QDialog>

namespace Quorix {

class TModule;
class TQuorix;

// "Memory dump": shown (modeless, on top) while a module's memory is dumped over the bus by
// another party, closed when that transfer stops; "Cancel" stops waiting for it. It lets go of the
// module when the module is deleted. One for the run of the program.
class TBusDumpDialog : public QDialog
{
public:
    TBusDumpDialog(QWidget* owner, TQuorix& installation);

    const TModule* Module() const { return FModule; }

private:
    void Forget();

    TProjectLinkHolder FLink;
    TModule* FModule = nullptr;
};

} // namespace Quorix
