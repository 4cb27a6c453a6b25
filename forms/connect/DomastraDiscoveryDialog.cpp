/*
 * Lists the Domastra servers that answer a network discovery and lets the user pick one, open its
 * web page or search again. The constructor builds the widgets and starts the discovery; each
 * answer comes back through the OnDiscover handler into ServerFound, which fills or updates a
 * table row. The table's selection is the one record of the choice: it enables the buttons, and
 * Host reads it for the caller.
 */
#include "forms/connect/DomastraDiscoveryDialog.h"

#include "forms/connect/ConnectionRules.h"
#include "forms/connect/DiscoveryTargets.h"
#include "forms/connect/HostRows.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// The caption is translated here, so callers wrap it in QT_TRANSLATE_NOOP, which marks the text
// for extraction without translating it.
QPushButton* AddDiscoveryButton(QHBoxLayout* row, const char* caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(Tr("QxConnect", caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}
} // namespace

TDomastraDiscoveryDialog::TDomastraDiscoveryDialog(QWidget* parent, const TDiscoveryTargets& targets)
    : QDialog(parent), FList(new QTableWidget(this))
{
    setObjectName(QStringLiteral("DomastraDiscoveryDialog"));
    setWindowTitle(Tr("QxConnect", "Find Domastra servers"));
    FList->setObjectName(QStringLiteral("lstServers"));
    SetUpHostList(*FList, {Tr("QxConnect", "Host"), Tr("QxConnect", "Version")}, {100, 289});
    FList->horizontalHeader()->setStretchLastSection(true);
    FList->setShowGrid(true);
    // Mouse events of a table go to its viewport, not to the table itself, so the filter has to
    // sit there.
    FList->viewport()->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    QPushButton* refresh = AddDiscoveryButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "&Refresh"), "btnRefresh", this);
    FOpen = AddDiscoveryButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "O&pen"), "btnOpen", this);
    buttons->addStretch();
    FOk = AddDiscoveryButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "&OK"), "btnOk", this);
    QPushButton* cancel = AddDiscoveryButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "&Cancel"), "btnCancel", this);
    FOpen->setEnabled(false);
    FOk->setEnabled(false);
    FOk->setDefault(true);
    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(FOpen, &QPushButton::clicked, this, [this] { OpenPage(); });
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList, 1);
    layout->addLayout(buttons);
    resize(420, 260);

    // The handler is set before the first search so that no answer goes unheard. If creating the
    // discovery throws, FDiscovery stays null, which Refresh and the destructor check; if only the
    // search throws, the button can try again.
    try {
        FDiscovery = std::make_unique<TDomastraDiscovery>(targets.DomastraLocalAddress, targets.Target,
                                                          targets.DomastraPort);
        FDiscovery->OnDiscover = [this](const TDomastraServerNode& node) { ServerFound(node); };
        FDiscovery->Refresh();
    } catch (const Exception& e) {
        // Without a network the list stays empty; the reason is told once the window shows.
        PostError(this, e.Message());
    }
}

// The handler captures this window, and FDiscovery is destroyed only after this body, so the
// handler is cleared first.
TDomastraDiscoveryDialog::~TDomastraDiscoveryDialog()
{
    if (FDiscovery)
        FDiscovery->OnDiscover = nullptr;
}

QString TDomastraDiscoveryDialog::Host() const
{
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return QStringLiteral("127.0.0.1");
    return FList->item(rows.first().row(), 0)->text();
}

bool TDomastraDiscoveryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A double click anywhere in the list confirms, also on an empty part of it.
    if (watched == FList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // This also works while OK is disabled: with no row selected, Host gives its default
        // address.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDomastraDiscoveryDialog::ServerFound(const TDomastraServerNode& node)
{
    // Column 0, the host, is the key: a server that answers again updates its version in place.
    SetHostRow(*FList, 0, {node.Host, node.Version});
}

void TDomastraDiscoveryDialog::Refresh()
{
    if (FDiscovery)
        FDiscovery->Refresh();
}

void TDomastraDiscoveryDialog::OpenPage()
{
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Text that is not an IP address gives an invalid page, and then nothing is opened.
    const QUrl page = GatewayWebPage(FList->item(rows.first().row(), 0)->text());
    if (page.isValid())
        QDesktopServices::openUrl(page);
}

void TDomastraDiscoveryDialog::SelectionChanged()
{
    const bool selected = FList->selectionModel()->hasSelection();
    FOpen->setEnabled(selected);
    FOk->setEnabled(selected);
}

} // namespace Quorix
