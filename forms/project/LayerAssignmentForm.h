#pragma once

#include <QDialog>

class QComboBox;

namespace Quorix {

class TLayers;

// "Layer Selection": picks one layer of the list ("%d: %s", index and caption). "&OK" without a
// layer picked says "Please select a layer" and stays open. Modal, made per use.
class TLayerAssignmentForm : public QDialog
{
public:
    TLayerAssignmentForm(QWidget* owner, const TLayers& layers);

    // The picked layer's index; -1 for none. Writing an index outside the list picks none.
    int Layer() const;
    void SetLayer(int value);

    void done(int result) override;

private:
    QComboBox* FLayers;
};

} // namespace Quorix
