#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

class TDisplayButtonPage;

// The push-button module with display (KMQ11): display lines, button names and response times,
// timer steps, backlight and contrast, and the master clock. Every tab change saves the page and
// shows it again, so that one tab's edits show on the others.
class TConfigFormPD : public TConfigForm
{
public:
    TConfigFormPD(QWidget* owner, TModule& module, const TApplicationSettings& settings);

private:
    TDisplayButtonPage* FPage;
};

} // namespace Quorix
