#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <functional>
#include <vector>

class QAction;
class QIcon;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class IRemoteSensors;
class TChannel;
class TRemoteSensors;

// What a remote sensor page changed: a sensor hidden (its row), moved up or down (its old list
// index), shown (-1) or renamed (its row).
enum class TRemoteSensorChange { rscHidden = 0, rscMovedUp = 1, rscMovedDown = 2, rscShownOrRenamed = 3 };
using TRemoteSensorChangeEvent = std::function<void(TConfigPart& page, TRemoteSensorChange kind, int index)>;

// The common part of the pages that choose which sensors of other modules a display panel shows,
// in which order and under which names. The pages change the panel model at once; a caption of
// another module's channel is changed through that module. No bus traffic.
// Laid out by hand: a list of other modules' sensors, changed as the user edits it, is no row.
class TRemoteSensorPage : public TConfigPart
{
public:
    // Fired after every change of the panel's lists, visibility, flags or a sensor's caption.
    TRemoteSensorChangeEvent OnChange;

    void Load() override;
    void UpdateActions() override;

protected:
    // How a row's "Control" column is drawn.
    enum class TControlKind { ckDisplayOnly = 0, ckNoAddress = 1, ckRemote = 2, ckLocal = 3 };
    struct TRow
    {
        TChannel* Sensor = nullptr;
        bool Visible = false;
        bool Own = false;
        TControlKind Kind = TControlKind::ckDisplayOnly;
    };

    TRemoteSensorPage(const QString& heading, const QString& info, const QStringList& columns, QWidget* parent);

    virtual TRemoteSensors& List() const = 0;
    // The rows of the other modules' sensors (and the panel's own, when it has one).
    virtual std::vector<TRow> Candidates() const = 0;
    // Fills the columns of one row; the "Sensor" column is filled by the page.
    virtual void PaintRow(QTreeWidgetItem& item, const TRow& row, int number) const = 0;
    // The picture beside a sensor's name: its channel's unless the page says otherwise.
    virtual QIcon SensorPicture(const TRow& row) const;
    // Adds the hidden selected rows, in selection order.
    virtual void ShowSelected() = 0;
    // Marks one row hidden in the model.
    virtual void HideRow(TRow& row);
    virtual bool SeveralEnableShowAndHide() const = 0;

    // The rows in the page's order: the shown sensors in the panel's order, then the hidden ones
    // by the main address of their module.
    void Sort();
    void Rebuild();
    // Draws the tree from the rows, keeping the selection.
    void Paint();
    std::vector<TRow*> SelectedRows();
    void Fire(TRemoteSensorChange kind, int index);
    // Appends an entry for the row; the caller checked the limit.
    void AddEntry(TRow& row);
    // The list's limit as the maximum-sensors message says it.
    void ShowLimitReached() const;

    void SetActionNames(const char* show, const char* hide, const char* editName);
    QTreeWidget* Tree() const { return FTree; }

    static constexpr uint8_t NoAddress = 255;

private:
    void HideSelected();
    void EditName();
    void NameEdited(QTreeWidgetItem* item, int column);
    void Move(int delta);
    TRow* SingleShownRemote(int& listIndex);

    std::vector<TRow> FRows;
    QTreeWidget* FTree;
    QAction* FShow;
    QAction* FHide;
    QAction* FEditName;
    QPushButton* FUp;
    QPushButton* FDown;
    int FSensorColumn;
    bool FPainting = false;
};

// The temperature sensors of other modules, and the panel's own, that a panel shows.
class TRemoteSensorFrame : public TRemoteSensorPage
{
public:
    explicit TRemoteSensorFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;

protected:
    TRemoteSensors& List() const override;
    std::vector<TRow> Candidates() const override;
    void PaintRow(QTreeWidgetItem& item, const TRow& row, int number) const override;
    // The module's picture: its sensor channel looks alike on every module.
    QIcon SensorPicture(const TRow& row) const override;
    void ShowSelected() override;
    void HideRow(TRow& row) override;
    bool SeveralEnableShowAndHide() const override { return false; }

private:
    static constexpr int ControlColumn = 5;

    // Toggles the controls of the first selected row when it is shown and can be controlled.
    void ToggleControl();

    IRemoteSensors* FIntf = nullptr;
};

// The analog sensors of weather stations and analog modules that a panel shows.
class TRemoteAnalogSensorFrame : public TRemoteSensorPage
{
public:
    explicit TRemoteAnalogSensorFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;

protected:
    TRemoteSensors& List() const override;
    std::vector<TRow> Candidates() const override;
    void PaintRow(QTreeWidgetItem& item, const TRow& row, int number) const override;
    void ShowSelected() override;
    bool SeveralEnableShowAndHide() const override { return true; }

private:
    TRemoteSensors* FList = nullptr;
};

} // namespace Quorix
