#pragma once

#include "Quorix/Enums.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace Quorix {

class TActionDialogsHelper;
class TApplicationSettings;
class TChannel;
class TChannelAction;
class TModResource;
class TModules;

enum class TActionDialogOperation : uint8_t { doAddAction = 0, doEditAction = 1 };

struct TActionDialogContext
{
    const TModules& Modules;
    TApplicationSettings& Settings;
    // Runs the detection on the bus for a channel of that action type, starting from the current
    // one; none while the project is offline.
    std::function<TChannel*(TActionType actionType, TChannel* current)> Detect;
    // The pictures of the trees; none without.
    const TModResource* Resources = nullptr;
};

// "Action properties": makes or edits one action link between a subject and an initiator. The
// opener writes the link on OK; "&Next" writes it at once and keeps the dialog open for the next
// subject.
class TActionDialog : public QDialog
{
public:
    TActionDialog(const TActionDialogContext& context, QWidget* owner);
    ~TActionDialog() override;

    TChannel* Subject() const { return FSubject; }
    void SetSubject(TChannel* value);
    TChannel* Initiator() const { return FInitiator; }
    void SetInitiator(TChannel* value);
    // Takes the link's subject, initiator, action, parameters and release choice.
    void SetAction(TChannelAction& link);
    int ShowModal();
    // "Edit Action" with "&Cancel".
    int ShowEditModal();

    // The number of the chosen action for the subject's module; -1 when there is none.
    int32_t ActionId() const;
    // One byte per parameter of the action.
    std::vector<uint8_t> ParameterValues();
    bool ExecuteOnRelease();
    TActionDialogOperation Operation() const { return FOperation; }
    TActionDialogsHelper& Helper() const { return *FHelper; }

    // The checks of a link, in order, each failure with its message; adding also asks before it
    // replaces a link that may not be doubled.
    bool Validate();
    void done(int result) override;

private:
    void Build();
    void SelectChannel(TActionType actionType);
    void DetectChannel(TActionType actionType);
    void Swap();
    void Next();
    void Accept();
    void UpdateEnabling();
    void ReloadActions();

    TActionDialogContext FContext;
    TChannel* FSubject = nullptr;
    TChannel* FInitiator = nullptr;
    TActionDialogOperation FOperation = TActionDialogOperation::doAddAction;
    bool FCanCreate = false;
    std::unique_ptr<TActionDialogsHelper> FHelper;

    QPushButton* FSubjectText = nullptr;
    QPushButton* FInitiatorText = nullptr;
    QLabel* FSubjectTick = nullptr;
    QLabel* FInitiatorTick = nullptr;
    QTreeView* FActionTree = nullptr;
    QTreeView* FParameterTree = nullptr;
    QCheckBox* FShowCategories = nullptr;
    QLabel* FDaliBand = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FClose = nullptr;
    QPushButton* FNext = nullptr;
};

// Writes a link into the subject's action list with the parameter bytes (as many as the action
// has, at most four) and the release choice, and serialises the subject's module. A link the list
// refuses (full, or an action number the catalogue lacks) is an error message and gives none.
TChannelAction* CreateActionLink(TChannel& subject, TChannel& initiator, int32_t actionId,
                                 const std::vector<uint8_t>& parameters, bool executeOnRelease);

} // namespace Quorix
