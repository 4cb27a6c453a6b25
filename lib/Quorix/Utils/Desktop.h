#pragma once

#include <QString>

class QImage;

namespace Quorix {

// The user's documents folder, without a trailing separator; raises "Could not find MyDocuments
// folder location." when the system knows none.
QString GetMyDocumentsFolder();

// True when both images have the same size and give the same bytes when saved as BMP files.
// Both must be given: a missing one raises "Params can't be nil".
bool BitmapsEqual(const QImage* a, const QImage* b);

} // namespace Quorix
