#pragma once

#include "forms/config/framework/FieldBinder.h"

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace Quorix {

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
    TPageRow(TFieldRow& field, QGridLayout& grid, int line) : FField(field), FGrid(grid), FLine(line) {}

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

// The object names of a button row's controls; the button's number follows each.
struct TButtonRowNames
{
    const char* Label = "lblButton";
    const char* Name = "txtButton";
    const char* ResponseTime = "cbResponseTime";
    const char* Lock = "imgResponseTime";
};

// The page builder: each call makes one control with its object name and label, binds it to the
// model through the binder and lays it out in a grid on the host (label, control, then the
// button rows' response time and lock). A row is a declaration: its gate, enabler, check and hint
// are the row's, and the binder shows, hides, loads and saves it. Texts are Tr("Context", "text")
// literals, so that lupdate finds them.
class TPageRows
{
public:
    // Rows go into host's grid (appended below what it holds), into a new grid below host's box
    // layout, or into a new grid that becomes host's layout.
    TPageRows(QWidget& host, TFieldBinder& binder);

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
    // A button's name and response time; show fills the list for the button, selects the code and
    // puts the reason of a lock on the picture.
    TButtonRow Button(int number, const QString& label, int nameLength, TProperty<QString> name,
                      TProperty<int> responseTime, std::function<void(QComboBox&, QLabel& lock, int code)> show,
                      const TButtonRowNames& names = {});
    // Titles over the button rows' name and response-time columns.
    void ButtonTitles(const QString& name, const QString& responseTime);
    // A word-wrapped text across the grid.
    QLabel* Note(const QString& text, const char* name = nullptr);
    // A group box across the grid whose rows the returned builder makes.
    TPageRows Group(const char* name, const QString& title);
    // The rows keep to the top: the free space goes below them.
    void StretchBelow();

private:
    TPageRows(QGridLayout& grid, TFieldBinder& binder);
    // The next grid line; the line after it is kept for the row's hint.
    int NextLine();
    TPageRow Place(TFieldRow& field, const QString& label, int line);

    QGridLayout& FGrid;
    TFieldBinder& FBinder;
    int FNext;
};

} // namespace Quorix
