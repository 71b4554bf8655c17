#pragma once

#include "PrintDefinitionDlg.h"
#include "TLabelRec.h"

#include <QFont>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace printing {

struct LabelStock;

// "Print Labels": edits the current label definition on six pages (fields, page, labels, body,
// header/footer, logo) and prints its labels, previews them or saves them as a PDF. A label sheet comes
// from a stock file ("Avery (North America)" in inches, "Avery (Europe)" in centimetres) or is typed in
// ("Custom").
class TLabelDlg : public PrintDefinitionDlg
{
    Q_OBJECT
public:
    static constexpr int helpContext = 117;

    // table is the browse table (its order and range are the labels'), standing on the record to print
    // when a single record is printed; the stock files lie in the program folder.
    TLabelDlg(TLabelRec& current, const ReportFields& fields, dbase::Table& table,
              const QString& settingsFolder, const QString& programFolder, QWidget* parent = nullptr);
    ~TLabelDlg() override;

    void takeSettings() override;
    void saveAsTemplate() override;

    // --- The controls (object names as here; the shared ones are PrintDefinitionDlg's) ---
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

private:
    // Building (TLabelDlg.cpp)
    QWidget* buildPagePage();
    QWidget* buildLabelsPage();
    QWidget* buildBodyPage();
    QWidget* buildHeaderFooterPage();
    QWidget* buildLogoPage();
    QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& hint,
                          NumberKeys::Kind kind = NumberKeys::Measurement);
    void headerFooterEdited();

    // The definition and the sheet (TLabelDlgSettings.cpp)
    void showDefinition() override;
    void definitionShown() override;
    bool chooseTemplate() override;
    bool run(Destination destination, const QString& pdfPath) override;
    QSizeF shownPageSize(int option, bool inCentimetres) const override;
    void showFonts();
    // The stock list from the type's file; false (after the message) when the file cannot be read.
    bool fillStockList(int labelType);
    void applyStockState();
    void showStock(const LabelStock& stock);
    void switchToCustom();
    void labelTypeChosen(int type);
    void stockChosen(int index);
    void orientationChosen(int orientation);
    void unitsChosen(int units);
    void pageSizeChosen(int option);
    void changeFont(QFont& font);
    void selectLogo();

    TLabelRec& m_current;
    QString m_programFolder;
    int m_labelType = TLabelRec::NorthAmerica; // the type shown; a click on it again changes nothing
    QString m_stockName;
    QFont m_bodyFont;
    qint32 m_bodyColor = 0;
    QFont m_headerFooterFont;
    qint32 m_headerFooterColor = 0;
    QString m_headerFooterText; // the last text the definition can hold
};

} // namespace printing
