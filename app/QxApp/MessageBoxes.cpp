/*
 * Builds, shows and frees modal message boxes and turns the pressed button into a TModalResult.
 * The Show and Ask functions choose icon, buttons and default, NewMessageBox creates the box, and
 * RunMessageBox takes it over, runs it and deletes it. All boxes pass through RunMessageBox, so a
 * stored answerer can reply to any of them there instead of the user.
 */
#include "app/QxApp/MessageBoxes.h"

#include "app/QxApp/WindowsOnTop.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace Quorix {

namespace {

TMessageBoxAnswerer& MessageBoxAnswerer()
{
    static TMessageBoxAnswerer answerer;
    return answerer;
}

// Qt's button values are not those of TModalResult (QMessageBox::Ok is 0x400, mrOk is 1), so they
// are mapped rather than cast. A button without a case here, such as QMessageBox::Retry, gives
// mrNone; a box that offers a new button needs a case for it.
TModalResult ToModalResult(int button)
{
    switch (button) {
    case QMessageBox::Ok: return TModalResult::mrOk;
    case QMessageBox::Cancel: return TModalResult::mrCancel;
    case QMessageBox::Yes: return TModalResult::mrYes;
    case QMessageBox::No: return TModalResult::mrNo;
    default: return TModalResult::mrNone;
    }
}

// Information and warning show our own pictures; question and error keep the platform's until
// our set has them.
void SetBoxIcon(QMessageBox& box, QMessageBox::Icon icon)
{
    const TWindowPicture* own = icon == QMessageBox::Information ? &WindowPicture::Information
                                : icon == QMessageBox::Warning   ? &WindowPicture::Warning
                                                                 : nullptr;
    const QIcon picture = own ? WindowIcon(*own) : QIcon();
    // Without a picture of our own, or when it yields a null icon, the box falls back to the
    // platform's icon.
    if (picture.isNull()) {
        box.setIcon(icon);
        return;
    }
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    // The style's size keeps our pictures as large as the platform's icons, and the pixel ratio
    // keeps them sharp: size 48 at ratio 2 asks for 96 device pixels. After setIconPixmap the
    // box's icon() is NoIcon, so an answerer cannot tell these boxes apart by it.
    box.setIconPixmap(picture.pixmap(QSize(size, size), box.devicePixelRatio()));
}

// A box belongs to the window the user acted in, so that the window system keeps it above that
// window. Should that window go while the box is open, the box goes with it. Its text is shown as
// written: messages quote names, paths and what was typed, which Qt would otherwise take for markup.
QMessageBox* NewMessageBox(const QString& caption, const QString& text, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text, buttons, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    return box;
}

// Takes ownership of the box. The parent window may delete it while exec runs, so it is held by a
// QPointer, which then turns null and leaves freeBox nothing to delete. The inner block ends
// "above" before freeBox runs.
TModalResult RunMessageBox(QMessageBox* made)
{
    const QPointer<QMessageBox> box(made);
    // Freed also when showing it fails.
    const auto freeBox = qScopeGuard([&box] { delete box.data(); });
    int button = QMessageBox::NoButton;
    {
        const TAboveWindowsOnTop above(*box);
        if (const TMessageBoxAnswerer& answerer = MessageBoxAnswerer()) {
            button = answerer(*box);
        } else {
            // The size must be settled before the centre is taken from it. On an available area of
            // 1920 x 1040 at the origin, a box of 400 x 200 goes to (959 - 199, 519 - 99) = (760,
            // 420).
            box->adjustSize();
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                box->move(screen->availableGeometry().center() - box->rect().center());
            button = box->exec();
        }
    }
    return ToModalResult(button);
}

TModalResult ShowMessageBox(QMessageBox::Icon icon, const char* caption, const QString& text,
                            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // The caption arrives as an untranslated literal, which QT_TRANSLATE_NOOP at the caller only
    // marks for the translation tools; the lookup happens here, in the language installed at that
    // moment.
    QMessageBox* box = NewMessageBox(Tr("QxApp", caption), text, buttons);
    SetBoxIcon(*box, icon);
    box->setDefaultButton(defaultButton);
    return RunMessageBox(box);
}

} // namespace

void SetMessageBoxAnswerer(TMessageBoxAnswerer answerer)
{
    MessageBoxAnswerer() = std::move(answerer);
}

TModalResult ShowInformation(const QString& text)
{
    return ShowMessageBox(QMessageBox::Information, QT_TRANSLATE_NOOP("QxApp", "Information"), text, QMessageBox::Ok,
                          QMessageBox::Ok);
}

TModalResult ShowError(const QString& text)
{
    return ShowMessageBox(QMessageBox::Critical, QT_TRANSLATE_NOOP("QxApp", "Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void PostError(QObject* context, const QString& text)
{
    // The text is captured by value, since the caller's string may be gone when the event loop
    // runs the call.
    QTimer::singleShot(0, context, [text] { ShowError(text); });
}

TModalResult ShowWarning(const QString& text)
{
    return ShowMessageBox(QMessageBox::Warning, QT_TRANSLATE_NOOP("QxApp", "Warning"), text, QMessageBox::Ok,
                          QMessageBox::Ok);
}

TModalResult AskWarningYesNo(const QString& text)
{
    // With no Cancel button, No is the box's escape button, so closing it with Esc gives mrNo.
    return ShowMessageBox(QMessageBox::Warning, QT_TRANSLATE_NOOP("QxApp", "Warning"), text,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}

TModalResult AskWarningOkCancel(const QString& text)
{
    return ShowMessageBox(QMessageBox::Warning, QT_TRANSLATE_NOOP("QxApp", "Warning"), text,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
}

TModalResult AskConfirmation(const QString& text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    return ShowMessageBox(QMessageBox::Question, QT_TRANSLATE_NOOP("QxApp", "Confirm"), text, buttons, QMessageBox::Yes);
}

TModalResult AskRetrySkipCancel(const QString& caption, const QString& text)
{
    QMessageBox* box = NewMessageBox(caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    SetBoxIcon(*box, QMessageBox::Warning);
    // Set before the box is shown, as changing the flags of a visible window hides it.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Only the labels change: the buttons stay Yes, No and Cancel to Qt, which are values that
    // ToModalResult knows.
    box->button(QMessageBox::Yes)->setText(Tr("QxApp", "&Retry"));
    box->button(QMessageBox::No)->setText(Tr("QxApp", "Skip"));
    box->button(QMessageBox::Cancel)->setText(Tr("QxApp", "Cancel"));
    box->setDefaultButton(QMessageBox::Yes);
    return RunMessageBox(box);
}

} // namespace Quorix
