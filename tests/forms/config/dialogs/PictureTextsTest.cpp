// The texts of both picture editors' pictures: a picture is the same bytes under any font setting
// of the desktop and in every run.
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/OledPictureDrawing.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Quorix;

TEST(PictureTextSettings, BothEditorsDrawTheSameBytesUnderOtherFontSettingsAndInEveryRun)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The desktop's font configuration with one setting changed for every font.
    const auto fontConfiguration = [&](const QString& name, const QString& edits) -> QString {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                  "<match target=\"font\">%1</match></fontconfig>\n")
                       .arg(edits)
                       .toUtf8());
        return QStringLiteral("FONTCONFIG_FILE=") + path;
    };
    struct TSetting
    {
        const char* What;
        QStringList Environment;
    };
    const TSetting settings[] = {
        {"as the tests run", {}},
        {"in a second run", {}},
        {"with fontconfig's antialiasing off",
         {fontConfiguration("antialias.conf", "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>")}},
        {"with fontconfig's auto-hinter at full hinting",
         {fontConfiguration("autohint.conf", "<edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit>"
                                             "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
                                             "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>")}},
        {"with FreeType's older TrueType interpreter", {"FREETYPE_PROPERTIES=truetype:interpreter-version=35"}},
    };

    QByteArray first;
    for (const TSetting& setting : settings) {
        const QString output = folder.filePath(QStringLiteral("pictures.bin"));
        QFile::remove(output);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : setting.Environment) {
            const qsizetype equals = variable.indexOf(u'=');
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORIX_PICTURE_BYTES), {output});
        ASSERT_TRUE(program.waitForFinished(240000)) << setting.What;
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << setting.What;
        ASSERT_EQ(program.exitCode(), 0) << setting.What << ": " << program.readAllStandardError().toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << setting.What;
        const QByteArray pictures = file.readAll();
        // Two OLED pages of 128 x 32 RGB32 pixels and 2 x 72 edge-lit pages of 128 x 128 bits.
        ASSERT_EQ(pictures.size(), 2 * (128 * 32 * 4 + 72 * 128 * 16)) << setting.What;
        if (first.isEmpty()) {
            first = pictures;
            continue;
        }
        qsizetype at = 0;
        while (at < pictures.size() && pictures[at] == first[at])
            ++at;
        EXPECT_EQ(at, pictures.size()) << setting.What << ": the pictures differ from byte " << at;
    }
}
