/*
 * Gives tests a set of helpers that drive the connecting windows by the object names of their
 * widgets. A test plugs ports or sets the discovery port, opens a wizard over the shared settings
 * and project, then clicks, types and reads through the static helpers. Those go through one
 * lookup, so a renamed widget shows up as a failure carrying the name that was asked for.
 */
#pragma once

#include "forms/connect/ConnectionDialog.h"
#include "forms/main/MainFormFixture.h"

#include "support/FakeUSBPortSource.h"
#include "support/ModalWindows.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace QuorixTest {

// A gateway's answer to the beacon.
inline QByteArray SarnikReply(const QString& name, int port, bool hasAuth)
{
    // The name goes in unescaped, so it must hold no quote or backslash. The flag is written as a
    // bare JSON true or false.
    return QString(R"({"message": "Quorix Navigation Guidance", "id": "%1", "model": "SG-2", "quorix_port": %2, )"
                   R"("quorix_auth": %3})")
        .arg(name)
        .arg(port)
        .arg(hasAuth ? "true" : "false")
        .toLatin1();
}

// The connecting windows over settings in a temporary folder, serial ports as the test plugs them
// and discovery on loopback.
class ConnectFixture : public TMainFormFixture
{
protected:
    ConnectFixture() { Usb.Enumerate(); }

    std::unique_ptr<TConnectionDialog> MakeWizard()
    {
        return std::make_unique<TConnectionDialog>(TConnectionContext{Settings, Project, &Usb, Discovery}, nullptr);
    }

    template <typename T = QWidget>
    static T* Find(const QWidget& window, const char* name)
    {
        // Searches the whole tree below the window, so widgets on pages that are not open are
        // found too.
        auto* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void Click(const QWidget& window, const char* name) { Find<QAbstractButton>(window, name)->click(); }
    static void Type(const QWidget& window, const char* name, const QString& text)
    {
        Find<QLineEdit>(window, name)->setText(text);
    }
    static QString Text(const QWidget& window, const char* name) { return Find<QLineEdit>(window, name)->text(); }
    static bool Checked(const QWidget& window, const char* name)
    {
        return Find<QAbstractButton>(window, name)->isChecked();
    }
    static void Check(const QWidget& window, const char* name, bool value)
    {
        Find<QAbstractButton>(window, name)->setChecked(value);
    }
    // Asks for the widget's own hidden flag, which stays readable while a parent is not on screen.
    static bool Shown(const QWidget& window, const char* name) { return !Find(window, name)->isHidden(); }

    // The next connection wizard that shows goes through its network page to the host and port.
    static void AnswerWizardOverNetwork(quint16 port, bool tls)
    {
        // Captures by value, because the handler runs after this function has returned.
        WhenShown<TConnectionDialog>([port, tls](TConnectionDialog& wizard) {
            Check(wizard, "rbNetwork", true);
            Click(wizard, "btnNext");
            Type(wizard, "edtNetworkHost", "127.0.0.1");
            Type(wizard, "edtNetworkPort", QString::number(port));
            Check(wizard, "chkTls", tls);
            Click(wizard, "btnFinish");
        });
    }

    QByteArray FileBytes(const QString& name) const
    {
        QFile file(Path(name));
        // A file that cannot be opened reads the same as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the group that points to it, so it is built first and destroyed last.
    FakePortSource Ports;
    TUSBPnPGroup Usb{&Ports};
};

} // namespace QuorixTest
