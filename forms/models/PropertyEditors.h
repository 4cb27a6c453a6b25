#pragma once

#include "Quorix/Actions/Parameter.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace Quorix {

class TChannel;
class TModule;

// From this build a blind module takes delays up to 14 minutes (150 steps, 120 before).
inline constexpr int LongBlindDelaysBuild = 0x1934;

// One row of an action's parameter tree: the kind, the label and the parameter byte inside the
// action's data that the row's editor reads and writes (none for rows without a byte).
struct TParameter
{
    TQuorixActionParameterType ParamType = TQuorixActionParameterType::vtNone;
    QString Name;
    uint8_t* Value = nullptr;
    QString Hint;
    int Default = 0;
    // Shown before the name; none where null.
    QIcon Picture;
};

// The in-place editor of one parameter: a drop-down list, a check box or a read-only label. A list
// or box owns the bits of its mask in the byte and keeps every other bit.
class TPropertyEditLink
{
public:
    TPropertyEditLink(const TParameter& parameter, TChannel* channel);
    virtual ~TPropertyEditLink();
    TPropertyEditLink(const TPropertyEditLink&) = delete;
    TPropertyEditLink& operator=(const TPropertyEditLink&) = delete;

    const TParameter& Parameter() const { return FParameter; }
    // False for labels: they never read or write the byte.
    bool CanGetValue() const { return FCanGetValue; }
    uint8_t Mask() const { return FMask; }

    // The control, set from the byte unless it is a label; the caller owns it.
    QWidget* CreateEditor(QWidget* parent) const;
    // Byte to control.
    void SetValue(QWidget& editor) const;
    // Control to byte.
    void GetValue(const QWidget& editor) const;
    // What the editor shows for the byte.
    virtual QString Text() const = 0;

protected:
    virtual QWidget* CreateControl(QWidget* parent) const = 0;
    virtual void ByteToControl(QWidget& editor, uint8_t byte) const = 0;
    virtual uint8_t ControlToByte(const QWidget& editor, uint8_t byte) const = 0;
    uint8_t Byte() const { return FParameter.Value ? *FParameter.Value : 0; }

    TParameter FParameter;
    TChannel* FChannel;
    TModule* FModule;
    uint8_t FMask = 255;
    bool FCanGetValue = true;
};

// A fixed drop-down list. By default the item index is the value of the bit field of the mask;
// lists with their own rule give IndexOf and Merge.
class TComboBoxEditLink : public TPropertyEditLink
{
public:
    using TIndexOf = std::function<int(uint8_t byte)>;
    using TMerge = std::function<uint8_t(uint8_t byte, int index)>;

    TComboBoxEditLink(const TParameter& parameter, TChannel* channel, QStringList items, uint8_t mask = 255,
                      TIndexOf indexOf = {}, TMerge merge = {});

    const QStringList& Items() const { return FItems; }
    // The item the byte shows; -1 for none.
    int IndexOf(uint8_t byte) const;
    uint8_t Merge(uint8_t byte, int index) const;
    QString Text() const override;

protected:
    QWidget* CreateControl(QWidget* parent) const override;
    void ByteToControl(QWidget& editor, uint8_t byte) const override;
    uint8_t ControlToByte(const QWidget& editor, uint8_t byte) const override;

private:
    QStringList FItems;
    TIndexOf FIndexOf;
    TMerge FMerge;
};

// A check box over the bits of the mask: ticked sets them, clear clears them; ticked when one of
// them is set.
class TCheckboxEditLink : public TPropertyEditLink
{
public:
    TCheckboxEditLink(const TParameter& parameter, TChannel* channel, uint8_t mask);
    QString Text() const override;

protected:
    QWidget* CreateControl(QWidget* parent) const override;
    void ByteToControl(QWidget& editor, uint8_t byte) const override;
    uint8_t ControlToByte(const QWidget& editor, uint8_t byte) const override;
};

// A read-only text.
class TStringEditLink : public TPropertyEditLink
{
public:
    TStringEditLink(const TParameter& parameter, TChannel* channel, QString text);
    QString Text() const override { return FText; }

protected:
    QWidget* CreateControl(QWidget* parent) const override;
    void ByteToControl(QWidget&, uint8_t) const override {}
    uint8_t ControlToByte(const QWidget&, uint8_t byte) const override { return byte; }

private:
    QString FText;
};

// The editor of the parameter's kind for the action's subject channel (or none). A kind without
// an editor raises Exception "No editor for ParamType " with the kind's ordinal.
std::unique_ptr<TPropertyEditLink> CreateEditorLink(const TParameter& parameter, TChannel* channel);

// The bit of an edge flag: left 0, top 1, right 2, bottom 3; another kind raises "Invalid edge".
uint8_t EdgeMask(TQuorixActionParameterType type);

// The three fade modes "Direct", "Fade rate (%.2f steps/s)", "Fade time (%.2f s)" with the fade
// rate and time of a dimmer or colour channel; "N/A" in place of the numbers for any other channel
// or none.
QStringList FadeModeTexts(TChannel* channel);

} // namespace Quorix
