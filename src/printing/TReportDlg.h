#pragma once

#include "PrintDefinitionDlg.h"
#include "TReportRec.h"

#include <QFont>

class QListWidget;

namespace printing {

struct ReportField;

// "Print Report": edits the current report definition on five pages (fields, options, page, fonts,
// title) and prints or previews it.
class TReportDlg : public PrintDefinitionDlg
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

    // The record list's hook after a run of every record (see ReportRun).
    std::function<void()> reportEnd;

    // --- What the buttons do ---
    void include();
    void includeInLine();
    void includeAll();
    void exclude();
    void excludeAll();
    void moveUp();
    void moveDown();
    void takeSettings() override;
    void saveAsTemplate() override;

    // --- The controls (object names as here; the shared ones are PrintDefinitionDlg's) ---
    // The lists and their buttons below are Lists'.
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
    QGroupBox* GridBox = nullptr;
    QGroupBox* TotalsBox = nullptr;
    QLineEdit* LeftEdit = nullptr;
    QLineEdit* RightEdit = nullptr;
    QLineEdit* TopEdit = nullptr;
    QLineEdit* BottomEdit = nullptr;
    QLineEdit* FontNameEdit = nullptr;
    QLineEdit* FontStyleEdit = nullptr;
    QLineEdit* FontSizeEdit = nullptr;
    QPushButton* ChangeFontButton = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QButtonGroup* TitleOptionGroup = nullptr;
    QButtonGroup* PageNumbersGroup = nullptr;

private:
    // Building (TReportDlg.cpp)
    QWidget* buildFieldsPage();
    QWidget* buildOptionsPage();
    QWidget* buildPagePage();
    QWidget* buildFontsPage();
    QWidget* buildTitlePage();

    // The definition (TReportDlgSettings.cpp)
    void showDefinition() override;
    void definitionShown() override;
    bool chooseTemplate() override;
    bool run(Destination destination, const QString& pdfPath) override;
    QSizeF shownPageSize(int option, bool inCentimetres) const override;
    void showFont();
    void layoutChosen(int layout);
    void pageSizeChosen(int option);
    void unitsChosen(int units);
    void changeFont();

    // The field lists' widths (TReportDlgFields.cpp)
    void showWidth();
    void widthEdited(const QString& text);
    int defaultWidth(const ReportField& field) const;

    TReportRec& m_current;
    QFont m_font;
    qint32 m_fontColor = 0;
};

} // namespace printing
