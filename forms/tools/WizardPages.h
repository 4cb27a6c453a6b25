#pragma once

#include <QWizardPage>

#include <functional>

class QComboBox;

namespace Quorix {

// A wizard page whose owner decides: complete while Complete holds, Validate runs on Next and
// Entered each time the page is entered. Changed() asks the wizard to ask Complete again.
class TCallbackWizardPage final : public QWizardPage
{
public:
    std::function<bool()> Complete;
    std::function<bool()> Validate;
    std::function<void()> Entered;

    bool isComplete() const override { return Complete ? Complete() : true; }
    bool validatePage() override { return Validate ? Validate() : true; }
    void initializePage() override
    {
        if (Entered)
            Entered();
    }
    void Changed() { Q_EMIT completeChanged(); }
};

// The positions "0" to "F" of a rotary switch, "0" selected.
QComboBox* CreateRotarySwitchBox(QWidget* parent, const char* objectName);

} // namespace Quorix
