#pragma once

#include "forms/common/LinkHolder.h"

#include <QDialog>
#include <QFrame>

#include <memory>
#include <set>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace Quorix {

class TApplicationSettings;
class TConfigForm;
class TFieldBinder;
class TFieldRow;
class TModResource;
class TModule;

// Who a status dispatch comes from: the module (a status frame arrived) or the window itself
// (the one dispatch at the end of loading).
struct TStatusSource
{
    TModule* Module = nullptr;
    TConfigForm* Form = nullptr;
};

// The program's shared pictures of the configuration window the widget sits in; null outside one or
// when the window has none.
const TModResource* ResourcesOf(const QWidget& widget);

// The base of every configuration page: it loads its fields from the module model, checks them,
// saves them back, and follows the module's status.
class TConfigPart : public QFrame
{
public:
    explicit TConfigPart(QWidget* parent = nullptr);

    TModule* Module() const { return FModule; }
    // Stores the module, then ModuleAssigned.
    void SetModule(TModule* module);
    bool IsValid() { return GetIsValid(); }
    bool ShouldDestroy() const { return GetShouldDestroy(); }
    // The page is not wanted: the window removes it and its tab before anything else happens.
    void SetShouldDestroy() { FShouldDestroyChecked = true; }
    // Pages that sit inside this one; the window registers them before this page.
    void AddNestedPart(QWidget* tab, TConfigPart* part);

    virtual bool GetShouldDestroy() const { return FShouldDestroyChecked; }
    virtual bool GetIsValid() { return true; }
    // Looks up the channel or capability the page needs; raises Exception naming what is missing.
    virtual void ModuleAssigned() {}
    virtual void Load() {}
    virtual void Save() {}
    virtual void StatusChanged(const TStatusSource&) {}
    virtual void UpdateActions() {}
    virtual void OnDestroy() {}
    // Tells the user why the page is not valid.
    virtual void ShowError() {}
    // The first builds of the page's rows (a row is hidden below its build).
    virtual std::vector<int> RowGates() const { return {}; }
    // The page's bound rows; none for a page laid out by hand.
    virtual std::vector<const TFieldRow*> BoundRows() const { return {}; }
    // Whether the module's firmware has reached the build. Every build gate of the page's code is
    // asked here (a row's gate is its FromBuild), so that the window can tell the gates it checks.
    bool ReachesBuild(int firstBuild) const;
    // The builds ReachesBuild was asked for, each once and in order.
    std::vector<int> CheckedGates() const { return {FCheckedGates.begin(), FCheckedGates.end()}; }

    // Asks the page's window for its one coalesced refresh of the enabling rules (after an edit or
    // an event); nothing when the page sits in no configuration window.
    void RequestUpdate();
    // The program's shared pictures, from the page's window; null outside a window or when the
    // window has none (the page then shows no pictures). Known from ModuleAssigned on.
    const TModResource* Resources() const { return ResourcesOf(*this); }

private:
    friend class TConfigForm;
    struct TNested
    {
        QWidget* Tab;
        TConfigPart* Part;
    };

    TModule* FModule = nullptr;
    bool FShouldDestroyChecked = false;
    std::vector<TNested> FNested;
    mutable std::set<int> FCheckedGates;
};

// The window's side of its standard "Programs" tab (tabs/ makes the tab): the tab shows its advanced
// part with "Show advanced features" and draws the window's shared pictures.
class TProgramsTab
{
public:
    virtual ~TProgramsTab() = default;
    virtual void SetAdvancedMode(bool value) = 0;
    virtual void SetResources(const TModResource* resources) = 0;
};

// One registered page and the tab sheet to bring forward when it fails validation; owns neither.
struct TConfigTab
{
    QWidget* Tab;
    TConfigPart* ConfigPart;
};

// The ordered page list of one window.
class TConfigFormParts
{
public:
    void AddPart(QWidget* tab, TConfigPart* part) { FList.push_back({tab, part}); }
    const TConfigTab& Part(int index) const { return FList.at(std::size_t(index)); }
    int Count() const { return int(FList.size()); }
    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

private:
    std::vector<TConfigTab> FList;
};

// The modal configuration window of one module. It is made in two steps: the constructor (of the
// derived window too) builds the controls and declares the pages; FormCreate then registers the
// pages, gives them the module and loads them. A window whose FormCreate failed is never shown.
// There is no cancel: every close that passes validation saves the pages and serialises the
// module; the result only tells the caller whether to refresh.
class TConfigForm : public QDialog
{
public:
    TConfigForm(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigForm() override;

    // Registers the declared pages, applies the advanced mode and loads the pages; false, with
    // the error reported, when a page could not be set up.
    bool FormCreate();
    bool Created() const { return FCreated; }

    TModule& Module() const { return *FModule; }
    bool IsLoading() const { return FIsLoading; }
    const TConfigFormParts& Parts() const { return FConfigFormParts; }
    bool HasAdvancedFeatures() const { return HasOwnAdvancedMode() || FProgramsTab; }
    QTabWidget* HeadPageControl() const { return FHeadPageControl; }
    QCheckBox* ShowAdvanced() const { return FShowAdvanced; }
    QPushButton* CloseButton() const { return FOK; }

    // The window's own rows (on tabs that are no page): loaded after the pages and before the
    // window's Load, checked and saved after the pages and before the window's Save, enabled with
    // them, and asked for their gates with them.
    TFieldBinder& Binder() const { return *FBinder; }

    // A run-time page (from a tab factory or made by the derived window), registered at once.
    void AddPart(QWidget* tab, TConfigPart* part);
    // A page of the window's own design; registered by FormCreate after the run-time pages, its
    // nested pages first, unless it was marked ShouldDestroy by then.
    void DeclarePart(QWidget* tab, TConfigPart* part);
    // The standard "Programs" tab (AddProgramsHeadForm, from the derived window's constructor); the
    // window keeps it and gives it the "Show advanced features" clicks and the shared pictures.
    void SetProgramsTab(std::unique_ptr<TProgramsTab> tab);
    // A command button of the caption and object name left of "&Close".
    QPushButton* AddCommandButton(const QString& caption, const char* name);
    // The window's head page control (the first one, reset to its first page when shown).
    void SetHeadPageControl(QTabWidget* pages) { FHeadPageControl = pages; }
    // The program's shared pictures (not owned), given before FormCreate; without them the window
    // shows no pictures.
    const TModResource* Resources() const { return FResources; }
    void SetResources(const TModResource* resources);

    // The first builds of every row of the registered pages and of the window's own rows, each once
    // and in order.
    std::vector<int> RowGates() const;
    // The bound rows of the registered pages in their order, then the window's own.
    std::vector<const TFieldRow*> BoundRows() const;
    // Whether the module's firmware has reached the build. Every build gate of the window's own
    // code and of the field binders it owns is asked here.
    bool ReachesBuild(int firstBuild) const;
    // The builds that the code of the window and of its registered pages asked ReachesBuild for,
    // each once and in order: the tests open the window on each side of every one.
    std::vector<int> CheckedGates() const;

    // Validates, and when every page passes, saves and serialises; false when a page failed.
    bool ValidateParts();
    void SaveParts();

    // Runs the window: FormCreate, then modally; Rejected without showing when creation failed.
    static int Execute(TConfigForm& form);

    // One refresh of the enabling rules once control is back in the event loop, however often it
    // is asked for before.
    void ScheduleUpdate();

protected:
    // The window's own hooks, after those of the pages.
    virtual bool GetIsValid() { return true; }
    // Whether the window shows or hides controls of its own in advanced mode.
    virtual bool HasOwnAdvancedMode() const { return false; }
    virtual void ApplyAdvancedMode() {}
    virtual void Load() {}
    virtual void Save() {}
    virtual void StatusChanged(const TStatusSource&) {}
    virtual void AfterShow() {}

    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    // The pages' and the window's own enabling.
    void UpdateActions();

    // Where the derived window puts its page control(s).
    QWidget* ClientArea() const { return FClientArea; }

    // A page control of the name filling the client area.
    QTabWidget* CreateClientPages(const char* name);

private:
    void CollectParts();
    void RegisterDeclared(QWidget* tab, TConfigPart* part, bool assignModule);
    void LoadParts();
    void ModuleStatusChanged(const TStatusSource& source);
    // The focused editor writes its value before the pages save, whichever way the window closes; a
    // time box that refused what was typed says so first, and the window stays (SayTimeTypedOtherwise).
    void CommitFocusedEditor();
    // Every page control as large as its largest page and as wide as its tab row, so that switching
    // tabs never resizes the window; every column as wide as its caption.
    void FitPageControls();
    // Ctrl+Tab (step 1) and Ctrl+Shift+Tab (-1): the next or previous tab of the page control that
    // holds the focus, else of the head page control.
    void SwitchTab(int step);

    bool FIsLoading = false;
    bool FCreated = false;
    bool FSaved = false;
    QTabWidget* FHeadPageControl = nullptr;
    TConfigFormParts FConfigFormParts;
    std::vector<TConfigTab> FDeclared;
    TModule* FModule;
    const TModResource* FResources = nullptr;
    bool FUpdatePending = false;
    TModuleLinkHolder FModuleLink;
    std::unique_ptr<TProgramsTab> FProgramsTab;
    std::unique_ptr<TFieldBinder> FBinder;
    QWidget* FClientArea;
    QPushButton* FOK;
    QCheckBox* FShowAdvanced;
    QHBoxLayout* FBottomRow;
    mutable std::set<int> FCheckedGates;
};

} // namespace Quorix
