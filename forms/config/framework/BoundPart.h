#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/FieldBinder.h"

#include <memory>
#include <vector>

namespace Quorix {

// A page whose fields are bound rows: it builds its controls in its constructor and binds them in
// BindFields, once its module is known; loading, checking, saving and the enabling rules are the
// binder's. A page adds only the rules its binder rows cannot say.
class TBoundPart : public TConfigPart
{
public:
    using TConfigPart::TConfigPart;

    void ModuleAssigned() override;
    void Load() override;
    void Save() override;
    bool GetIsValid() override;
    void ShowError() override;
    void UpdateActions() override;
    std::vector<int> RowGates() const override;
    std::vector<const TFieldRow*> BoundRows() const override;

protected:
    // Binds the rows through Binder(); the module is set.
    virtual void BindFields() = 0;
    TFieldBinder& Binder() { return *FBinder; }

private:
    std::unique_ptr<TFieldBinder> FBinder;
};

} // namespace Quorix
