#pragma once

class QLabel;

namespace Quorix {

class TModResource;

// The label shows the program's shared warning picture; nothing without the shared pictures.
void ShowWarningPicture(QLabel& label, const TModResource* resources);

} // namespace Quorix
