/*
 * Builds the error window and links its widgets to the settings and to the dialog's result. Its
 * user calls SetExceptionMessage and SetAttachments before each run, runs the dialog, and reads
 * Description() after it was accepted. The window can be run many times: showEvent resets what
 * belongs to one error, and the two setters replace their texts completely. It sends nothing
 * itself; "Send" only accepts the dialog.
 */
#include "app/QxExceptions/ErrorReportForm.h"

#include "app/QxApp/EditRules.h"
#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

// The settings are kept by reference and must outlive the window. The widgets have the window as
// parent, so Qt deletes them and the pointers kept in the fields own nothing.
TErrorReportForm::TErrorReportForm(TApplicationSettings& settings, QWidget* parent)
    : QDialog(parent), FSettings(settings)
{
    setWindowTitle(Tr("QxExceptions", "An error occured"));
    auto* title = new QLabel(Tr("QxExceptions", "QuorixLink has encountered an error"), this);
    QFont bold = title->font();
    bold.setBold(true);
    // A font of 10 points becomes 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);

    txtErrorDescription = new QPlainTextEdit(this);
    txtErrorDescription->setObjectName(QStringLiteral("txtErrorDescription"));
    txtErrorDescription->setReadOnly(true);
    txtErrorDescription->setMaximumHeight(80);
    txtErrorDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* descriptionLabel = new QLabel(Tr("QxExceptions", "Brief description of what you were doing (optional)"), this);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    descriptionLabel->setBuddy(txtDescription);
    // The report takes the description through the single-byte code page.
    AttachCodePageRules(*txtDescription);

    auto* sendLabel = new QLabel(Tr("QxExceptions", "If you wish to help improve QuorixLink you can send an error report to the "
                                                    "Quorix team. \r\nThis will generate and send an anonymous error report. "
                                                    "This process requires an active internet connection."),
                                 this);
    sendLabel->setWordWrap(true);
    lblAttachments = new QLabel(this);
    lblAttachments->setObjectName(QStringLiteral("lblAttachments"));
    lblAttachments->setWordWrap(true);

    chkDisableErrors = new QCheckBox(Tr("QxExceptions", "Don't show new error messages until the next time QuorixLink starts"), this);
    chkDisableErrors->setObjectName(QStringLiteral("chkDisableErrors"));
    // Listens to clicked, which only the user causes; setChecked in showEvent does not emit it, so
    // showing the window writes nothing to the settings. A tick takes effect at once and stays
    // even when the window is cancelled.
    connect(chkDisableErrors, &QCheckBox::clicked, this, [this](bool checked) { FSettings.SetSuppressErrors(checked); });

    btnSend = new QPushButton(Tr("QxExceptions", "Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnCancel = new QPushButton(Tr("QxExceptions", "Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter does not send a report unless "Send" itself has the focus.
    btnCancel->setDefault(true);
    connect(btnSend, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(txtErrorDescription);
    layout->addWidget(descriptionLabel);
    layout->addWidget(txtDescription);
    layout->addWidget(sendLabel);
    layout->addWidget(lblAttachments);
    layout->addWidget(chkDisableErrors);
    layout->addLayout(buttons);
    resize(560, 460);
}

// Hiding the window keeps the text, so it can be read until the window is shown again.
QString TErrorReportForm::Description() const
{
    return txtDescription->toPlainText();
}

void TErrorReportForm::SetExceptionMessage(const QString& message)
{
    // Set as plain text, so markup inside a message is shown literally.
    txtErrorDescription->setPlainText(message);
}

void TErrorReportForm::SetAttachments(const QStringList& entries, bool canSend)
{
    // The text is built anew on each call, so the notice about sending being off does not linger
    // once an address and key are set.
    QString text = Format(Tr("QxExceptions", "A report holds: %s. Connection passwords are left out."),
                          {entries.join(QStringLiteral(", "))});
    if (!canSend)
        text += QLatin1Char('\n') + Tr("QxExceptions", "Sending is off until a crash-report address and key are set.");
    lblAttachments->setText(text);
    btnSend->setEnabled(canSend);
}

// Runs before the window appears. The box is read from the settings each time, since they may have
// changed after the last showing.
void TErrorReportForm::showEvent(QShowEvent* event)
{
    txtDescription->clear();
    chkDisableErrors->setChecked(FSettings.SuppressErrors());
    QDialog::showEvent(event);
}

} // namespace Quorix
