/*
 * A group box with two lists: every field's caption on the left, the report's included lines on
 * the right, and buttons between them to include, exclude and reorder lines. An included line
 * either starts a group (a host, whose width is in its item data) or is in-line, shown with
 * InLinePrefix right after its host; moves keep each host and its in-line lines together. Lines
 * map back to fields by caption. The button slots end by selecting a line through selectIncluded
 * or by calling updateButtons, which enables the buttons for the new state and emits changed.
 */
#include "FieldLists.h"

#include "ReportFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

FieldLists::FieldLists(const ReportFields& fields, const QString& includedHint, QWidget* parent)
    : QGroupBox(QStringLiteral("Data Fields:"), parent), m_fields(fields)
{
    setObjectName(QStringLiteral("FieldLists"));
    m_grid = new QGridLayout(this);
    m_grid->addWidget(new QLabel(QStringLiteral("All Fields:"), this), 0, 0);
    m_grid->addWidget(new QLabel(QStringLiteral("Included Fields:"), this), 0, 2);
    AllFields = new QListWidget(this);
    AllFields->setObjectName(QStringLiteral("AllFields"));
    AllFields->setToolTip(QStringLiteral("List Of All Data Fields"));
    IncludedFields = new QListWidget(this);
    IncludedFields->setObjectName(QStringLiteral("IncludedFields"));
    IncludedFields->setToolTip(includedHint);
    m_grid->addWidget(AllFields, 1, 0);
    m_grid->addWidget(IncludedFields, 1, 2);
    auto* buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // Not auto-default, so Enter in the surrounding dialog does not press a list button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    IncludeButton = button(QStringLiteral(">"), QStringLiteral("Include Selected Field"), "IncludeButton");
    IncludeInLineButton =
        button(QStringLiteral("+>"), QStringLiteral("Include In The Same Line"), "IncludeInLineButton");
    IncludeAllButton = button(QStringLiteral(">>"), QStringLiteral("Include All Fields"), "IncludeAllButton");
    ExcludeButton = button(QStringLiteral("<"), QStringLiteral("Exclude Selected Field"), "ExcludeButton");
    ExcludeAllButton = button(QStringLiteral("<<"), QStringLiteral("Exclude All Fields"), "ExcludeAllButton");
    MoveUpButton = button(QStringLiteral("Up"), QStringLiteral("Move Up"), "MoveUpButton");
    MoveDownButton = button(QStringLiteral("Down"), QStringLiteral("Move Down"), "MoveDownButton");
    buttons->addStretch();
    m_grid->addLayout(buttons, 1, 1);

    // Captions go in field order, so a row of AllFields is the index m_fields.field takes.
    for (const QString& caption : m_fields.captions())
        AllFields->addItem(caption);

    connect(IncludeButton, &QPushButton::clicked, this, &FieldLists::include);
    connect(IncludeInLineButton, &QPushButton::clicked, this, &FieldLists::includeInLine);
    connect(IncludeAllButton, &QPushButton::clicked, this, &FieldLists::includeAll);
    connect(ExcludeButton, &QPushButton::clicked, this, &FieldLists::exclude);
    connect(ExcludeAllButton, &QPushButton::clicked, this, &FieldLists::excludeAll);
    connect(MoveUpButton, &QPushButton::clicked, this, &FieldLists::moveUp);
    connect(MoveDownButton, &QPushButton::clicked, this, &FieldLists::moveDown);
    connect(AllFields, &QListWidget::currentRowChanged, this, &FieldLists::updateButtons);
    // Double-clicking a field includes it; double-clicking an included line excludes it.
    connect(AllFields, &QListWidget::itemDoubleClicked, this, &FieldLists::include);
    connect(IncludedFields, &QListWidget::currentRowChanged, this, &FieldLists::updateButtons);
    connect(IncludedFields, &QListWidget::itemDoubleClicked, this, &FieldLists::exclude);
}

QListWidgetItem* FieldLists::makeLine(int fieldIndex, bool inLine, int width) const
{
    const QString caption = m_fields.captions().value(fieldIndex);
    auto* line = new QListWidgetItem(inLine ? InLinePrefix + caption : caption);
    // In-line lines store width 0: only a host's width counts for its column.
    line->setData(Qt::UserRole, inLine ? 0 : width);
    return line;
}

void FieldLists::clearLines()
{
    IncludedFields->clear();
}

void FieldLists::addLine(int fieldIndex, bool inLine, int width)
{
    // Indices outside the fields are dropped.
    if (fieldIndex >= 0 && fieldIndex < m_fields.captions().size())
        IncludedFields->addItem(makeLine(fieldIndex, inLine, width));
}

bool FieldLists::isInLine(const QListWidgetItem* line)
{
    // An in-line line is recognised by its leading '+'.
    return line && line->text().startsWith(QLatin1Char('+'));
}

const ReportField* FieldLists::fieldOfLine(const QListWidgetItem* line) const
{
    if (!line)
        return nullptr;
    QString caption = line->text();
    // The prefix is stripped so the caption can be matched; the first caption equal apart from
    // case wins, and no match gives null.
    if (caption.startsWith(InLinePrefix))
        caption.remove(0, InLinePrefix.size());
    const QStringList& captions = m_fields.captions();
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).compare(caption, Qt::CaseInsensitive) == 0)
            return m_fields.field(i);
    }
    return nullptr;
}

bool FieldLists::anyIncluded() const
{
    return IncludedFields->count() > 0;
}

const ReportField* FieldLists::selectedSourceField() const
{
    return AllFields->currentRow() >= 0 ? m_fields.field(AllFields->currentRow()) : nullptr;
}

bool FieldLists::isMemoOrPicture(const ReportField* field)
{
    return field && (field->kind == FieldKind::Memo || field->kind == FieldKind::Picture);
}

int FieldLists::widthOf(const ReportField& field) const
{
    // Without a defaultWidth callback new lines get width 0.
    return defaultWidth ? defaultWidth(field) : 0;
}

int FieldLists::groupEnd(int host) const
{
    // The row after a host's run of in-line lines; e.g. with A, +B, +C, D, groupEnd(0) is 3. From
    // an in-line row it skips the in-line lines that follow it.
    int end = host + 1;
    while (end < IncludedFields->count() && isInLine(IncludedFields->item(end)))
        ++end;
    return end;
}

void FieldLists::selectFirstLines()
{
    // -1 clears the selection of an empty list.
    AllFields->setCurrentRow(AllFields->count() > 0 ? 0 : -1);
    selectIncluded(IncludedFields->count() > 0 ? 0 : -1);
}

void FieldLists::selectIncluded(int row)
{
    IncludedFields->setCurrentRow(row);
    updateButtons();
}

void FieldLists::selectNextSource()
{
    // Moves to the next field so repeated clicks include fields in order; the last field stays
    // selected.
    if (AllFields->currentRow() + 1 < AllFields->count())
        AllFields->setCurrentRow(AllFields->currentRow() + 1);
}

void FieldLists::updateButtons()
{
    const bool anySource = AllFields->count() > 0;
    const bool included = anyIncluded();
    IncludeButton->setEnabled(anySource);
    IncludeAllButton->setEnabled(anySource);
    for (QPushButton* button :
         {ExcludeButton, ExcludeAllButton, MoveUpButton, MoveDownButton, IncludeInLineButton})
        button->setEnabled(included);
    const QListWidgetItem* line = IncludedFields->currentItem();
    // In-line is refused when the field to add is a memo or picture, or when the selected line is
    // a host that is one.
    if (included &&
        (isMemoOrPicture(selectedSourceField()) || (!isInLine(line) && isMemoOrPicture(fieldOfLine(line)))))
        IncludeInLineButton->setEnabled(false);
    emit changed();
}

void FieldLists::include()
{
    const ReportField* field = selectedSourceField();
    if (!field)
        return;
    const int selected = IncludedFields->currentRow();
    // A new host goes after the selected line's whole group, so it never splits a host from its
    // in-line lines; with nothing selected it goes last.
    const int at = selected < 0 ? IncludedFields->count() : groupEnd(selected);
    IncludedFields->insertItem(at, makeLine(field->fieldIndex, false, widthOf(*field)));
    selectNextSource();
    selectIncluded(at);
}

void FieldLists::includeInLine()
{
    const ReportField* field = selectedSourceField();
    const int selected = IncludedFields->currentRow();
    // Memos and pictures never share a line, and the first line never is in-line.
    if (!field || selected < 0 || isMemoOrPicture(field) ||
        isMemoOrPicture(fieldOfLine(IncludedFields->item(selected))))
        return;
    // The in-line line goes right after the selected line, inside its group.
    IncludedFields->insertItem(selected + 1, makeLine(field->fieldIndex, true, 0));
    selectNextSource();
    selectIncluded(selected + 1);
}

void FieldLists::includeAll()
{
    // The included lines are replaced by all fields in order, each a host with its default width.
    IncludedFields->clear();
    for (const ReportField& field : m_fields.all())
        IncludedFields->addItem(makeLine(field.fieldIndex, false, widthOf(field)));
    selectIncluded(IncludedFields->count() > 0 ? 0 : -1);
}

void FieldLists::exclude()
{
    const int row = IncludedFields->currentRow();
    if (row < 0)
        return;
    // An in-line line goes alone; a host takes its in-line lines with it.
    const int end = isInLine(IncludedFields->item(row)) ? row + 1 : groupEnd(row);
    // Taken from the end back, so the rows still to take keep their indices.
    for (int i = end - 1; i >= row; --i)
        delete IncludedFields->takeItem(i);
    // The selection stays at the same row, or the new last row; an empty list gives -1.
    selectIncluded(std::min(row, IncludedFields->count() - 1));
}

void FieldLists::excludeAll()
{
    IncludedFields->clear();
    updateButtons();
}

void FieldLists::moveRows(int from, int count, int to)
{
    QList<QListWidgetItem*> taken;
    // Taking at the same index each time removes count consecutive rows, since each take moves the
    // next row up; to is counted in the list without them.
    for (int i = 0; i < count; ++i)
        taken.append(IncludedFields->takeItem(from));
    for (int i = 0; i < count; ++i)
        IncludedFields->insertItem(to + i, taken.at(i));
}

void FieldLists::moveUp()
{
    const int row = IncludedFields->currentRow();
    if (row <= 0)
        return;
    if (isInLine(IncludedFields->item(row))) {
        // Only past a neighbour of its own group, never past its host.
        if (isInLine(IncludedFields->item(row - 1))) {
            moveRows(row, 1, row - 1);
            selectIncluded(row - 1);
        }
        return;
    }
    // Walks back over in-line lines to the host of the group above, and the whole group of row
    // moves in front of it; e.g. A, +a, B with B selected becomes B, A, +a.
    int previousHost = row - 1;
    while (previousHost > 0 && isInLine(IncludedFields->item(previousHost)))
        --previousHost;
    moveRows(row, groupEnd(row) - row, previousHost);
    selectIncluded(previousHost);
}

void FieldLists::moveDown()
{
    const int row = IncludedFields->currentRow();
    if (row < 0)
        return;
    if (isInLine(IncludedFields->item(row))) {
        // An in-line line only swaps with an in-line neighbour below it, so it stays in its group.
        if (row + 1 < IncludedFields->count() && isInLine(IncludedFields->item(row + 1))) {
            moveRows(row, 1, row + 1);
            selectIncluded(row + 1);
        }
        return;
    }
    const int end = groupEnd(row);
    // The last group cannot move down.
    if (end >= IncludedFields->count())
        return;
    const int nextEnd = groupEnd(end);
    // Moving the next group in front of this one moves this one down; e.g. A, B, +b with A
    // selected becomes B, +b, A, and A, now at 0 + 2, stays selected.
    moveRows(end, nextEnd - end, row);
    selectIncluded(row + nextEnd - end);
}

} // namespace printing
