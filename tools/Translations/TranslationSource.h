#pragma once

#include <QString>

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
};

// The entries of a translation source in file order; an empty error when it was read.
struct TTranslationSource
{
    std::vector<TTranslationEntry> Entries;
    QString Error;
};

TTranslationSource ReadTranslationSource(const QString& fileName);

} // namespace QuorixTools
