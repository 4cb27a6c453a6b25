#pragma once

#include "Quorix/Actions/Parameter.h"
#include "Quorix/Core/Channel/Channel.h"

#include <QWizard>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace Quorix {

class TActionArrow;
class TActionDialogsHelper;
class TApplicationSettings;
class TCategorySelectionFrame;
class TModResource;
class TProject;
class TQuorixActionMacro;
class TQuorixActionMap;
class TWizardChannelModel;
class TWizardChannelProxy;
class TWizardStep;

// "Macro wizard": one action map, any number of initiators and subjects across the project and
// the parameters all chosen subjects share. It only collects and checks the choice; its opener
// makes the links. Changes no model object.
class TMultipleActionsDialog : public QWizard
{
public:
    enum TPageId : int { wpAction = 0, wpChannels = 1, wpParameters = 2 };

    // resources: the pictures of the trees and quick bars; none without.
    TMultipleActionsDialog(TProject& project, const TApplicationSettings& settings, QWidget* owner,
                           const TModResource* resources = nullptr);
    ~TMultipleActionsDialog() override;

    // A ready-made macro: its title in the caption, its action map chosen (the wizard then opens
    // on the channel page), its eligible channels offered and its selected ones ticked.
    void SetMacro(const TQuorixActionMacro& macro);

    // The ticked channels in tree order.
    TChannelArray GetInitiators() const;
    TChannelArray GetSubjects() const;
    const TQuorixActionMap* ActionMap() const;
    const TQuorixActionParameterList& GetParameters() const;
    std::vector<uint8_t> GetParameterValues();

    TActionDialogsHelper& Helper() const { return *FHelper; }
    TWizardChannelModel& Initiators() const { return *FSides[0].Model; }
    TWizardChannelModel& Subjects() const { return *FSides[1].Model; }

protected:
    bool validateCurrentPage() override;
    void showEvent(QShowEvent* event) override;

private:
    // One side of the channel page.
    struct TSide
    {
        TWizardChannelModel* Model = nullptr;
        TWizardChannelProxy* Proxy = nullptr;
        QTreeView* Tree = nullptr;
        QCheckBox* ShowOnlySelected = nullptr;
        QLineEdit* Filter = nullptr;
        TCategorySelectionFrame* Categories = nullptr;
        QLabel* Counter = nullptr;
    };

    void BuildActionPage();
    void BuildChannelPage();
    void BuildParametersPage();
    QWidget* BuildSide(TSide& side, const QString& suffix);
    void ApplyFilter(TSide& side);
    void TicksChanged();
    void PageEntered(int id);
    void EnterChannelPage();
    void EnterParametersPage();

    TProject& FProject;
    const TModResource* FResources;
    std::unique_ptr<TActionDialogsHelper> FHelper;
    bool FWizardWithMacro = false;
    const TQuorixActionMap* FPreviousSelectedActionMap = nullptr;
    TSide FSides[2];
    TWizardStep* FActionPage = nullptr;
    TWizardStep* FChannelPage = nullptr;
    TWizardStep* FParametersPage = nullptr;
    QTreeView* FActionTree = nullptr;
    QTreeView* FParameterTree = nullptr;
    TActionArrow* FArrow = nullptr;
    QLabel* FDaliBand = nullptr;
};

} // namespace Quorix
