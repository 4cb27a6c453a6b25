#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace Quorix {

// A remark as the edit box shows it: every line break (CR LF, CR or LF) a line feed.
QString RemarkToEditText(const QString& remark);
// The box's text as the project keeps remarks: every line feed a CR LF pair, so blank lines the
// user typed stay.
QString RemarkFromEditText(const QString& text);

// "Add a remark": edits a module's free-text remark; "&OK" accepts, "&Cancel" leaves it as it
// was, "&Clear" empties the box. Modal, made per use.
class TRemarkDialog : public QDialog
{
public:
    explicit TRemarkDialog(QWidget* owner = nullptr);

    QString Remark() const;
    // Shows the text, all of it selected.
    void SetRemark(const QString& value);

private:
    QPlainTextEdit* FRemark;
};

} // namespace Quorix
