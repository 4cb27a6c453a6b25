/*
 * Two small modal notices around project synchronization: one explains why unchanged modules may
 * be transferred, the other what an undetected module is. Both stack their text above a button row
 * made by CreateAcceptRow. The first also writes its check box to the application settings, which
 * the caller consults before showing it again; the second keeps nothing.
 */
#include "forms/tools/SynchronizationNotices.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

// The settings are held by reference in the button's handler, so they must outlive the dialog.
TMemoryMapDifferencesDialog::TMemoryMapDifferencesDialog(QWidget* owner, TApplicationSettings& settings)
    : QDialog(owner), FDontShowAgain(new QCheckBox(Tr("QxSynchronization", "Don't show this warning again"), this))
{
    setObjectName(QStringLiteral("MemoryMapDifferencesDialog"));
    setWindowTitle(Tr("QxSynchronization", "Synchronizing changes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTextLabel(
        Tr("QxSynchronization", "Due to background changes in QuorixLink it is possible certain modules will be "
                                "synchronized, \r\neven if no changes have been made in their configuration.\r\n\r\nThis "
                                "is normal behaviour and these modules can be safely synchronized."),
        this));
    FDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));
    layout->addWidget(FDontShowAgain);
    QDialogButtonBox* buttons = CreateAcceptRow(*this, Tr("QxSynchronization", "Ok"), QStringLiteral("btnOk"));
    layout->addWidget(buttons);
    // The button is looked up by the object name passed to CreateAcceptRow just above, so both
    // strings must stay the same. Only a click on it stores the choice: closing the dialog another
    // way leaves the setting as it was, while "Ok" with the box empty stores false.
    connect(buttons->findChild<QPushButton*>(QStringLiteral("btnOk")), &QPushButton::clicked, this,
            [this, &settings] { settings.SetHasShownMemoryMapDifferencesPopup(FDontShowAgain->isChecked()); });
}

// The resources may be null; they are used only during construction and not kept.
TUndetectedModulesForm::TUndetectedModulesForm(QWidget* owner, const TModResource* resources) : QDialog(owner)
{
    setObjectName(QStringLiteral("UndetectedModulesForm"));
    setWindowTitle(Tr("QxSynchronization", "Undetected modules"));
    auto* layout = new QVBoxLayout(this);
    // The mark of an undetected module stands after "marked with".
    auto* firstLine = new QHBoxLayout;
    firstLine->addWidget(new QLabel(
        Tr("QxSynchronization", "Your project contains modules that have not been detected, these are marked with"),
        this));
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("imgUndetectedMark"));
    // Without resources the label stays empty and the sentence ends without its mark.
    if (resources)
        mark->setPixmap(resources->Icon({TImageListId::Options, OptionIcon::NotDetected}).pixmap(16, 16));
    firstLine->addWidget(mark);
    firstLine->addStretch();
    layout->addLayout(firstLine);
    // The text starts with a line break, which leaves a gap below the line that carries the mark.
    layout->addWidget(CreateTextLabel(
        Tr("QxSynchronization",
           "\r\nPlease (re)scan your installation.\r\n\r\nThe marked modules may be incorrectly wired, or they may "
           "have been removed or replaced.\r\nIf the marked modules are no longer part of your installation, delete "
           "them from the project.\r\nIf they are still part of your installation, check for hardware errors "
           "(wiring, terminators, ...)"),
        this));
    layout->addWidget(CreateAcceptRow(*this, Tr("QxSynchronization", "&Close"), QStringLiteral("btnClose")));
}

} // namespace Quorix
