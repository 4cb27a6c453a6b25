#pragma once

#include <QDialog>

class QCheckBox;

namespace Quorix {

class TApplicationSettings;
class TModResource;

// "Synchronizing changes": says once that modules may be written although nothing was changed in
// them; "Ok" stores "Don't show this warning again".
class TMemoryMapDifferencesDialog : public QDialog
{
public:
    TMemoryMapDifferencesDialog(QWidget* owner, TApplicationSettings& settings);

private:
    QCheckBox* FDontShowAgain;
};

// "Undetected modules": what the mark of an undetected module means and what to do about it.
class TUndetectedModulesForm : public QDialog
{
public:
    TUndetectedModulesForm(QWidget* owner, const TModResource* resources);
};

} // namespace Quorix
