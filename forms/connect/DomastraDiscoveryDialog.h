#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class QTableWidget;

namespace Quorix {

class TDomastraDiscovery;
struct TDiscoveryTargets;
struct TDomastraServerNode;

// "Find Domastra servers": lists the gateway servers that answer the discovery and gives the host
// of the chosen one.
class TDomastraDiscoveryDialog : public QDialog
{
public:
    TDomastraDiscoveryDialog(QWidget* parent, const TDiscoveryTargets& targets);
    ~TDomastraDiscoveryDialog() override;

    // The selected row's host, or "127.0.0.1" when none is selected.
    QString Host() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ServerFound(const TDomastraServerNode& node);
    void Refresh();
    void OpenPage();
    void SelectionChanged();

    QTableWidget* FList;
    QPushButton* FOpen;
    QPushButton* FOk;
    std::unique_ptr<TDomastraDiscovery> FDiscovery;
};

} // namespace Quorix
