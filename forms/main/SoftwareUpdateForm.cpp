/*
 * Builds the out-of-date notice in its constructor, with a link only for a non-empty address, and
 * offers one function that takes the address from the settings and runs the notice as a dialog.
 */
#include "forms/main/SoftwareUpdateForm.h"

#include "forms/common/Labels.h"
#include "forms/main/DownloadPage.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

TSoftwareUpdateForm::TSoftwareUpdateForm(QWidget* owner, const QUrl& downloadPage) : QDialog(owner)
{
    setObjectName(QStringLiteral("SoftwareUpdateForm"));
    setWindowTitle(Tr("QxMain", "QuorixLink is out of date"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(Tr("QxMain", "Your version of QuorixLink is out of date"), this));
    auto* text = new QLabel(Tr("QxMain", "Some of the modules in your project are not yet supported by this version of "
                                         "QuorixLink. You will not be able to synchronize these modules."),
                            this);
    text->setWordWrap(true);
    // Wrapped text can be laid out at many widths; the minimum keeps it from becoming a narrow,
    // tall column.
    text->setMinimumWidth(380);
    layout->addWidget(text);
    if (!downloadPage.isEmpty()) {
        // The address is percent-encoded, then escaped for HTML, so an ampersand in its query does
        // not break the markup. Both values go into one arg call: with chained calls, a sequence
        // such as %20 in the address could be taken for a place marker.
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(downloadPage.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                         Tr("QxMain", "Download the latest version online").toHtmlEscaped()),
                                this);
        link->setObjectName(QStringLiteral("lblDownload"));
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The address is captured by value, because the constructor's reference may be gone by the
        // time the link is clicked.
        connect(link, &QLabel::linkActivated, this, [downloadPage] { OpenDownloadPageUrl(downloadPage); });
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("QxMain", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void ShowSoftwareUpdateForm(QWidget* owner, const TApplicationSettings& settings)
{
    TSoftwareUpdateForm form(owner, DownloadPageUrl(settings));
    // Set before the dialog shows, since a change of modality does not affect a window already
    // visible.
    form.setWindowModality(Qt::WindowModal);
    ExecDialog(form);
}

} // namespace Quorix
