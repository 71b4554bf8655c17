// The "Print Labels" dialog's six pages.
#include "TLabelDlg.h"

#include "controls/MessageBoxes.h"
#include "editors/FieldInputGuard.h"
#include "settings/FileAccess.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace printing {

namespace {

// "Copies:" left with no whole number in it holds 1.
class CopiesSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    // Qt calls fixup when editing ends on text that is not a valid value; minimum() is 1 here
    // because spinBox sets the range from 1.
    void fixup(QString& input) const override { input = QString::number(minimum()); }
};

// Names the spin, limits it to 1..maximum and starts it at 1. It returns the same pointer, so the
// caller can assign and lay it out in one step.
QSpinBox* spinBox(QSpinBox* spin, const char* name, int maximum)
{
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(1, maximum);
    spin->setValue(1);
    return spin;
}

// A group of caption and edit rows.
QGroupBox* editGroup(QWidget* parent, const QString& title,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    // Each caption goes in column 0 and its edit in column 1 of the same row, and edits are
    // reparented so the box owns them. Callers later add buttons at row 3 or column 2 of this grid
    // and cast its layout to QGridLayout, both relying on this shape.
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QGridLayout(box);
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        layout->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
        edit->setParent(box);
        layout->addWidget(edit, row++, 1);
    }
    return box;
}

constexpr int maxTextLength = 255; // what label.dat holds of a text

} // namespace

TLabelDlg::TLabelDlg(TLabelRec& current, const ReportFields& fields, dbase::Table& table,
                     const QString& settingsFolder, const QString& programFolder, QWidget* parent)
    : PrintDefinitionDlg(QStringLiteral("Print Labels"), helpContext, fields, table, settingsFolder, parent),
      m_current(current), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("LabelDlg"));
    // Tabs appear in the order added, Fields first. Each build method creates its page's widgets,
    // stores them in members and connects their signals before the page is added.
    Pages->addTab(fieldListsPage(), QStringLiteral("Fields"));
    Pages->addTab(buildPagePage(), QStringLiteral("Page"));
    Pages->addTab(buildLabelsPage(), QStringLiteral("Labels"));
    Pages->addTab(buildBodyPage(), QStringLiteral("Body"));
    Pages->addTab(buildHeaderFooterPage(), QStringLiteral("Header/Footer"));
    Pages->addTab(buildLogoPage(), QStringLiteral("Logo"));
    addButtons(QStringLiteral("Save Labels As A PDF File"));
    // Opening: the definition, the first lines and page, then the sheet of its stock.
    showOpening();
}

TLabelDlg::~TLabelDlg() = default;

QLineEdit* TLabelDlg::numberEdit(QWidget* parent, const char* name, const QString& hint,
                                 NumberKeys::Kind kind)
{
    // Each number edit gets its hint as a tooltip and the 255-character cap of label.dat; kind is
    // handed on to NumberEdit unchanged.
    QLineEdit* edit = NumberEdit(parent, name, kind);
    edit->setToolTip(hint);
    edit->setMaxLength(maxTextLength);
    return edit;
}

QWidget* TLabelDlg::buildPagePage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Page Settings:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);

    // Orientation sits above the units group in column 0, and the page-size box spans both rows of
    // column 1.
    layout->addWidget(orientationBox(group), 0, 0);
    QGroupBox* unitsBox = nullptr;
    // RadioGroup fills unitsBox with the box it builds and returns the button group used for the
    // connection below.
    UnitsGroup =
        RadioGroup(group, unitsBox, QStringLiteral("Units Of Measure"),
                   {QStringLiteral("inches"), QStringLiteral("centimeters")},
                   QStringLiteral("Units Of Measure (used by widths, heights, margins, etc.)"), "UnitsGroup");
    layout->addWidget(unitsBox, 1, 0);
    layout->addWidget(pageSizeBox(group,
                                  {QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("A4"),
                                   QStringLiteral("Custom")},
                                  [this](QWidget* parent, const char* name) {
                                      return numberEdit(parent, name, QString());
                                  }),
                      0, 1, 2, 1);

    // idClicked passes the clicked button's id to each handler.
    connect(OrientationGroup, &QButtonGroup::idClicked, this, &TLabelDlg::orientationChosen);
    connect(UnitsGroup, &QButtonGroup::idClicked, this, &TLabelDlg::unitsChosen);
    connect(PageSizeGroup, &QButtonGroup::idClicked, this, &TLabelDlg::pageSizeChosen);
    return page;
}

QWidget* TLabelDlg::buildLabelsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Label Settings:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);

    // Start label and copies run from 1 to 999, and records per label up to
    // TLabelRec::MaxRecordsPerLabel. Copies alone uses CopiesSpinBox.
    StartLabelSpin = spinBox(new QSpinBox(group), "StartLabelSpin", 999);
    CopiesSpin = spinBox(new CopiesSpinBox(group), "CopiesSpin", 999);
    RecordsPerLabelSpin = spinBox(new QSpinBox(group), "RecordsPerLabelSpin", TLabelRec::MaxRecordsPerLabel);
    layout->addWidget(editGroup(group, QString(),
                                {{"Print From Label #:", StartLabelSpin},
                                 {"Copies:", CopiesSpin},
                                 {"Records Per Label:", RecordsPerLabelSpin}}),
                      0, 0);

    LabelWidthEdit = numberEdit(group, "LabelWidthEdit", QStringLiteral("Label Width"));
    LabelHeightEdit = numberEdit(group, "LabelHeightEdit", QStringLiteral("Label Height"));
    layout->addWidget(editGroup(group, QStringLiteral("Label Size [Units]"),
                                {{"Width:", LabelWidthEdit}, {"Height:", LabelHeightEdit}}),
                      1, 0);

    QGroupBox* typeBox = nullptr;
    // Three label types, in order: the two Avery sheets, then Custom; labelTypeChosen receives the
    // clicked one's id.
    LabelTypeGroup = RadioGroup(
        group, typeBox, QStringLiteral("LabelType"),
        {QStringLiteral("Avery (North America)"), QStringLiteral("Avery (Europe)"), QStringLiteral("Custom")},
        QString(), "LabelTypeGroup");
    // The stock list goes inside the label-type box, under its radio buttons, and is sized for at
    // least 28 characters.
    StockList = new QComboBox(typeBox);
    StockList->setObjectName(QStringLiteral("StockList"));
    StockList->setToolTip(QStringLiteral("AVERY Label Type"));
    StockList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    StockList->setMinimumContentsLength(28);
    typeBox->layout()->addWidget(StockList);
    layout->addWidget(typeBox, 0, 1);
    // ShapeBox is kept in a member, unlike the local unitsBox and typeBox, so it can still be
    // reached after the page is built.
    ShapeGroup =
        RadioGroup(group, ShapeBox, QStringLiteral("Shape"),
                   {QStringLiteral("Round Rect."), QStringLiteral("Rectangle"), QStringLiteral("Round")},
                   QString(), "ShapeGroup");
    layout->addWidget(ShapeBox, 1, 1);

    // Across and down are counts and are made with NumberKeys::WholeNumber; every other edit on
    // this page is a measurement in the chosen unit.
    AcrossEdit = numberEdit(group, "AcrossEdit", QStringLiteral("Number Of Labels Horizontally"),
                            NumberKeys::WholeNumber);
    DownEdit =
        numberEdit(group, "DownEdit", QStringLiteral("Number Of Labels Vertically"), NumberKeys::WholeNumber);
    layout->addWidget(editGroup(group, QStringLiteral("Number Of Labels On One Page"),
                                {{"Across:", AcrossEdit}, {"Down:", DownEdit}}),
                      2, 0);
    // Pitch is size plus gap: labels 2.625 wide with 0.125 between them have a horizontal pitch of
    // 2.75.
    PitchHorizontalEdit =
        numberEdit(group, "PitchHorizontalEdit",
                   QStringLiteral("Horizontal Pitch (Label Width + Horiz. Space Between Labels)"));
    PitchVerticalEdit =
        numberEdit(group, "PitchVerticalEdit",
                   QStringLiteral("Vertical Pitch (Label Height + Vertical Space Between Labels)"));
    layout->addWidget(editGroup(group, QStringLiteral("Label Pitch [Units] (size+gap)"),
                                {{"Horiz.:", PitchHorizontalEdit}, {"Vert.:", PitchVerticalEdit}}),
                      2, 1);
    SheetLeftEdit = numberEdit(group, "SheetLeftEdit",
                               QStringLiteral("Distance From Paper Edge To Left Edge Of First Label"));
    SheetTopEdit = numberEdit(group, "SheetTopEdit",
                              QStringLiteral("Distance From Paper Edge To Top Edge Of First Label"));
    layout->addWidget(editGroup(group, QStringLiteral("Page Margins [Units]"),
                                {{"Left:", SheetLeftEdit}, {"Top:", SheetTopEdit}}),
                      3, 0);

    connect(LabelTypeGroup, &QButtonGroup::idClicked, this, &TLabelDlg::labelTypeChosen);
    // activated fires only on a user's choice, not when the list is filled or set from code, so
    // filling it does not call stockChosen.
    connect(StockList, &QComboBox::activated, this, &TLabelDlg::stockChosen);
    return page;
}

QWidget* TLabelDlg::buildBodyPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Label Body:"), page);
    outer->addWidget(group);
    auto* layout = new QVBoxLayout(group);
    BodyLeftEdit = numberEdit(group, "BodyLeftEdit", QStringLiteral("Label Body Text Left Margin"));
    BodyTopEdit = numberEdit(group, "BodyTopEdit", QStringLiteral("Label Body Text Top Margin"));
    layout->addWidget(editGroup(group, QStringLiteral("Body Text Margins [Units]"),
                                {{"Left:", BodyLeftEdit}, {"Top:", BodyTopEdit}}));
    // The font fields are read-only: they only show the chosen font, which changes through the
    // Change Font button.
    BodyFontNameEdit = ReadOnlyEdit(group, "BodyFontNameEdit");
    BodyFontStyleEdit = ReadOnlyEdit(group, "BodyFontStyleEdit");
    BodyFontSizeEdit = ReadOnlyEdit(group, "BodyFontSizeEdit");
    QGroupBox* font = editGroup(group, QStringLiteral("Text Font"),
                                {{"Font Name:", BodyFontNameEdit},
                                 {"Font Style:", BodyFontStyleEdit},
                                 {"Font Size:", BodyFontSizeEdit}});
    BodyFontButton = new QPushButton(QStringLiteral("Change Font"), font);
    BodyFontButton->setObjectName(QStringLiteral("BodyFontButton"));
    BodyFontButton->setToolTip(QStringLiteral("Select Body Text Font"));
    // Without auto-default the button never becomes the dialog's default, so Enter in an edit does
    // not open the font chooser.
    BodyFontButton->setAutoDefault(false);
    // Row 3, column 1 puts the button under the three font rows; the cast holds because editGroup
    // always gives its box a QGridLayout.
    static_cast<QGridLayout*>(font->layout())->addWidget(BodyFontButton, 3, 1);
    layout->addWidget(font);
    layout->addStretch();
    // Both font pages share changeFont, each passing its own font member.
    connect(BodyFontButton, &QPushButton::clicked, this, [this] { changeFont(m_bodyFont); });
    return page;
}

QWidget* TLabelDlg::buildHeaderFooterPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Label Header/Footer:"), page);
    outer->addWidget(group);
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Header/Footer Text:"), group), 0, 0, 1, 2);
    HeaderFooterText = new QPlainTextEdit(group);
    HeaderFooterText->setObjectName(QStringLiteral("HeaderFooterText"));
    // No wrapping, and the horizontal bar always shown, so each stored line appears as one line
    // however long it is.
    HeaderFooterText->setLineWrapMode(QPlainTextEdit::NoWrap);
    HeaderFooterText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(HeaderFooterText, 1, 0, 1, 2);
    HeaderFooterFontNameEdit = ReadOnlyEdit(group, "HeaderFooterFontNameEdit");
    HeaderFooterFontStyleEdit = ReadOnlyEdit(group, "HeaderFooterFontStyleEdit");
    HeaderFooterFontSizeEdit = ReadOnlyEdit(group, "HeaderFooterFontSizeEdit");
    QGroupBox* font = editGroup(group, QStringLiteral("Header/Footer Font"),
                                {{"Font Name:", HeaderFooterFontNameEdit},
                                 {"Font Style:", HeaderFooterFontStyleEdit},
                                 {"Font Size:", HeaderFooterFontSizeEdit}});
    HeaderFooterFontButton = new QPushButton(QStringLiteral("Change Font"), font);
    HeaderFooterFontButton->setObjectName(QStringLiteral("HeaderFooterFontButton"));
    HeaderFooterFontButton->setToolTip(QStringLiteral("Select Header and Footer Font"));
    HeaderFooterFontButton->setAutoDefault(false);
    static_cast<QGridLayout*>(font->layout())->addWidget(HeaderFooterFontButton, 3, 1);
    layout->addWidget(font, 2, 0);
    HeaderFooterLeftEdit =
        numberEdit(group, "HeaderFooterLeftEdit", QStringLiteral("Header/Footer Left Margin"));
    HeaderFooterTopEdit =
        numberEdit(group, "HeaderFooterTopEdit", QStringLiteral("Header/Footer Top Margin"));
    layout->addWidget(editGroup(group, QStringLiteral("Header/Footer Margins [Units]"),
                                {{"Left:", HeaderFooterLeftEdit}, {"Top:", HeaderFooterTopEdit}}),
                      2, 1);
    connect(HeaderFooterFontButton, &QPushButton::clicked, this, [this] { changeFont(m_headerFooterFont); });
    // Every change goes through headerFooterEdited, which may put back the previous text.
    connect(HeaderFooterText, &QPlainTextEdit::textChanged, this, &TLabelDlg::headerFooterEdited);
    return page;
}

QWidget* TLabelDlg::buildLogoPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Logo Settings:"), page);
    outer->addWidget(group);
    auto* layout = new QVBoxLayout(group);
    LogoLeftEdit =
        numberEdit(group, "LogoLeftEdit", QStringLiteral("Distance from Label Border to Left Edge of Logo"));
    LogoTopEdit =
        numberEdit(group, "LogoTopEdit", QStringLiteral("Distance from Label Border to Top Edge of Logo"));
    layout->addWidget(editGroup(group, QStringLiteral("Logo Position [Units]"),
                                {{"Left:", LogoLeftEdit}, {"Top:", LogoTopEdit}}));
    LogoFileEdit = new QLineEdit(group);
    LogoFileEdit->setObjectName(QStringLiteral("LogoFileEdit"));
    LogoFileEdit->setToolTip(QStringLiteral("Logo File Name (must be BMP file)"));
    // The path goes into label.dat as a short text: Windows-1252, at most 255 characters.
    editors::FieldInputGuard::install(LogoFileEdit)->setMaxLength(maxTextLength);
    QGroupBox* file =
        editGroup(group, QStringLiteral("Logo File"), {{"Logo File Name (BMP):", LogoFileEdit}});
    LogoSelectButton = new QPushButton(QStringLiteral("Select"), file);
    LogoSelectButton->setObjectName(QStringLiteral("LogoSelectButton"));
    LogoSelectButton->setToolTip(QStringLiteral("Select Logo File"));
    LogoSelectButton->setAutoDefault(false);
    // Column 2 puts Select to the right of the file name edit, in the same row.
    static_cast<QGridLayout*>(file->layout())->addWidget(LogoSelectButton, 0, 2);
    layout->addWidget(file);
    layout->addStretch();
    connect(LogoSelectButton, &QPushButton::clicked, this, &TLabelDlg::selectLogo);
    return page;
}

// The header/footer lines go into label.dat as short texts: a change that brings characters it cannot
// hold, or a line longer than 255 characters, is taken back and the user told why.
void TLabelDlg::headerFooterEdited()
{
    const QString text = HeaderFooterText->toPlainText();
    // Characters are checked first. Only text that passes is checked line by line, and a later
    // too-long line overwrites the message: lines of 300 and 260 characters report the 260.
    QString refusal = messages::unstorableCharactersMessage(text);
    if (refusal.isEmpty()) {
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.size() > maxTextLength)
                refusal = editors::FieldInputGuard::tooLongMessage(maxTextLength, line.size());
        }
    }
    if (refusal.isEmpty()) {
        // m_headerFooterText is the last accepted text, the one put back on refusal, so it follows
        // every accepted change.
        m_headerFooterText = text;
        return;
    }
    // Blocking signals keeps setPlainText from calling this slot again while the old text is
    // restored.
    const QSignalBlocker blocker(HeaderFooterText);
    const int position = HeaderFooterText->textCursor().position();
    HeaderFooterText->setPlainText(m_headerFooterText);
    QTextCursor cursor = HeaderFooterText->textCursor();
    // The cursor goes back near where it was, clamped to the restored text: from position 40 in a
    // 30-character text it lands at 30.
    cursor.setPosition(std::min<int>(position, static_cast<int>(m_headerFooterText.size())));
    HeaderFooterText->setTextCursor(cursor);
    QApplication::beep();
    // Told once the key press or paste that brought it is over.
    QTimer::singleShot(0, this, [this, refusal] { messages::information(this, refusal); });
}

} // namespace printing
