#include "forms/config/dialogs/OledPictureDrawing.h"
#include "support/TestHome.h"

#include <QApplication>

// The main of every test program of the application layer.
int main(int argc, char** argv)
{
    Quorix::DrawFactoryPagesAsTheEditor();
    return QuorixTest::RunTestsInTemporaryHome<QApplication>(argc, argv);
}
