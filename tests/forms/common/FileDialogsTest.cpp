#include "forms/common/FileDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Quorix;

namespace {

class FileDialogs : public testing::Test
{
protected:
    ~FileDialogs() override { SetFileDialogAnswerer({}); }
};

} // namespace

// Qt's dialog takes a path that does not exist for a file name. A save dialog keeps the name it
// proposes; any other starts in the nearest folder that exists, however deep the missing part.
TEST_F(FileDialogs, OnlyASaveDialogTakesAMissingPathForTheNameItProposes)
{
    QTemporaryDir folder;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("gone/deeper"));
    struct TCase
    {
        bool Save;
        bool ChooseFolder;
        QString Folder;
        QString Start;
    };
    const TCase cases[] = {
        {false, false, missing, folder.path()},
        {false, true, missing, folder.path()},
        {false, false, folder.path(), folder.path()},
        {true, false, missing, missing},
    };
    QString start;
    SetFileDialogAnswerer([&](const TFileDialogRequest& shown) {
        start = shown.Folder;
        return QString();
    });
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "save " << c.Save << ", folder " << c.ChooseFolder << ": "
                                        << c.Folder.toStdString());
        TFileDialogRequest request;
        request.Save = c.Save;
        request.ChooseFolder = c.ChooseFolder;
        request.Folder = c.Folder;
        EXPECT_TRUE(AskFileName(nullptr, request).isEmpty());
        EXPECT_EQ(start.toStdString(), c.Start.toStdString());
    }
}
