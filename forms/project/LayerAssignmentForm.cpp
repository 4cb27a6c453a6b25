/*
 * Fills a combo box with the layers, preselects the first and refuses to close with OK while none
 * is selected.
 */
#include "forms/project/LayerAssignmentForm.h"

#include "forms/common/DialogButtons.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace Quorix {

TLayerAssignmentForm::TLayerAssignmentForm(QWidget* owner, const TLayers& layers)
    : QDialog(owner), FLayers(new QComboBox(this))
{
    setObjectName(QStringLiteral("LayerAssignmentForm"));
    setWindowTitle(Tr("QxProject", "Layer Selection"));
    auto* layout = new QVBoxLayout(this);
    FLayers->setObjectName(QStringLiteral("cmbLayers"));
    FLayers->setMinimumWidth(220);
    // One entry per layer in list order, so the combo box index is the layer index that Layer
    // returns.
    for (int i = 0; i < layers.Count(); ++i)
        FLayers->addItem(Format(Tr("QxProject", "%d: %s"), {i, layers.Layer(i)->Caption()}));
    FLayers->setCurrentIndex(layers.Count() > 0 ? 0 : -1);
    layout->addWidget(FLayers);
    layout->addLayout(CreateOkCancelRow(*this));
}

int TLayerAssignmentForm::Layer() const
{
    return FLayers->currentIndex();
}

void TLayerAssignmentForm::SetLayer(int value)
{
    FLayers->setCurrentIndex(value >= 0 && value < FLayers->count() ? value : -1);
}

// Accepting and rejecting both end here, so this one check covers each way of pressing OK, while
// Cancel passes without a selection.
void TLayerAssignmentForm::done(int result)
{
    if (result == QDialog::Accepted && Layer() < 0) {
        ShowError(Tr("QxProject", "Please select a layer"));
        return;
    }
    QDialog::done(result);
}

} // namespace Quorix
