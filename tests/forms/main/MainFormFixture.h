#pragma once

#include "forms/common/FileDialogs.h"
#include "forms/connect/DiscoveryTargets.h"
#include "forms/main/MainForm.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxProj/ProjectFixture.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/VerInfo.h"

#include "Quorix/Core/Models/ModelClasses.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

namespace QuorixTest {

using namespace Quorix;

// Web pages and files that a command opens land here instead of in a browser.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl& url) { Urls << url; }
};

// A main window over settings in a temporary folder: web pages are caught, file dialogs answered
// with FileAnswer (their titles kept in Requests), message boxes counted in Messages.
class TMainFormFixture : public ProjectFixture
{
protected:
    // Triggers the main window's command the way a user can: only while its rule enables it.
    static bool Trigger(Quorix::TMainForm& form, Quorix::TCommandId id)
    {
        form.UpdateActionStates();
        if (!form.Action(id)->isEnabled())
            return false;
        form.Action(id)->trigger();
        return true;
    }

    // Presses Alt and the underlined letter of the command's caption where the keyboard's focus is in
    // the window, once the command is enabled, as a user does; the window is made active again first,
    // as it is after the dialogs that tests answer without a modal run.
    static void PressLetterOf(QWidget& window, const QAction& command)
    {
        const QKeySequence key = QKeySequence::mnemonic(command.text());
        ASSERT_FALSE(key.isEmpty()) << command.text().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return command.isEnabled(); }, 10000)) << command.text().toStdString();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &window, key[0].key(), key[0].keyboardModifiers());
    }

    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        Quorix::RegisterModelClasses();
    }

    TMainFormFixture()
        : Settings({Path("settings.ini"), Path("language.ini"), Path("credentials")}),
          Version(QCoreApplication::applicationFilePath())
    {
        QDesktopServices::setUrlHandler("http", &Urls, "Open");
        QDesktopServices::setUrlHandler("https", &Urls, "Open");
        QDesktopServices::setUrlHandler("file", &Urls, "Open");
        SetFileDialogAnswerer([this](const TFileDialogRequest& request) {
            Requests << request.Title;
            return FileAnswer;
        });
    }
    ~TMainFormFixture() override
    {
        SetDialogAnswerer({});
        SetFileDialogAnswerer({});
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Questions are answered Yes, other message boxes OK; their texts are kept in Messages.
    void AnswerQuestionsYes()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }

    struct TSavedModule
    {
        TModuleType Type;
        int Build;
        uint8_t Address;
    };
    // A saved project of the modules on three layers, whose remembered connection is the loopback
    // port when one is given.
    QString WriteProject(const QString& name, const std::vector<TSavedModule>& modules, int networkPort = 0)
    {
        TProject project;
        if (networkPort > 0) {
            project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
            project.Connection().NetworkPort = networkPort;
        }
        project.SetFileName(Path(name));
        for (const char* layer : {"Ground floor", "First floor", "Garden"})
            project.Layers().Add(QString::fromLatin1(layer));
        for (const TSavedModule& module : modules)
            AddModule(project, module.Type, module.Build, module.Address);
        EXPECT_TRUE(project.Save(false));
        return project.FileName();
    }
    // A saved project of two modules.
    QString WriteProject(const QString& name, int networkPort = 0)
    {
        return WriteProject(name, {{TModuleType::KMQ16, 0x1409, 0x10}, {TModuleType::KMQ07, 0x0819, 0x1A}},
                            networkPort);
    }

    std::unique_ptr<TMainForm> MakeForm(QStringList arguments = {"QuorixLink"}, const TModResource* resources = nullptr)
    {
        return std::make_unique<TMainForm>(
            TMainFormContext{Settings, Version, nullptr, resources, arguments, &Discovery});
    }

    static int ModuleRows(const TMainForm& form)
    {
        const QModelIndex root = form.TreeProxy().index(0, 0);
        return root.isValid() ? form.TreeProxy().rowCount(root) : 0;
    }
    static QStringList ModuleCaptions(const TMainForm& form)
    {
        QStringList captions;
        const QModelIndex root = form.TreeProxy().index(0, 0);
        for (int row = 0; row < form.TreeProxy().rowCount(root); ++row)
            captions << form.TreeProxy().index(row, 0, root).data().toString();
        return captions;
    }

    // Gateways and servers are looked for on loopback only; tests set the ports of their responders.
    static TDiscoveryTargets LoopbackDiscovery()
    {
        const QHostAddress loopback(QHostAddress::LocalHost);
        TDiscoveryTargets targets;
        targets.SarnikLocalAddresses = {loopback};
        targets.DomastraLocalAddress = loopback;
        targets.Target = loopback;
        return targets;
    }

    TApplicationSettings Settings;
    TVersionInfo Version;
    TDiscoveryTargets Discovery = LoopbackDiscovery();
    TUrlCatcher Urls;
    QString FileAnswer;
    QStringList Requests;
};

} // namespace QuorixTest
