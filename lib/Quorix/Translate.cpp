/*
 * Hands texts to QCoreApplication::translate, which returns the source text where no translation
 * exists.
 */
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

QString Tr(const char* unit, const char* text, const char* disambiguation, int n)
{
    return QCoreApplication::translate(unit, text, disambiguation, n);
}

}
