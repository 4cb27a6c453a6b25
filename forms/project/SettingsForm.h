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
// default with a warning and stays stored as it was until the user changes that setting. Modal,
// made per use.
class TSettingsForm : public QDialog
{
public:
    // applyLanguage puts the stored interface language into effect; by default the program's own
    // translations.
    TSettingsForm(QWidget* owner, TApplicationSettings& settings, std::function<void()> applyLanguage = {});

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildAdvancedTab();
    void Load();
    // Runs a read or write of a setting; a failure is collected or shown, never raised.
    bool Guarded(const std::function<void()>& access, QStringList* problems);
    void AutoBackupClicked();
    void LanguageChanged(int index);
    void EnableRevisions(bool enabled);

    TApplicationSettings& FSettings;
    std::function<void()> FApplyLanguage;
    QStringList FLoadProblems;
    QTabWidget* FTabs = nullptr;
    QCheckBox* FAutoBackup = nullptr;
    QLabel* FRevisionsLabel = nullptr;
    QSpinBox* FRevisions = nullptr;
    QLabel* FRevisionsUnit = nullptr;
    QComboBox* FLanguage = nullptr;
    QCheckBox* FFlashQ32ToQ42 = nullptr;
};

} // namespace Quorix
