// The "Print Report" dialog's window: its five pages, the button column and the wizard buttons.
#include "TReportDlg.h"

#include "controls/HelpPages.h"
#include "DialogParts.h"
#include "editors/FieldInputGuard.h"
#include "FieldLists.h"
#include "ReportFields.h"
#include "ReportPrinter.h"
#include "ReportUnits.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace printing {

TReportDlg::TReportDlg(TReportRec& current, const ReportFields& fields, dbase::Table& table,
                       const QString& settingsFolder, QWidget* parent)
    : QDialog(parent), m_current(current), m_fields(fields), m_table(table), m_settingsFolder(settingsFolder)
{
    setObjectName(QStringLiteral("ReportDlg"));
    setWindowTitle(QStringLiteral("Print Report"));
    setProperty("helpContext", helpContext);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addTab(buildFieldsPage(), QStringLiteral("Fields"));
    Pages->addTab(buildOptionsPage(), QStringLiteral("Options"));
    Pages->addTab(buildPagePage(), QStringLiteral("Page"));
    Pages->addTab(buildFontsPage(), QStringLiteral("Fonts"));
    Pages->addTab(buildTitlePage(), QStringLiteral("Title"));
    left->addWidget(Pages, 1);
    auto* wizard = new QHBoxLayout;
    PreviousButton = new QPushButton(QStringLiteral("<< P&revious"), this);
    PreviousButton->setObjectName(QStringLiteral("PreviousButton"));
    NextButton = new QPushButton(QStringLiteral("&Next >>"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    for (QPushButton* button : {PreviousButton, NextButton})
        button->setAutoDefault(false);
    wizard->addStretch();
    wizard->addWidget(PreviousButton);
    wizard->addWidget(NextButton);
    left->addLayout(wizard);
    layout->addLayout(left, 1);
    buildButtons();
    auto* column = new QVBoxLayout;
    for (QPushButton* button : {PrintButton, CloseButton, HelpButton, LoadButton, SaveButton, PreviewButton,
                                SelectButton, PdfButton})
        column->addWidget(button);
    column->addStretch();
    layout->addLayout(column);

    connect(PreviousButton, &QPushButton::clicked, this,
            [this] { Pages->setCurrentIndex(Pages->currentIndex() - 1); });
    connect(NextButton, &QPushButton::clicked, this,
            [this] { Pages->setCurrentIndex(Pages->currentIndex() + 1); });
    connect(Pages, &QTabWidget::currentChanged, this, &TReportDlg::showPageTab);

    // Opening: the definition, the first lines and page.
    TotalsBox->setVisible(m_fields.hasFloatingField());
    showDefinition();
    Lists->selectFirstLines();
    Pages->setCurrentIndex(0);
    showPageTab(0);
    showWidth();
}

TReportDlg::~TReportDlg() = default;

void TReportDlg::setSingleRecord(bool single)
{
    m_singleRecord = single;
    setWindowTitle(single ? QStringLiteral("Print Report - One Record") : QStringLiteral("Print Report"));
}

QLineEdit* TReportDlg::numberEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    NumberKeys::install(edit, NumberKeys::Measurement);
    return edit;
}

QWidget* TReportDlg::buildFieldsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    Lists = new FieldLists(m_fields, QStringLiteral("Data Fields Selected For Report"), page);
    Lists->defaultWidth = [this](const ReportField& field) { return defaultWidth(field); };
    outer->addWidget(Lists);
    AllFields = Lists->AllFields;
    IncludedFields = Lists->IncludedFields;
    IncludeButton = Lists->IncludeButton;
    IncludeInLineButton = Lists->IncludeInLineButton;
    IncludeAllButton = Lists->IncludeAllButton;
    ExcludeButton = Lists->ExcludeButton;
    ExcludeAllButton = Lists->ExcludeAllButton;
    MoveUpButton = Lists->MoveUpButton;
    MoveDownButton = Lists->MoveDownButton;
    auto* width = new QHBoxLayout;
    WidthLabel = new QLabel(QStringLiteral("Width:"), Lists);
    WidthEdit = numberEdit(Lists, "WidthEdit");
    WidthEdit->setToolTip(QStringLiteral("Selected Field Width in Units (only for Column Report Layout)"));
    width->addStretch();
    width->addWidget(WidthLabel);
    width->addWidget(WidthEdit);
    Lists->grid()->addLayout(width, 2, 2);
    connect(Lists, &FieldLists::changed, this, [this] {
        updateButtons();
        showWidth();
    });
    connect(WidthEdit, &QLineEdit::textEdited, this, &TReportDlg::widthEdited);
    return page;
}

QWidget* TReportDlg::buildOptionsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Report Options:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);
    QGroupBox* box = nullptr;
    FieldNamesGroup =
        RadioGroup(group, box, QStringLiteral("Field Names"),
                   {QStringLiteral("Print Field Names"), QStringLiteral("Don't Print Field Names")},
                   QStringLiteral("Field Names Printed Or Not"), "FieldNamesGroup");
    layout->addWidget(box, 0, 0);
    LayoutGroup = RadioGroup(group, box, QStringLiteral("Report Layout"),
                             {QStringLiteral("Fields In Columns"), QStringLiteral("Fields In Rows")},
                             QStringLiteral("Select How Data Fields Are Printed"), "LayoutGroup");
    layout->addWidget(box, 0, 1);
    GridGroup = RadioGroup(group, GridBox, QStringLiteral("Grid"),
                           {QStringLiteral("Print Grid"), QStringLiteral("Don't Print Grid")},
                           QStringLiteral("Should Grid Be Printed"), "GridGroup");
    layout->addWidget(GridBox, 1, 0);
    TotalsGroup =
        RadioGroup(group, TotalsBox, QStringLiteral("Totals"),
                   {QStringLiteral("Total Numeric Fields"), QStringLiteral("Don't Total Numeric Fields")},
                   QStringLiteral("Totals For Numeric Fields"), "TotalsGroup");
    layout->addWidget(TotalsBox, 1, 1);
    UnitsGroup =
        RadioGroup(group, box, QStringLiteral("Units Of Measure"),
                   {QStringLiteral("inches"), QStringLiteral("centimeters")}, QString(), "UnitsGroup");
    layout->addWidget(box, 2, 0);
    connect(LayoutGroup, &QButtonGroup::idClicked, this, &TReportDlg::layoutChosen);
    connect(UnitsGroup, &QButtonGroup::idClicked, this, &TReportDlg::unitsChosen);
    return page;
}

QWidget* TReportDlg::buildPagePage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Page Settings:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);

    auto* margins = new QGroupBox(QStringLiteral("Margins in Units"), group);
    auto* marginLayout = new QGridLayout(margins);
    LeftEdit = numberEdit(margins, "LeftEdit");
    RightEdit = numberEdit(margins, "RightEdit");
    BottomEdit = numberEdit(margins, "BottomEdit");
    TopEdit = numberEdit(margins, "TopEdit");
    const std::pair<const char*, QLineEdit*> marginEdits[] = {
        {"Left:", LeftEdit}, {"Right:", RightEdit}, {"Bottom:", BottomEdit}, {"Top:", TopEdit}};
    int row = 0;
    for (const auto& [caption, edit] : marginEdits) {
        marginLayout->addWidget(new QLabel(QString::fromLatin1(caption), margins), row, 0);
        marginLayout->addWidget(edit, row++, 1);
    }
    layout->addWidget(margins, 0, 0);

    auto* size = new QGroupBox(QStringLiteral("Page Size in Units"), group);
    auto* sizeLayout = new QGridLayout(size);
    QGroupBox* sizeBox = nullptr;
    PageSizeGroup =
        RadioGroup(size, sizeBox, QString(),
                   {QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("A4"),
                    QStringLiteral("Envelope #10"), QStringLiteral("Custom")},
                   QStringLiteral("Some Page Sizes may not be accepted by your Printer"), "PageSizeGroup");
    sizeLayout->addWidget(sizeBox, 0, 0, 1, 2);
    PageWidthEdit = numberEdit(size, "PageWidthEdit");
    PageHeightEdit = numberEdit(size, "PageHeightEdit");
    sizeLayout->addWidget(new QLabel(QStringLiteral("Width:"), size), 1, 0);
    sizeLayout->addWidget(PageWidthEdit, 1, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Height:"), size), 2, 0);
    sizeLayout->addWidget(PageHeightEdit, 2, 1);
    SheetPicture = new QLabel(size);
    SheetPicture->setObjectName(QStringLiteral("SheetPicture"));
    sizeLayout->addWidget(SheetPicture, 0, 2, 3, 1);
    layout->addWidget(size, 0, 1, 2, 1);

    QGroupBox* orientationBox = nullptr;
    OrientationGroup = RadioGroup(group, orientationBox, QStringLiteral("Page Orientation"),
                                  {QStringLiteral("Portrait"), QStringLiteral("Landscape")},
                                  QStringLiteral("Select Page Orientation"), "OrientationGroup");
    OrientationPicture = new QLabel(orientationBox);
    OrientationPicture->setObjectName(QStringLiteral("OrientationPicture"));
    orientationBox->layout()->addWidget(OrientationPicture);
    layout->addWidget(orientationBox, 1, 0);
    connect(PageSizeGroup, &QButtonGroup::idClicked, this, &TReportDlg::pageSizeChosen);
    connect(OrientationGroup, &QButtonGroup::idClicked, this, &TReportDlg::orientationChosen);
    return page;
}

QWidget* TReportDlg::buildFontsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Fonts:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);
    const auto readOnly = [group](const char* name) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    FontNameEdit = readOnly("FontNameEdit");
    FontStyleEdit = readOnly("FontStyleEdit");
    FontSizeEdit = readOnly("FontSizeEdit");
    layout->addWidget(new QLabel(QStringLiteral("Font Name:"), group), 0, 0);
    layout->addWidget(FontNameEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Font Style:"), group), 1, 0);
    layout->addWidget(FontStyleEdit, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Font Size:"), group), 2, 0);
    layout->addWidget(FontSizeEdit, 2, 1);
    ChangeFontButton = new QPushButton(QStringLiteral("Change Font"), group);
    ChangeFontButton->setObjectName(QStringLiteral("ChangeFontButton"));
    ChangeFontButton->setToolTip(QStringLiteral("Select Font"));
    ChangeFontButton->setAutoDefault(false);
    layout->addWidget(ChangeFontButton, 3, 1);
    connect(ChangeFontButton, &QPushButton::clicked, this, &TReportDlg::changeFont);
    return page;
}

QWidget* TReportDlg::buildTitlePage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Report Title:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Report Title:"), group), 0, 0);
    TitleEdit = new QLineEdit(group);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    TitleEdit->setToolTip(QStringLiteral("Enter Report Title"));
    // The title goes into rep.dat as a short text: Windows-1252, at most 255 characters.
    editors::FieldInputGuard::install(TitleEdit)->setMaxLength(255);
    layout->addWidget(TitleEdit, 0, 1);
    QGroupBox* box = nullptr;
    TitleOptionGroup =
        RadioGroup(group, box, QStringLiteral("Title Options"),
                   {QStringLiteral("Print On First Page Only"), QStringLiteral("Print On All Pages")},
                   QStringLiteral("Print On First Page or On All Pages"), "TitleOptionGroup");
    layout->addWidget(box, 1, 0, 1, 2);
    PageNumbersGroup = RadioGroup(group, box, QStringLiteral("Page Numbers/Date"),
                                  {QStringLiteral("Do Not Print"), QStringLiteral("Print At The Top"),
                                   QStringLiteral("Print At The Bottom")},
                                  QStringLiteral("Page Numbers And Date Options"), "PageNumbersGroup");
    layout->addWidget(box, 2, 0, 1, 2);
    return page;
}

void TReportDlg::buildButtons()
{
    const auto button = [this](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    PrintButton =
        button(QStringLiteral("&Print"), QStringLiteral("Print Report On Selected Printer"), "PrintButton");
    CloseButton = button(QStringLiteral("&Close"), QStringLiteral("Close This Window"), "CloseButton");
    HelpButton = button(QStringLiteral("&Help"), QString(), "HelpButton");
    LoadButton =
        button(QStringLiteral("&Load"), QStringLiteral("Load Report Template From Disk File"), "LoadButton");
    SaveButton =
        button(QStringLiteral("&Save"), QStringLiteral("Save Report Template To Disk File"), "SaveButton");
    PreviewButton =
        button(QStringLiteral("Pre&view"), QStringLiteral("Preview Report On Screen"), "PreviewButton");
    SelectButton = button(QStringLiteral("S&elect"), QStringLiteral("Select Printer"), "SelectButton");
    PdfButton = button(QStringLiteral("PD&F..."), QStringLiteral("Save Report As A PDF File"), "PdfButton");
    PrintButton->setDefault(true);
    connect(PrintButton, &QPushButton::clicked, this, &TReportDlg::print);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(LoadButton, &QPushButton::clicked, this, &TReportDlg::loadTemplate);
    connect(SaveButton, &QPushButton::clicked, this, &TReportDlg::saveAsTemplate);
    connect(PreviewButton, &QPushButton::clicked, this, &TReportDlg::preview);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectPrinter(this); });
    connect(PdfButton, &QPushButton::clicked, this, &TReportDlg::choosePdf);
}

void TReportDlg::showPageTab(int index)
{
    const bool first = index == 0;
    const bool last = index == Pages->count() - 1;
    PreviousButton->setVisible(!first);
    NextButton->setVisible(!last);
    if (first)
        NextButton->setFocus();
    else if (last)
        PreviousButton->setFocus();
}

void TReportDlg::done(int result)
{
    takeSettings();
    QDialog::done(result);
}

} // namespace printing
