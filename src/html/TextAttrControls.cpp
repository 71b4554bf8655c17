/*
 * Builds the grid of controls for one text attribute group and moves values between them and a
 * THtmlTextAttr. The parts mask decides whether the colour, underline and centring controls exist;
 * their pointers stay null otherwise, and show and store skip them. A list's index is the value
 * stored, so the choice lists' order is part of the stored format. Style and size clear each other
 * only when the user picks one.
 */
#include "TextAttrControls.h"

#include "HtmlColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace html {

QStringList TextAttrControls::StyleChoices()
{
    // Index 0 is "Normal" and indexes 1 to 6 are "Heading 1" to "Heading 6", so store can save the
    // index itself as the heading level.
    QStringList choices = {QStringLiteral("Normal")};
    for (int level = 1; level <= 6; ++level)
        choices.append(QStringLiteral("Heading %1").arg(level));
    return choices;
}

QStringList TextAttrControls::SizeChoices()
{
    // Index 0 is "Normal" and 1 to 7 are sizes 1 to 7, so "Size 7 (Largest)" lands at index 7, the
    // highest value show accepts.
    QStringList choices = {QStringLiteral("Normal"), QStringLiteral("Size 1 (Smallest)")};
    for (int size = 2; size <= 6; ++size)
        choices.append(QStringLiteral("Size %1").arg(size));
    choices.append(QStringLiteral("Size 7 (Largest)"));
    return choices;
}

QComboBox* FontNameBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps a typed name out of the list while it still stays the current text; the empty
    // current text means no font is picked until show sets one.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(QFontDatabase::families());
    box->setCurrentText(QString());
    box->setMinimumContentsLength(14);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Rows are added top to bottom through addRow, which advances row, so the emphasis boxes land in
// the row after the last added control and further rows from grid() go below them.
TextAttrControls::TextAttrControls(const QString& name, int parts, const Captions& captions, QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(name);
    m_grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto addRow = [this, &row](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(control);
        m_grid->addWidget(label, row, 0);
        m_grid->addWidget(control, row, 1);
        ++row;
    };
    if (parts & Color) {
        ColorBox = new HtmlColorBox(this);
        ColorBox->setObjectName(name + QStringLiteral("Color"));
        addRow(captions.color, ColorBox);
    }
    StyleBox = new QComboBox(this);
    StyleBox->setObjectName(name + QStringLiteral("Style"));
    StyleBox->addItems(StyleChoices());
    addRow(captions.style, StyleBox);
    SizeBox = new QComboBox(this);
    SizeBox->setObjectName(name + QStringLiteral("Size"));
    SizeBox->addItems(SizeChoices());
    addRow(captions.size, SizeBox);
    FontBox = FontNameBox(name + QStringLiteral("Font"), this);
    addRow(captions.font, FontBox);

    auto* boxes = new QHBoxLayout;
    // name is captured by reference, which holds because the lambda is only called inside the
    // constructor.
    auto check = [this, boxes, &name](const QString& caption, const char* suffix) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name + QString::fromLatin1(suffix));
        boxes->addWidget(box);
        return box;
    };
    BoldCheck = check(QStringLiteral("Bold"), "Bold");
    ItalicCheck = check(QStringLiteral("Italic"), "Italic");
    if (parts & Underline)
        UnderlineCheck = check(QStringLiteral("Underlined"), "Underlined");
    if (parts & Centered)
        CenteredCheck = check(QStringLiteral("  <<Centered>>"), "Centered");
    boxes->addStretch();
    // Without an emphasis caption the boxes span both columns instead of leaving column 0 empty.
    if (!captions.emphasis.isEmpty()) {
        m_grid->addWidget(new QLabel(captions.emphasis, this), row, 0);
        m_grid->addLayout(boxes, row, 1);
    } else {
        m_grid->addLayout(boxes, row, 0, 1, 2);
    }
    m_grid->setColumnStretch(1, 1);

    // activated is emitted only for a user's choice, not for setCurrentIndex, so show can set both
    // lists without one resetting the other; picking "Heading 2" while size 4 is shown sets the
    // size to "Normal".
    connect(StyleBox, &QComboBox::activated, this, [this](int style) {
        if (style > 0)
            SizeBox->setCurrentIndex(0);
    });
    connect(SizeBox, &QComboBox::activated, this, [this](int size) {
        if (size > 0)
            StyleBox->setCurrentIndex(0);
    });
}

void TextAttrControls::show(const THtmlTextAttr& attr)
{
    if (ColorBox)
        ColorBox->setColor(attr.Color);
    // An out-of-range stored value shows as "Normal" rather than leaving the list on its previous
    // choice; a style of 9, for example, shows index 0.
    StyleBox->setCurrentIndex(attr.Style <= 6 ? attr.Style : 0);
    SizeBox->setCurrentIndex(attr.Size <= 7 ? attr.Size : 0);
    FontBox->setCurrentText(attr.FontName);
    BoldCheck->setChecked(attr.Bold);
    ItalicCheck->setChecked(attr.Italic);
    if (UnderlineCheck)
        UnderlineCheck->setChecked(attr.Underline);
    if (CenteredCheck)
        CenteredCheck->setChecked(attr.Centered);
}

void TextAttrControls::store(THtmlTextAttr& attr) const
{
    if (ColorBox)
        attr.Color = ColorBox->color();
    attr.Style = static_cast<quint8>(StyleBox->currentIndex());
    attr.Size = static_cast<quint8>(SizeBox->currentIndex());
    // Surrounding blanks are dropped, and the name is cut to 255 characters.
    attr.FontName = FontBox->currentText().trimmed().left(255);
    attr.Bold = BoldCheck->isChecked();
    attr.Italic = ItalicCheck->isChecked();
    if (UnderlineCheck)
        attr.Underline = UnderlineCheck->isChecked();
    if (CenteredCheck)
        attr.Centered = CenteredCheck->isChecked();
}

// Starts from a default THtmlTextAttr, so parts this group leaves out keep their defaults.
THtmlTextAttr TextAttrControls::value() const
{
    THtmlTextAttr attr;
    store(attr);
    return attr;
}

} // namespace html
