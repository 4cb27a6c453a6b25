// What a window offers, the module keeps: every window of the simulated installation gets another
// value in each of its bound rows through the row's own control, closes, and the program writes the
// module; a second program makes a model of the same type and build, reads the module back from the
// bus (its image and its status) and opens the window again, which shows every row as it was set. A
// row that neither the image nor a command keeps fails by its name here.
#include "FactoryWindowsFixture.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/FieldBinder.h"
#include "forms/tasks/MemoryTransferDialog.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/ModalWindows.h"
#include "support/ModelEndToEnd.h"
#include "support/NamedChild.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Where a row sits: the object names from the window down to its control.
std::string RowName(const QWidget& control, const QWidget& window)
{
    QStringList names;
    for (const QWidget* widget = &control; widget && widget != &window; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(widget->objectName());
    return names.join(u'/').toStdString();
}

std::string Text(const QVariant& value)
{
    return value.isValid() ? value.toString().toStdString() : "(none)";
}

// The key moves the control's value one step (up or down, left or right); the other key when the
// first one is at its end. False when neither changes what it shows.
template <typename TRead>
bool Stepped(QWidget& control, Qt::Key forward, Qt::Key back, TRead read)
{
    const auto before = read();
    QTest::keyClick(&control, forward);
    if (read() == before)
        QTest::keyClick(&control, back);
    return read() != before;
}

// Another name or text: a letter (or a digit, where it takes no letter) typed at its end, or in
// place of its last character when it is full.
bool Typed(QLineEdit& edit)
{
    const QString before = edit.text();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    for (const bool full : {false, true}) {
        if (full)
            QTest::keyClick(&edit, Qt::Key_Backspace);
        const QString start = edit.text();
        for (const char* typed : {"x", "y", "1", "2"}) {
            QTest::keyClicks(&edit, QString::fromLatin1(typed));
            if (edit.text() != start)
                return edit.text() != before;
        }
    }
    return false;
}

// Gives the control another value as its user does; false when it offers no other.
bool Change(QWidget& control)
{
    if (auto* box = qobject_cast<QAbstractSpinBox*>(&control))
        return Stepped(*box, Qt::Key_Up, Qt::Key_Down, [box] { return box->text(); });
    if (auto* combo = qobject_cast<QComboBox*>(&control))
        return Stepped(*combo, Qt::Key_Down, Qt::Key_Up, [combo] { return combo->currentIndex(); });
    if (auto* slider = qobject_cast<QAbstractSlider*>(&control))
        return Stepped(*slider, Qt::Key_Right, Qt::Key_Left, [slider] { return slider->value(); });
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        return Typed(*edit);
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        if (!button->isCheckable())
            return false;
        button->click();
        return true;
    }
    // Radio buttons: another one. A control of several parts: its first part that takes another
    // value (never a button that does something).
    for (QRadioButton* radio : control.findChildren<QRadioButton*>())
        if (!radio->isChecked() && radio->isEnabled()) {
            radio->click();
            return true;
        }
    for (QWidget* part : control.findChildren<QWidget*>()) {
        if (!part->isEnabled() || part->isHidden() || qobject_cast<QAbstractSpinBox*>(part->parentWidget()) ||
            qobject_cast<QComboBox*>(part->parentWidget()))
            continue;
        const bool simple = qobject_cast<QAbstractSpinBox*>(part) || qobject_cast<QComboBox*>(part) ||
                            qobject_cast<QAbstractSlider*>(part) || qobject_cast<QLineEdit*>(part) ||
                            qobject_cast<QCheckBox*>(part);
        if (simple && Change(*part))
            return true;
    }
    return false;
}

// What the window shows in each row that exists, by the row's place and name.
using TShownRows = std::vector<std::pair<std::string, QVariant>>;

// The program the module runs is no row: its list (on each program-step tab whose steps can be made)
// sends the one chosen at once and shows the one the module reports.
QComboBox* ActiveProgram(const TConfigForm& window)
{
    for (QComboBox* program : window.findChildren<QComboBox*>(QStringLiteral("cbActiveProgram")))
        if (program->isEnabled())
            return program;
    return nullptr;
}

TShownRows ShownRows(const TConfigForm& window)
{
    TShownRows shown;
    for (const TFieldRow* row : window.BoundRows())
        if (row->HasValue() && row->Exists())
            shown.emplace_back(RowName(*row->Control(), window), row->Shown());
    if (const QComboBox* program = ActiveProgram(window))
        shown.emplace_back(RowName(*program, window), program->currentData());
    return shown;
}

void ChooseAnotherProgram(TConfigForm& window)
{
    QComboBox* program = ActiveProgram(window);
    if (!program)
        return;
    ShowTabsOf(*program);
    ASSERT_TRUE(Change(*program));
    const auto chosen = TProgram(program->currentData().toInt());
    const TProgramCollection& programs = GetProgramsFromInterface(&window.Module()).GetProgramCollection();
    EXPECT_TRUE(WaitUntil([&] { return programs.ActiveProgram() == chosen; }, 10000))
        << "the module does not report the program chosen";
}

// The control shows once the tabs that hold it are brought forward; none of them has left its tab
// bar.
bool Offered(QWidget& control, const QWidget& window)
{
    ShowTabsOf(control);
    for (QWidget* page = &control; page->parentWidget(); page = page->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(page) >= 0 && !tabs->isTabVisible(tabs->indexOf(page)))
            return false;
    }
    return control.isVisibleTo(&window);
}

// Gives each item another value once, in rounds: an item is taken when it is offered at its turn,
// and the rounds go on while one of them takes an item (an edit may offer another one).
template <typename T>
void ChangeInRounds(const std::function<std::vector<T*>()>& items, const std::function<bool(T&)>& offered,
                    const std::function<void(T&)>& change)
{
    std::vector<const T*> done;
    for (bool more = true; more;) {
        more = false;
        QCoreApplication::processEvents();
        for (T* item : items()) {
            if (std::find(done.begin(), done.end(), item) != done.end() || !offered(*item))
                continue;
            done.push_back(item);
            more = true;
            change(*item);
            QCoreApplication::processEvents();
        }
    }
}

// Every row the window offers (it applies, and its control is enabled and shows once its tabs are
// brought forward, advanced features too) gets another value. The rows whose control took none.
std::vector<std::string> ChangeEveryRow(TConfigForm& window)
{
    if (window.ShowAdvanced()->isVisible() && !window.ShowAdvanced()->isChecked())
        window.ShowAdvanced()->click();
    std::vector<std::string> unchanged;
    ChangeInRounds<const TFieldRow>(
        [&] { return window.BoundRows(); },
        [&](const TFieldRow& row) {
            return row.HasValue() && row.Applies() && row.Control()->isEnabled() && Offered(*row.Control(), window);
        },
        [&](const TFieldRow& row) {
            if (!Change(*row.Control()))
                unchanged.push_back(RowName(*row.Control(), window));
        });
    return unchanged;
}

// What a field of a dialog shows; null for a widget that is no field.
std::optional<QString> FieldText(const QWidget& field)
{
    if (auto* box = qobject_cast<const QAbstractSpinBox*>(&field))
        return box->text();
    if (auto* combo = qobject_cast<const QComboBox*>(&field))
        return combo->currentText();
    if (auto* slider = qobject_cast<const QAbstractSlider*>(&field))
        return QString::number(slider->value());
    if (auto* edit = qobject_cast<const QLineEdit*>(&field); edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
        return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&field); button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return std::nullopt;
}

// The named fields of the dialog that the user sees, in the order the dialog made them.
std::vector<QWidget*> FieldsShown(const QDialog& dialog)
{
    std::vector<QWidget*> fields;
    for (QWidget* field : dialog.findChildren<QWidget*>())
        if (!field->objectName().isEmpty() && field->isVisibleTo(&dialog) && FieldText(*field))
            fields.push_back(field);
    return fields;
}

// What each field the user sees shows, by name.
std::map<std::string, QString> Fields(const QDialog& dialog)
{
    std::map<std::string, QString> fields;
    for (const QWidget* field : FieldsShown(dialog))
        fields[RowName(*field, dialog)] = *FieldText(*field);
    return fields;
}

// Each field of the dialog the user can reach gets another value, in the dialog's order.
void ChangeEveryField(QDialog& dialog)
{
    ChangeInRounds<QWidget>(
        [&] { return FieldsShown(dialog); },
        [&](QWidget& field) { return field.isEnabled() && field.isVisibleTo(&dialog); }, [](QWidget& field) { Change(field); });
}

// Brings forward and selects the row of the list.
void SelectRow(QAbstractItemView& list, int row)
{
    ShowTabsOf(list);
    list.selectionModel()->setCurrentIndex(list.model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

class WindowRowsKept : public TFactoryWindowsTest
{
protected:
    // A transfer runs to its end; a configuration window gets InWindow's work and closes with
    // "&Close", a dialog it opens DialogWork; a question is answered Yes and kept in Said.
    WindowRowsKept()
    {
        SetDialogAnswerer([this](QDialog& dialog) {
            if (dynamic_cast<TMemoryTransferDialog*>(&dialog)) {
                EXPECT_TRUE(RunUntilClosed(dialog, 60000));
            } else if (auto* window = dynamic_cast<TConfigForm*>(&dialog); window && Work) {
                Work(*window);
                QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
            } else if (DialogWork) {
                DialogWork(dialog);
            } else {
                ADD_FAILURE() << "an edit opened " << dialog.objectName().toStdString();
                dialog.reject();
            }
        });
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Said << box.text();
            return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~WindowRowsKept() override
    {
        Project.Close();
        Reader.Close();
    }

    // Opens the module's window, lets work do its part in it and closes it.
    void InWindow(TModule& module, std::function<void(TConfigForm&)> work)
    {
        Work = std::move(work);
        EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings, Pictures.get()), int(TModalResult::mrOk));
        Work = {};
    }

    // The reader's model of the module, read from the bus with the status it reports.
    TModule& ReadBack(const TModule& module, const TSimulatedModule& simulated)
    {
        TModule& read = *Reader.Modules().GetByAddress(module.MainAddress());
        EXPECT_EQ(read.TypeId(), module.TypeId());
        EXPECT_EQ(read.Build(), module.Build());
        EXPECT_TRUE(RunTransfer(read, false));
        StatusAnswered(read, simulated);
        return read;
    }

    // The model asks the module for its status and has heard every answer.
    static void StatusAnswered(TModule& model, const TSimulatedModule& simulated)
    {
        const uint8_t address = model.MainAddress();
        const std::vector<TPacket> status = simulated.StatusFrames();
        const auto answers =
            std::count_if(status.begin(), status.end(), [&](const TPacket& frame) { return frame.Address() == address; });
        int heard = 0;
        TModuleLink link;
        link.OnReceive = [&](const TPacket& frame) { heard += frame.Address() == address; };
        model.ModuleLinks().Add(&link);
        model.RequestStatus();
        EXPECT_TRUE(WaitUntil([&] { return heard >= answers; }, 10000));
        model.ModuleLinks().Remove(&link);
    }

    // The second program.
    TProject Reader;
    QStringList Said;
    std::function<void(TConfigForm&)> Work;
    std::function<void(QDialog&)> DialogWork;
};

TEST_F(WindowRowsKept, EveryRowOfEveryWindowComesBackFromTheModuleAsSet)
{
    QuorixSimulatedBus::TServer server(0);
    OpenSimulatedProject(Project, server, Folder.filePath("Simulated.qzp"));
    ConnectAndScan(Reader, server);
    for (TModule* module : Project.Modules()) {
        if (!CanConfigureModule(*module))
            continue;
        SCOPED_TRACE(module->Caption().toStdString());
        const TSimulatedModule& simulated = *server.Bus().Modules().Module(module->MainAddress());
        TShownRows set;
        InWindow(*module, [&](TConfigForm& window) {
            for (const std::string& row : ChangeEveryRow(window))
                ADD_FAILURE() << row << " takes no other value";
            // A status between the edit and Close takes back none of it.
            const TShownRows edited = ShownRows(window);
            StatusAnswered(*module, simulated);
            const TShownRows afterStatus = ShownRows(window);
            ASSERT_EQ(afterStatus.size(), edited.size());
            for (std::size_t i = 0; i < edited.size(); ++i)
                EXPECT_EQ(Text(afterStatus[i].second), Text(edited[i].second))
                    << edited[i].first << " is undone by a status";
            ChooseAnotherProgram(window);
            set = ShownRows(window);
        });
        EXPECT_TRUE(WriteChangedMemory(nullptr, *module));

        TModule& read = ReadBack(*module, simulated);
        TShownRows shown;
        InWindow(read, [&](TConfigForm& window) { shown = ShownRows(window); });
        ASSERT_EQ(shown.size(), set.size());
        for (std::size_t i = 0; i < set.size(); ++i)
            EXPECT_EQ(Text(shown[i].second), Text(set[i].second)) << set[i].first << " is not kept";
    }
    EXPECT_TRUE(Said.isEmpty()) << Said.join(u'\n').toStdString();
}

// The push button a remote key presses: the first of the module that shows the caption.
TPushButton& PushButtonOf(TProject& project, const char* module, const char* caption)
{
    for (TModule* m : project.Modules())
        if (m->Caption() == QLatin1String(module))
            for (TChannel* channel : m->Channels())
                if (auto* button = dynamic_cast<TPushButton*>(channel); button && button->GetCaption() == QLatin1String(caption))
                    return *button;
    throw std::runtime_error(std::string(module) + " has no " + caption);
}

// A program step, a palette colour and the button a remote key presses are rows of lists, set in a
// dialog: each field of the dialog gets another value, and the second program's dialog of the same
// row shows each as it was set. The second program reads back every module the first one wrote (the
// receiver's button is another module's), or opens the project the first one saved.
TEST_F(WindowRowsKept, EveryFieldOfAListsDialogComesBackFromTheModuleAsSet)
{
    struct TCase
    {
        const char* Module;
        const char* List;
        // Opens the dialog in the first program (a new step: the list's one row) and in the second.
        const char* Set;
        const char* Shown;
        int Row;
        // A field that the project keeps, never the module.
        const char* ProjectsOwn = nullptr;
        // What the user did in the window before: the list's row is there to edit.
        std::function<void(TConfigForm&)> Before = {};
        // The second program opens the saved project instead of reading the modules.
        bool Reopened = false;
    };
    const TCase cases[] = {
        {"Garage relays", "VTP", "actAddProgramStep", "actEditProgramStep", 0},
        {"Hall edge-lit panel", "lvPalette", "actEditColor", "actEditColor", 3, "edtRemark"},
        {"Remote receiver", "VTI", "actProperties", "actProperties", 8, nullptr,
         [this](TConfigForm& window) {
             dynamic_cast<TKMQ10&>(window.Module()).IrButtons().Button(8).SetChannel(
                 &PushButtonOf(Project, "Entrance buttons", "Push button 5"));
         }},
        {"Led strips", "lvPalette", "actEditColor", "actEditColor", 3, nullptr,
         [](TConfigForm& window) { window.findChild<QRadioButton*>(QStringLiteral("rbRGBMode"))->click(); }, true},
    };
    QuorixSimulatedBus::TServer server(0);
    OpenSimulatedProject(Project, server, Folder.filePath("Simulated.qzp"));
    ConnectAndScan(Reader, server);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Module);
        const auto find = [&](TProject& project) {
            return *std::find_if(project.Modules().begin(), project.Modules().end(),
                                 [&](const TModule* m) { return m->Caption() == QLatin1String(c.Module); });
        };
        TModule* module = find(Project);
        const auto open = [&](TConfigForm& window, const char* action) {
            auto& list = *window.findChild<QAbstractItemView*>(QString::fromLatin1(c.List));
            SelectRow(list, c.Row);
            window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        };
        std::map<std::string, QString> set;
        DialogWork = [&](QDialog& dialog) {
            ChangeEveryField(dialog);
            set = Fields(dialog);
            dialog.accept();
        };
        InWindow(*module, [&](TConfigForm& window) {
            if (c.Before)
                c.Before(window);
            open(window, c.Set);
        });
        ASSERT_FALSE(set.empty());

        TProject reopened;
        TModule* read = nullptr;
        if (c.Reopened) {
            ASSERT_TRUE(Project.Save(false));
            reopened.SetFileName(Project.FileName());
            ASSERT_TRUE(reopened.Open());
            read = find(reopened);
        } else {
            for (TModule* changed : Project.Modules())
                if (changed->Memory().HasChanges()) {
                    EXPECT_TRUE(WriteChangedMemory(nullptr, *changed));
                    TModule& back = ReadBack(*changed, *server.Bus().Modules().Module(changed->MainAddress()));
                    if (changed == module)
                        read = &back;
                }
        }
        ASSERT_NE(read, nullptr);
        std::map<std::string, QString> shown;
        DialogWork = [&](QDialog& dialog) {
            shown = Fields(dialog);
            dialog.reject();
        };
        InWindow(*read, [&](TConfigForm& window) { open(window, c.Shown); });
        DialogWork = {};
        for (const auto& [name, value] : set)
            if (!c.ProjectsOwn || name != c.ProjectsOwn) {
                EXPECT_EQ(shown[name].toStdString(), value.toStdString()) << name << " is not kept";
            }
        reopened.Close();
    }
    EXPECT_TRUE(Said.isEmpty()) << Said.join(u'\n').toStdString();
}

} // namespace
