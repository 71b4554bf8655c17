#pragma once

#include "THtmlData.h"

#include <array>
#include <functional>
#include <memory>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPixmap;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace dbase {
class Table;
}
namespace store {
struct Session;
enum class FilterScope;
} // namespace store

namespace html {

class FieldValues;
class HtmlColorBox;
class TextAttrControls;

// "HTML Report Wizard": edits the current HTML project of the open database on four pages and writes the
// site from the table's records in their current order and filter scope. The project comes from
// "html1.dat" and goes back there whenever the wizard closes, whichever button closed it.
class THtmlWizard : public QDialog
{
    Q_OBJECT
public:
    static constexpr int firstHelpContext = 218; // one topic per page
    static constexpr char GroupSortQuestion[] =
        "When you want to Group records by a data field your database MUST BE SORTED by this field. Do you "
        "want to Continue?";
    static constexpr char TwoLevelRefusal[] = "You must select \"GroupBy (1st Level)\" on Data page first!";
    static constexpr char ThreeLevelRefusal[] =
        "You must select \"GroupBy (1st Level)\" and \"GroupBy (2nd Level)\" on Data page first!";
    static constexpr char LinkTakenMessage[] = "This field is already selected as a URL Link!";
    static constexpr char DeletePairQuestion[] =
        "Are you sure you want to delete the selected Pair of Fields?";
    static constexpr char ClearQuestion[] = "Are you sure you want to Clear all current settings?";
    static constexpr char NoneChoice[] = "NONE";

    // The state of "View in Browser" for the rest of the run (it is kept in no file).
    static bool ViewInBrowser;

    // table is the browse table: its order is the site's order, the scope chooses the records.
    THtmlWizard(dbase::Table& table, const store::Session& session, store::FilterScope scope,
                QWidget* parent = nullptr);
    ~THtmlWizard() override;

    const THtmlData& project() const { return m_project; }

    // Opens a written main page; the browser link unless a test says otherwise.
    std::function<void(const QString& path)> openInBrowser;
    // How long after a run "View in Browser" waits before the main page is opened.
    int browserDelayMs = 3000;

    // --- What the buttons do ---
    void includeField();
    void includeAllFields();
    void excludeField();
    void excludeAllFields();
    void moveField(int by);
    void addLinkPair();
    void deleteLinkPair();
    // "Define" of a page part (0 attributes, 1 header, 2 body, 3 footer) on a level (1 to 3).
    void definePart(int level, int part);
    void selectTemplatePage(int level);
    void loadTemplate();
    void saveTemplate();
    void clearProject();
    void deleteReportFiles();
    // The run: false when it did not complete (refused, cancelled, stopped, nothing written).
    bool generate();
    // The site in a folder of its own, its main page in the browser; the report folder is not touched.
    bool preview();
    // The folder Preview writes into (one per run of the program).
    static QString PreviewFolder();

    // Stores every control into the project.
    void controlsToProject();
    // The same, then false (after a message naming them) when the project holds characters its files cannot.
    bool storeControls();

    // --- The controls (object names as here) ---
    QTabWidget* Pages = nullptr;
    // "General Settings"
    QLineEdit* ReportDirEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QComboBox* ImageFormatBox = nullptr;
    QComboBox* ImageFilesBox = nullptr;
    QLineEdit* ImageLetterEdit = nullptr;
    // "Data"
    QListWidget* AllFields = nullptr;
    QListWidget* SelectedFields = nullptr;
    QPushButton* IncludeButton = nullptr;
    QPushButton* IncludeAllButton = nullptr;
    QPushButton* ExcludeButton = nullptr;
    QPushButton* ExcludeAllButton = nullptr;
    QPushButton* MoveUpButton = nullptr;
    QPushButton* MoveDownButton = nullptr;
    QComboBox* GroupBy1Box = nullptr;
    QComboBox* GroupBy2Box = nullptr;
    QGroupBox* AttributesBox = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QCheckBox* IndividualCheck = nullptr;
    QRadioButton* LabelAttributesButton = nullptr;
    QRadioButton* DataAttributesButton = nullptr;
    TextAttrControls* Attr = nullptr;
    QLabel* TableColorLabel = nullptr;
    HtmlColorBox* TableColorBox = nullptr;
    QGroupBox* NumericBox = nullptr;
    QSpinBox* DecimalsSpin = nullptr;
    QCheckBox* TotalCheck = nullptr;
    // "Report Elements"
    QButtonGroup* ReportTypeGroup = nullptr;
    QLabel* StructurePicture = nullptr;
    struct LevelControls
    {
        QGroupBox* box = nullptr;
        std::array<QCheckBox*, 4> include{}; // attributes, header, body, footer
        std::array<QPushButton*, 4> define{};
        QLineEdit* templateEdit = nullptr;
        QPushButton* selectButton = nullptr;
        QLineEdit* letterEdit = nullptr; // levels 2 and 3
    };
    std::array<LevelControls, 3> Levels;
    // "Hyperlinks"
    QComboBox* LinkFieldBox = nullptr;
    QComboBox* TargetFieldBox = nullptr;
    QListWidget* LinkList = nullptr;
    QListWidget* TargetList = nullptr;
    QPushButton* AddPairButton = nullptr;
    QPushButton* DeletePairButton = nullptr;
    // The buttons on the right
    QPushButton* GoButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* PreviousButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QCheckBox* ViewInBrowserCheck = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* ClearButton = nullptr;

    void setVisible(bool visible) override;

public slots:
    void done(int result) override;

private:
    // Building (THtmlWizard.cpp)
    QWidget* buildGeneralPage();
    QWidget* buildDataPage();
    QWidget* buildElementsPage();
    QWidget* buildLinksPage();
    QGroupBox* buildLevel(int level, QWidget* parent);
    void buildButtons();
    static QPixmap StructureDrawing(int levels);

    // The project (THtmlWizardProject.cpp)
    void projectToControls();
    void dropStaleChoices();
    void showField(int index);
    void storeShownField();
    TDataField* shownField();
    // The attribute group and cell colour that the panel edits in a state of the two switches.
    THtmlTextAttr& panelAttr(bool individual, bool label);
    quint32& panelCellColor(bool individual, bool label);
    void showPanelGroup();
    void storePanelGroup(bool individual, bool label);
    void switchChanged(bool label);
    void individualToggled(bool individual);
    void tableColorChosen();
    void groupBy1Chosen(int choice);
    void groupBy2Chosen(int choice);
    void reportTypeChosen(int type);
    void applyLevelVisibility();
    void updateFieldButtons();
    void updateTableColorVisibility();
    void showPageTab(int index);
    void fillSelectedFields();

    // Hidden while another window stands in (a run, "Define Attributes"), without ending the modal run.
    void stepAside();

    // Runs (THtmlWizardRun.cpp)
    // The writer under the wait window; true when the run completed.
    bool runWriter(const THtmlData& project, const QString& mainPage);

    dbase::Table& m_table;
    const store::Session& m_session;
    store::FilterScope m_scope;
    std::unique_ptr<FieldValues> m_values;
    THtmlData m_project;
    QStringList m_groupChoices;
    int m_shownField = -1;
    int m_previousType = 0;
    bool m_loading = false;
    bool m_steppingAside = false;
};

} // namespace html
