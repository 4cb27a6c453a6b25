#pragma once

#include <QString>

namespace Quorix {

// Every user text of the library goes through this one helper. The context is the dotted name of the
// unit that the text belongs to ("Quorix.Core", "Quorix.IO", ...), so that a translator finds it there;
// lupdate picks the calls up with -tr-function-alias translate+=Tr.
// Where one English text carries two meanings, each call names its meaning (a disambiguation, as
// Tr("ButtonModeFrame", "Button", "panel key")), so that a translation can tell them apart.
QString Tr(const char* unit, const char* text, const char* disambiguation = nullptr);

// The texts of a file whose texts share one context, which the file then names once:
// `constexpr TTextContext DaliText("DaliLevelFrames");` and `DaliText("Level")` is
// Tr("DaliLevelFrames", "Level"). scripts/update-translations.py reads the declaration, so that
// lupdate finds the texts.
class TTextContext
{
public:
    constexpr explicit TTextContext(const char* context) : FContext(context) {}
    QString operator()(const char* text, const char* disambiguation = nullptr) const
    {
        return Tr(FContext, text, disambiguation);
    }

private:
    const char* FContext;
};

}
