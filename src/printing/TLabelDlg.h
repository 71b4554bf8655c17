#pragma once

#include "DialogParts.h"
#include "ReportDestination.h"
#include "TLabelRec.h"

#include <functional>
#include <QDialog>
#include <QFont>
#include <QSizeF>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace dbase {
class Table;
}

namespace printing {

class FieldLists;
class ReportFields;
struct LabelStock;

// "Print Labels": edits the current label definition on six pages (fields, page, labels, body,
// header/footer, logo) and prints its labels, previews them or saves them as a PDF. A label sheet comes
// from a stock file ("Avery (North America)" in inches, "Avery (Europe)" in centimetres) or is typed in
// ("Custom"). Whichever way the dialog closes, its settings go back into the definition.
class TLabelDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 117;

    // table is the browse table (its order and range are the labels'), standing on the record to print
    // when a single record is printed; the stock files lie in the program folder.
    TLabelDlg(TLabelRec& current, const ReportFields& fields, dbase::Table& table,
              const QString& settingsFolder, const QString& programFolder, QWidget* parent = nullptr);
    ~TLabelDlg() override;

    // Before the dialog is shown: the labels are those of the table's current record only.
    void setSingleRecord(bool single);
    bool singleRecord() const { return m_singleRecord; }

    // The record list's hooks: before a run of every record, and when the dialog closes (it puts the
    // letter tab back).
    std::function<void()> reportStart;
    std::function<void()> closing;

    // --- What the buttons do ---
    void takeSettings();
    // The labels on the selected printer, in the preview, or into a PDF file; false when the sheet holds
    // no label or the run did not complete.
    bool print();
    bool preview();
    bool printToPdf(const QString& path);
    void saveAsTemplate();
    void loadTemplate();

    // --- The controls (object names as here) ---
    QTabWidget* Pages = nullptr;
    FieldLists* Lists = nullptr;
    QButtonGroup* OrientationGroup = nullptr;
    QLabel* OrientationPicture = nullptr;
    QButtonGroup* UnitsGroup = nullptr;
    QButtonGroup* PageSizeGroup = nullptr;
    QLineEdit* PageWidthEdit = nullptr;
    QLineEdit* PageHeightEdit = nullptr;
    QLabel* SheetPicture = nullptr;
    QSpinBox* StartLabelSpin = nullptr;
    QSpinBox* CopiesSpin = nullptr;
    QSpinBox* RecordsPerLabelSpin = nullptr;
    QLineEdit* LabelWidthEdit = nullptr;
    QLineEdit* LabelHeightEdit = nullptr;
    QButtonGroup* LabelTypeGroup = nullptr;
    QComboBox* StockList = nullptr;
    QButtonGroup* ShapeGroup = nullptr;
    QGroupBox* ShapeBox = nullptr;
    QLineEdit* AcrossEdit = nullptr;
    QLineEdit* DownEdit = nullptr;
    QLineEdit* PitchHorizontalEdit = nullptr;
    QLineEdit* PitchVerticalEdit = nullptr;
    QLineEdit* SheetLeftEdit = nullptr;
    QLineEdit* SheetTopEdit = nullptr;
    QLineEdit* BodyLeftEdit = nullptr;
    QLineEdit* BodyTopEdit = nullptr;
    QLineEdit* BodyFontNameEdit = nullptr;
    QLineEdit* BodyFontStyleEdit = nullptr;
    QLineEdit* BodyFontSizeEdit = nullptr;
    QPushButton* BodyFontButton = nullptr;
    QPlainTextEdit* HeaderFooterText = nullptr;
    QLineEdit* HeaderFooterFontNameEdit = nullptr;
    QLineEdit* HeaderFooterFontStyleEdit = nullptr;
    QLineEdit* HeaderFooterFontSizeEdit = nullptr;
    QPushButton* HeaderFooterFontButton = nullptr;
    QLineEdit* HeaderFooterLeftEdit = nullptr;
    QLineEdit* HeaderFooterTopEdit = nullptr;
    QLineEdit* LogoLeftEdit = nullptr;
    QLineEdit* LogoTopEdit = nullptr;
    QLineEdit* LogoFileEdit = nullptr;
    QPushButton* LogoSelectButton = nullptr;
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
    // Building (TLabelDlg.cpp)
    QWidget* buildFieldsPage();
    QWidget* buildPagePage();
    QWidget* buildLabelsPage();
    QWidget* buildBodyPage();
    QWidget* buildHeaderFooterPage();
    QWidget* buildLogoPage();
    void buildButtons();
    QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& hint,
                          NumberKeys::Kind kind = NumberKeys::Measurement);
    QLineEdit* readOnlyEdit(QWidget* parent, const char* name);
    void showPageTab(int index);
    void updateButtons();
    void headerFooterEdited();

    // The definition and the sheet (TLabelDlgSettings.cpp)
    void showDefinition();
    void showFonts();
    // The stock list from the type's file; false (after the message) when the file cannot be read.
    bool fillStockList(int labelType);
    void applyStockState();
    void showStock(const LabelStock& stock);
    void switchToCustom();
    void labelTypeChosen(int type);
    void stockChosen(int index);
    void orientationChosen(int orientation);
    void showOrientation(int orientation);
    void unitsChosen(int units);
    void pageSizeChosen(int option);
    void changeFont(QFont& font);
    void selectLogo();
    bool runLabels(Destination destination, const QString& pdfPath = QString());
    void choosePdf();
    bool centimetres() const;

    TLabelRec& m_current;
    const ReportFields& m_fields;
    dbase::Table& m_table;
    QString m_settingsFolder;
    QString m_programFolder;
    bool m_singleRecord = false;
    bool m_guard = false;
    int m_labelType = TLabelRec::NorthAmerica; // the type shown; a click on it again changes nothing
    QString m_stockName;
    QSizeF m_lastSize;
    QFont m_bodyFont;
    qint32 m_bodyColor = 0;
    QFont m_headerFooterFont;
    qint32 m_headerFooterColor = 0;
    QString m_headerFooterText; // the last text the definition can hold
};

} // namespace printing
