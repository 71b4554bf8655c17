// The commands of the record window: the menus, the speed bar, the record speed bar, the window and
// record-page pop-up menus, the keys the window takes before its controls, and the Help commands.
#include "controls/HelpIndex.h"
#include "controls/HelpPages.h"
#include "controls/MenuItems.h"
#include "controls/MessageBoxes.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/controls/THotSpeedBtn.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/controls/TSortButton.h"
#include "options/TAboutBox.h"
#include "security/TPasswordDlg.h"
#include "store/DatabaseFolder.h"
#include "store/TRecordTemplateList.h"
#include "TForm1.h"
#include "TSpeedBar.h"
#include "web/TBrowser.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>

namespace {

// Help context numbers that addHelp hands to help::showContext for the Help item at the foot of
// the window pop-up, the record-page pop-up and the template-panel pop-up, in that order.
constexpr int windowMenuHelpContext = 29;
constexpr int recordPageMenuHelpContext = 31;
constexpr int templatePanelHelpContext = 99;

const QString supportAddress = QStringLiteral("mailto:support@kestovan.example");
const QString homePageAddress = QStringLiteral("www.kestovan.example/");
const QString faqAddress = QStringLiteral("www.kestovan.example/faq.htm");

// Appends a Help item to the given menu. The context is captured by value, so each menu keeps its
// own number. The menu is the connection's context, so the item stops working when that menu is
// destroyed.
void addHelp(QMenu* menu, int context)
{
    menu->addAction(QStringLiteral("&Help"), menu, [context] { help::showContext(context); });
}

} // namespace

// Creates the one QAction for a Command, parented to the form, and files it in m_commands at the
// enum's integer value so command(which) finds it later. Menus, speed bar, pop-ups and keys all
// share that single action. Calling this twice for one Command replaces the slot, and the earlier
// action stays a child of the form.
QAction* TForm1::addCommand(Command which, const QString& menuText, const QString& hint,
                            const std::function<void()>& run)
{
    auto* action = new QAction(menuText, this);
    // The object name is the menu text without '&' and spaces, e.g. "&New Record" becomes
    // "NewRecord" and "Page&Up" becomes "PageUp".
    action->setObjectName(QString(menuText).remove(QLatin1Char('&')).remove(QLatin1Char(' ')));
    // An empty hint falls back to the text without '&', so "&First" gets the tool tip "First".
    action->setToolTip(hint.isEmpty() ? QString(menuText).remove(QLatin1Char('&')) : hint);
    // An empty std::function tests false. Such a command is never connected and is listed in
    // m_unbuiltCommands instead.
    if (run)
        connect(action, &QAction::triggered, this, run);
    else
        m_unbuiltCommands.append(which); // its work is not part of this program yet
    // The action starts enabled exactly when it has work to run.
    action->setEnabled(static_cast<bool>(run));
    m_commands[static_cast<size_t>(which)] = action;
    return action;
}

// Creates every command action. The menus, the speed bar, the record-page menu and handleWindowKey
// all reach the actions through command(which), so those actions must already exist when they are
// built or used. The bracketed keys in the hints are the ones handleWindowKey maps, e.g. Alt+PgUp
// runs Previous.
void TForm1::createCommands()
{
    const std::function<void()> notBuilt;
    addCommand(Command::NewRecord, QStringLiteral("&New Record"), QStringLiteral("Add New Record"),
               [this] { NewRecord(); });
    addCommand(Command::LoadDatabase, QStringLiteral("&Load Database"),
               QStringLiteral("Load Another Database"), [this] { runLoadDatabase(); });
    addCommand(Command::Print, QStringLiteral("&Print"), QStringLiteral("Create and Print Reports or Labels"),
               [this] { runPrint(); });
    addCommand(Command::TableView, QStringLiteral("&Table View"),
               QStringLiteral("View Database in Table Format"), [this] { runTableView(); });
    addCommand(Command::HtmlReport, QStringLiteral("&HTML Report"), QStringLiteral("Generate HTML Report"),
               [this] { runHtmlWizard(); });
    addCommand(Command::Exit, QStringLiteral("&Exit"), QStringLiteral("Program Shutdown [Alt+F4]"),
               [this] { exitProgram(); });
    addCommand(Command::Find, QStringLiteral("&Find"), QStringLiteral("Find Text"),
               [this] { runFindDialog(); });
    addCommand(Command::Replace, QStringLiteral("&Replace"), QStringLiteral("Replace Text"),
               [this] { runReplaceDialog(); });
    addCommand(Command::Options, QStringLiteral("&Options"), QStringLiteral("Set Options"),
               [this] { runOptions(); });
    // The four page moves pass no hint, so each tool tip is its text without '&', e.g. "PageDown".
    addCommand(Command::First, QStringLiteral("&First"), QString(), [this] { FirstPage(); });
    addCommand(Command::PageUp, QStringLiteral("Page&Up"), QString(), [this] { PriorPage(); });
    addCommand(Command::PageDown, QStringLiteral("Page&Down"), QString(), [this] { NextPage(); });
    addCommand(Command::Last, QStringLiteral("&Last"), QString(), [this] { LastPage(); });
    addCommand(Command::Previous, QStringLiteral("&Previous"), QStringLiteral("Previous Record [Alt+PgUp]"),
               [this] { PreviousRecord(); });
    addCommand(Command::Next, QStringLiteral("&Next"), QStringLiteral("Next Record [Alt+PgDn]"),
               [this] { NextRecord(); });
    addCommand(Command::Export, QStringLiteral("&Export"), QString(), [this] { runExport(); });
    addCommand(Command::Import, QStringLiteral("&Import"), QString(), [this] { runImport(); });
    // The password change works on the running session, with the form as parent.
    addCommand(Command::Password, QStringLiteral("&Password"), QStringLiteral("Change Password"),
               [this] { PasswordCommand(m_session, this); });
    addCommand(Command::Maintenance, QStringLiteral("&Maintenance"),
               QStringLiteral("Database Maintenance Functions"), [this] { runMaintenance(); });
    addCommand(Command::Filter, QStringLiteral("&Filter"), QStringLiteral("Define/Use Filter"),
               [this] { runFilterDialog(); });
    addCommand(Command::Sort, QStringLiteral("&Sort"), QStringLiteral("Sort Data"),
               [this] { runSortDialog(); });
    addCommand(Command::Summary, QStringLiteral("S&ummary"), QStringLiteral("Display Summary"),
               [this] { runSummary(); });
    // The help context is read from the form's "helpContext" dynamic property when the command
    // runs, not when it is built, so the current value is used. If the property is unset, toInt()
    // gives 0.
    addCommand(Command::HelpContents, QStringLiteral("&Help Contents"), QString(),
               [this] { help::showContext(property("helpContext").toInt()); });
    addCommand(Command::Tips, QStringLiteral("&Tips"), QString(), [this] { showTips(); });
    addCommand(Command::Manual, QStringLiteral("&Manual"), QString(), [this] { openManual(); });
    // Home Page and Online FAQ both go through openWebPage and differ only in the address.
    addCommand(Command::HomePage, QStringLiteral("Home &Page"), QString(),
               [this] { openWebPage(homePageAddress); });
    addCommand(Command::OnlineFaq, QStringLiteral("&Online FAQ"), QString(),
               [this] { openWebPage(faqAddress); });
    addCommand(Command::EmailSupport, QStringLiteral("&Email Support"), QString(),
               [this] { emailSupport(); });
    addCommand(Command::About, QStringLiteral("&About"), QString(), [this] { showAbout(); });
    addCommand(Command::PrintRecord, QStringLiteral("P&rint Record"),
               QStringLiteral("Print Current Record [Alt+P]"), [this] { runPrintRecord(); });
    addCommand(Command::DeleteRecord, QStringLiteral("&Delete Record"),
               QStringLiteral("Delete Current Record [Alt+Del]"), [this] { DeleteCurrentRecord(); });
    addCommand(Command::CopyRecord, QStringLiteral("&Copy Record"),
               QStringLiteral("Copy Current Record [Alt+C]"), [this] { CopyCurrentRecord(); });
    addCommand(Command::PasteRecord, QStringLiteral("&Paste Record"),
               QStringLiteral("Paste Into Current Record [Alt+T]"), [this] { PasteIntoCurrentRecord(); });
    addCommand(Command::UndoChanges, QStringLiteral("&Undo Changes"), QStringLiteral("Undo Changes [Alt+U]"),
               [this] { UndoChanges(); });
    addCommand(Command::Synchronize, QStringLiteral("S&ynchronize"),
               QStringLiteral("Show the Current Record in the Record List [Alt+Y]"),
               [this] { Synchronize(); });

    // A dialog gives the focus back to the record list, on the record the form shows.
    for (Command which :
         {Command::LoadDatabase, Command::Print, Command::TableView, Command::HtmlReport, Command::Options,
          Command::Export, Command::Import, Command::Password, Command::Maintenance, Command::Filter,
          Command::Sort, Command::Summary, Command::HelpContents, Command::Tips, Command::Manual,
          Command::EmailSupport, Command::About, Command::PrintRecord})
        connect(command(which), &QAction::triggered, this, &TForm1::focusSelectedRecordButton);

    // Icons for the record commands that the record-page menu and the keys share. The icon is set
    // on the action itself, so every place showing the action shows it. The speed bar gives its
    // own buttons separate icons.
    const struct
    {
        Command command;
        QStyle::StandardPixmap glyph;
    } glyphs[] = {
        {Command::PrintRecord, QStyle::SP_FileDialogDetailedView},
        {Command::DeleteRecord, QStyle::SP_TrashIcon},
        {Command::CopyRecord, QStyle::SP_FileDialogNewFolder},
        {Command::PasteRecord, QStyle::SP_DialogApplyButton},
        {Command::UndoChanges, QStyle::SP_BrowserReload},
        {Command::Synchronize, QStyle::SP_FileDialogToParent},
        {Command::Previous, QStyle::SP_ArrowBack},
        {Command::Next, QStyle::SP_ArrowForward},
    };
    // Icons come from the form's style as it stands at this call. Every command listed here was
    // added above, so command(which) is filled.
    for (const auto& [which, glyph] : glyphs)
        command(which)->setIcon(style()->standardIcon(glyph));
}

// Builds the menu bar: File, Search, Options, Move, Advanced and Help, in that order. The same
// shared actions are added here, so enabling or disabling a command changes its menu item,
// speed-bar button and key at once.
void TForm1::buildMenus()
{
    // Appends the listed commands' actions to the menu in the order given.
    auto add = [this](QMenu* menu, std::initializer_list<Command> items) {
        for (Command which : items)
            menu->addAction(command(which));
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file,
        {Command::NewRecord, Command::LoadDatabase, Command::Print, Command::TableView, Command::HtmlReport});
    file->addSeparator();
    add(file, {Command::Exit});
    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    add(search, {Command::Find, Command::Replace});
    // Options is added to the bar as a plain action, so it runs on click and has no drop-down.
    menuBar()->addAction(command(Command::Options));
    QMenu* move = menuBar()->addMenu(QStringLiteral("&Move"));
    add(move, {Command::First, Command::PageUp, Command::PageDown, Command::Last});
    move->addSeparator();
    add(move, {Command::Previous, Command::Next});
    QMenu* advanced = menuBar()->addMenu(QStringLiteral("&Advanced"));
    add(advanced, {Command::Export, Command::Import});
    advanced->addSeparator();
    add(advanced, {Command::Password, Command::Maintenance});
    advanced->addSeparator();
    add(advanced, {Command::Filter, Command::Sort, Command::Summary});
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    add(helpMenu, {Command::HelpContents, Command::Tips, Command::Manual});
    helpMenu->addSeparator();
    add(helpMenu, {Command::HomePage, Command::OnlineFaq, Command::EmailSupport});
    helpMenu->addSeparator();
    add(helpMenu, {Command::About});
}

// Fills the speed bar with two pages, "Standard" and "Advanced". Each button is tied to a
// command's shared action, with its own short caption and icon taken from the form's style.
void TForm1::buildSpeedBar()
{
    const struct
    {
        Command command;
        const char* caption;
        QStyle::StandardPixmap glyph;
    } standard[] =
        {
            {Command::NewRecord, "New", QStyle::SP_FileIcon},
            {Command::LoadDatabase, "Load", QStyle::SP_DialogOpenButton},
            {Command::Print, "Print", QStyle::SP_FileDialogDetailedView},
            {Command::TableView, "Table", QStyle::SP_FileDialogListView},
            {Command::HtmlReport, "HTML", QStyle::SP_DriveNetIcon},
            {Command::Find, "Find", QStyle::SP_FileDialogContentsView},
            {Command::Replace, "Replace", QStyle::SP_BrowserReload},
            {Command::Options, "Options", QStyle::SP_ComputerIcon},
            {Command::Exit, "Exit", QStyle::SP_DialogCloseButton},
        },
      advanced[] = {
          {Command::Export, "Export", QStyle::SP_ArrowRight},
          {Command::Import, "Import", QStyle::SP_ArrowLeft},
          {Command::Password, "Password", QStyle::SP_MessageBoxWarning},
          {Command::Maintenance, "Maintenance", QStyle::SP_DriveHDIcon},
          {Command::Filter, "Filter", QStyle::SP_FileDialogInfoView},
          {Command::Sort, "Sort", QStyle::SP_ArrowDown},
          {Command::Summary, "Summary", QStyle::SP_FileDialogDetailedView},
      };
    // addPage returns the page index that addButton needs for the buttons that follow.
    const int standardPage = m_speedBar->addPage(QStringLiteral("Standard"));
    for (const auto& [which, caption, glyph] : standard)
        m_speedBar->addButton(standardPage, command(which), QString::fromLatin1(caption),
                              style()->standardIcon(glyph));
    const int advancedPage = m_speedBar->addPage(QStringLiteral("Advanced"));
    for (const auto& [which, caption, glyph] : advanced)
        m_speedBar->addButton(advancedPage, command(which), QString::fromLatin1(caption),
                              style()->standardIcon(glyph));
}

// Adds a checkable item that writes value into one integer option when chosen. Only the option's
// address is kept, so the option must stay at that address for as long as the item can be
// triggered. Placement-only options re-run LayoutWindow; the rest run ApplyViewOptions. For
// example, "Show Only Menus" stores 1 in menusAndSpeedBars and then applies the view options.
QAction* TForm1::addViewChoice(QMenu* menu, const QString& text, int& option, int value, bool placementOnly)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    // The lambda and the check predicate both read and write the option through this pointer
    // rather than through a copy.
    int* stored = &option;
    // The form is the connection's context, so the slot is dropped when the form is destroyed.
    connect(action, &QAction::triggered, this, [this, stored, value, placementOnly] {
        *stored = value;
        if (placementOnly)
            LayoutWindow();
        else
            ApplyViewOptions();
    });
    // The pair lets prepareWindowMenu recompute the check mark from the option's current value.
    // The items are not in an exclusive group, so this refresh is what keeps one mark per option.
    m_viewChoices.append({action, [stored, value] { return *stored == value; }});
    return action;
}

// Builds the window pop-up shown by F2 and by a right-click on the client area. Each choice edits
// a field of the session's database settings.
void TForm1::buildWindowMenu()
{
    // options is a reference into m_session, so the choices below change the live settings.
    settings::DatabaseSettings& options = m_session.database;
    m_windowMenu = new QMenu(this);
    m_windowMenu->setObjectName(QStringLiteral("WindowMenu"));
    QMenu* bars = m_windowMenu->addMenu(QStringLiteral("&Menus And SpeedBars"));
    addViewChoice(bars, QStringLiteral("Show Both"), options.menusAndSpeedBars, 0, false);
    addViewChoice(bars, QStringLiteral("Show Only Menus"), options.menusAndSpeedBars, 1, false);
    addViewChoice(bars, QStringLiteral("Show Only Speed Bars"), options.menusAndSpeedBars, 2, false);
    bars->addSeparator();
    addViewChoice(bars, QStringLiteral("Speed Bar At The Top"), options.speedBarLocation, 0, true);
    addViewChoice(bars, QStringLiteral("Speed Bar At The Bottom"), options.speedBarLocation, 1, true);
    QMenu* letters = m_windowMenu->addMenu(QStringLiteral("&Letter Tabs"));
    // Letter tabs map "Enabled" to 0 and "Disabled" to 1. The choice goes through
    // setLetterTabsOption rather than a plain write.
    for (const auto& [caption, value] : {std::pair{"Enabled", 0}, std::pair{"Disabled", 1}}) {
        QAction* choice = letters->addAction(QString::fromLatin1(caption));
        choice->setCheckable(true);
        connect(choice, &QAction::triggered, this, [this, value] { setLetterTabsOption(value); });
        // options is itself a reference, so this capture reaches m_session.database and not a
        // local.
        m_viewChoices.append({choice, [&options, value] { return options.letterTabs == value; }});
    }
    letters->addSeparator();
    addViewChoice(letters, QStringLiteral("Display In Center"), options.letterTabsLocation, 0, true);
    addViewChoice(letters, QStringLiteral("Display On Right Side"), options.letterTabsLocation, 1, true);
    QMenu* hints = m_windowMenu->addMenu(QStringLiteral("H&int Messages"));
    addViewChoice(hints, QStringLiteral("Show"), options.hintMessages, 0, false);
    addViewChoice(hints, QStringLiteral("Hide"), options.hintMessages, 1, false);
    QMenu* deleteMode = m_windowMenu->addMenu(QStringLiteral("&Record Delete Mode"));
    // Delete mode is passed as placement-only, so choosing it only re-runs LayoutWindow.
    addViewChoice(deleteMode, QStringLiteral("Ask User To Confirm"), options.recordDeleteMode, 0, true);
    addViewChoice(deleteMode, QStringLiteral("Immediate Delete"), options.recordDeleteMode, 1, true);
    m_windowMenu->addSeparator();
    addHelp(m_windowMenu, windowMenuHelpContext);
    // Check marks are recomputed on each opening, so a change made elsewhere, e.g. in Options,
    // shows at once.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TForm1::prepareWindowMenu);
}

// Checks each choice whose predicate holds. With menusAndSpeedBars at 2, only "Show Only Speed
// Bars" is checked among the three bar choices. A value matching no choice leaves that group
// unchecked.
void TForm1::prepareWindowMenu()
{
    for (const auto& [action, isCurrent] : m_viewChoices)
        action->setChecked(isCurrent());
}

// Builds the record-page pop-up shown by F4 and by a right-click on the right pane. Its two
// submenus are filled each time it opens. The six record commands are the shared actions, so they
// are enabled exactly when their keys work.
void TForm1::buildRecordPageMenu()
{
    m_recordPageMenu = new QMenu(this);
    m_recordPageMenu->setObjectName(QStringLiteral("RecordPageMenu"));
    m_replaceMenu = m_recordPageMenu->addMenu(QStringLiteral("R&eplace Record With Template"));
    m_saveTemplateItem = m_recordPageMenu->addAction(QStringLiteral("&Save Record To Template"), this,
                                                     &TForm1::saveRecordToTemplate);
    m_recordPageMenu->addSeparator();
    m_copyBufferMenu = m_recordPageMenu->addMenu(QStringLiteral("&View Copy Buffer"));
    m_recordPageMenu->addSeparator();
    for (Command which : {Command::PasteRecord, Command::CopyRecord, Command::UndoChanges,
                          Command::DeleteRecord, Command::PrintRecord, Command::Synchronize})
        m_recordPageMenu->addAction(command(which));
    m_recordPageMenu->addSeparator();
    addHelp(m_recordPageMenu, recordPageMenuHelpContext);
    connect(m_recordPageMenu, &QMenu::aboutToShow, this, &TForm1::prepareRecordPageMenu);
}

// Runs on each opening, so the template list, the save item and the copy buffer's values reflect
// the moment the menu appears.
void TForm1::prepareRecordPageMenu()
{
    // The replace submenu is rebuilt, and enabled only while Delete Record is enabled.
    fillReplaceMenu(m_replaceMenu);
    // An empty record cannot be saved as a template.
    m_saveTemplateItem->setEnabled(!IsRecordEmpty());
    // The copy buffer's values, when there is something to paste and the run may paste it.
    m_copyBufferMenu->clear();
    // The copy-buffer submenu is cleared first, so old values never remain. It shows only outside
    // read-only mode and while the session says the buffer holds a record.
    const bool showBuffer = !m_session.isReadOnlyMode() && m_session.copyBufferHoldsRecord;
    m_copyBufferMenu->menuAction()->setVisible(showBuffer);
    dbase::Table& buffer = m_database->copyBuffer();
    // The buffer table must also be open, and it is moved to its first row before FillValueList
    // reads the values.
    if (showBuffer && buffer.isOpen()) {
        buffer.first();
        FillValueList(m_copyBufferMenu, buffer);
    }
}

// Shared by the F4 key and the right pane's context menu.
void TForm1::showRecordPageMenu(const QPoint& globalPos)
{
    m_recordPageMenu->popup(globalPos);
}

// Builds two menus. The template button's drop-down picks the template for new records and is
// refilled each time it opens. The status bar's pop-up offers replace and save.
void TForm1::buildTemplateMenu()
{
    m_templateMenu = new QMenu(this);
    m_templateMenu->setObjectName(QStringLiteral("TemplateMenu"));
    connect(m_templateMenu, &QMenu::aboutToShow, this, &TForm1::fillTemplateMenu);
    // The drop-down opens 10 px right and down from the button's top-left corner.
    connect(m_templateButton, &QToolButton::clicked, this,
            [this] { m_templateMenu->popup(m_templateButton->mapToGlobal(QPoint(10, 10))); });

    m_templatePanelMenu = new QMenu(this);
    m_templatePanelMenu->setObjectName(QStringLiteral("TemplatePanelMenu"));
    QMenu* replace = m_templatePanelMenu->addMenu(QStringLiteral("&Replace Record With Template"));
    QAction* saveTemplate = m_templatePanelMenu->addAction(QStringLiteral("&Save Record To Template"), this,
                                                           &TForm1::saveRecordToTemplate);
    m_templatePanelMenu->addSeparator();
    addHelp(m_templatePanelMenu, templatePanelHelpContext);
    // replace and saveTemplate are owned by m_templatePanelMenu, which is also the sender, so the
    // pointers the lambda captures live as long as the connection.
    connect(m_templatePanelMenu, &QMenu::aboutToShow, this, [this, replace, saveTemplate] {
        fillReplaceMenu(replace);
        saveTemplate->setEnabled(!IsRecordEmpty());
    });
}

// Rebuilds the drop-down: a disabled heading, the blank entry, then each name from the template
// list if one is loaded. With templates A and B, it reads heading, blank, A, B.
void TForm1::fillTemplateMenu()
{
    m_templateMenu->clear();
    m_templateMenu->addAction(QStringLiteral("Templates For Adding New Records:"))->setEnabled(false);
    // The blank entry comes first, even when no template list exists.
    QStringList names{store::TRecordTemplateList::BlankName};
    if (m_recordTemplates)
        names += m_recordTemplates->Names();
    for (const QString& name : names)
        m_templateMenu->addAction(name, this, [this, name] { setNewRecordTemplate(name); });
}

// Same name list as the drop-down, but a chosen name replaces the current record through
// ReplaceWithTemplate.
void TForm1::fillReplaceMenu(QMenu* menu)
{
    menu->clear();
    QStringList names{store::TRecordTemplateList::BlankName};
    if (m_recordTemplates)
        names += m_recordTemplates->Names();
    for (const QString& name : names)
        menu->addAction(name, this, [this, name] { ReplaceWithTemplate(name); });
    // The whole submenu follows Delete Record's enabled state.
    menu->menuAction()->setEnabled(command(Command::DeleteRecord)->isEnabled());
}

QString TForm1::newRecordTemplate() const
{
    return m_newRecordTemplate;
}

// The right pane is laid out again after the name is stored, so the pane reflects the new choice.
void TForm1::setNewRecordTemplate(const QString& name)
{
    m_newRecordTemplate = name;
    layoutRightPane();
}

// Takes keys before the focused control and returns true when the key is used. The cases are tried
// in order: Tab, Ctrl, Ctrl+Alt letters, Alt, F2, then F3 to F8 with no modifier.
bool TForm1::handleWindowKey(QKeyEvent* event)
{
    // Only Ctrl, Alt, Shift and Meta count. Keypad and group-switch bits are masked off, so Ctrl
    // with the keypad's PageUp still compares equal to ControlModifier.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    const int key = event->key();
    // A disabled command is not run, but its key still counts as used, so it never reaches the
    // focused control.
    auto run = [this](Command which) {
        if (command(which)->isEnabled())
            command(which)->trigger();
        return true;
    };
    // Tab moves between record fields, backward on Backtab or Shift. If focus is not inside a
    // field, the result is false and Qt's own focus chain handles the key. Ctrl+Tab falls to the
    // Ctrl switch and is not used.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(modifiers & Qt::ControlModifier)) {
        QWidget* field = fieldOf(QApplication::focusWidget());
        return field && moveToTabTarget(field, key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier));
    }
    // Exact equality: Ctrl+Shift+N matches neither this case nor any later one.
    if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_N:
            return run(Command::NewRecord);
        case Qt::Key_F:
            return run(Command::Find);
        case Qt::Key_O:
            return run(Command::Options);
        case Qt::Key_P:
            return run(Command::Print);
        case Qt::Key_PageUp:
            return run(Command::PageUp);
        case Qt::Key_PageDown:
            return run(Command::PageDown);
        case Qt::Key_End:
            return run(Command::Last);
        case Qt::Key_Home:
            return run(Command::First);
        case Qt::Key_G:
            // Ctrl+G clicks the third navigation button directly, not through a command action.
            m_navigationButtons[2]->click();
            return true;
        default:
            return false;
        }
    }
    // Letters map in order, e.g. Key_D gives 'A' + 3 = 'D'. The key counts as used even when
    // letter tabs are off.
    if (modifiers == (Qt::ControlModifier | Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (LetterTabsActive())
            SelectLetter(static_cast<char>('A' + (key - Qt::Key_A)));
        return true;
    }
    if (modifiers == Qt::AltModifier) {
        // Alt+1 to Alt+9 give record pages 1 to 9, e.g. Alt+3 calls showRecordPage(3). Alt+0 falls
        // through to the switch and is not used.
        if (key >= Qt::Key_1 && key <= Qt::Key_9) {
            showRecordPage(key - Qt::Key_0);
            return true;
        }
        switch (key) {
        case Qt::Key_PageUp:
            return run(Command::Previous);
        case Qt::Key_PageDown:
            return run(Command::Next);
        case Qt::Key_Delete:
            return run(Command::DeleteRecord);
        case Qt::Key_C:
            return run(Command::CopyRecord);
        case Qt::Key_T:
            return run(Command::PasteRecord);
        case Qt::Key_U:
            return run(Command::UndoChanges);
        case Qt::Key_P:
            return run(Command::PrintRecord);
        case Qt::Key_Y:
            return run(Command::Synchronize);
        default:
            return false;
        }
    }
    // F2 opens the window pop-up 50 px right and 100 px down from the frame's top-left corner.
    if (modifiers == Qt::NoModifier && key == Qt::Key_F2) {
        m_windowMenu->popup(frameGeometry().topLeft() + QPoint(50, 100));
        return true;
    }
    // Any other mix, e.g. Shift alone, is left to the control.
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key) {
    // indexOf gives -1 when the focus is not a record button, and std::max turns that into 0, the
    // first button. With no buttons nothing opens, but the key is still used. The menu opens at
    // the button's top-right corner.
    case Qt::Key_F3: {
        // The focused record button's pop-up, or the first button's.
        const auto focused = static_cast<int>(
            m_listButtons.indexOf(qobject_cast<TFormatedButton*>(QApplication::focusWidget())));
        const int index = std::max(0, focused);
        if (index < m_listButtons.size()) {
            QWidget* button = m_listButtons[index];
            showRecordMenu(index, button->mapToGlobal(QPoint(button->width(), 0)));
        }
        return true;
    }
    case Qt::Key_F4:
        // F4 to F8 open, in turn, the record-page menu, the header's pop-up and the sort bar's
        // primary, secondary and filter menus.
        showRecordPageMenu(m_rightPane->mapToGlobal(QPoint(10, 10)));
        return true;
    case Qt::Key_F5:
        m_header->showPopupMenu(m_header->mapToGlobal(QPoint(10, m_header->height())));
        return true;
    case Qt::Key_F6:
        m_sortBar->popupPrimaryMenu();
        return true;
    case Qt::Key_F7:
        m_sortBar->popupSecondaryMenu();
        return true;
    case Qt::Key_F8:
        m_sortBar->popupFilterMenu();
        return true;
    default:
        return false;
    }
}

// Sees events of every widget it is installed on. A true result stops the event; anything not
// handled here goes on to QMainWindow::eventFilter.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only widgets whose top-level window is this form have their keys taken, so a dialog's
        // keys reach the dialog.
        if (widget && widget->window() == this && handleWindowKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    // hintMessages is the option written by the Hint Messages choices: 0 from Show and 1 from
    // Hide.
    case QEvent::ToolTip:
        // Hints hidden: no tool tip shows, in this window or any other.
        if (m_session.database.hintMessages == 1)
            return true;
        break;
    case QEvent::Resize:
        // A resize of the client area lays out the whole window. A widget carrying a "pageLayout"
        // property stretches that page. Either way the resize still reaches the widget.
        if (watched == m_client)
            LayoutWindow();
        else if (widget && widget->property("pageLayout").isValid())
            stretchPage(widget->property("pageLayout").toInt());
        break;
    // Right-clicks on the client area, the right pane and the status bar open their own pop-ups
    // and are consumed. Other widgets keep their own context menus.
    case QEvent::ContextMenu: {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        if (watched == m_client) {
            m_windowMenu->popup(at);
            return true;
        }
        if (watched == m_rightPane) {
            showRecordPageMenu(at);
            return true;
        }
        if (watched == m_statusBar) {
            m_templatePanelMenu->popup(at);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Connected after each command's run function, and Qt calls slots in connection order, so focus
// returns only once the command's work has finished. A negative or out-of-range selection, or a
// hidden form, sets no focus.
void TForm1::focusSelectedRecordButton()
{
    if (isVisible() && m_selectedButton >= 0 && m_selectedButton < m_listButtons.size())
        m_listButtons[m_selectedButton]->setFocus(Qt::OtherFocusReason);
}

// An installed exit handler takes over from closing the window.
void TForm1::exitProgram()
{
    if (m_exitHandler)
        m_exitHandler();
    else
        close();
}

// The path is the help folder, a '/', and the contents page.
void TForm1::openManual()
{
    // The manual is the help pages, read in the user's browser.
    const QString path = help::helpFolder() + QLatin1Char('/') + help::ContentsPage;
    web::TBrowser browser(this);
    // The error is shown only when opening failed and a browser was found. With no browser, no
    // message comes from here.
    if (!browser.OpenFile(path) && browser.BrowserFound)
        messages::error(this, QStringLiteral("Could not load the manual: ") + path +
                                  QStringLiteral(" is missing."));
}

// The browser object lives only for this call. Open's result is not checked, so a failure shows
// nothing here.
void TForm1::openWebPage(const QString& address)
{
    web::TBrowser browser(this);
    browser.Address = address;
    browser.Open();
}

void TForm1::emailSupport()
{
    // The mailto URL goes to the system's mail handler, and a false return from openUrl shows the
    // error.
    if (!QDesktopServices::openUrl(QUrl(supportAddress)))
        messages::error(this,
                        QStringLiteral("Could not locate your email client software!\nMake sure you have "
                                       "selected Email software in Internet Properties (Programs page)."));
}

// Modal: the call returns when the About box is closed.
void TForm1::showAbout()
{
    TAboutBox about(this);
    about.exec();
}
