#pragma once

#include "Quorix/Core/Channel/Channel.h"

#include <QString>

class QWidget;

namespace Quorix {

class TBaseOperationDialog;
class TModule;

// The frame of an operation key: module frames get the module, the temperature frames the first
// checked channel of their class. Raises Exception when the module or the channels lack what the
// frame needs; nullptr for an unknown key.
TBaseOperationDialog* CreateOperationFrame(const QString& key, QWidget* parent, TModule& module,
                                           const TChannelArray& checked);
// The frame of the key opens with its operation panel shown.
bool OperationOpensExpanded(const QString& key);

} // namespace Quorix
