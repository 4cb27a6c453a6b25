#pragma once

#include "forms/config/framework/ConfigForm.h"

class QTabWidget;

namespace Quorix {

class TLcdPageEditor;

// The push-button panel with LCD (KMQ19): its text pages one at a time with the names and response
// times of their four buttons, LED feedback, the button backlights and the LCD backlight timers,
// the panel preferences with the master clock, energy counters and programs.
class TConfigFormQ19 : public TConfigForm
{
public:
    TConfigFormQ19(QWidget* owner, TModule& module, const TApplicationSettings& settings);

    TLcdPageEditor& PageEditor() const { return *FEditor; }

private:
    TLcdPageEditor* FEditor;
    QTabWidget* FPages;
    int FLcdTab = 0;
};

} // namespace Quorix
