#pragma once

#include <QDialog>

class QCheckBox;

namespace Quorix {

// "Factory defaults": asks to reset the selected modules, with two options that are both ticked;
// offline both are unticked and disabled, since neither can reach a module.
class TFactoryDefaultDialog : public QDialog
{
public:
    TFactoryDefaultDialog(QWidget* owner, bool online);

    // Write the defaults into the modules at once.
    bool GetSynchronize() const;
    // Restart the modules afterwards.
    bool GetRestart() const;

private:
    QCheckBox* FSynchronize;
    QCheckBox* FRestart;
};

} // namespace Quorix
