/*
 * Hands a page's loading, checking, saving and enabling to a binder that ModuleAssigned creates,
 * so ModuleAssigned must run before any of these.
 */
#include "forms/config/framework/BoundPart.h"

#include "app/QxApp/MessageBoxes.h"

#include <QWidget>

namespace Quorix {

void TBoundPart::ModuleAssigned()
{
    // The binder must exist before BindFields, which adds its rows through Binder().
    FBinder = std::make_unique<TFieldBinder>([this](int firstBuild) { return ReachesBuild(firstBuild); });
    FBinder->Changed = [this] { RequestUpdate(); };
    BindFields();
}

void TBoundPart::Load()
{
    FBinder->Load();
}

void TBoundPart::Save()
{
    FBinder->Save();
}

bool TBoundPart::GetIsValid()
{
    return FBinder->FirstInvalid(nullptr) == nullptr;
}

void TBoundPart::ShowError()
{
    QString message;
    if (const TFieldRow* row = FBinder->FirstInvalid(&message)) {
        row->Control()->setFocus();
        Quorix::ShowError(message);
    }
}

std::vector<int> TBoundPart::RowGates() const
{
    // May be asked before a module is assigned; without a binder the list is empty.
    return FBinder ? FBinder->Gates() : std::vector<int>{};
}

std::vector<const TFieldRow*> TBoundPart::BoundRows() const
{
    return FBinder ? FBinder->Rows() : std::vector<const TFieldRow*>{};
}

void TBoundPart::UpdateActions()
{
    FBinder->UpdateEnabling();
}

} // namespace Quorix
