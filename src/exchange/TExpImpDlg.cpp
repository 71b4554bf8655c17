/*
 * Builds the options dialog for a text export or import: two field lists with buttons that copy,
 * remove and reorder captions, three radio groups for separator, delimiter and encoding, and OK,
 * Cancel and Help. The included list holds only captions; layout() maps them back to columns
 * through m_columns, which runs parallel to the All Fields rows, and showLayout() maps columns to
 * captions the same way. Every method that changes the number of included fields ends with
 * refreshButtons, which keeps OK disabled until a field is included, except in a comma-separated
 * import, whose lists are disabled.
 */
#include "TExpImpDlg.h"

#include "controls/HelpPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& text, const QString& hint, const char* name)
{
    auto* made = new QPushButton(text);
    made->setToolTip(hint);
    made->setObjectName(QString::fromLatin1(name));
    // Without auto-default a focused list button does not take over Enter, so Enter keeps going to
    // OK.
    made->setAutoDefault(false);
    return made;
}

// One of the "Fields Separated By:" and "Fields Delimited By:" groups: two fixed choices and "Other:" with
// its one-character box.
QGroupBox* characterGroup(const QString& title, QRadioButton* first, QRadioButton* second,
                          QRadioButton* other, QLineEdit* box, const QString& hint)
{
    auto* group = new QGroupBox(title);
    box->setMaxLength(1);
    // The box holds one character and is sized to two wide letters plus padding.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    box->setToolTip(hint);
    first->setChecked(true);
    auto* layout = new QGridLayout(group);
    layout->addWidget(first, 0, 0, 1, 2);
    layout->addWidget(second, 1, 0, 1, 2);
    layout->addWidget(other, 2, 0);
    layout->addWidget(box, 2, 1);
    // Makes the three choices of this group exclusive of one another.
    auto* exclusive = new QButtonGroup(group);
    for (QRadioButton* choice : {first, second, other})
        exclusive->addButton(choice);
    // Typing selects "Other:"; a fixed choice empties the box.
    QObject::connect(box, &QLineEdit::textEdited, other, [other] { other->setChecked(true); });
    // textEdited fires only on typing, not on setText, so showCharacter can fill the box without
    // these connections undoing its choice.
    for (QRadioButton* fixed : {first, second})
        QObject::connect(fixed, &QRadioButton::toggled, box, [box](bool on) {
            if (on)
                box->clear();
        });
    return group;
}

// "Other:" with an empty box gives a null character, which is the same value the Nothing delimiter
// stands for.
QChar chosenCharacter(const QRadioButton* first, QChar firstValue, const QRadioButton* second,
                      QChar secondValue, const QLineEdit* box)
{
    if (first->isChecked())
        return firstValue;
    if (second->isChecked())
        return secondValue;
    return box->text().isEmpty() ? QChar() : box->text().front();
}

// A value that matches neither fixed choice selects "Other:" and goes into the box. A null
// separator shows "Other:" with an empty box, while a null delimiter matches Nothing first.
void showCharacter(QChar value, QRadioButton* first, QChar firstValue, QRadioButton* second,
                   QChar secondValue, QRadioButton* other, QLineEdit* box)
{
    if (value == firstValue) {
        first->setChecked(true);
    } else if (value == secondValue) {
        second->setChecked(true);
    } else {
        other->setChecked(true);
        box->setText(value.isNull() ? QString() : QString(value));
    }
}

} // namespace

TExpImpDlg::TExpImpDlg(const QString& caption, const QStringList& captions, const QList<int>& columns,
                       bool csv, QWidget* parent)
    : QDialog(parent), AllFields(new QListWidget), IncludedFields(new QListWidget),
      IncludeButton(button(QStringLiteral(">"), QStringLiteral("Click to include selected"), "IncludeBtn")),
      IncludeAllButton(button(QStringLiteral(">>"), QStringLiteral("Click to include all"), "IncludeAllBtn")),
      ExcludeButton(button(QStringLiteral("<"), QStringLiteral("Click to exclude selected"), "ExcludeBtn")),
      ExcludeAllButton(button(QStringLiteral("<<"), QStringLiteral("Click to exclude all"), "ExcludeAllBtn")),
      MoveUpButton(button(QStringLiteral("Move &Up"), QStringLiteral("Move Up"), "UpBtn")),
      MoveDownButton(button(QStringLiteral("Move &Down"), QStringLiteral("Move Down"), "DownBtn")),
      TabsButton(new QRadioButton(QStringLiteral("&TABs"))),
      CommasButton(new QRadioButton(QStringLiteral("Co&mmas"))),
      OtherSeparatorButton(new QRadioButton(QStringLiteral("Othe&r:"))), SeparatorEdit(new QLineEdit),
      NothingButton(new QRadioButton(QStringLiteral("&Nothing"))),
      QuotesButton(new QRadioButton(QStringLiteral("&Quotes"))),
      OtherDelimiterButton(new QRadioButton(QStringLiteral("Oth&er:"))), DelimiterEdit(new QLineEdit),
      Windows1252Button(new QRadioButton(QStringLiteral("&Windows-1252"))),
      Utf8Button(new QRadioButton(QStringLiteral("UTF-&8"))),
      OkButton(new QPushButton(QStringLiteral("&OK"))),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"))),
      HelpButton(new QPushButton(QStringLiteral("&Help"))), m_columns(columns), m_csv(csv)
{
    setObjectName(QStringLiteral("ExpImpDlg"));
    setWindowTitle(caption);
    // Any caption without "Export" gets the import help context.
    const bool forExport = caption.contains(QLatin1String("Export"));
    const int helpContext = forExport ? exportHelpContext : importHelpContext;
    setProperty("helpContext", helpContext);

    AllFields->setObjectName(QStringLiteral("SourceList"));
    AllFields->setToolTip(QStringLiteral("List Of All Data Fields"));
    AllFields->addItems(captions);
    // The first field is current from the start, so Include works without a click first.
    AllFields->setCurrentRow(0);
    IncludedFields->setObjectName(QStringLiteral("DstList"));
    IncludedFields->setToolTip(QStringLiteral("Data Fields Selected For Export/Import"));
    auto* allLabel = new QLabel(QStringLiteral("&All Fields:"));
    allLabel->setBuddy(AllFields);
    auto* includedLabel = new QLabel(QStringLiteral("&Fields Included:"));
    includedLabel->setBuddy(IncludedFields);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {IncludeButton, IncludeAllButton, ExcludeButton, ExcludeAllButton})
        moves->addWidget(b);
    moves->addStretch();
    auto* order = new QHBoxLayout;
    order->addWidget(MoveUpButton);
    order->addWidget(MoveDownButton);
    auto* lists = new QGridLayout;
    lists->addWidget(allLabel, 0, 0);
    lists->addWidget(AllFields, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(includedLabel, 0, 2);
    lists->addWidget(IncludedFields, 1, 2);
    lists->addLayout(order, 2, 2);

    SeparatorGroup =
        characterGroup(QStringLiteral("Fields &Separated By:"), TabsButton, CommasButton,
                       OtherSeparatorButton, SeparatorEdit, QStringLiteral("Enter field separator"));
    DelimiterGroup =
        characterGroup(QStringLiteral("Fields De&limited By:"), NothingButton, QuotesButton,
                       OtherDelimiterButton, DelimiterEdit, QStringLiteral("Enter field delimiter"));
    SeparatorEdit->setObjectName(QStringLiteral("SeparatorEdit"));
    DelimiterEdit->setObjectName(QStringLiteral("DelimiterEdit"));
    auto* encodingGroup = new QGroupBox(QStringLiteral("Te&xt Encoding:"));
    auto* encodings = new QVBoxLayout(encodingGroup);
    encodings->addWidget(Windows1252Button);
    encodings->addWidget(Utf8Button);
    (csv ? Utf8Button : Windows1252Button)->setChecked(true);
    auto* groups = new QHBoxLayout;
    groups->addWidget(SeparatorGroup);
    groups->addWidget(DelimiterGroup);
    groups->addWidget(encodingGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    OkButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // The disabled groups still hold commas and quotes, so layout() reports them.
    if (csv) {
        // Commas and quotes, always.
        SeparatorGroup->setEnabled(false);
        DelimiterGroup->setEnabled(false);
        CommasButton->setChecked(true);
        QuotesButton->setChecked(true);
        // With the lists disabled, refreshButtons treats the fields as unused and enables OK with
        // none included.
        if (!forExport) {
            // The file's first line names its fields.
            for (QWidget* w : std::initializer_list<QWidget*>{AllFields, IncludedFields, IncludeButton,
                                                              IncludeAllButton, ExcludeButton,
                                                              ExcludeAllButton, MoveUpButton, MoveDownButton})
                w->setEnabled(false);
        }
    }

    connect(IncludeButton, &QPushButton::clicked, this, &TExpImpDlg::includeSelected);
    connect(IncludeAllButton, &QPushButton::clicked, this, &TExpImpDlg::includeAll);
    connect(ExcludeButton, &QPushButton::clicked, this, &TExpImpDlg::excludeSelected);
    connect(ExcludeAllButton, &QPushButton::clicked, this, &TExpImpDlg::excludeAll);
    connect(MoveUpButton, &QPushButton::clicked, this, [this] { move(-1); });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] { move(1); });
    connect(AllFields, &QListWidget::itemDoubleClicked, this, &TExpImpDlg::includeSelected);
    connect(IncludedFields, &QListWidget::itemDoubleClicked, this, &TExpImpDlg::excludeSelected);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [helpContext] { help::showContext(helpContext); });
    // The included list starts empty, so OK starts disabled unless this is a comma-separated
    // import.
    refreshButtons();
}

// A column missing from m_columns, such as a picture, is skipped without notice.
void TExpImpDlg::showLayout(const exchange::TextLayout& layout)
{
    IncludedFields->clear();
    for (const int column : layout.columns) {
        const int at = static_cast<int>(m_columns.indexOf(column));
        if (at >= 0)
            IncludedFields->addItem(AllFields->item(at)->text());
    }
    IncludedFields->setCurrentRow(0);
    // For comma-separated values the fixed commas and quotes stay as they are; the encoding is
    // applied either way.
    if (!m_csv) {
        showCharacter(layout.separator, TabsButton, QLatin1Char('\t'), CommasButton, QLatin1Char(','),
                      OtherSeparatorButton, SeparatorEdit);
        showCharacter(layout.delimiter, NothingButton, QChar(), QuotesButton, QLatin1Char('"'),
                      OtherDelimiterButton, DelimiterEdit);
    }
    (layout.encoding == exchange::TextEncoding::Utf8 ? Utf8Button : Windows1252Button)->setChecked(true);
    refreshButtons();
}

// Columns come out in the order of the included list, each found again by comparing caption text
// with the All Fields rows.
exchange::TextLayout TExpImpDlg::layout() const
{
    exchange::TextLayout layout;
    for (int row = 0; row < IncludedFields->count(); ++row) {
        for (int source = 0; source < AllFields->count(); ++source) {
            if (AllFields->item(source)->text() == IncludedFields->item(row)->text())
                layout.columns.append(m_columns.at(source));
        }
    }
    layout.separator =
        chosenCharacter(TabsButton, QLatin1Char('\t'), CommasButton, QLatin1Char(','), SeparatorEdit);
    layout.delimiter = chosenCharacter(NothingButton, QChar(), QuotesButton, QLatin1Char('"'), DelimiterEdit);
    layout.encoding =
        Utf8Button->isChecked() ? exchange::TextEncoding::Utf8 : exchange::TextEncoding::Windows1252;
    return layout;
}

// An already included caption is only selected, not added twice. The source row then moves down
// one, so that repeated clicks include fields in turn; on the last row it stays.
void TExpImpDlg::includeSelected()
{
    const int source = AllFields->currentRow();
    if (source < 0)
        return;
    const QString caption = AllFields->item(source)->text();
    const QList<QListWidgetItem*> present = IncludedFields->findItems(caption, Qt::MatchExactly);
    if (present.isEmpty())
        IncludedFields->addItem(caption);
    IncludedFields->setCurrentItem(present.isEmpty() ? IncludedFields->item(IncludedFields->count() - 1)
                                                     : present.first());
    if (source + 1 < AllFields->count())
        AllFields->setCurrentRow(source + 1);
    refreshButtons();
}

// Replaces the included list, so any reordering is lost and the fields return to field order.
void TExpImpDlg::includeAll()
{
    IncludedFields->clear();
    for (int row = 0; row < AllFields->count(); ++row)
        IncludedFields->addItem(AllFields->item(row)->text());
    IncludedFields->setCurrentRow(0);
    refreshButtons();
}

void TExpImpDlg::excludeSelected()
{
    const int row = IncludedFields->currentRow();
    if (row < 0)
        return;
    delete IncludedFields->takeItem(row);
    // Selects the row that now sits at the removed place, or the new last one: removing row 4 of 5
    // selects row 3. On an emptied list this is -1, which leaves nothing selected.
    IncludedFields->setCurrentRow(std::min(row, IncludedFields->count() - 1));
    refreshButtons();
}

void TExpImpDlg::excludeAll()
{
    IncludedFields->clear();
    refreshButtons();
}

// Moving up from the first row or down from the last does nothing. No button refresh is needed
// because the count does not change.
void TExpImpDlg::move(int step)
{
    const int row = IncludedFields->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= IncludedFields->count())
        return;
    // After the item is taken out, inserting it at row + step puts it just past its former
    // neighbour in either direction.
    QListWidgetItem* item = IncludedFields->takeItem(row);
    IncludedFields->insertItem(target, item);
    IncludedFields->setCurrentRow(target);
}

void TExpImpDlg::refreshButtons()
{
    // The fields are unused only in a comma-separated import, where the lists are disabled.
    const bool fieldsUsed = AllFields->isEnabled();
    const bool anyIncluded = IncludedFields->count() > 0;
    IncludeButton->setEnabled(fieldsUsed && AllFields->count() > 0);
    IncludeAllButton->setEnabled(fieldsUsed && AllFields->count() > 0);
    for (QPushButton* b : {ExcludeButton, ExcludeAllButton, MoveUpButton, MoveDownButton})
        b->setEnabled(fieldsUsed && anyIncluded);
    OkButton->setEnabled(anyIncluded || !fieldsUsed);
}
