#pragma once

#include "forms/config/framework/ConfigForm.h"

class QRadioButton;
class QTabWidget;

namespace Quorix {

class ILedConnectionType;
class TButtonModeFrame;
class TInvertedFrame;
class TPushButtonConfigForm;

// The input module (KMIN): names and response times, button modes, NO/NC and programs.
class TConfigFormIN : public TConfigForm
{
public:
    TConfigFormIN(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

// The first-generation push-button interface (KMQ01): names and response times.
class TConfigFormPB : public TConfigForm
{
public:
    TConfigFormPB(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

// The second-generation push-button interfaces and panels (KMQ22, KMQ23, KMQ24, KMQ56, KMQ59_20):
// names and response times, button modes, LED feedback, backlight, NO/NC, programs, and for the
// modules with a configurable LED driver its connection type. That one setting shows as two radio
// groups on two tabs (the module's use, then the LED driver of a push-button interface), which no
// bound row shows, so the window loads and saves it by hand: only after the user clicked one.
class TConfigFormPB_V2 : public TConfigForm
{
public:
    TConfigFormPB_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    void Load() override;
    void Save() override;

private:
    void ApplyInterfaceType();

    ILedConnectionType* FLedConnectionType;
    QRadioButton* FCommonAnode;
    QRadioButton* FCommonCathode;
    QRadioButton* FPushButtonInterface;
    QRadioButton* FIoModule;
    bool FConnectionEdited = false;
};

// The second-generation relay modules: NO/NC only.
class TConfigFormRY_V2 : public TConfigForm
{
public:
    TConfigFormRY_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

// The generation-20 relay modules (KMQ16_20, KMQ17_20): NO/NC and programs.
class TConfigFormRY_V3 : public TConfigForm
{
public:
    TConfigFormRY_V3(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
