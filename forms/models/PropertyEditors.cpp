/*
 * Gives a parameter byte an in-place control and carries the value both ways. CreateEditorLink
 * picks a list, a check box or a label by the parameter's kind and hands it a mask or its own
 * rules for turning the byte into an item and back. CreateEditor builds the control and loads it
 * from the byte; GetValue later merges the control's state into the byte as it stands then, so a
 * link that owns part of the bits leaves the others alone. A link keeps pointers to the byte and
 * the channel, so both must outlive it.
 */
#include "forms/models/PropertyEditors.h"

#include "forms/common/Labels.h"

#include "app/QxApp/Numbers.h"
#include "app/QxApp/Texts.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/ScreenPages.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/ActionParameterTexts.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/FadeTimeRate.h"
#include "Quorix/ScreenPageHelper.h"
#include "Quorix/Translate.h"
#include "Quorix/VCL.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace Quorix {

namespace {

using ParamKind = TQuorixActionParameterType;

// 31 is all ones in the five colour bits, so it fits the field of the colours 0 to 30 and also
// ends the loop in ColorEditor.
constexpr uint8_t NoFeedbackColor = 31;
constexpr uint8_t ColorBits = 0x1F;
constexpr uint8_t UnlockPageBits = 0x1F;
constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t KeyPressBit = 0x80;
// 96 is bits 5 and 6, between the colour bits and the blink bit, so colour, priority and blink can
// share one byte.
constexpr uint8_t PriorityMask = 96;
constexpr uint8_t LevelChoiceMask = 128;
// The fade time and rate of a dimmer or colour channel; none for any other channel.
std::optional<TFadeTimeRate> SubjectFade(TChannel* channel)
{
    if (!channel)
        return std::nullopt;
    const TChannelType type = channel->GetChannelType();
    // The type decides before the interface is asked: a channel of another type gives none even if
    // it offers fade times.
    if (type != TChannelType::chDimmer && type != TChannelType::chRGBDimmer && type != TChannelType::chRGBWDimmer)
        return std::nullopt;
    if (auto* fade = dynamic_cast<IFadeTimeRate*>(channel))
        return fade->GetFadeTimeRate();
    return std::nullopt;
}

// The text with its one number, or "N/A" in its place.
QString FadeNumberText(const char* pattern, std::optional<double> number)
{
    const QString text = Tr("QxPropertyEditors", pattern);
    if (number)
        return Format(text, {*number});
    // The placeholder is looked up in the translated text, so a translation must keep "%.2f" as it
    // is or the "N/A" has nowhere to go.
    return QString(text).replace(QStringLiteral("%.2f"), Tr("QxPropertyEditors", "N/A"));
}

// The macro just marks the text for translation; FadeNumberText translates it at each call.
const char* const FadeRatePattern = QT_TRANSLATE_NOOP("QxPropertyEditors", "Fade rate (%.2f steps/s)");
const char* const FadeTimePattern = QT_TRANSLATE_NOOP("QxPropertyEditors", "Fade time (%.2f s)");

QString FadeRateText(TChannel* channel)
{
    const std::optional<TFadeTimeRate> fade = SubjectFade(channel);
    // The channel holds a code, not a rate: the code is the index into the table of rates.
    return FadeNumberText(FadeRatePattern,
                          fade ? std::optional<double>(DaliFadeRates[std::size_t(fade->FadeRate())]) : std::nullopt);
}

// The texts of the codes first to last as the library writes them.
QStringList ParameterTexts(TChannel* channel, ParamKind type, int first, int last)
{
    // Item i stands for the value first + i, so a list that doesn't start at 0 needs its own index
    // rules, as vtDelayTimeMS has. The loop counts in int because a uint8_t would wrap from 255 to
    // 0 and never pass a last of 255.
    QStringList items;
    items.reserve(last - first + 1);
    for (int value = first; value <= last; ++value)
        items << FormatActionParameter(channel, type, uint8_t(value));
    return items;
}

// Draws the entries of a colour list as the module's palette shows them.
class TPaletteItemDelegate : public QStyledItemDelegate
{
public:
    // The palettes are held by reference and must outlive the delegate; the numbers are the
    // delegate's own, one per row of the list.
    TPaletteItemDelegate(const TColorPalettes& palettes, std::vector<uint8_t> numbers, QObject* parent)
        : QStyledItemDelegate(parent), FPalettes(palettes), FNumbers(std::move(numbers))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int number = FNumbers.at(std::size_t(index.row()));
        // The row is not the colour number: in a feedback list row 0 is 31. A number beyond the
        // palette has no colour to draw and is painted as ordinary text.
        if (number >= FPalettes.Count()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        // The view goes on painting other rows with the same painter, so the changed pen must not
        // outlast this one.
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        DrawColorPaletteItem(*painter, option.rect, FPalettes, number);
        painter->restore();
    }

private:
    const TColorPalettes& FPalettes;
    std::vector<uint8_t> FNumbers;
};

// The colour list: colour numbers 0 to 30, or for feedback "No feedback" (31) first and 1 to 30.
class TColorComboboxEditLink : public TComboBoxEditLink
{
public:
    // The base is built before FNumbers, so the texts and both rules have read or copied the
    // numbers by the time they are moved away.
    TColorComboboxEditLink(const TParameter& parameter, TChannel* channel, std::vector<uint8_t> numbers)
        : TComboBoxEditLink(parameter, channel, ColorTexts(channel, numbers), 255, IndexOfNumber(numbers),
                            MergeNumber(numbers)),
          FNumbers(std::move(numbers))
    {
    }

protected:
    QWidget* CreateControl(QWidget* parent) const override
    {
        QWidget* combo = TComboBoxEditLink::CreateControl(parent);
        if (auto* palettes = FModule ? dynamic_cast<IColorPalettes*>(FModule) : nullptr) {
            // The cast relies on the base class making a QComboBox. The view doesn't take over a
            // delegate it is given, so the delegate is made the view's child and goes with it.
            auto* view = static_cast<QComboBox*>(combo)->view();
            view->setItemDelegate(new TPaletteItemDelegate(palettes->GetColorPalettes(), FNumbers, view));
        }
        return combo;
    }

private:
    static QStringList ColorTexts(TChannel* channel, const std::vector<uint8_t>& numbers)
    {
        QStringList items;
        // This runs while the base's arguments are being worked out, before FModule is set, so the
        // module is reached through the channel.
        auto* palettes = channel ? dynamic_cast<IColorPalettes*>(&channel->Parent()) : nullptr;
        for (uint8_t number : numbers) {
            if (palettes && number < palettes->GetColorPalettes().Count())
                items << ColorPaletteItemText(palettes->GetColorPalettes(), number);
            else
                items << FormatColorNumber(number);
        }
        return items;
    }
    static TIndexOf IndexOfNumber(std::vector<uint8_t> numbers)
    {
        return [numbers](uint8_t byte) {
            // The upper three bits don't count in the search: 0x83 is colour 3, item 3 in both
            // lists. In the feedback list colour 0 is missing, so a byte with those bits clear
            // gives -1 and no item is selected.
            const auto found = std::find(numbers.begin(), numbers.end(), uint8_t(byte & ColorBits));
            return found == numbers.end() ? -1 : int(found - numbers.begin());
        };
    }
    static TMerge MergeNumber(std::vector<uint8_t> numbers)
    {
        return [numbers](uint8_t byte, int index) {
            // Bits 5 to 7 are kept: item 0 of the feedback list written to 0x85 gives 0x80 | 0x1F
            // = 0x9F.
            return uint8_t((byte & ~ColorBits) | (numbers.at(std::size_t(index)) & ColorBits));
        };
    }

    std::vector<uint8_t> FNumbers;
};

std::unique_ptr<TPropertyEditLink> ColorEditor(const TParameter& parameter, TChannel* channel, bool feedback)
{
    std::vector<uint8_t> numbers;
    if (feedback)
        numbers.push_back(NoFeedbackColor);
    // Either way the list has 31 entries: 0 to 30, or 31 followed by 1 to 30, where the item index
    // equals the colour number from 1 on.
    for (uint8_t n = feedback ? 1 : 0; n < NoFeedbackColor; ++n)
        numbers.push_back(n);
    return std::make_unique<TColorComboboxEditLink>(parameter, channel, std::move(numbers));
}

// The screen pages of the subject module; its page codes fill bits 0 to 4.
std::unique_ptr<TPropertyEditLink> UnlockPageEditor(const TParameter& parameter, TChannel* channel)
{
    TModule* module = channel ? &channel->Parent() : nullptr;
    std::vector<TScreenPage> pages;
    if (module) {
        try {
            pages = TScreenPageHelperModule::GetAvailablePages(*module, false);
        } catch (const Exception&) {
            // A module without screen pages offers none.
        }
    }
    QStringList items;
    for (TScreenPage page : pages)
        items << TScreenPageHelperModule::GetPageName(module, page);
    // Both rules use the module without a null check; that holds because they are handed over just
    // when pages were found, which takes a module. They keep the pointer, so the module must live
    // as long as the link.
    const auto indexOf = [module, pages](uint8_t byte) {
        // The codes depend on the module's type and build, so the byte goes from code to page and
        // then to the page's place in the list. An unknown code, or a page that isn't offered,
        // selects nothing.
        const std::optional<TScreenPage> page =
            TScreenPageHelper::GetBytes(module->TypeId(), uint16_t(module->Build())).FindPage(byte & UnlockPageBits);
        const auto found = page ? std::find(pages.begin(), pages.end(), *page) : pages.end();
        return found == pages.end() ? -1 : int(found - pages.begin());
    };
    const auto merge = [module, pages](uint8_t byte, int index) {
        // The way back, from list position to page to code. Bits 5 to 7 stay as they were, among
        // them the key press bit that another row edits.
        const uint8_t code =
            TScreenPageHelper::GetPages(module->TypeId(), uint16_t(module->Build())).Code(pages.at(std::size_t(index)));
        return uint8_t((byte & ~UnlockPageBits) | (code & UnlockPageBits));
    };
    // With no pages the list is empty, nothing can be selected, and ControlToByte hands the byte
    // back unchanged.
    if (pages.empty())
        return std::make_unique<TComboBoxEditLink>(parameter, channel, items, 255, [](uint8_t) { return -1; });
    return std::make_unique<TComboBoxEditLink>(parameter, channel, items, 255, indexOf, merge);
}

std::unique_ptr<TPropertyEditLink> AlarmSunriseSunsetEditor(const TParameter& parameter, TChannel* channel)
{
    // The byte holds one of these values, not the item index: item 2 writes 16. The whole byte is
    // replaced, whatever it held.
    static constexpr std::array<uint8_t, 4> Values{1, 4, 16, 32};
    return std::make_unique<TComboBoxEditLink>(
        parameter, channel, ParameterTexts(channel, ParamKind::vtAlarmSunriseSunset, 0, 3), 255,
        [](uint8_t byte) {
            // The search skips the first value because the fallback is item 0 anyway: 1, 0 and
            // values outside the table all show the first item. Writing that item back turns a 0
            // into 1.
            const auto found = std::find(Values.begin() + 1, Values.end(), byte);
            return found == Values.end() ? 0 : int(found - Values.begin());
        },
        [](uint8_t, int index) { return Values.at(std::size_t(index)); });
}

QString ColorTimerText(TChannel* channel)
{
    // The time belongs to the module's configuration, not to the parameter byte, hence a label;
    // for another module or no channel it is empty.
    const auto* edgeLit = channel ? dynamic_cast<const TEdgeLit*>(&channel->Parent()) : nullptr;
    if (!edgeLit)
        return {};
    return Format(Tr("QxPropertyEditors", "%s (set in subject module configuration)"),
                  {FormatDuration(int(edgeLit->ColorTime()))});
}

} // namespace

uint8_t EdgeMask(TQuorixActionParameterType type)
{
    switch (type) {
    case ParamKind::vtLeftEdge: return 1;
    case ParamKind::vtTopEdge: return 2;
    case ParamKind::vtRightEdge: return 4;
    case ParamKind::vtBottomEdge: return 8;
    // A mask of 0 instead would give a check box that can't be ticked from the byte and writes
    // nothing, so a wrong kind stops here.
    default: throw Exception(QStringLiteral("Invalid edge"));
    }
}

QStringList FadeModeTexts(TChannel* channel)
{
    const std::optional<TFadeTimeRate> fade = SubjectFade(channel);
    // The order is the coding: the position is the value of the two-bit field, 0 direct, 1 rate, 2
    // time. Under mask 24 a byte of 16 holds 2 and shows the fade time; a field value of 3 has no
    // item and shows none.
    return {Tr("QxPropertyEditors", "Direct"), FadeRateText(channel),
            FadeNumberText(FadeTimePattern,
                           fade ? std::optional<double>(DaliFadeTimes[std::size_t(fade->FadeTime())]) : std::nullopt)};
}

// The parameter is copied, but its Value still points into the action's data, so edits land there.
TPropertyEditLink::TPropertyEditLink(const TParameter& parameter, TChannel* channel)
    : FParameter(parameter), FChannel(channel), FModule(channel ? &channel->Parent() : nullptr)
{
}

TPropertyEditLink::~TPropertyEditLink() = default;

QWidget* TPropertyEditLink::CreateEditor(QWidget* parent) const
{
    QWidget* editor = CreateControl(parent);
    editor->setToolTip(FParameter.Hint);
    if (FCanGetValue)
        SetValue(*editor);
    return editor;
}

void TPropertyEditLink::SetValue(QWidget& editor) const
{
    // The editor must be one this link made, since the subclasses cast it without a check. A
    // parameter without a byte is shown as 0.
    if (FCanGetValue)
        ByteToControl(editor, Byte());
}

void TPropertyEditLink::GetValue(const QWidget& editor) const
{
    // The current byte is passed in as the base for the merge, not one remembered from when the
    // editor opened, so changes made meanwhile by other rows survive.
    if (FCanGetValue && FParameter.Value)
        *FParameter.Value = ControlToByte(editor, *FParameter.Value);
}

TComboBoxEditLink::TComboBoxEditLink(const TParameter& parameter, TChannel* channel, QStringList items, uint8_t mask,
                                     TIndexOf indexOf, TMerge merge)
    : TPropertyEditLink(parameter, channel), FItems(std::move(items)), FIndexOf(std::move(indexOf)),
      FMerge(std::move(merge))
{
    MaskShift(mask); // an unknown mask raises here, before any byte is touched
    FMask = mask;
}

int TComboBoxEditLink::IndexOf(uint8_t byte) const
{
    const int index = FIndexOf ? FIndexOf(byte) : GetMaskedValue(byte, FMask);
    // One range check covers the default rule and the special ones: a percentage byte of 200 has
    // no place among 101 items and becomes -1.
    return index >= 0 && index < FItems.size() ? index : -1;
}

uint8_t TComboBoxEditLink::Merge(uint8_t byte, int index) const
{
    // The index must be a real item; ControlToByte filters out -1 before it gets here.
    return FMerge ? FMerge(byte, index) : SetMaskedValue(byte, FMask, uint8_t(index));
}

QString TComboBoxEditLink::Text() const
{
    const int index = IndexOf(Byte());
    return index < 0 ? QString() : FItems[index];
}

QWidget* TComboBoxEditLink::CreateControl(QWidget* parent) const
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbParameter"));
    combo->setEditable(false);
    combo->setMaxVisibleItems(20);
    // Filling an empty combo box makes Qt select its first item, so the selection means nothing
    // until ByteToControl has set it.
    combo->addItems(FItems);
    return combo;
}

void TComboBoxEditLink::ByteToControl(QWidget& editor, uint8_t byte) const
{
    static_cast<QComboBox&>(editor).setCurrentIndex(IndexOf(byte));
}

uint8_t TComboBoxEditLink::ControlToByte(const QWidget& editor, uint8_t byte) const
{
    const int index = static_cast<const QComboBox&>(editor).currentIndex();
    // Without a selection the byte is left alone, so a value the list can't show isn't overwritten
    // by opening and writing back its editor.
    return index < 0 ? byte : Merge(byte, index);
}

TCheckboxEditLink::TCheckboxEditLink(const TParameter& parameter, TChannel* channel, uint8_t mask)
    : TPropertyEditLink(parameter, channel)
{
    FMask = mask;
}

QString TCheckboxEditLink::Text() const
{
    return (Byte() & FMask) ? Tr("QxPropertyEditors", "Yes") : Tr("QxPropertyEditors", "No");
}

QWidget* TCheckboxEditLink::CreateControl(QWidget* parent) const
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QStringLiteral("chkParameter"));
    // The control lies over its cell; a filled background keeps what is painted below from showing
    // through.
    box->setAutoFillBackground(true);
    return box;
}

void TCheckboxEditLink::ByteToControl(QWidget& editor, uint8_t byte) const
{
    // One set bit is enough to tick the box, while ControlToByte sets them all: with mask 255 a
    // byte of 1 shows ticked and is written back as 255.
    static_cast<QCheckBox&>(editor).setChecked(byte & FMask);
}

uint8_t TCheckboxEditLink::ControlToByte(const QWidget& editor, uint8_t byte) const
{
    return static_cast<const QCheckBox&>(editor).isChecked() ? uint8_t(byte | FMask) : uint8_t(byte & ~FMask);
}

TStringEditLink::TStringEditLink(const TParameter& parameter, TChannel* channel, QString text)
    : TPropertyEditLink(parameter, channel), FText(std::move(text))
{
    // This flag makes SetValue and GetValue return early, so the byte is neither shown nor
    // changed.
    FCanGetValue = false;
}

QWidget* TStringEditLink::CreateControl(QWidget* parent) const
{
    QLabel* label = CreatePlainLabel(FText, parent);
    label->setObjectName(QStringLiteral("lblParameter"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    return label;
}

std::unique_ptr<TPropertyEditLink> CreateEditorLink(const TParameter& parameter, TChannel* channel)
{
    // For kinds whose items count up from 0, so that the item index is itself the value of the
    // masked bits.
    const auto list = [&](QStringList items, uint8_t mask = 255) {
        return std::make_unique<TComboBoxEditLink>(parameter, channel, std::move(items), mask);
    };
    const auto texts = [&](int first, int last) { return ParameterTexts(channel, parameter.ParamType, first, last); };
    const auto check = [&](uint8_t mask) { return std::make_unique<TCheckboxEditLink>(parameter, channel, mask); };
    switch (parameter.ParamType) {
    case ParamKind::vtDelayTime:
    case ParamKind::vtAtmosphericDimTime:
    case ParamKind::vtPulseTimeBlind:
    case ParamKind::vtPulseTimeBlindv2: return list(texts(0, 255));
    case ParamKind::vtPercentage:
    // 101 items for 0 to 100; larger bytes show no item, whereas the 256 items of the delay kinds
    // cover the whole byte.
    case ParamKind::vtShutterPercentage: return list(texts(0, 100));
    case ParamKind::vtAlarmSunriseSunset: return AlarmSunriseSunsetEditor(parameter, channel);
    case ParamKind::vtSleepTime: return list(texts(0, 97));
    case ParamKind::vtBPCColorNumber: return ColorEditor(parameter, channel, false);
    case ParamKind::vtBPCColorNumberFeedback: return ColorEditor(parameter, channel, true);
    case ParamKind::vtBPCPriority:
        // The field counts from 1 and the items from 0: 64 holds 2 and shows item 1, and choosing
        // item 1 stores 2 again. A field of 0 would give -1; the max shows it as the first
        // priority.
        return std::make_unique<TComboBoxEditLink>(
            parameter, channel, QStringList{FormatPriority(1), FormatPriority(2), FormatPriority(3)}, PriorityMask,
            [](uint8_t byte) { return std::max(GetMaskedValue(byte, PriorityMask) - 1, 0); },
            [](uint8_t byte, int index) { return SetMaskedValue(byte, PriorityMask, uint8_t(index + 1)); });
    case ParamKind::vtBPCBlink: return check(BlinkBit);
    case ParamKind::vtTopEdge:
    case ParamKind::vtRightEdge:
    case ParamKind::vtBottomEdge:
    case ParamKind::vtLeftEdge: return check(EdgeMask(parameter.ParamType));
    case ParamKind::vtColorTimer: return std::make_unique<TStringEditLink>(parameter, channel, ColorTimerText(channel));
    case ParamKind::vtPage: {
        QStringList pages;
        for (int page = 0; page <= 8; ++page)
            pages << FormatPage(uint8_t(page << 4));
        // The page sits in the upper four bits and the lower four are kept: item 2 written to 0x93
        // gives 0x23. Pages above 8 show as the last item, so 0x93 itself shows page 8.
        return std::make_unique<TComboBoxEditLink>(
            parameter, channel, pages, 255, [](uint8_t byte) { return std::min(byte >> 4, 8); },
            [](uint8_t byte, int index) { return uint8_t((byte & 0x0F) | (index << 4)); });
    }
    case ParamKind::vtUnlockKeyPressPage_Page: return UnlockPageEditor(parameter, channel);
    case ParamKind::vtUnlockKeyPressPage_KeyPress: return check(KeyPressBit);
    case ParamKind::vtDelayTimeMS:
        // The list starts at 1, so the index is one less than the byte: 5 is item 4. A byte of 0
        // gives -1 and selects nothing.
        return std::make_unique<TComboBoxEditLink>(
            parameter, channel, texts(1, 255), 255, [](uint8_t byte) { return byte - 1; },
            [](uint8_t, int index) { return uint8_t(index + 1); });
    case ParamKind::vtDelayTimeBlind: {
        // Without a channel the build is unknown and the shorter list is used.
        const bool longDelays = channel && channel->Parent().Build() >= LongBlindDelaysBuild;
        return list(texts(0, longDelays ? 150 : 120));
    }
    case ParamKind::vtTargetLevel:
        // The texts are asked for with the bit in place, 0 or 128, while the items stand for the
        // field values 0 and 1; the lower seven bits are kept.
        return list({FormatTargetLevel(0), FormatTargetLevel(LevelChoiceMask)}, LevelChoiceMask);
    case ParamKind::vtDaliLevel: return list(texts(0, 254));
    case ParamKind::vtExecuteOnRelease: return check(255);
    // Mask 24 is bits 3 and 4, and the 96 of the next kind is bits 5 and 6, so both modes can lie
    // in one byte.
    case ParamKind::vtFadeModeOnShortPress: return list(FadeModeTexts(channel), 24);
    case ParamKind::vtFadeModeOnTimeout: return list(FadeModeTexts(channel), 96);
    case ParamKind::vtMinDimLevel:
        return list({FormatMinDimLevel(0), FormatMinDimLevel(LevelChoiceMask)}, LevelChoiceMask);
    case ParamKind::vtDimTargetLin:
    case ParamKind::vtDimTargetExp: return list(texts(0, 254));
    case ParamKind::vtFadeModeOnLongPress:
        return std::make_unique<TStringEditLink>(parameter, channel, FadeRateText(channel));
    default:
        // Raised before a link exists, so the caller gets an editor or an exception, not a null
        // pointer.
        throw Exception(QStringLiteral("No editor for ParamType ") + QString::number(int(parameter.ParamType)));
    }
}

} // namespace Quorix
