#pragma once

#include <QWidget>

namespace Quorix {

class TDebugSettings;

// "ApplicationSettings": one check box per stored debug switch; it shows the stored value and a
// click stores the box's state at once.
class TDebugSettingsTab : public QWidget
{
public:
    TDebugSettingsTab(QWidget* parent, TDebugSettings& settings);
};

} // namespace Quorix
