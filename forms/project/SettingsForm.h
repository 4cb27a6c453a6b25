#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;

namespace Quorix {

class TApplicationSettings;

// "Settings": back-up copies, the interface language and, in advanced mode, the firmware option
// of this session. Every change is stored at once. A stored value that cannot be read shows the
// default (the settings log it) and stays stored as it was until the user changes that setting.
// Modal, made per use.
class TSettingsForm : public QDialog
{
public:
    // applyLanguage puts the stored interface language into effect; by default the program's own
    // translations.
    TSettingsForm(QWidget* owner, TApplicationSettings& settings, std::function<void()> applyLanguage = {});

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildAdvancedTab();
    void Load();
    void AutoBackupClicked();
    void LanguageChanged(int index);
    void EnableRevisions(bool enabled);

    TApplicationSettings& FSettings;
    std::function<void()> FApplyLanguage;
    QTabWidget* FTabs = nullptr;
    QCheckBox* FAutoBackup = nullptr;
    QLabel* FRevisionsLabel = nullptr;
    QSpinBox* FRevisions = nullptr;
    QLabel* FRevisionsUnit = nullptr;
    QComboBox* FLanguage = nullptr;
    QCheckBox* FFlashQ32ToQ42 = nullptr;
};

} // namespace Quorix
