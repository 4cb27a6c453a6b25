#pragma once

#include <QStringList>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace Quorix {

// The debug window's output box as the tabs write into it.
class TDebugOutput
{
public:
    explicit TDebugOutput(QPlainTextEdit& box) : FBox(box) {}

    void Print(const QStringList& lines);
    void Clear();
    // Prints the dump's lines; an error it raises is shown instead.
    void Run(const std::function<QStringList()>& dump);

private:
    QPlainTextEdit& FBox;
};

// Asks for the folder of an export and runs it there; the error it returns is shown.
void RunDebugExport(QWidget* owner, const std::function<QString(const QString& folder)>& exportTo);

} // namespace Quorix
