#pragma once

// The small shared routines of the library: address notation, bits and bytes, edge-lit
// parameter bit fields, text and number conversions, the documents folder and bitmap
// comparison, and the text ciphers of stored secrets.
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Ciphers.h"
#include "Quorix/Utils/Desktop.h"
#include "Quorix/Utils/EdgeLit.h"
#include "Quorix/Utils/Numbers.h"
#include "Quorix/Utils/Settings.h"
#include "Quorix/Utils/StoredPasswords.h"
#include "Quorix/Utils/Text.h"
