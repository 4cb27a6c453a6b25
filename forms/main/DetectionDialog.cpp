/*
 * Lets the user choose a channel by operating it on site. A detector on the installation's bus
 * reports channels to ChannelDetected, which keeps one whose module passes the ticked categories
 * and whose type is the wanted one, shows its caption and has UpdateAccept set the button. A later
 * match replaces an earlier one. The bus wrapper is attached at the end of construction and
 * detached in the destructor.
 */
#include "forms/main/DetectionDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/common/pickers/CategorySelectionFrame.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Detector.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {
constexpr unsigned DetectSubjectCategories = 23; // relays, dimmers, blinds, heating
constexpr unsigned DetectInitiatorCategories = 8; // inputs
} // namespace

TDetectionDialog::TDetectionDialog(TQuorix& installation, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      FDetector(std::make_unique<TDetector>(installation.Modules()))
{
    setObjectName(QStringLiteral("DetectionDialog"));
    setWindowTitle(Tr("QxDetection", "Attempting to detect..."));
    auto* layout = new QVBoxLayout(this);
    FText = CreatePlainLabel(Tr("QxDetection", "Attempting to detect..."), this);
    FText->setObjectName(QStringLiteral("lblDetected"));
    FText->setWordWrap(true);
    FText->setCursor(Qt::PointingHandCursor);
    FText->setMinimumWidth(380);
    layout->addWidget(FText);
    FCategories = new TCategorySelectionFrame(this);
    layout->addWidget(FCategories);
    auto* buttons = CreateAcceptRow(*this, Tr("QxDetection", "&Accept"), QStringLiteral("btnAccept"));
    FAccept = buttons->findChild<QPushButton*>(QStringLiteral("btnAccept"));
    layout->addWidget(buttons);

    FDetector->OnChannelDetected = [this](TModule* module, TChannel* channel) { ChannelDetected(module, channel); };
    FDetector->SetBusWrapper(&installation.BusWrapper());
    FDetector->SetActive(true);
    // Needs FCategories and FAccept, so it follows their creation.
    SetActionType(TActionType::atInitiator);
}

TDetectionDialog::~TDetectionDialog()
{
    // The wrapper is the installation's, so the detector lets go of it before it is destroyed with
    // the members.
    FDetector->SetBusWrapper(nullptr);
}

void TDetectionDialog::SetActionType(TActionType value)
{
    FActionType = value;
    // The value is a bit mask: 23 is 10111 in binary and ticks four categories, 8 is 1000 and
    // ticks one.
    FCategories->SetCategories(value == TActionType::atSubject ? DetectSubjectCategories : DetectInitiatorCategories);
    // A channel detected earlier stays stored, but can be accepted only if it fits the new type as
    // well.
    UpdateAccept();
}

void TDetectionDialog::ChannelDetected(TModule* module, TChannel* channel)
{
    // A rejected detection leaves the previous channel, its text and the button as they were.
    if (!FCategories->IsFilterActiveFor(*module) || !channel->IsType(FActionType))
        return;
    FChannel = channel;
    FText->setText(Format(QStringLiteral("%s, %s"), {module->FullCaption(), channel->GetFullCaption()}));
    UpdateAccept();
}

void TDetectionDialog::UpdateAccept()
{
    FAccept->setEnabled(FChannel && FChannel->IsType(FActionType));
}

} // namespace Quorix
