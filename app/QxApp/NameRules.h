#pragma once

#include <QString>
#include <QStringList>

namespace Quorix {

// A name as a module can hold it: every character it cannot hold becomes "?" (StorableText), then
// the text is cut to maxLength characters (no limit when 0 or less). Without a position the end is
// cut; with one (where an insertion ended) the characters just before it go, as a line edit's own
// length limit drops the end of what was inserted, and the position follows the change.
struct TNameFix
{
    QString Text;
    bool Replaced = false;
    bool Cut = false;
    bool Changed() const { return Replaced || Cut; }
};
TNameFix FixName(const QString& text, int maxLength, int* position = nullptr);

// The line that tells the user what a fix changed; empty when it changed nothing.
QString NameFixNotice(const TNameFix& fix, int maxLength);
// The line that tells the user that typed characters were left out, as a module cannot store them.
QString RefusedCharsNotice(const QString& refused);

// The names that a file gives to modules: each as a module holds it (FixName), and one notice for
// the user of those it holds otherwise than the file has them.
class TNamesFromFile
{
public:
    QString Fix(const QString& inFile, int maxLength);
    // Empty when every name is stored as the file has it.
    QString Notice() const;

private:
    QStringList FChanged;
};

} // namespace Quorix
