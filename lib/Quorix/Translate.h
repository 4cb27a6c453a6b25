#pragma once

#include <QString>

namespace Quorix {

// Every user text of the library goes through this one helper. The context is the dotted name of the
// unit that the text belongs to ("Quorix.Core", "Quorix.IO", ...), so that a translator finds it there;
// lupdate picks the calls up with -tr-function-alias translate+=Tr.
// Where one English text carries two meanings, each call names its meaning (a disambiguation, as
// Tr("ButtonModeFrame", "Button", "panel key")), so that a translation can tell them apart.
// A text with a count writes it "%n" and passes it as n: the translation gives the text in the form
// of its language for that count ("1 module", "2 modules"), and "%n" reads as the count. English
// takes its forms from its own translation file, which holds only such texts.
QString Tr(const char* unit, const char* text, const char* disambiguation = nullptr, int n = -1);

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
