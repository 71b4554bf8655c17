#pragma once

#include "DialogParts.h"
#include "ReportDestination.h"
#include "TReportRec.h"

#include <functional>
#include <QDialog>
#include <QFont>
#include <QSizeF>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace dbase {
class Table;
}

namespace printing {

class FieldLists;
class PageSink;
class ReportFields;
struct ReportField;

// "Print Report": edits the current report definition on five pages (fields, options, page, fonts,
// title) and prints or previews it. Whichever way it closes, its settings go back into the definition.
class TReportDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 24;
    static constexpr const auto& NameInUseMessage = printing::NameInUseMessage;

    // table is the browse table (its order and range are the report's), or, for one record, the table
    // standing on that record.
    TReportDlg(TReportRec& current, const ReportFields& fields, dbase::Table& table,
               const QString& settingsFolder, QWidget* parent = nullptr);
    ~TReportDlg() override;

    // Before the dialog is shown: the report prints the table's current record only.
    void setSingleRecord(bool single);
    bool singleRecord() const { return m_singleRecord; }

    // The record list's hooks around a run of every record (see ReportRun).
    std::function<void()> reportStart;
    std::function<void()> reportEnd;

    // --- What the buttons do ---
    void include();
    void includeInLine();
    void includeAll();
    void exclude();
    void excludeAll();
    void moveUp();
    void moveDown();
    void takeSettings();
    // The report on the selected printer, in the preview, or into a PDF file; false when the checks
    // refused it or the run did not complete.
    bool print();
    bool preview();
    bool printToPdf(const QString& path);
    void saveAsTemplate();
    void loadTemplate();

    // --- The controls (object names as here) ---
    QTabWidget* Pages = nullptr;
    FieldLists* Lists = nullptr; // the lists and their buttons below are its
    QListWidget* AllFields = nullptr;
    QListWidget* IncludedFields = nullptr;
    QPushButton* IncludeButton = nullptr;
    QPushButton* IncludeInLineButton = nullptr;
    QPushButton* IncludeAllButton = nullptr;
    QPushButton* ExcludeButton = nullptr;
    QPushButton* ExcludeAllButton = nullptr;
    QPushButton* MoveUpButton = nullptr;
    QPushButton* MoveDownButton = nullptr;
    QLabel* WidthLabel = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QButtonGroup* FieldNamesGroup = nullptr;
    QButtonGroup* LayoutGroup = nullptr;
    QButtonGroup* GridGroup = nullptr;
    QButtonGroup* TotalsGroup = nullptr;
    QButtonGroup* UnitsGroup = nullptr;
    QGroupBox* GridBox = nullptr;
    QGroupBox* TotalsBox = nullptr;
    QLineEdit* LeftEdit = nullptr;
    QLineEdit* RightEdit = nullptr;
    QLineEdit* TopEdit = nullptr;
    QLineEdit* BottomEdit = nullptr;
    QButtonGroup* PageSizeGroup = nullptr;
    QLineEdit* PageWidthEdit = nullptr;
    QLineEdit* PageHeightEdit = nullptr;
    QButtonGroup* OrientationGroup = nullptr;
    QLabel* OrientationPicture = nullptr;
    QLabel* SheetPicture = nullptr;
    QLineEdit* FontNameEdit = nullptr;
    QLineEdit* FontStyleEdit = nullptr;
    QLineEdit* FontSizeEdit = nullptr;
    QPushButton* ChangeFontButton = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QButtonGroup* TitleOptionGroup = nullptr;
    QButtonGroup* PageNumbersGroup = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* PreviousButton = nullptr;
    QPushButton* NextButton = nullptr;

public slots:
    void done(int result) override;

private:
    // Building (TReportDlg.cpp)
    QWidget* buildFieldsPage();
    QWidget* buildOptionsPage();
    QWidget* buildPagePage();
    QWidget* buildFontsPage();
    QWidget* buildTitlePage();
    QLineEdit* numberEdit(QWidget* parent, const char* name);
    void buildButtons();

    // The definition (TReportDlgSettings.cpp)
    void showDefinition();
    void showFont();
    void layoutChosen(int layout);
    void pageSizeChosen(int option);
    void orientationChosen(int orientation);
    void unitsChosen(int units);
    void changeFont();
    void showPageTab(int index);
    bool runReport(Destination destination, const QString& pdfPath = QString());
    void choosePdf();

    // The field lists' widths (TReportDlgFields.cpp)
    void updateButtons();
    void showWidth();
    void widthEdited(const QString& text);
    int defaultWidth(const ReportField& field) const;

    TReportRec& m_current;
    const ReportFields& m_fields;
    dbase::Table& m_table;
    QString m_settingsFolder;
    bool m_singleRecord = false;
    bool m_guard = false;
    QSizeF m_lastSize;
    QFont m_font;
    qint32 m_fontColor = 0;
};

} // namespace printing
