#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace QuorixTest {

// Collects the log lines written while it lives, starting empty. One at a time.
class TLogCapture
{
public:
    TLogCapture()
    {
        Lines().clear();
        FPrevious = qInstallMessageHandler(&TLogCapture::Handle);
    }
    ~TLogCapture() { qInstallMessageHandler(FPrevious); }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    // The lines that hold the text.
    static QStringList LinesWith(const QString& text) { return Lines().filter(text); }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) { Lines() << message; }
    QtMessageHandler FPrevious = nullptr;
};

} // namespace QuorixTest
