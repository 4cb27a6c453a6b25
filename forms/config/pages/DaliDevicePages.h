#pragma once

#include "forms/config/pages/DaliLevelPages.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Quorix {

class TDali;
class TDaliAddressConflictFrame;

// "Member of Groups" of a device: moves the device in and out of groups, on both sides of the
// relation. Sends nothing.
// Laid out by hand: two lists with the buttons that move items between them are no row kind.
class TDaliMemberOfGroupFrame : public TDaliDevicePart
{
public:
    explicit TDaliMemberOfGroupFrame(QWidget* parent = nullptr);

    void UpdateActions() override;
    // The membership changed.
    std::function<void()> OnGroupsChanged;

protected:
    void ShowDevice() override;

private:
    void Move(QListWidget& from, bool join);

    QListWidget* FAvailable;
    QListWidget* FMemberOf;
    QPushButton* FAdd;
    QPushButton* FRemove;
};

// The page of one DALI device: its name and kind, and below them the sub-pages of its device type
// (levels, scenes and groups), or the address-conflict wizard for a device in conflict. The page
// alone loads and saves its sub-pages. Sends at once what its sub-pages send.
// Written by hand: it hosts the sub-pages of the device's type (or the wizard) and the name goes into
// the device as it is typed; it saves nothing of its own.
class TDaliChannelFrame : public TConfigPart
{
public:
    explicit TDaliChannelFrame(QWidget* parent = nullptr);
    ~TDaliChannelFrame() override;

    // Saves the edits into the device shown so far (unless it is in conflict) or ends the conflict
    // wizard left before its finish, then shows the device; nullptr leaves the page empty. The
    // name goes into the device as it is typed.
    void SetDevice(TDaliChannel* channel);
    TDaliChannel* Channel() const { return FChannel; }
    // The wizard is between its reset and its finish.
    bool ResolvingAddressConflict() const { return FResolvingAddressConflict; }

    void Save() override;
    bool GetIsValid() override;
    void ShowError() override;
    void StatusChanged(const TStatusSource& source) override;
    void UpdateActions() override;
    // Hides the sub-pages shown.
    void Clear();

    std::function<void()> OnCaptionChanged;
    std::function<void()> OnGroupsChanged;
    // The wizard finished on another device, which the page now shows.
    std::function<void()> OnDeviceRequestChange;

private:
    void AddFrame(TConfigPart& frame);
    void Resolving();

    TDaliChannel* FChannel = nullptr;
    bool FInResolvingAddressConflict = false;
    bool FResolvingAddressConflict = false;
    std::vector<TConfigPart*> FFrames;
    std::vector<TConfigPart*> FLoadedFrames;
    QWidget* FDeviceInfo;
    QLineEdit* FName;
    QLabel* FDeviceType;
    QWidget* FDeviceConfig;
    TDaliMemberOfGroupFrame* FMemberFrame;
    TDaliDevicePart* FRelayParameterFrame;
    TDaliDevicePart* FRelaySceneFrame;
    TDaliDevicePart* FDimmerParameterFrame;
    TDaliDevicePart* FDimmerSceneFrame;
    TDaliDevicePart* FRGBWParameterFrame;
    TDaliDevicePart* FRGBWSceneFrame;
    TDaliAddressConflictFrame* FAddressConflictFrame = nullptr;
};

// The page of one DALI group: its name and its member devices; both go into the group as the user
// edits them, so the page saves nothing of its own. Sends nothing.
// Laid out by hand: it shows group after group as the user picks one in the tree, and its members
// are two lists with the buttons that move devices between them.
class TDaliGroupFrame : public TConfigPart
{
public:
    explicit TDaliGroupFrame(QWidget* parent = nullptr);

    void SetDevice(TDaliChannel* group);
    TDaliChannel* Channel() const { return FChannel; }

    void Load() override;

    std::function<void()> OnCaptionChanged;

private:
    void Fill();
    void Move(QListWidget& from, bool join);

    TDaliChannel* FChannel = nullptr;
    QLineEdit* FName;
    QListWidget* FAvailable;
    QListWidget* FMemberOf;
    QPushButton* FAdd;
    QPushButton* FRemove;
};

} // namespace Quorix
