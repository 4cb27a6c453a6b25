#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace QuorixTools {

// One entry of a Qt Linguist translation source (.ts): a text of the program in its context.
struct TTranslationEntry
{
    QString Context;
    QString Source;
    // The disambiguation that tells two meanings of one source apart; empty for most texts.
    QString Comment;
    QString Translation;
    // False for an entry whose text has left the code (kept for a translator, not compiled).
    bool Current = true;
    // A text with a count ("%n modules") has a form for each plural form of the language in place of
    // one translation.
    bool Numerus = false;
    QStringList Forms = {};

    // Its one translation, or each of its forms.
    QStringList Translations() const { return Numerus ? Forms : QStringList{Translation}; }
};

// The entries of a translation source in file order; an empty error when it was read.
struct TTranslationSource
{
    std::vector<TTranslationEntry> Entries;
    QString Error;
};

TTranslationSource ReadTranslationSource(const QString& fileName);

} // namespace QuorixTools
