#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace Quorix {

class TCustomer;
class TModResource;
class TPasswordBox;
class TProject;

// A port box's value: 0 for an empty box, the port for a whole number from 1 to 65535, nothing
// for any other text.
std::optional<int> PortFromText(const QString& text);
// What a port box shows: empty for 0.
QString PortText(int port);

// "Project Information": the project's name, comments, installer, customer and quick-connect
// data. Every close, also by the title bar, writes the fields back into the project, once both
// port boxes hold a valid port or nothing; until then the "Connection" tab stays up with the
// faulty box focused. Modal, made per use.
class TProjectInfoDialog : public QDialog
{
public:
    // resources: the pictures of the tabs; none without.
    TProjectInfoDialog(QWidget* owner, TProject& project, const TModResource* resources = nullptr);

    void done(int result) override;

private:
    struct TCustomerBoxes
    {
        QLineEdit* Name;
        QLineEdit* Address;
        QLineEdit* City;
        QLineEdit* Zip;
        QLineEdit* Country;
        QLineEdit* Phone;
        QLineEdit* Fax;
        QLineEdit* Email;
        QLineEdit* Email2;
    };

    QWidget* BuildGeneralTab();
    QWidget* BuildCustomerTab(const QString& prefix, TCustomerBoxes& boxes);
    QWidget* BuildConnectionTab();
    void Load();
    void Save();
    // Brings the "Connection" tab up with the first port box that holds no valid port focused.
    bool ValidatePorts();
    static void LoadCustomer(const TCustomer& customer, const TCustomerBoxes& boxes);
    static void SaveCustomer(const TCustomerBoxes& boxes, TCustomer& customer);

    TProject& FProject;
    QTabWidget* FTabs = nullptr;
    QWidget* FConnectionTab = nullptr;
    QLineEdit* FName = nullptr;
    QPlainTextEdit* FComments = nullptr;
    QString FLoadedComments;
    TCustomerBoxes FInstaller{};
    TCustomerBoxes FCustomer{};
    QLineEdit* FNetworkHost = nullptr;
    QLineEdit* FNetworkPort = nullptr;
    QLineEdit* FDomastraHost = nullptr;
    QLineEdit* FDomastraPort = nullptr;
    QLineEdit* FDomastraUsername = nullptr;
    TPasswordBox* FDomastraPassword = nullptr;
};

} // namespace Quorix
