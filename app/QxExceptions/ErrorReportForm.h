#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Quorix {

class TApplicationSettings;

// The error report window: the exception message, the user's description, what a report holds,
// and "Send" or "Cancel". Ticking the check box suppresses further windows for this run.
class TErrorReportForm : public QDialog
{
public:
    explicit TErrorReportForm(TApplicationSettings& settings, QWidget* parent = nullptr);

    QString Description() const;
    void SetExceptionMessage(const QString& message);
    // What a report would hold; with canSend false "Send" is off and the window says why.
    void SetAttachments(const QStringList& entries, bool canSend);

protected:
    // Showing the window empties the description.
    void showEvent(QShowEvent* event) override;

private:
    TApplicationSettings& FSettings;
    QPlainTextEdit* txtDescription;
    QPlainTextEdit* txtErrorDescription;
    QLabel* lblAttachments;
    QCheckBox* chkDisableErrors;
    QPushButton* btnSend;
    QPushButton* btnCancel;
};

} // namespace Quorix
