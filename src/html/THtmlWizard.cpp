// The "HTML Report Wizard" window: its four pages and the button column.
#include "THtmlWizard.h"

#include "controls/HelpPages.h"
#include "FieldValues.h"
#include "HtmlColorBox.h"
#include "store/Session.h"
#include "TextAttrControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace html {

// Shared by every wizard during the run; each new wizard sets its View in Browser box from it
// while being built.
bool THtmlWizard::ViewInBrowser = false;

namespace {

QPushButton* button(const QString& caption, const QString& hint, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // autoDefault is off so that pressing Enter in an edit box does not press the nearest button.
    b->setAutoDefault(false);
    return b;
}

// Fills a combo box from the given texts; the first text is the current choice until code or the
// user picks another.
QComboBox* choiceBox(const QStringList& choices, const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(choices);
    return box;
}

// A one-letter box that starts file names: a letter or nothing.
QLineEdit* letterEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(1);
    // Three widths of a capital W: room for one letter plus the frame.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
    // Accepts one letter of either case or nothing: "b" and "" pass, while "7" and "ab" are
    // refused.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), edit));
    return edit;
}

} // namespace

// m_values is built in the initialiser list because the page builders use it, both directly and
// through m_groupChoices.
THtmlWizard::THtmlWizard(dbase::Table& table, const store::Session& session, store::FilterScope scope,
                         QWidget* parent)
    : QDialog(parent), m_table(table), m_session(session), m_scope(scope),
      m_values(std::make_unique<FieldValues>(table, session.captions, session.dateFormats))
{
    setObjectName(QStringLiteral("HtmlWizard"));
    setWindowTitle(QStringLiteral("HTML Report Wizard"));
    // The project is read before any page exists; projectToControls copies it into the controls
    // once they are built.
    m_project.LoadFromFile(session.folders.database);
    // Must come before buildDataPage, which fills both Group By boxes from this list.
    m_groupChoices = m_values->groupByChoices();

    auto* layout = new QHBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addTab(buildGeneralPage(), QStringLiteral("General Settings"));
    Pages->addTab(buildDataPage(), QStringLiteral("Data"));
    Pages->addTab(buildElementsPage(), QStringLiteral("Report Elements"));
    Pages->addTab(buildLinksPage(), QStringLiteral("Hyperlinks"));
    layout->addWidget(Pages, 1);
    // Built after the pages so the column below can place them; the Previous and Next buttons
    // exist only from here on.
    buildButtons();
    auto* column = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GoButton, PreviewButton, CloseButton, HelpButton})
        column->addWidget(w);
    column->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{PreviousButton, NextButton})
        column->addWidget(w);
    column->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{LoadButton, SaveButton})
        column->addWidget(w);
    column->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{ViewInBrowserCheck, DeleteButton, ClearButton})
        column->addWidget(w);
    column->addStretch();
    layout->addLayout(column);

    // Connected only now, because adding the first tab changes the current index. showPageTab
    // would otherwise touch Previous and Next before buildButtons made them.
    connect(Pages, &QTabWidget::currentChanged, this, &THtmlWizard::showPageTab);

    // Showing: the lists, the project, what no longer fits the label list, the first field and page.
    ViewInBrowserCheck->setChecked(ViewInBrowser);
    projectToControls(); // an empty folder becomes the database folder's "html"
    dropStaleChoices();
    // Shows the first selected field, or -1 for none when the report has no fields yet.
    showField(SelectedFields->count() > 0 ? 0 : -1);
    Pages->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) on a widget already at tab 0 emits no change.
    showPageTab(0);
}

THtmlWizard::~THtmlWizard() = default;

// The pages of a report of one, two or three levels: a main page, under it level-2 pages, under each of
// those level-3 pages.
QPixmap THtmlWizard::StructureDrawing(int levels)
{
    // Worked layout with 22x26 pages. The main page sits at (64, 2); level 2 sits at x 14, 64 and
    // 114 on y 42; level 3 sits 12 to each side of its parent on y 80, at x 2, 26, 52, 76, 102 and
    // 126. The lowest and rightmost pages end at 106 and 148, inside the 150x110 picture.
    QPixmap picture(150, 110);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize page(22, 26);
    // Draws a filled page with three ruled lines, 6 pixels apart and inset 4 pixels from each
    // side.
    auto drawPage = [&painter, page](QPoint at, const QColor& color) {
        painter.setBrush(color);
        painter.drawRect(QRect(at, page));
        for (int line = 0; line < 3; ++line)
            painter.drawLine(at + QPoint(4, 7 + line * 6), at + QPoint(page.width() - 4, 7 + line * 6));
    };
    painter.setPen(Qt::black);
    const QPoint main(64, 2);
    drawPage(main, QColor(255, 255, 210));
    // A value below 2 draws the main page alone; the third row is drawn only when levels is
    // exactly 3.
    if (levels >= 2) {
        for (int i = 0; i < 3; ++i) {
            const QPoint second(14 + i * 50, 42);
            // Each link runs from the bottom middle of the upper page (x + 11, y + 26) to the top
            // middle of the lower one.
            painter.drawLine(main + QPoint(11, 26), second + QPoint(11, 0));
            drawPage(second, QColor(210, 230, 255));
            if (levels == 3) {
                for (int j = 0; j < 2; ++j) {
                    const QPoint third(second.x() - 12 + j * 24, 80);
                    painter.drawLine(second + QPoint(11, 26), third + QPoint(11, 0));
                    drawPage(third, QColor(220, 255, 220));
                }
            }
        }
    }
    return picture;
}

QWidget* THtmlWizard::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Generate HTML Report in this directory:"), page), 0, 0, 1, 3);
    ReportDirEdit = new QLineEdit(page);
    ReportDirEdit->setObjectName(QStringLiteral("ReportDirEdit"));
    BrowseButton = button(QStringLiteral("..."), QStringLiteral("Choose a Directory"), "BrowseButton", page);
    grid->addWidget(ReportDirEdit, 1, 0, 1, 2);
    grid->addWidget(BrowseButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Images Format:"), page), 2, 0);
    ImageFormatBox = choiceBox({QStringLiteral("Convert To GIF"), QStringLiteral("Convert To JPEG")},
                               "ImageFormatBox", page);
    grid->addWidget(ImageFormatBox, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Image Files:"), page), 3, 0);
    // Code reads these boxes by index: 0 is GIF or generate, and 1 is JPEG or do not generate.
    ImageFilesBox =
        choiceBox({QStringLiteral("Generate Image Files"), QStringLiteral("Do Not Generate Image Files")},
                  "ImageFilesBox", page);
    grid->addWidget(ImageFilesBox, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start Image Names With (a..z):"), page), 4, 0);
    ImageLetterEdit = letterEdit(QStringLiteral("ImageLetterEdit"), page);
    grid->addWidget(ImageLetterEdit, 4, 1, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    // The folder may be one not made yet: the chooser only helps to find a place.
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"),
                                                                 ReportDirEdit->text());
        // A cancelled chooser returns an empty text, which leaves the typed folder as it was.
        if (!folder.isEmpty())
            ReportDirEdit->setText(folder);
    });
    return page;
}

QWidget* THtmlWizard::buildDataPage()
{
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("All Data Fields:"), page), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Selected Fields:"), page), 0, 2);
    AllFields = new QListWidget(page);
    AllFields->setObjectName(QStringLiteral("AllFields"));
    AllFields->setToolTip(QStringLiteral("List Of All Data Fields"));
    // Every session caption is listed in session order, whether or not it is already selected.
    AllFields->addItems(m_session.captions);
    // Starts on the first field so Include works without a click; with no captions there is no row
    // 0 and nothing becomes current.
    AllFields->setCurrentRow(0);
    SelectedFields = new QListWidget(page);
    SelectedFields->setObjectName(QStringLiteral("SelectedFields"));
    SelectedFields->setToolTip(QStringLiteral("Data Fields Selected For Report"));
    for (QListWidget* list : {AllFields, SelectedFields})
        list->setMinimumWidth(150);
    lists->addWidget(AllFields, 1, 0);
    lists->addWidget(SelectedFields, 1, 2);
    auto* arrows = new QVBoxLayout;
    IncludeButton =
        button(QStringLiteral(">"), QStringLiteral("Include Selected Field"), "IncludeButton", page);
    IncludeAllButton =
        button(QStringLiteral(">>"), QStringLiteral("Include All Fields"), "IncludeAllButton", page);
    ExcludeButton =
        button(QStringLiteral("<"), QStringLiteral("Exclude Selected Field"), "ExcludeButton", page);
    ExcludeAllButton =
        button(QStringLiteral("<<"), QStringLiteral("Exclude All Fields"), "ExcludeAllButton", page);
    MoveUpButton =
        button(QStringLiteral("Move Up"), QStringLiteral("Move Selected Field Up"), "MoveUpButton", page);
    MoveDownButton = button(QStringLiteral("Move Down"), QStringLiteral("Move Selected Field Down"),
                            "MoveDownButton", page);
    // Stretches above and below keep the arrow buttons centred between the two lists.
    arrows->addStretch();
    for (QPushButton* b :
         {IncludeButton, IncludeAllButton, ExcludeButton, ExcludeAllButton, MoveUpButton, MoveDownButton})
        arrows->addWidget(b);
    arrows->addStretch();
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(new QLabel(QStringLiteral("Group By (1st Level):"), page), 2, 0, 1, 3);
    // Both levels offer the same choices, taken once in the constructor.
    GroupBy1Box = choiceBox(m_groupChoices, "GroupBy1Box", page);
    lists->addWidget(GroupBy1Box, 3, 0, 1, 3);
    lists->addWidget(new QLabel(QStringLiteral("Group By (2nd Level):"), page), 4, 0, 1, 3);
    GroupBy2Box = choiceBox(m_groupChoices, "GroupBy2Box", page);
    lists->addWidget(GroupBy2Box, 5, 0, 1, 3);
    outer->addLayout(lists, 1);

    AttributesBox = new QGroupBox(QStringLiteral("Field Attributes:"), page);
    AttributesBox->setObjectName(QStringLiteral("AttributesBox"));
    auto* panel = new QGridLayout(AttributesBox);
    panel->addWidget(new QLabel(QStringLiteral("Name:"), AttributesBox), 0, 0);
    NameEdit = new QLineEdit(AttributesBox);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(255);
    panel->addWidget(NameEdit, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Width in Pixels (0 - Browser Decides):"), AttributesBox), 1,
                     0);
    WidthEdit = new QLineEdit(AttributesBox);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    // Up to five digits or empty; signs, spaces and letters are refused, so "120" passes and "-5"
    // does not.
    WidthEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), WidthEdit));
    panel->addWidget(WidthEdit, 1, 1);
    IndividualCheck = new QCheckBox(QStringLiteral("Use Individual Field Attributes"), AttributesBox);
    IndividualCheck->setObjectName(QStringLiteral("IndividualCheck"));
    panel->addWidget(IndividualCheck, 2, 0, 1, 2);
    auto* which = new QHBoxLayout;
    LabelAttributesButton = new QRadioButton(QStringLiteral("Label Attributes"), AttributesBox);
    LabelAttributesButton->setObjectName(QStringLiteral("LabelAttributesButton"));
    DataAttributesButton = new QRadioButton(QStringLiteral("Data Attributes"), AttributesBox);
    DataAttributesButton->setObjectName(QStringLiteral("DataAttributesButton"));
    LabelAttributesButton->setChecked(true);
    which->addWidget(LabelAttributesButton);
    which->addWidget(DataAttributesButton);
    which->addStretch();
    panel->addLayout(which, 3, 0, 1, 2);
    Attr = new TextAttrControls(QStringLiteral("FieldAttr"), TextAttrControls::All, {}, AttributesBox);
    panel->addWidget(Attr, 4, 0, 1, 2);
    TableColorLabel = new QLabel(QStringLiteral("Table Bgnd Color:"), AttributesBox);
    TableColorBox = new HtmlColorBox(AttributesBox);
    TableColorBox->setObjectName(QStringLiteral("TableColorBox"));
    // The table colour row goes into row 5 of the attribute controls' own grid, under their rows.
    Attr->grid()->addWidget(TableColorLabel, 5, 0);
    Attr->grid()->addWidget(TableColorBox, 5, 1);
    NumericBox = new QGroupBox(QStringLiteral("Numeric Field Attributes:"), AttributesBox);
    NumericBox->setObjectName(QStringLiteral("NumericBox"));
    auto* numeric = new QHBoxLayout(NumericBox);
    numeric->addWidget(new QLabel(QStringLiteral("Digits After Decimal Point:"), NumericBox));
    DecimalsSpin = new QSpinBox(NumericBox);
    DecimalsSpin->setObjectName(QStringLiteral("DecimalsSpin"));
    DecimalsSpin->setRange(0, 9);
    numeric->addWidget(DecimalsSpin);
    TotalCheck = new QCheckBox(QStringLiteral("Calculate Total"), NumericBox);
    TotalCheck->setObjectName(QStringLiteral("TotalCheck"));
    numeric->addWidget(TotalCheck);
    panel->addWidget(NumericBox, 5, 0, 1, 2);
    panel->setRowStretch(6, 1);
    outer->addWidget(AttributesBox);

    connect(IncludeButton, &QPushButton::clicked, this, &THtmlWizard::includeField);
    connect(IncludeAllButton, &QPushButton::clicked, this, &THtmlWizard::includeAllFields);
    connect(ExcludeButton, &QPushButton::clicked, this, &THtmlWizard::excludeField);
    connect(ExcludeAllButton, &QPushButton::clicked, this, &THtmlWizard::excludeAllFields);
    connect(MoveUpButton, &QPushButton::clicked, this, [this] { moveField(-1); });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] { moveField(1); });
    connect(AllFields, &QListWidget::itemDoubleClicked, this, &THtmlWizard::includeField);
    // m_loading blocks this while controls are being filled, and a row equal to m_shownField means
    // nothing changed. Otherwise the shown field's edits are stored before showField overwrites
    // the controls with the new row; swapping the two calls would lose those edits.
    connect(SelectedFields, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading || row == m_shownField)
            return;
        storeShownField();
        showField(row);
    });
    connect(GroupBy1Box, &QComboBox::activated, this, &THtmlWizard::groupBy1Chosen);
    connect(GroupBy2Box, &QComboBox::activated, this, &THtmlWizard::groupBy2Chosen);
    // Only the Label radio is connected. Because the two radios are exclusive, its toggled signal
    // alone reports each switch, true for label and false for data, giving one call per change.
    connect(LabelAttributesButton, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_loading)
            switchChanged(on);
    });
    // Ticks set while a field is being loaded must not run individualToggled.
    connect(IndividualCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            individualToggled(on);
    });
    connect(TableColorBox, &HtmlColorBox::colorChosen, this, &THtmlWizard::tableColorChosen);
    return page;
}

QGroupBox* THtmlWizard::buildLevel(int level, QWidget* parent)
{
    // Indexed by level - 1, so level must be 1 to 3.
    static const char* const titles[] = {"Main Page:", "2nd Level Pages:", "3rd Level Pages:"};
    static const char* const parts[] = {"Page Attributes:", "Page Header:", "Page Body:", "Page Footer:"};
    // Levels holds one set of controls per level, so level 1 fills Levels[0].
    LevelControls& controls = Levels[static_cast<size_t>(level - 1)];
    controls.box = new QGroupBox(QString::fromLatin1(titles[level - 1]), parent);
    controls.box->setObjectName(QStringLiteral("Level%1Box").arg(level));
    auto* grid = new QGridLayout(controls.box);
    for (int part = 0; part < 4; ++part) {
        auto* partBox = new QGroupBox(QString::fromLatin1(parts[part]), controls.box);
        auto* row = new QHBoxLayout(partBox);
        auto* include = new QCheckBox(QStringLiteral("Include"), partBox);
        // Names combine level and part. For example, Include2_1 is the Page Header box of the
        // 2nd-level pages, where parts 0 to 3 are attributes, header, body and footer.
        include->setObjectName(QStringLiteral("Include%1_%2").arg(level).arg(part));
        auto* define = button(QStringLiteral("Define"), QString(), "", partBox);
        define->setObjectName(QStringLiteral("Define%1_%2").arg(level).arg(part));
        row->addWidget(include);
        row->addWidget(define);
        grid->addWidget(partBox, 0, part);
        controls.include[static_cast<size_t>(part)] = include;
        controls.define[static_cast<size_t>(part)] = define;
        // From here on each Define button follows its Include box on every toggle; nothing here
        // sets the state before the first toggle.
        connect(include, &QCheckBox::toggled, define, &QPushButton::setEnabled);
        // level and part are copied into the lambda, so each Define button keeps its own pair
        // after the loop moves on.
        connect(define, &QPushButton::clicked, this, [this, level, part] { definePart(level, part); });
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Insert into this HTML Page:"), controls.box));
    controls.templateEdit = new QLineEdit(controls.box);
    controls.templateEdit->setObjectName(QStringLiteral("Template%1Edit").arg(level));
    bottom->addWidget(controls.templateEdit, 1);
    controls.selectButton = button(QStringLiteral("Select"), QString(), "", controls.box);
    controls.selectButton->setObjectName(QStringLiteral("Select%1Button").arg(level));
    bottom->addWidget(controls.selectButton);
    connect(controls.selectButton, &QPushButton::clicked, this, [this, level] { selectTemplatePage(level); });
    // Only levels 2 and 3 get a file-name letter box; the main page creates none.
    if (level > 1) {
        bottom->addWidget(new QLabel(QStringLiteral("Start File Names With (a..z):"), controls.box));
        controls.letterEdit = letterEdit(QStringLiteral("Level%1LetterEdit").arg(level), controls.box);
        bottom->addWidget(controls.letterEdit);
    }
    grid->addLayout(bottom, 1, 0, 1, 4);
    return controls.box;
}

QWidget* THtmlWizard::buildElementsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* typeBox = new QGroupBox(QStringLiteral("Report Type:"), page);
    auto* types = new QVBoxLayout(typeBox);
    ReportTypeGroup = new QButtonGroup(page);
    ReportTypeGroup->setObjectName(QStringLiteral("ReportTypeGroup"));
    // Button ids run from 0 to 2, one less than the level count their captions name.
    int id = 0;
    for (const char* caption : {"1- Level", "2- Level", "3- Level"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), typeBox);
        radio->setObjectName(QStringLiteral("ReportType%1").arg(id + 1));
        ReportTypeGroup->addButton(radio, id++);
        types->addWidget(radio);
    }
    top->addWidget(typeBox);
    StructurePicture = new QLabel(page);
    StructurePicture->setObjectName(QStringLiteral("StructurePicture"));
    top->addWidget(StructurePicture);
    top->addStretch();
    outer->addLayout(top);
    for (int level = 1; level <= 3; ++level)
        outer->addWidget(buildLevel(level, page));
    outer->addStretch();
    // idClicked fires only on user clicks, so checking a radio from code does not call
    // reportTypeChosen.
    connect(ReportTypeGroup, &QButtonGroup::idClicked, this, &THtmlWizard::reportTypeChosen);
    return page;
}

QWidget* THtmlWizard::buildLinksPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Both lists start with NoneChoice at index 0, so each field's index in either box is one past
    // its place among the fields kept.
    QStringList linkChoices = {QString::fromLatin1(NoneChoice)};
    QStringList targetChoices = linkChoices;
    for (int position = 0; position < m_session.captions.size(); ++position) {
        const FieldKind kind = m_values->kind(position);
        // Fields with no label position are left out of both boxes.
        if (m_values->labelPosition(m_session.captions.at(position)) < 0)
            continue;
        // A Character field lands in both lists, a Memo field in neither, and any other kind in
        // the link list only.
        if (kind != FieldKind::Memo)
            linkChoices.append(m_session.captions.at(position));
        if (kind == FieldKind::Character)
            targetChoices.append(m_session.captions.at(position));
    }
    grid->addWidget(new QLabel(QStringLiteral("Use As a URL Link:"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Target for URL Link:"), page), 0, 1);
    LinkFieldBox = choiceBox(linkChoices, "LinkFieldBox", page);
    TargetFieldBox = choiceBox(targetChoices, "TargetFieldBox", page);
    grid->addWidget(LinkFieldBox, 1, 0);
    grid->addWidget(TargetFieldBox, 1, 1);
    LinkList = new QListWidget(page);
    LinkList->setObjectName(QStringLiteral("LinkList"));
    TargetList = new QListWidget(page);
    TargetList->setObjectName(QStringLiteral("TargetList"));
    grid->addWidget(LinkList, 2, 0);
    grid->addWidget(TargetList, 2, 1);
    auto* buttons = new QVBoxLayout;
    AddPairButton = button(QStringLiteral("Add"), QString(), "AddPairButton", page);
    DeletePairButton = button(QStringLiteral("Delete"), QString(), "DeletePairButton", page);
    buttons->addWidget(AddPairButton);
    buttons->addWidget(DeletePairButton);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 2);
    auto* text = new QLabel(QStringLiteral("To create a URL link select a pair of Fields (URL Link and URL "
                                           "Target) and click on Add button."),
                            page);
    text->setWordWrap(true);
    grid->addWidget(text, 3, 0, 1, 3);
    grid->setRowStretch(2, 1);

    // The two lists are one list of pairs.
    connect(LinkList, &QListWidget::currentRowChanged, TargetList,
            [this](int row) { TargetList->setCurrentRow(row); });
    // Each list follows the other's row. The echo stops because the second setCurrentRow finds
    // that row already current and emits nothing.
    connect(TargetList, &QListWidget::currentRowChanged, LinkList,
            [this](int row) { LinkList->setCurrentRow(row); });
    connect(AddPairButton, &QPushButton::clicked, this, &THtmlWizard::addLinkPair);
    connect(DeletePairButton, &QPushButton::clicked, this, &THtmlWizard::deleteLinkPair);
    return page;
}

void THtmlWizard::buildButtons()
{
    GoButton = button(QStringLiteral("&Go"), QStringLiteral("Generate HTML Report"), "GoButton", this);
    PreviewButton = button(QStringLiteral("Pre&view"),
                           QStringLiteral("Generate the Report into a Temporary Directory and Show It"),
                           "PreviewButton", this);
    CloseButton = button(QStringLiteral("&Close"), QStringLiteral("Cancel HTML Report"), "CloseButton", this);
    HelpButton = button(QStringLiteral("&Help"), QStringLiteral("Display Help Window"), "HelpButton", this);
    PreviousButton = button(QStringLiteral("<< &Previous"), QString(), "PreviousButton", this);
    NextButton = button(QStringLiteral("&Next >>"), QString(), "NextButton", this);
    LoadButton = button(QStringLiteral("&Load"), QStringLiteral("Load Report Template From Disk File"),
                        "LoadButton", this);
    SaveButton = button(QStringLiteral("&Save"), QStringLiteral("Save Report Template To Disk File"),
                        "SaveButton", this);
    ViewInBrowserCheck = new QCheckBox(QStringLiteral("View in Browser"), this);
    ViewInBrowserCheck->setObjectName(QStringLiteral("ViewInBrowserCheck"));
    ViewInBrowserCheck->setToolTip(QStringLiteral("Load HTML Report Into Web Browser - after Go"));
    DeleteButton = button(QStringLiteral("&Delete"), QStringLiteral("Delete All Files in HTML directory"),
                          "DeleteButton", this);
    ClearButton = button(QStringLiteral("Cl&ear"), QStringLiteral("Clear All Options"), "ClearButton", this);

    connect(GoButton, &QPushButton::clicked, this, &THtmlWizard::generate);
    connect(PreviewButton, &QPushButton::clicked, this, &THtmlWizard::preview);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // The help page follows the open tab: firstHelpContext for General Settings, plus one for each
    // later tab.
    connect(HelpButton, &QPushButton::clicked, this,
            [this] { help::showContext(firstHelpContext + Pages->currentIndex()); });
    // Previous and Next step one tab at a time; showPageTab hides whichever one would leave the
    // tab range.
    connect(PreviousButton, &QPushButton::clicked, this,
            [this] { Pages->setCurrentIndex(Pages->currentIndex() - 1); });
    connect(NextButton, &QPushButton::clicked, this,
            [this] { Pages->setCurrentIndex(Pages->currentIndex() + 1); });
    connect(LoadButton, &QPushButton::clicked, this, &THtmlWizard::loadTemplate);
    connect(SaveButton, &QPushButton::clicked, this, &THtmlWizard::saveTemplate);
    connect(DeleteButton, &QPushButton::clicked, this, &THtmlWizard::deleteReportFiles);
    connect(ClearButton, &QPushButton::clicked, this, &THtmlWizard::clearProject);
}

// A dialog that is hidden ends its modal run; stepping aside hides the window only.
void THtmlWizard::setVisible(bool visible)
{
    // Only a hide requested through stepAside bypasses QDialog, so a running exec() loop keeps
    // going while the window is hidden.
    if (!visible && m_steppingAside)
        QWidget::setVisible(false);
    else
        QDialog::setVisible(visible);
}

void THtmlWizard::stepAside()
{
    // The flag is raised only for this hide, so any later hide, such as one from accept or reject,
    // ends the modal run as usual.
    m_steppingAside = true;
    hide();
    m_steppingAside = false;
}

void THtmlWizard::showPageTab(int index)
{
    // With four tabs, index 0 hides Previous and index 3 hides Next; the middle tabs show both.
    PreviousButton->setVisible(index > 0);
    NextButton->setVisible(index < Pages->count() - 1);
}

} // namespace html
