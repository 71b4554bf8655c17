// The "Print Report" dialog's five pages.
#include "TReportDlg.h"

#include "DialogParts.h"
#include "editors/FieldInputGuard.h"
#include "FieldLists.h"
#include "ReportFields.h"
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
    : PrintDefinitionDlg(QStringLiteral("Print Report"), helpContext, fields, table, settingsFolder, parent),
      m_current(current)
{
    setObjectName(QStringLiteral("ReportDlg"));
    // The tabs appear in the order they are added. Each build function also sets the member
    // pointers that showDefinition and takeSettings use later.
    Pages->addTab(buildFieldsPage(), QStringLiteral("Fields"));
    Pages->addTab(buildOptionsPage(), QStringLiteral("Options"));
    Pages->addTab(buildPagePage(), QStringLiteral("Page"));
    Pages->addTab(buildFontsPage(), QStringLiteral("Fonts"));
    Pages->addTab(buildTitlePage(), QStringLiteral("Title"));
    addButtons(QStringLiteral("Save Report As A PDF File"));
    // The totals choice is offered only when a floating field exists. While hidden, its group is
    // still filled by showDefinition and read by takeSettings, so the stored option is kept.
    TotalsBox->setVisible(m_fields.hasFloatingField());
    // Called only after all five pages and the buttons exist.
    showOpening();
}

TReportDlg::~TReportDlg() = default;

QWidget* TReportDlg::buildFieldsPage()
{
    // The lists page comes from the base class. Its widgets are copied into this dialog's own
    // pointers so the rest of TReportDlg can reach them by name.
    QWidget* page = fieldListsPage();
    // Lists asks this hook for a new line's width. defaultWidth depends on the units checked at
    // that moment.
    Lists->defaultWidth = [this](const ReportField& field) { return defaultWidth(field); };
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
    WidthEdit = NumberEdit(Lists, "WidthEdit");
    WidthEdit->setToolTip(QStringLiteral("Selected Field Width in Units (only for Column Report Layout)"));
    width->addStretch();
    width->addWidget(WidthLabel);
    width->addWidget(WidthEdit);
    Lists->grid()->addLayout(width, 2, 2);
    // Whenever Lists signals a change, showWidth decides again whether the width editor shows and
    // what it holds.
    connect(Lists, &FieldLists::changed, this, &TReportDlg::showWidth);
    // textEdited fires only for user edits, not for setText, so showWidth filling the editor does
    // not loop back into widthEdited.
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
    // box is an out-parameter: RadioGroup returns the button group and sets box to the group box
    // it built. box is reused for every group whose box is not kept as a member.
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
    // GridBox and TotalsBox are kept because layoutChosen and showDefinition enable or disable the
    // grid box, and the constructor may hide the totals box.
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
    // layoutChosen treats id 1 as Fields In Rows, and unitsChosen treats id 1 as centimetres.
    // idClicked is emitted for clicks, not for setChecked.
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
    LeftEdit = NumberEdit(margins, "LeftEdit");
    RightEdit = NumberEdit(margins, "RightEdit");
    BottomEdit = NumberEdit(margins, "BottomEdit");
    TopEdit = NumberEdit(margins, "TopEdit");
    // This table fixes both the caption and the grid row of each margin edit: left, right, bottom
    // and top take rows 0 to 3.
    const std::pair<const char*, QLineEdit*> marginEdits[] = {
        {"Left:", LeftEdit}, {"Right:", RightEdit}, {"Bottom:", BottomEdit}, {"Top:", TopEdit}};
    int row = 0;
    for (const auto& [caption, edit] : marginEdits) {
        marginLayout->addWidget(new QLabel(QString::fromLatin1(caption), margins), row, 0);
        marginLayout->addWidget(edit, row++, 1);
    }
    layout->addWidget(margins, 0, 0);

    // The paper names are given in page-size option order, matching the sheet table in
    // pageSizeChosen. The factory gives the width and height edits the same number editor as the
    // margins. The box spans two rows in column 1.
    layout->addWidget(pageSizeBox(group,
                                  {QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("A4"),
                                   QStringLiteral("Envelope #10"), QStringLiteral("Custom")},
                                  [](QWidget* parent, const char* name) { return NumberEdit(parent, name); }),
                      0, 1, 2, 1);
    layout->addWidget(orientationBox(group), 1, 0);
    connect(PageSizeGroup, &QButtonGroup::idClicked, this, &TReportDlg::pageSizeChosen);
    connect(OrientationGroup, &QButtonGroup::idClicked, this, &TReportDlg::showOrientation);
    return page;
}

QWidget* TReportDlg::buildFontsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Fonts:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);
    // The font fields are read-only. The font changes only through Change Font, after which
    // showFont refills them from m_font.
    FontNameEdit = ReadOnlyEdit(group, "FontNameEdit");
    FontStyleEdit = ReadOnlyEdit(group, "FontStyleEdit");
    FontSizeEdit = ReadOnlyEdit(group, "FontSizeEdit");
    layout->addWidget(new QLabel(QStringLiteral("Font Name:"), group), 0, 0);
    layout->addWidget(FontNameEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Font Style:"), group), 1, 0);
    layout->addWidget(FontStyleEdit, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Font Size:"), group), 2, 0);
    layout->addWidget(FontSizeEdit, 2, 1);
    ChangeFontButton = new QPushButton(QStringLiteral("Change Font"), group);
    ChangeFontButton->setObjectName(QStringLiteral("ChangeFontButton"));
    ChangeFontButton->setToolTip(QStringLiteral("Select Font"));
    // With autoDefault off, the button does not become the default when focused, so pressing Enter
    // does not open the font dialog.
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
    // The checked id goes unchanged into TitleOption in takeSettings and comes back through Check
    // in showDefinition.
    TitleOptionGroup =
        RadioGroup(group, box, QStringLiteral("Title Options"),
                   {QStringLiteral("Print On First Page Only"), QStringLiteral("Print On All Pages")},
                   QStringLiteral("Print On First Page or On All Pages"), "TitleOptionGroup");
    // Each option box spans both columns under the title edit.
    layout->addWidget(box, 1, 0, 1, 2);
    // This group has three choices, unlike the two-way groups; its id is stored in
    // PageNumberOption.
    PageNumbersGroup = RadioGroup(group, box, QStringLiteral("Page Numbers/Date"),
                                  {QStringLiteral("Do Not Print"), QStringLiteral("Print At The Top"),
                                   QStringLiteral("Print At The Bottom")},
                                  QStringLiteral("Page Numbers And Date Options"), "PageNumbersGroup");
    layout->addWidget(box, 2, 0, 1, 2);
    return page;
}

} // namespace printing
