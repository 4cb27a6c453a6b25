#pragma once

#include <QWizard>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace Quorix {

class TModule;
class TQuorix;

// "Dimmer Replacement Wizard": converts the action links of an old single-channel dimmer into
// those of its successor, by the positions of the old dimmer's rotary switches, and can write the
// successor and drop the old module (the caller removes it when RemoveModule is set).
class TDimmerReplacementWizard : public QWizard
{
public:
    TDimmerReplacementWizard(QWidget* owner, TQuorix& installation);

    TModule* DefectiveModule() const { return FDefective; }
    TModule* ReplacementModule() const { return FReplacement; }
    bool RemoveModule() const { return FRemoveModule; }

    void accept() override;

private:
    void Convert();

    TModule* FDefective = nullptr;
    TModule* FReplacement = nullptr;
    bool FRemoveModule = false;
    bool FConverted = false;
    QComboBox* FOldModules;
    QComboBox* FMode;
    QComboBox* FTime;
    QComboBox* FNewModules;
    QPlainTextEdit* FLog;
    QCheckBox* FWrite;
    QCheckBox* FRemove;
};

} // namespace Quorix
