/*
 * Builds the widgets of a level row and the codec that lets a binder treat them as one control.
 * MakeLevelParts creates and fills the parts; LevelCodec then ties mask, slider and list together
 * through one shared state. Levels from the model and from the user both pass through ShowLevel,
 * which sets these parts silently, so moving one does not report the others as edits.
 */
#include "forms/config/framework/LevelRow.h"

#include "forms/config/framework/FieldBinder.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Texts/DaliLevelTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace Quorix {

namespace {

constexpr int OnLevel = 254;

// What a level codec remembers between its calls.
struct TLevelState
{
    TLevelParts Parts;
    TLevelScale Scale;
    int Unmasked = 0;
    // The level the binder showed last: ticking the mask brings it back.
    int Loaded = MaskedLevel;
    bool Masked = false;
    bool Enabled = true;
};

void EnableParts(const TLevelState& state)
{
    // Both must hold: an enabled row at the masked level keeps its mask box usable while slider
    // and list stay disabled.
    const bool open = state.Enabled && !state.Masked;
    if (state.Parts.Mask)
        state.Parts.Mask->setEnabled(state.Enabled);
    if (state.Parts.Slider)
        state.Parts.Slider->setEnabled(open);
    state.Parts.List->setEnabled(open);
}

void ShowLevel(TLevelState& state, int level)
{
    const TLevelParts& parts = state.Parts;
    state.Masked = parts.Mask && level == MaskedLevel;
    if (parts.Mask)
        SetCheckedSilently(*parts.Mask, !state.Masked);
    QComboBox& list = *parts.List;
    const QSignalBlocker quiet(&list);
    int position = state.Scale.Lowest;
    if (state.Masked) {
        // The mask text is no list item, so the list must be editable to show it. The index is
        // cleared first because that also empties the edit text.
        list.setEditable(true);
        list.setCurrentIndex(-1);
        list.setEditText(DaliMaskText());
    } else {
        // Ends the editing opened for the mask text. A typed list stays editable throughout, so
        // the line edit that Watch connected to remains the same one.
        list.setEditable(state.Scale.Typed);
        const int shown = state.Scale.OffOn ? (level != 0 ? 1 : 0) : level;
        position = std::clamp(shown, state.Scale.Lowest, state.Scale.Highest);
        // A typed list looks up the exact level and falls back to text; another looks up the
        // clamped one, so a stored 20 on a 0 to 15 scale selects item 15.
        const int index = list.findData(state.Scale.Typed ? shown : position);
        list.setCurrentIndex(index);
        if (index < 0)
            list.setEditText(DaliLevelTexts()[std::size_t(std::clamp(level, 0, 255))]);
    }
    if (parts.Slider)
        SetTrackBarPositionSilently(*parts.Slider, position);
    EnableParts(state);
}

// The level of a list item or slider position.
int LevelOf(const TLevelScale& scale, int value)
{
    // Off and on do not round-trip: a stored 100 shows as 1 and reads back as 254, so the model
    // keeps 100 only while the row is not edited.
    return scale.OffOn && value != 0 ? OnLevel : value;
}

} // namespace

TLevelScale DaliLevelScale(int lowest)
{
    // lowest must be 0 or 1: a 5 would start the slider at 5 beside the list that starts at 1.
    return {lowest == 0 ? FillDaliLevelListFrom0 : FillDaliLevelListFrom1, lowest, OnLevel, false, true};
}

TLevelScale OffOnScale()
{
    return {FillOffOnList, 0, 1, true, false};
}

TLevelScale FadeTimeScale()
{
    return {FillFadeTimeList, 0, 15};
}

TLevelScale FadeRateScale()
{
    return {FillFadeRateList, 0, 15};
}

TLevelScale ListScale(std::function<void(QComboBox&)> fill, int highest)
{
    return {std::move(fill), 0, highest};
}

TLevelParts MakeLevelParts(const TLevelRowOptions& options)
{
    const auto named = [](auto* widget, const char* name) {
        if (name)
            widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    TLevelParts parts;
    if (options.Mask)
        parts.Mask = named(new QCheckBox(options.Label), options.Names.Mask);
    if (options.Slider) {
        parts.Slider = named(new QSlider(Qt::Horizontal), options.Names.Slider);
        parts.Slider->setRange(options.Scale.Lowest, options.Scale.Highest);
        parts.Slider->setMinimumWidth(options.Scale.OffOn ? 40 : 140);
    }
    parts.List = named(new QComboBox, options.Names.List);
    parts.List->setMinimumContentsLength(7);
    // Typed text must not become an item, since that item would carry no level and read back as 0.
    parts.List->setInsertPolicy(QComboBox::NoInsert);
    // Made editable while still empty: a list that becomes editable measures every item it holds.
    if (options.Scale.Typed) {
        parts.List->setEditable(true);
        parts.List->setCompleter(nullptr);
    }
    options.Scale.Fill(*parts.List);
    if (!options.Unit.isEmpty())
        parts.Unit = new QLabel(options.Unit);
    if (options.Test) {
        parts.Test = named(new QToolButton, options.Names.Test);
        parts.Test->setText(QStringLiteral("T"));
        QSlider* slider = parts.Slider;
        QObject::connect(parts.Test, &QToolButton::clicked, parts.Test,
                         [slider, test = options.Test] { test(slider ? slider->value() : 0); });
    }
    return parts;
}

TRowCodec LevelCodec(const TLevelParts& parts, const TLevelRowOptions& options)
{
    // The codec's functions and connections share this state and keep it alive; it does not own
    // the widgets.
    auto state = std::make_shared<TLevelState>();
    state->Parts = parts;
    state->Scale = options.Scale;
    state->Unmasked = options.Unmasked;
    TRowCodec codec;
    codec.Show = [state](const QVariant& value) {
        state->Loaded = value.toInt();
        ShowLevel(*state, state->Loaded);
    };
    codec.Read = [state]() -> QVariant {
        const TLevelParts& p = state->Parts;
        if (p.Mask && !p.Mask->isChecked())
            return int(MaskedLevel);
        // A level shown only as text has no item selected, so there is no value to save.
        if (p.List->currentIndex() < 0)
            return {};
        return LevelOf(state->Scale, p.List->currentData().toInt());
    };
    codec.Watch = [state](const std::function<void()>& edited) {
        const TLevelParts& p = state->Parts;
        QObject* context = p.List;
        // The parts are set before edited runs, so a Read from there finds them in step. Loaded
        // stays as it was: load 100, move to 150, untick and tick, and 100 is back, unless the
        // model was shown again in between.
        const auto userShows = [state, edited](int level) {
            ShowLevel(*state, level);
            edited();
        };
        // valueChanged also fires for positions set in code, which is why ShowLevel moves the
        // slider silently.
        if (p.Slider)
            QObject::connect(p.Slider, &QSlider::valueChanged, context,
                             [state, userShows](int position) { userShows(LevelOf(state->Scale, position)); });
        QObject::connect(p.List, &QComboBox::activated, context, [state, userShows](int index) {
            userShows(LevelOf(state->Scale, state->Parts.List->itemData(index).toInt()));
        });
        if (state->Scale.Typed)
            QObject::connect(p.List->lineEdit(), &QLineEdit::editingFinished, context, [state, userShows] {
                QComboBox& list = *state->Parts.List;
                // A disabled list is passed over: while masked it holds the mask text, which is
                // not a typed level.
                const QString text = list.currentText();
                // Leaving the list without typing changes nothing.
                if (!list.isEnabled() || (list.currentIndex() >= 0 && list.itemText(list.currentIndex()) == text))
                    return;
                userShows(std::max(TextToDaliLevel(text), state->Scale.Lowest));
            });
        if (p.Mask)
            QObject::connect(p.Mask, &QAbstractButton::clicked, context, [state, userShows](bool ticked) {
                if (!ticked)
                    userShows(MaskedLevel);
                else
                    userShows(state->Loaded == MaskedLevel ? state->Unmasked : state->Loaded);
            });
    };
    codec.Enable = [state](bool enabled) {
        state->Enabled = enabled;
        EnableParts(*state);
    };
    return codec;
}

} // namespace Quorix
