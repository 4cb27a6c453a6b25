/*
 * Lets the user load, look at or remove one small icon, held in FIcon. Loading and clearing both
 * end in SetIcon, which keeps FIcon and its enlarged view in step. The caller passes the current
 * icon to SetIcon and should read Icon only after the dialog was accepted, since Cancel does not
 * bring the earlier icon back.
 */
#include "forms/config/dialogs/LcdIconDialog.h"

#include "app/QxApp/ActionGuide.h"
#include "app/QxApp/MessageBoxes.h"
#include "forms/common/DialogButtons.h"
#include "forms/common/FileDialogs.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/framework/PanelPicture.h"

#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr int IconZoom = 4;
const char* const IconListFile = "guide_kmq38_01_lcd_icons.html";

} // namespace

TLcdIconDialog::TLcdIconDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FIconImage(new TPanelPictureView(IconZoom))
{
    setObjectName(QStringLiteral("TLcdIconDialog"));
    setWindowTitle(Tr("LcdIconDialog", "LCD Icon"));

    // The largest icon at four times its size; the 4 extra pixels leave room for the border of 1
    // pixel on each side.
    const int side = LcdIconMaxSide * IconZoom + 4;
    FIconImage->setObjectName(QStringLiteral("imgIcon"));
    FIconImage->setFixedSize(side, side);
    FIconImage->setStyleSheet(QStringLiteral("background: black; border: 1px solid gray;"));

    auto* load = new QPushButton(Tr("LcdIconDialog", "&Load..."));
    load->setObjectName(QStringLiteral("btnLoad"));
    connect(load, &QPushButton::clicked, this, &TLcdIconDialog::LoadClick);
    auto* clear = new QPushButton(Tr("LcdIconDialog", "&Clear"));
    clear->setObjectName(QStringLiteral("btnClear"));
    connect(clear, &QPushButton::clicked, this, [this] { SetIcon(QImage()); });

    // The target "list" is only there to make the text a link; ViewListClick takes no argument and
    // finds the file itself. The caption is escaped because a translation with "<" or "&" would
    // otherwise be read as markup.
    auto* viewList =
        new QLabel(QStringLiteral("<a href=\"list\">%1</a>").arg(Tr("LcdIconDialog", "View list").toHtmlEscaped()));
    viewList->setObjectName(QStringLiteral("lblViewList"));
    viewList->setTextFormat(Qt::RichText);
    viewList->setCursor(Qt::PointingHandCursor);
    viewList->setAttribute(Qt::WA_Hover);
    viewList->setStyleSheet(QStringLiteral("QLabel:hover { color: #87CEEB; }"));
    connect(viewList, &QLabel::linkActivated, this, &TLcdIconDialog::ViewListClick);

    auto* commands = new QVBoxLayout;
    commands->addWidget(load);
    commands->addWidget(clear);
    commands->addStretch();
    commands->addWidget(viewList);
    auto* top = new QHBoxLayout;
    top->addWidget(FIconImage);
    top->addLayout(commands);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(CreateOkCancelRow(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TLcdIconDialog::IconFolder()
{
    // Built from the program's own folder, so the current working directory has no influence.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LCD Icons"));
}

void TLcdIconDialog::SetIcon(const QImage& icon)
{
    FIcon = icon;
    FIconImage->SetPicture(FIcon);
}

void TLcdIconDialog::LoadClick()
{
    TFileDialogRequest request;
    request.Title = Tr("LcdIconDialog", "Load LCD icon");
    request.Filter = Tr("LcdIconDialog", "Windows Bitmap (*.bmp)");
    request.DefaultSuffix = QStringLiteral("bmp");
    request.Folder = IconFolder();
    const QString fileName = AskFileName(this, request);
    // No file name means that the user cancelled; the present icon stays.
    if (fileName.isEmpty())
        return;
    TPictureFile file = ReadLcdIconFile(fileName);
    // A file that cannot be used is reported before SetIcon is reached, so the present icon stays
    // here too.
    if (!file.Error.isEmpty()) {
        ShowError(file.Error);
        return;
    }
    SetIcon(file.Image);
}

void TLcdIconDialog::ViewListClick()
{
    const QString list = QDir(IconFolder()).filePath(QString::fromLatin1(IconListFile));
    // Without the list file the click does nothing.
    if (QFileInfo::exists(list))
        OpenWithDesktop(QUrl::fromLocalFile(list));
}

} // namespace Quorix
