#pragma once

#include <QDialog>

namespace Quorix {

// "PIR Glossary": what the motion sensor pages mean by their terms.
class TPirLegendDialog : public QDialog
{
public:
    explicit TPirLegendDialog(QWidget* owner);
};

} // namespace Quorix
