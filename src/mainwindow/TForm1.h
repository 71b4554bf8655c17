#pragma once

#include "mainwindow/controls/FieldInfo.h"
#include "RecordPageGeometry.h"
#include "settings/DatabaseSettings.h"
#include "store/Session.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TColorButton;
class TEditMenu;
class TFindDlg;
class TLogForm;
class TFormatedButton;
class TReplaceDlg;
class HeaderTemplateContent;
class TKestoHeader;
class TMultiMediaEdit;
class TSortButton;
class TSpeedBar;
class TSplitControl;
class THotSpeedBtn;

namespace dbase {
class Table;
}
namespace store {
class DatabaseFolder;
class Prompts;
class TFilterTemplateList;
class THeaderTemplateList;
class TIndex;
class TLabelTemplateList;
class TRecordTemplateList;
} // namespace store
namespace settings {
struct SortSettings;
}
namespace search {
struct SearchField;
class TFilterList;
} // namespace search
namespace security {
class ActivityLog;
}
namespace options {
struct OptionValues;
}
namespace printing {
class TLabelRec;
class TReportRec;
} // namespace printing

// The record window engine: one record of the current table on the record pages, and the cycle of
// loading, editing and saving it, inside the frame of the window (speed bar, left pane, letter column,
// right pane, splitter grip) with its menus and commands. It knows nothing about stamps: the concrete form
// hands it a function that builds the record pages, and it discovers the fields from the controls it
// finds there.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    using RecordPagesBuilder = void (*)(QTabWidget* pages);

    // The commands of the menus, the speed bar and the record speed bar.
    enum class Command
    {
        NewRecord,
        LoadDatabase,
        Print,
        TableView,
        HtmlReport,
        Exit,
        Find,
        Replace,
        Options,
        First,
        PageUp,
        PageDown,
        Last,
        Previous,
        Next,
        Export,
        Import,
        Password,
        Maintenance,
        Filter,
        Sort,
        Summary,
        HelpContents,
        Tips,
        Manual,
        HomePage,
        OnlineFaq,
        EmailSupport,
        About,
        PrintRecord,
        DeleteRecord,
        CopyRecord,
        PasteRecord,
        UndoChanges,
        Synchronize,
        Count
    };

    static constexpr int minimumWindowWidth = 400;
    static constexpr int minimumWindowHeight = 300;
    static constexpr int minimumLeftPaneWidth = 180;
    static constexpr int letterColumnWidth = 24;
    static constexpr int creationRightPaneMinimum = 280;
    static constexpr int rightPaneMinimum = 230;
    // The tag of a window that another window stands in for; its next show skips the first-show work.
    static constexpr int standInTag = 1000;

    TForm1(store::Session& session, RecordPagesBuilder buildPages, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by the program body: closing the window ends the run unless the tray keeps it.
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    // Set by the program body: Exit ends the run (without one, Exit closes the window).
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }
    // Set by the program body: the run's one activity log, which Replace writes through (without one,
    // nothing is logged).
    void setActivityLog(security::ActivityLog* log) { m_activityLog = log; }
    // Set by the program body: runs after the Options window's changes are in force (the tray icon).
    void setOptionsAppliedHandler(std::function<void()> handler)
    {
        m_optionsAppliedHandler = std::move(handler);
    }
    // The Tips window, as the Help menu and the start of the run show it.
    void showTips();
    // Set by the program body: the run's "Maintenance Log" window, which the maintenance window logs
    // through and shows.
    void setLogWindow(TLogForm* window) { m_logWindow = window; }
    // True when the database could not be opened and the window is about to close itself.
    bool failedToOpen() const { return m_failedToOpen; }

    // --- Fields and captions ---------------------------------------------------------------------------
    void DiscoverFields();
    void ApplyCaptions();
    void ApplyDateFormats();
    // False when a damaged memo stopped the transfer; the caller then leaves the rest of the record.
    bool LoadFieldFromColumn(QWidget* control, int column, dbase::Table& table);
    bool StoreFieldToColumn(QWidget* control, int column, dbase::Table& table);
    const QList<QWidget*>& fieldControls() const { return m_fields; }
    const QList<QWidget*>& captionLabels() const { return m_captionLabels; }
    QTabWidget* recordPages() const { return m_pages; }

    // --- The record cycle ------------------------------------------------------------------------------
    void GoToRecord(int index);
    void ShowRecord(int position);
    bool SaveCurrentRecord();
    bool PostCurrentRecord(dbase::Table& table);
    void LoadRecordIntoForm(dbase::Table& table);
    void ClearForm();
    bool IsRecordEmpty() const;
    // Whether a field, or any, holds another value than the one loaded into it (or cleared for a new
    // record) or last posted from it.
    bool IsFieldChanged(int fieldIndex) const;
    bool IsRecordChanged() const;
    // Saves before a dialog command opens; false: the command must not run.
    bool SaveBeforeCommand();
    // Reopens the edit table on the browse table's file and shows the first record of the range.
    void ReloadView();
    // The session ends and nobody can answer: the record is saved as it stands, and the close that
    // follows asks nothing.
    void endSession();

    // --- Record commands -------------------------------------------------------------------------------
    void NewRecord();
    void UndoChanges();
    void DeleteCurrentRecord();
    void CopyCurrentRecord();
    void PasteIntoCurrentRecord();
    void NextRecord();
    void PreviousRecord();
    void Synchronize();
    // The template button's choice: "Blank" or the name of a record template.
    QString newRecordTemplate() const;
    void setNewRecordTemplate(const QString& name);
    // Replaces the form's values by a record template's ("Blank" empties the form); they are written on
    // the next save.
    void ReplaceWithTemplate(const QString& name);
    // One item per column of the table's current row from the first form field on, as Quick View and
    // View Copy Buffer list them.
    void FillValueList(QMenu* menu, const dbase::Table& table);
    // The Find window marks the field it found: its page comes to front, it takes the focus (unless the
    // run is read-only) and shows in red and yellow; in a memo the found text is selected.
    void HighlightFoundField(int fieldIndex, const QString& foundText = QString());

    // --- Record list, letter tabs and sort order -----------------------------------------------------
    void FillRecordButtons();
    void RefreshRecordList();
    void SelectLetter(char letter);
    void CountLetters();
    void ResetLetterState();
    bool LetterTabsActive() const;
    void FirstPage();
    void LastPage();
    void NextPage();
    void PriorPage();
    // The sort bar's and the Sort dialog's choice: saved first, then put in force.
    void ApplySortChange(const settings::SortSettings& chosen);
    store::TIndex& sortOrder() const { return *m_index; }
    int pageSize() const { return m_pageSize; }
    int pageOffset() const { return m_pageOffset; }
    char currentLetter() const { return m_letter; }
    int letterCount(char letter) const;
    const QList<TFormatedButton*>& recordListButtons() const { return m_listButtons; }
    const QList<TColorButton*>& letterTabs() const { return m_letterButtons; }

    // --- Databases and stand-in windows ----------------------------------------------------------------
    // Loads another record table, after saving the current record; nothing happens for the table that is
    // open. False when the record could not be saved or the table could not be opened.
    bool LoadChosenDatabase(const QString& folder, const QString& fileName);
    // Another window takes this one's place (the table view, the HTML wizard): the record is saved, the
    // window hides with the stand-in tag, the edit table closes, and the browse table numbers its new rows
    // when they are posted. Afterwards everything is put back and the first record is shown. False when
    // the record could not be saved; the stand-in then does not run.
    bool RunInPlaceOfWindow(const std::function<void(dbase::Table& browse)>& standIn);

    // --- Frame, colours and fonts ----------------------------------------------------------------------
    void LayoutWindow();
    void ApplyViewOptions();
    void ApplyColors();
    void ApplyFonts();
    // "Set Colors" on the slots from firstSlot on, one item each; OK writes "color.lst" and applies the
    // colours when a slot of the group changed. True when that happened.
    bool ShowColorDialog(int firstSlot, const QString& groupCaption, const QStringList& itemCaptions);
    // The font dialog on one of the three fonts; OK stores it and applies the fonts.
    void ChooseFont(settings::DatabaseSettings::FontRole role);
    QFont fontOf(settings::DatabaseSettings::FontRole role) const;

    QAction* command(Command which) const { return m_commands[static_cast<size_t>(which)]; }
    QMenu* windowMenu() const { return m_windowMenu; }
    QMenu* recordPageMenu() const { return m_recordPageMenu; }
    TSpeedBar* speedBar() const { return m_speedBar; }
    QWidget* leftPane() const { return m_leftPane; }
    QWidget* letterColumn() const { return m_letterColumn; }
    QWidget* rightPane() const { return m_rightPane; }
    QWidget* splitterGrip() const { return m_splitterGrip; }
    TSortButton* sortBar() const { return m_sortBar; }
    TKestoHeader* header() const { return m_header; }
    QWidget* navigationBar() const { return m_navigationBar; }

    int position() const { return m_position; }
    bool isNewRecord() const { return m_newRecord; }
    bool isRecordInUse() const { return m_inUse; }
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- Frame (TForm1Frame.cpp) ---
    void buildWindow(RecordPagesBuilder buildPages);
    void buildLeftPane();
    void buildLetterColumn();
    void buildRightPane(RecordPagesBuilder buildPages);
    void buildRecordSpeedBar();
    void buildSplitterGrip();
    void collectPageItems();
    void stretchPage(int page);
    void layoutNavigationBar();
    void layoutRightPane();
    void layoutRecordSpeedBar();
    void placePanesVertically();
    void endSplitterDrag();
    void setMenuBarShown(bool shown);
    void setSpeedBarShown(bool shown);
    void showRecordPage(int number);
    // --- Commands and menus (TForm1Commands.cpp) ---
    void createCommands();
    QAction* addCommand(Command which, const QString& menuText, const QString& hint,
                        const std::function<void()>& run);
    void buildMenus();
    void buildSpeedBar();
    void buildWindowMenu();
    void buildRecordPageMenu();
    void buildTemplateMenu();
    void fillTemplateMenu();
    void fillReplaceMenu(QMenu* menu);
    void prepareWindowMenu();
    void prepareRecordPageMenu();
    void showRecordPageMenu(const QPoint& globalPos);
    QAction* addViewChoice(QMenu* menu, const QString& text, int& option, int value, bool placementOnly);
    bool handleWindowKey(QKeyEvent* event);
    // After a dialog: the selected record button takes the focus (none while the record is not listed).
    void focusSelectedRecordButton();
    void exitProgram();
    void openManual();
    void openWebPage(const QString& address);
    void emailSupport();
    void showAbout();
    // --- Options (TForm1Options.cpp) ---
    void runOptions();
    void applyOptions(const options::OptionValues& before);
    // --- Filters, Search and Replace (TForm1Search.cpp) ---
    void createFilters();
    void attachFilters();
    void loadFilterDefinitions();
    void saveFilterDefinitions();
    QList<search::SearchField> searchFields() const;
    // The panes and menus, not the window: the Search and Replace windows beside it stay usable.
    void setWindowWorking(bool enabled);
    void applyFilterScope(int scope);
    void runFilterDialog();
    void runFindDialog();
    void runReplaceDialog();
    void putRangeOnLetter(char letter);
    // The right pane in global coordinates: what the Search and Replace windows leave visible.
    QRect recordFormArea() const;
    // --- Printing and the summary (TForm1Printing.cpp) ---
    void loadPrintDefinitions();
    void saveReportDefinition();
    void openPrintDialogs(dbase::Table& table, bool singleRecord);
    void openLabelDialog(dbase::Table& table, bool singleRecord);
    void showRecordAgain();
    void runPrint();
    void runPrintRecord();
    void printListRow(int index);
    void runSummary();
    // --- Export and import (TForm1Exchange.cpp) ---
    void runExport();
    void runImport();
    // --- Templates and lists (TForm1Templates.cpp) ---
    void loadTemplateLists();
    void saveTemplateLists();
    void loadCaptionTemplate();
    void saveCaptionTemplate();
    void saveRecordToTemplate();
    void editLists(QWidget* field);
    // --- Databases (TForm1Databases.cpp) ---
    void runLoadDatabase();
    // The maintenance window, with the record window's tables closed while it is open; afterwards the
    // database is opened again.
    void runMaintenance();
    // The reminder when a backup or maintenance is due (and reminders are on); true when the collector
    // chose to go to the maintenance window.
    bool remindOfMaintenance();
    // Opens the chosen table as the current database and applies its sort, filters and page order.
    bool openChosenDatabase(const QString& folder, const QString& fileName);
    // After a record table was refused as it stands (the table list stays open): the database list, until
    // the user chooses a database that opens (true) or gives up (false).
    bool chooseAnotherDatabase();
    void runTableView();
    void runHtmlWizard();
    // --- Record list (TForm1List.cpp) ---
    void applySortOfOpenedTable(bool firstOpening);
    void afterSort();
    void runSortDialog();
    void applySortChoice(const settings::SortSettings& chosen);
    void setLetterTabsOption(int option);
    void buildLetterTabs();
    void layoutLetterTabs();
    void scrollLetterTabs(int direction);
    void colorLetterTab(char letter);
    void colorLetterTabs();
    void selectLetterTab(char letter);
    void moveLetterCount(char from, char to);
    char nonEmptyLetterAfter(char letter) const;
    char nonEmptyLetterBefore(char letter) const;
    int recordButtonHeight() const;
    int firstRecordButtonTop() const;
    TFormatedButton* makeRecordButton(int index);
    void rebuildRecordButtons();
    void layoutRecordButtons();
    // A record button's text columns as the header's sections: as many, with their borders.
    void setListColumns(TFormatedButton* button);
    void headerChanged();
    QString listColumnText(const dbase::Table& table, int column, bool& rightAlign);
    // A click on a record button: the record of that row of the range.
    void showListRecord(int index);
    void refreshPagingStates();
    void refreshMoveStates();
    int lastPageOffset();
    void showRecordOfLetter(char letter, int index);
    // Where a move record by record starts from, taken before the save; nothing when the form must stay.
    struct MoveStart
    {
        int position;
        char recordLetter;
    };
    std::optional<MoveStart> startMove();
    void showRecordMenu(int buttonIndex, const QPoint& globalPos);
    bool isShownRow(int index) const;
    static void copyColumns(const dbase::Table& source, dbase::Table& target);
    void deleteListRow(int index);
    void copyListRow(int index);
    void pasteIntoListRow(int index);
    // --- Colours and fonts (TForm1Colors.cpp) ---
    void applyFieldColors();
    void applyFieldColor(QWidget* control);
    void requestFieldFont(QWidget* control);
    void requestFieldColor(QWidget* control);
    void chooseLabelColors();
    int oneLineFieldHeight() const;
    // --- Records (TForm1Records.cpp, TForm1Editing.cpp) ---
    void showRecordAt(int index);
    // The form as loaded or posted: what IsFieldChanged compares with.
    void noteShownValues();
    // Column 0 of the range's row at index; -1 past the end.
    double numberAt(int index);
    // Where the record with that number is in the range, looked for near a place first; -1 when it is not
    // in the range.
    int indexOfRecord(double number, int near);
    void refreshStatus();
    void refreshEnabledStates();
    void showPositionLabels();
    void setCommandEnabled(Command which, bool enabled);
    void setFieldsEnabled(bool enabled);
    bool moveToTabTarget(QWidget* field, bool backwards);
    QWidget* fieldOf(QObject* object) const;
    void clearHighlight();
    void reportCorruptMemo();
    void saveCurrentRecordSilently();
    bool confirmRecordDeletion();
    QString columnValueText(const dbase::Table& table, int column);
    // --- Fields (TForm1Fields.cpp) ---
    void attachFieldMenu(QWidget* control);
    void runAttachmentDialog(TMultiMediaEdit* field);
    // False, with the field shown and the user told, when a date field holds a text that is no date.
    bool datesAreValid();
    // Every field takes what its column of the open table holds: text no longer than the column, money no
    // larger.
    void limitFieldsToColumns();
    // False, with the field shown and the user told, when a changed field holds characters the table
    // cannot store or more than its column holds.
    bool textsFitTheirColumns();
    void showField(QWidget* control);
    void dateFormatChanged(QWidget* dateField, int format);
    void showCaptionMenu(QLabel* label);
    void renameCaption(QLabel* label);
    // New captions: shown everywhere, written to "labels.dat", and the header's layout written with them.
    void captionsChanged();
    QString fieldText(int fieldNumber) const;
    controls::FieldList fieldList() const;
    // --- Life cycle (TForm1.cpp) ---
    void setTitle();
    // "header.dat"; false when it could not be written.
    bool saveHeaderLayout();
    void restoreWindowPlacement();
    void saveWindowPlacement();
    void saveSettingsFiles();
    QStringList pageCaptions() const;
    void savePageOrder();
    void restorePageOrder();
    // Auto Stretch of each picture field, kept across runs.
    void restorePictureStretch();
    void savePictureStretch();

    store::Session& m_session;
    std::unique_ptr<store::Prompts> m_prompts;
    std::unique_ptr<store::DatabaseFolder> m_database;
    std::unique_ptr<store::TRecordTemplateList> m_recordTemplates;
    std::unique_ptr<store::TIndex> m_index;
    std::unique_ptr<store::TLabelTemplateList> m_labelTemplates;
    std::unique_ptr<HeaderTemplateContent> m_headerContent;
    std::unique_ptr<store::THeaderTemplateList> m_headerTemplates;
    std::unique_ptr<search::TFilterList> m_filters;
    std::unique_ptr<store::TFilterTemplateList> m_filterTemplates;
    security::ActivityLog* m_activityLog = nullptr;
    TLogForm* m_logWindow = nullptr;
    std::unique_ptr<printing::TReportRec> m_report; // the current report definition
    std::unique_ptr<printing::TLabelRec> m_labels;  // the current label definition, for this run only
    QPointer<TFindDlg> m_findDlg;
    QPointer<TReplaceDlg> m_replaceDlg;
    // The list as a search step found it; a step without a match brings it back.
    struct ListPlace
    {
        char letter = 'A';
        int pageOffset = 0;
    };
    ListPlace m_listBeforeFind;
    std::function<void()> m_closeHandler;
    std::function<void()> m_exitHandler;
    std::function<void()> m_optionsAppliedHandler;

    // Regions
    QWidget* m_client = nullptr;
    TSpeedBar* m_speedBar = nullptr;
    QWidget* m_leftPane = nullptr;
    TSortButton* m_sortBar = nullptr;
    TKestoHeader* m_header = nullptr;
    QWidget* m_navigationBar = nullptr;
    QList<QAbstractButton*> m_navigationButtons; // First, PgUp, home page, PgDn, Last
    QList<int> m_navigationWidths;
    bool m_navigationCaptions = true;
    QWidget* m_letterColumn = nullptr;
    QWidget* m_letterTabs = nullptr;
    QAbstractButton* m_scrollUp = nullptr;
    QAbstractButton* m_scrollDown = nullptr;
    QWidget* m_rightPane = nullptr;
    QWidget* m_statusBar = nullptr;
    QLabel* m_status = nullptr;
    THotSpeedBtn* m_templateButton = nullptr;
    QString m_newRecordTemplate; // the template button's choice, shown on it
    QTabWidget* m_pages = nullptr;
    QWidget* m_recordSpeedBar = nullptr;
    QList<QAbstractButton*> m_recordButtons; // the record speed bar's, left to right
    QLabel* m_positionLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QWidget* m_splitterGrip = nullptr;
    TSplitControl* m_split = nullptr;
    bool m_layoutSuspended = true;
    int m_rightPaneMinimum = creationRightPaneMinimum;
    // The right pane's width as the splitter or the stored bounds set it; a narrow window takes from it
    // only for as long as it is narrow.
    int m_rightPaneWanted = 0;

    // The record pages' controls as designed, and the width they were designed for.
    struct PageLayout
    {
        QWidget* panel = nullptr;
        QList<QWidget*> widgets;
        QList<recordpage::Item> design;
        QList<recordpage::Item> base; // the design re-spaced for the one-line fields' height
        int designWidth = 0;
    };
    QList<PageLayout> m_pageLayouts;

    // Commands and menus
    std::array<QAction*, static_cast<size_t>(Command::Count)> m_commands{};
    QList<Command> m_unbuiltCommands;
    // The window pop-up's choices, each checked while its option holds.
    QList<std::pair<QAction*, std::function<bool()>>> m_viewChoices;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_recordPageMenu = nullptr;
    QMenu* m_templateMenu = nullptr;       // the template button's: the template of new records
    QMenu* m_templatePanelMenu = nullptr;  // the status bar's
    QMenu* m_replaceMenu = nullptr;        // the record-page pop-up's
    QAction* m_saveTemplateItem = nullptr; // the record-page pop-up's
    QMenu* m_copyBufferMenu = nullptr;
    TEditMenu* m_fieldMenu = nullptr;
    TEditMenu* m_listFieldMenu = nullptr;

    // Record list
    QList<TFormatedButton*> m_listButtons;
    QList<TColorButton*> m_letterButtons;
    int m_letterScroll = 0;
    int m_pageSize = 1;
    int m_pageOffset = 0;
    int m_selectedButton = -1;
    char m_letter = 'A';
    std::array<int, 26> m_letterCounts{};

    // Fields
    QList<QWidget*> m_fields;        // indexed by field number - 1
    QList<QWidget*> m_captionLabels; // indexed by field number - 1
    QStringList m_designedCaptions;  // the captions the form was built with, by field
    QList<QWidget*> m_dateFields;    // in the order they were found
    QPointer<QWidget> m_highlighted;
    QList<QVariant> m_shownValues; // by field index, see noteShownValues()

    // Record-window state
    bool m_newRecord = false;
    bool m_inUse = false;
    int m_position = 0;
    double m_recordNumber = -1;
    char m_recordLetter = 0; // the shown record's letter tab while letter tabs are active
    bool m_saved = false;
    bool m_applyingTemplate = false;
    bool m_ready = false;
    bool m_failedToOpen = false;
    bool m_firstShowDone = false;
    bool m_sessionEnding = false;
};
