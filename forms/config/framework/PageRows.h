#pragma once

#include "forms/config/framework/FieldBinder.h"
#include "forms/config/framework/LevelRow.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace Quorix {

class TChannel;

// A model value as a row reads and writes it: a getter and a setter.
template <typename T>
struct TProperty
{
    std::function<T()> Get;
    std::function<void(const T&)> Set;
};

namespace PageRowsDetail {
template <typename>
struct TSetterArgument;
template <typename C, typename A>
struct TSetterArgument<void (C::*)(A)>
{
    using Type = std::decay_t<A>;
};
// What a row shows of a model type: enums and integers as int, floating values as double.
template <typename V>
using TShown = std::conditional_t<std::is_same_v<V, bool>, bool,
                                  std::conditional_t<std::is_enum_v<V> || std::is_integral_v<V>, int,
                                                     std::conditional_t<std::is_floating_point_v<V>, double, V>>>;
} // namespace PageRowsDetail

// The value of object through its getter and setter member functions, as a row shows it (an enum
// as its code). The object outlives the page.
template <typename O, typename G, typename S>
auto Prop(O& object, G getter, S setter)
{
    using Value = std::decay_t<decltype((object.*getter)())>;
    using Shown = PageRowsDetail::TShown<Value>;
    using Argument = typename PageRowsDetail::TSetterArgument<S>::Type;
    return TProperty<Shown>{[&object, getter] { return Shown((object.*getter)()); },
                            [&object, setter](const Shown& value) { (object.*setter)(Argument(value)); }};
}

// One row the builder made: its bound row and what the row's texts need.
class TPageRow
{
public:
    TPageRow(TFieldRow& field, QGridLayout& grid, int line, int column)
        : FField(field), FGrid(grid), FLine(line), FColumn(column)
    {
    }

    TPageRow& FromBuild(int firstBuild);
    TPageRow& Present(bool present);
    TPageRow& EnabledWhen(std::function<bool()> enabler);
    TPageRow& Check(std::function<QString(const QVariant& value)> check);
    TPageRow& AtOnce();
    // A note under the control, hidden and enabled with the row (named when a name is given).
    TPageRow& Hint(const QString& text, const char* name = nullptr);
    // The control's tooltip.
    TPageRow& ToolTip(const QString& text);

    TFieldRow& Field() const { return FField; }
    QWidget* Control() const { return FField.Control(); }

private:
    TFieldRow& FField;
    QGridLayout& FGrid;
    int FLine;
    int FColumn;
};

// A button's name and response time in one line: "Button 1:", the name, the response-time list
// and the picture that tells why the list is locked.
struct TButtonRow
{
    TPageRow Name;
    TPageRow ResponseTime;
    QLabel* Label;
    QLabel* Lock;
};

// The object names of a button row's controls; the button's number follows each unless the row
// is the only one of its window.
struct TButtonRowNames
{
    const char* Label = "lblButton";
    const char* Name = "txtButton";
    const char* ResponseTime = "cbResponseTime";
    const char* Lock = "imgResponseTime";
    bool Numbered = true;
};

// What a button row may differ in from the response-time rules of its module.
struct TButtonRowOptions
{
    TButtonRowNames Names = {};
    // The longest name; 0: the channel's caption size.
    int NameLength = 0;
    // Whether the list offers "Disabled"; unset: unless the module's buttons always react or another
    // channel's dual or multi mode covers the button.
    std::optional<bool> OffersDisabled = {};
    // After each write of the name or the response time into the channel.
    std::function<void()> Written = {};
};

// A level row as the builder made it (its options say which parts it has).
struct TLevelRow
{
    TPageRow Row;
    TLevelParts Parts;
};

// The page builder: each call makes one control with its object name and label, binds it to the
// model through the binder and lays it out in a grid on the host (label, control, then what a row
// has beside its control: a button's response time and lock, a level's list, unit and test). A row
// is a declaration: its gate, enabler, check and hint are the row's, and the binder shows, hides,
// loads and saves it. Texts are Tr("Context", "text") literals, so that lupdate finds them.
class TPageRows
{
public:
    // Rows go into host's grid (appended below what it holds), into a new grid below host's box
    // layout, or into a new grid that becomes host's layout.
    TPageRows(QWidget& host, TFieldBinder& binder);
    // A new tab of pages, named, whose rows the returned builder makes; it can be gated (FromBuild).
    static TPageRows Tab(QTabWidget& pages, TFieldBinder& binder, const char* name, const QString& caption);

    // A free text of at most maxLength characters.
    TPageRow Text(const char* name, const QString& label, int maxLength, TProperty<QString> value);
    // A name the module stores (what it cannot hold is refused as it is typed).
    TPageRow Name(const char* name, const QString& label, int maxLength, TProperty<QString> value);
    TPageRow Number(const char* name, const QString& label, int minimum, int maximum, TProperty<int> value);
    TPageRow Number(const char* name, const QString& label, double minimum, double maximum, int decimals,
                    TProperty<double> value);
    TPageRow Choice(const char* name, const QString& label, const std::vector<TChoice>& choices,
                    TProperty<int> value);
    // A check box with its own text across the label's column.
    TPageRow Flag(const char* name, const QString& text, TProperty<bool> value);
    // Radio buttons one under another, each {object name, text, code}.
    struct TRadio
    {
        const char* Name;
        QString Text;
        int Code;
    };
    TPageRow Radio(const char* name, const QString& label, const std::vector<TRadio>& radios, TProperty<int> value);
    // The name and response time of a button channel, by the response-time rules: the list offers
    // "Disabled" as TButtonRowOptions says, a virtual channel shows any code but 0 as "Disabled",
    // and a button in dual or multi mode keeps "Immediately": its list is locked and the picture
    // beside it tells why. Without a channel (a button the module lacks) the row is made but absent.
    TButtonRow Button(int number, const QString& label, TChannel* channel, const TButtonRowOptions& options = {});
    // Titles over the button rows' name and response-time columns.
    void ButtonTitles(const QString& name, const QString& responseTime);
    // A level as a slider and a list kept in step, with the mask, unit and test button the options
    // name.
    TLevelRow Level(const TLevelRowOptions& options, TProperty<int> value);
    // A control of the page's own making whose codec binds it (a compound value); it spans columns
    // from the control's column on.
    TPageRow Compound(const QString& label, QWidget* control, TRowCodec codec, TProperty<QVariant> value,
                      int columns = 1);
    // A word-wrapped text across the grid.
    QLabel* Note(const QString& text, const char* name = nullptr);
    // A group box across the grid whose rows the returned builder makes; it can be gated (FromBuild).
    TPageRows Group(const char* name, const QString& title);
    // The rows of a second column beside these, from the line these started on.
    TPageRows NextColumn();
    // The group or tab of these rows (and every row in it) exists from the build on: below it the
    // group is hidden, the tab leaves its tab bar, and no row in it is loaded into the model.
    TPageRows& FromBuild(int firstBuild);
    // The rows keep to the top: the free space goes below them.
    void StretchBelow();
    // A button row of a paged panel: shown names the channel the row stands for now (it changes with
    // the panel's page; the page shows the row again then). The rules and presence are those of the
    // channel shown when the row is made.
    TButtonRow Button(int number, const QString& label, std::function<TChannel*()> shown,
                      const TButtonRowOptions& options = {});

private:
    TPageRows(QGridLayout& grid, TFieldBinder& binder, TFieldRow* section, int column, int firstLine);
    // The next grid line; the line after it is kept for the row's hint.
    int NextLine();
    // The row joins the group or tab of these rows.
    TFieldRow& Join(TFieldRow& field) const;
    void Add(QWidget* widget, int line, int column, int columns = 1) const;
    TPageRow Place(TFieldRow& field, const QString& label, int line, int columns = 1);

    QGridLayout& FGrid;
    TFieldBinder& FBinder;
    // The group or tab these rows fill; none for the page itself.
    TFieldRow* FSection;
    // The grid column of the label; a second column starts further right.
    int FColumn;
    int FFirstLine;
    int FNext;
};

} // namespace Quorix
