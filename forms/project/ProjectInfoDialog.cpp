/*
 * Lets the user edit a project's descriptive data on tabs and copies it back when the window
 * closes. The constructor builds the tabs, whose builders leave their boxes in members, and Load
 * then fills those boxes from the project. Closing goes through done, which checks the two port
 * boxes before it calls Save, so a refused close leaves the project untouched. The project is held
 * by reference and must outlive the dialog.
 */
#include "forms/project/ProjectInfoDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/common/PasswordBox.h"

#include "app/QxApp/EditRules.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxProj/Project.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// The form must already be laid on a widget, because that widget becomes the parent of the new
// box. The caption reaches Tr as a variable, so callers wrap the literal in QT_TRANSLATE_NOOP with
// the same "QxProject" context; otherwise the translation tools would not find the text.
QLineEdit* AddProjectInfoRow(QFormLayout& form, const char* caption, const QString& name)
{
    auto* edit = new QLineEdit(form.parentWidget());
    edit->setObjectName(name);
    form.addRow(Tr("QxProject", caption), edit);
    return edit;
}

// Adding a single widget instead of a caption and field pair makes the title span both columns of
// the form.
void AddProjectInfoTitle(QFormLayout& form, const char* caption)
{
    form.addRow(CreateTitleLabel(Tr("QxProject", caption), form.parentWidget()));
}
} // namespace

std::optional<int> PortFromText(const QString& text)
{
    // An empty box is a valid answer and gives 0, which PortText turns back into an empty box.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int port = text.toInt(&ok);
    // toInt clears ok for text that is no number or does not fit an int; the range test refuses
    // the rest. "65535" gives 65535, while "65536" and a typed "0" give nothing, so a result of 0
    // can only come from an empty box.
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

QString PortText(int port)
{
    return port == 0 ? QString() : QString::number(port);
}

TProjectInfoDialog::TProjectInfoDialog(QWidget* owner, TProject& project, const TModResource* resources)
    : QDialog(owner), FProject(project)
{
    setObjectName(QStringLiteral("ProjectInfoDialog"));
    setWindowTitle(Tr("QxProject", "Project Information"));
    auto* layout = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("pcProjectInfo"));
    FTabs->setIconSize({24, 24});
    // Without resources each tab gets a null icon and shows its caption alone.
    const auto picture = [resources](int index) {
        return resources ? resources->ilSettingsImages.Icon(index) : QIcon();
    };
    // The builders make their pages without a parent; addTab hands each page to the tab widget,
    // which then owns it.
    FTabs->addTab(BuildGeneralTab(), picture(SharedPicture::ProjectGeneral), Tr("QxProject", "General"));
    FTabs->addTab(BuildCustomerTab(QStringLiteral("Installer"), FInstaller), picture(SharedPicture::ProjectInstaller),
                  Tr("QxProject", "Installer"));
    FTabs->addTab(BuildCustomerTab(QStringLiteral("Customer"), FCustomer), picture(SharedPicture::ProjectCustomer),
                  Tr("QxProject", "Customer"));
    // The page is kept in a member because ValidatePorts has to bring this tab up again.
    FConnectionTab = BuildConnectionTab();
    FTabs->addTab(FConnectionTab, picture(SharedPicture::ProjectConnection), Tr("QxProject", "Connection"));
    layout->addWidget(FTabs, 1);
    layout->addWidget(CreateAcceptRow(*this, Tr("QxProject", "Done"), QStringLiteral("btnDone")));
    // Load writes to the boxes of all four tabs, so it has to come after the last builder.
    Load();
    resize(460, 420);
}

QWidget* TProjectInfoDialog::BuildGeneralTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Project information:"));
    FName = AddProjectInfoRow(*form, QT_TRANSLATE_NOOP("QxProject", "Name:"), QStringLiteral("edtName"));
    FComments = new QPlainTextEdit(page);
    FComments->setObjectName(QStringLiteral("memComments"));
    form->addRow(Tr("QxProject", "Comments:"), FComments);
    QLabel* modified = CreatePlainLabel(QString(), page);
    modified->setObjectName(QStringLiteral("lblModified"));
    // Without a modification date the label stays in its row with no text.
    if (!FProject.DateModified().isEmpty())
        modified->setText(Format(Tr("QxProject", "Last modified on %s, with QuorixLink %s"),
                                 {QuotedPiece(FProject.DateModified()), QuotedPiece(FProject.Version())}));
    form->addRow(modified);
    return page;
}

// Serves both the installer and the customer tab: the boxes it creates are returned through the
// struct, and the prefix keeps their object names apart. With "Installer" the page is named
// "tsInstaller" and the city box "edtInstallerCity".
QWidget* TProjectInfoDialog::BuildCustomerTab(const QString& prefix, TCustomerBoxes& boxes)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ts") + prefix);
    auto* form = new QFormLayout(page);
    const auto row = [&form, &prefix](const char* caption, const char* field) {
        return AddProjectInfoRow(*form, caption, QStringLiteral("edt") + prefix + QLatin1String(field));
    };
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Personal information:"));
    boxes.Name = row(QT_TRANSLATE_NOOP("QxProject", "Name:"), "Name");
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Address information:"));
    boxes.Address = row(QT_TRANSLATE_NOOP("QxProject", "Address:"), "Address");
    boxes.City = row(QT_TRANSLATE_NOOP("QxProject", "City:"), "City");
    boxes.Zip = row(QT_TRANSLATE_NOOP("QxProject", "Zip:"), "Zip");
    boxes.Country = row(QT_TRANSLATE_NOOP("QxProject", "Country:"), "Country");
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Contact information:"));
    boxes.Phone = row(QT_TRANSLATE_NOOP("QxProject", "Phone:"), "Phone");
    boxes.Fax = row(QT_TRANSLATE_NOOP("QxProject", "Fax:"), "Fax");
    boxes.Email = row(QT_TRANSLATE_NOOP("QxProject", "Email 1:"), "Email");
    boxes.Email2 = row(QT_TRANSLATE_NOOP("QxProject", "Email 2:"), "Email2");
    return page;
}

QWidget* TProjectInfoDialog::BuildConnectionTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsConnection"));
    auto* form = new QFormLayout(page);
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Quick connect"));
    auto* intro =
        new QLabel(Tr("QxProject", "The information below will be used for the Quick Connect feature."), page);
    intro->setWordWrap(true);
    form->addRow(intro);
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Network-connection:"));
    // The two groups on this tab share the captions "IP-address:" and "Port:", so the object names
    // are what tells their boxes apart.
    FNetworkHost =
        AddProjectInfoRow(*form, QT_TRANSLATE_NOOP("QxProject", "IP-address:"), QStringLiteral("edtNetworkHost"));
    FNetworkPort = AddProjectInfoRow(*form, QT_TRANSLATE_NOOP("QxProject", "Port:"), QStringLiteral("edtNetworkPort"));
    AddProjectInfoTitle(*form, QT_TRANSLATE_NOOP("QxProject", "Domastra:"));
    FDomastraHost =
        AddProjectInfoRow(*form, QT_TRANSLATE_NOOP("QxProject", "IP-address:"), QStringLiteral("edtDomastraHost"));
    FDomastraPort =
        AddProjectInfoRow(*form, QT_TRANSLATE_NOOP("QxProject", "Port:"), QStringLiteral("edtDomastraPort"));
    FDomastraUsername =
        AddProjectInfoRow(*form, QT_TRANSLATE_NOOP("QxProject", "Username:"), QStringLiteral("edtDomastraUsername"));
    FDomastraPassword = new TPasswordBox(page);
    FDomastraPassword->setObjectName(QStringLiteral("pwdDomastraPassword"));
    form->addRow(Tr("QxProject", "Password:"), FDomastraPassword);
    // The file keeps these enciphered through the single-byte code page.
    for (QLineEdit* box : {FDomastraHost, FDomastraUsername, &FDomastraPassword->Edit()})
        AttachCodePageRules(*box);
    return page;
}

// Mirrors SaveCustomer field by field. A new customer field needs a box in TCustomerBoxes, a row
// in BuildCustomerTab and a line in both of these methods, or it is shown without being saved or
// the reverse.
void TProjectInfoDialog::LoadCustomer(const TCustomer& customer, const TCustomerBoxes& boxes)
{
    boxes.Name->setText(customer.Name);
    boxes.Address->setText(customer.Address);
    boxes.City->setText(customer.City);
    boxes.Zip->setText(customer.Zip);
    boxes.Country->setText(customer.Country);
    boxes.Phone->setText(customer.Phone);
    boxes.Fax->setText(customer.Fax);
    boxes.Email->setText(customer.Email);
    boxes.Email2->setText(customer.Email2);
}

void TProjectInfoDialog::SaveCustomer(const TCustomerBoxes& boxes, TCustomer& customer)
{
    customer.Name = boxes.Name->text();
    customer.Address = boxes.Address->text();
    customer.City = boxes.City->text();
    customer.Zip = boxes.Zip->text();
    customer.Country = boxes.Country->text();
    customer.Phone = boxes.Phone->text();
    customer.Fax = boxes.Fax->text();
    customer.Email = boxes.Email->text();
    customer.Email2 = boxes.Email2->text();
}

void TProjectInfoDialog::Load()
{
    FName->setText(FProject.Name());
    FComments->setPlainText(FProject.Comments());
    // The text is read back from the box instead of taken from the project, so that Save compares
    // like with like. Comments "a\r\nb" come back as "a\nb", which would look like an edit if
    // compared with the project's own string.
    FLoadedComments = FComments->toPlainText();
    LoadCustomer(FProject.Installer(), FInstaller);
    LoadCustomer(FProject.Customer(), FCustomer);
    const TConnection& connection = FProject.Connection();
    FNetworkHost->setText(connection.NetworkHost);
    FNetworkPort->setText(PortText(connection.NetworkPort));
    FDomastraHost->setText(connection.DomastraHost);
    FDomastraPort->setText(PortText(connection.DomastraPort));
    FDomastraUsername->setText(connection.DomastraUsername);
    FDomastraPassword->SetText(connection.DomastraPassword);
}

// Checks the network port first and stops at the first box that fails, so the user is led to one
// box at a time.
bool TProjectInfoDialog::ValidatePorts()
{
    for (QLineEdit* box : {FNetworkPort, FDomastraPort}) {
        // This tests whether there is a result, not whether it is nonzero: an empty box yields 0
        // and passes.
        if (PortFromText(box->text()))
            continue;
        // The tab comes up before the focus is set, so the box is visible when it receives the
        // focus. Selecting its text lets the next keystroke replace the bad value.
        FTabs->setCurrentWidget(FConnectionTab);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

// Expects ValidatePorts to have succeeded, as done ensures. Installer, customer and connection are
// changed in place through the references the project returns.
void TProjectInfoDialog::Save()
{
    FProject.SetName(FName->text());
    // The box gives its line breaks as line feeds: comments left alone keep the project's own.
    if (FComments->toPlainText() != FLoadedComments)
        FProject.SetComments(FComments->toPlainText());
    SaveCustomer(FInstaller, FProject.Installer());
    SaveCustomer(FCustomer, FProject.Customer());
    TConnection& connection = FProject.Connection();
    connection.NetworkHost = FNetworkHost->text();
    // After a successful check there is always a value here, 0 for an empty box, so the fallback
    // does not hide a mistyped port.
    connection.NetworkPort = PortFromText(FNetworkPort->text()).value_or(0);
    connection.DomastraHost = FDomastraHost->text();
    connection.DomastraPort = PortFromText(FDomastraPort->text()).value_or(0);
    connection.DomastraUsername = FDomastraUsername->text();
    connection.DomastraPassword = FDomastraPassword->Text();
}

// QDialog sends accept, reject, Escape and the title bar's close through done, so this one
// override covers them all. A rejected close therefore saves as well, and the result code only
// passes through to the caller.
void TProjectInfoDialog::done(int result)
{
    // Returning without calling the base class keeps the dialog open, with nothing written yet.
    if (!ValidatePorts())
        return;
    Save();
    QDialog::done(result);
}

} // namespace Quorix
