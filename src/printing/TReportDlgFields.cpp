// The "Print Report" dialog's field lists: including, excluding and moving fields, and their widths.
#include "ReportFields.h"
#include "ReportUnits.h"
#include "TReportDlg.h"

#include <cmath>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace printing {

namespace {

const QString inLinePrefix = QStringLiteral("+ ");

} // namespace

QListWidgetItem* TReportDlg::makeLine(int fieldIndex, bool inLine, int width)
{
    const QString caption = m_fields.captions().value(fieldIndex);
    auto* line = new QListWidgetItem(inLine ? inLinePrefix + caption : caption);
    line->setData(Qt::UserRole, inLine ? 0 : width);
    return line;
}

bool TReportDlg::isInLine(const QListWidgetItem* line) const
{
    return line && line->text().startsWith(QLatin1Char('+'));
}

// The field of a line: the first caption equal to it, letter case aside.
const ReportField* TReportDlg::fieldOfLine(const QListWidgetItem* line) const
{
    if (!line)
        return nullptr;
    QString caption = line->text();
    if (caption.startsWith(inLinePrefix))
        caption.remove(0, inLinePrefix.size());
    const QStringList& captions = m_fields.captions();
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).compare(caption, Qt::CaseInsensitive) == 0)
            return m_fields.field(i);
    }
    return nullptr;
}

const ReportField* TReportDlg::selectedSourceField() const
{
    return AllFields->currentRow() >= 0 ? m_fields.field(AllFields->currentRow()) : nullptr;
}

bool TReportDlg::isMemoOrPicture(const ReportField* field) const
{
    return field && (field->kind == FieldKind::Memo || field->kind == FieldKind::Picture);
}

int TReportDlg::defaultWidth(const ReportField& field) const
{
    return DefaultEntryWidth(field.kind, field.floating, UnitsGroup->checkedId() == 1);
}

// One past the host's last in-line line.
int TReportDlg::groupEnd(int host) const
{
    int end = host + 1;
    while (end < IncludedFields->count() && isInLine(IncludedFields->item(end)))
        ++end;
    return end;
}

void TReportDlg::selectIncluded(int row)
{
    IncludedFields->setCurrentRow(row);
    updateButtons();
    showWidth();
}

void TReportDlg::updateButtons()
{
    const bool anySource = AllFields->count() > 0;
    const bool anyIncluded = IncludedFields->count() > 0;
    IncludeButton->setEnabled(anySource);
    IncludeAllButton->setEnabled(anySource);
    for (QPushButton* button : {ExcludeButton, ExcludeAllButton, PrintButton, PreviewButton, PdfButton,
                                SaveButton, MoveUpButton, MoveDownButton, IncludeInLineButton})
        button->setEnabled(anyIncluded);
    const QListWidgetItem* line = IncludedFields->currentItem();
    if (anyIncluded &&
        (isMemoOrPicture(selectedSourceField()) || (!isInLine(line) && isMemoOrPicture(fieldOfLine(line)))))
        IncludeInLineButton->setEnabled(false);
}

void TReportDlg::include()
{
    const ReportField* field = selectedSourceField();
    if (!field)
        return;
    const int selected = IncludedFields->currentRow();
    const int at = selected < 0 ? IncludedFields->count() : groupEnd(selected);
    IncludedFields->insertItem(at, makeLine(field->fieldIndex, false, defaultWidth(*field)));
    if (AllFields->currentRow() + 1 < AllFields->count())
        AllFields->setCurrentRow(AllFields->currentRow() + 1);
    selectIncluded(at);
}

void TReportDlg::includeInLine()
{
    const ReportField* field = selectedSourceField();
    const int selected = IncludedFields->currentRow();
    // Memos and pictures never share a line, and the first line never is in-line.
    if (!field || selected < 0 || isMemoOrPicture(field) ||
        isMemoOrPicture(fieldOfLine(IncludedFields->item(selected))))
        return;
    IncludedFields->insertItem(selected + 1, makeLine(field->fieldIndex, true, 0));
    if (AllFields->currentRow() + 1 < AllFields->count())
        AllFields->setCurrentRow(AllFields->currentRow() + 1);
    selectIncluded(selected + 1);
}

void TReportDlg::includeAll()
{
    IncludedFields->clear();
    for (const ReportField& field : m_fields.all())
        IncludedFields->addItem(makeLine(field.fieldIndex, false, defaultWidth(field)));
    selectIncluded(IncludedFields->count() > 0 ? 0 : -1);
}

void TReportDlg::exclude()
{
    const int row = IncludedFields->currentRow();
    if (row < 0)
        return;
    const int end = isInLine(IncludedFields->item(row)) ? row + 1 : groupEnd(row);
    for (int i = end - 1; i >= row; --i)
        delete IncludedFields->takeItem(i);
    selectIncluded(std::min(row, IncludedFields->count() - 1));
}

void TReportDlg::excludeAll()
{
    IncludedFields->clear();
    WidthEdit->clear();
    updateButtons();
}

void TReportDlg::moveRows(int from, int count, int to)
{
    QList<QListWidgetItem*> taken;
    for (int i = 0; i < count; ++i)
        taken.append(IncludedFields->takeItem(from));
    for (int i = 0; i < count; ++i)
        IncludedFields->insertItem(to + i, taken.at(i));
}

void TReportDlg::moveUp()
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
    int previousHost = row - 1;
    while (previousHost > 0 && isInLine(IncludedFields->item(previousHost)))
        --previousHost;
    moveRows(row, groupEnd(row) - row, previousHost);
    selectIncluded(previousHost);
}

void TReportDlg::moveDown()
{
    const int row = IncludedFields->currentRow();
    if (row < 0)
        return;
    if (isInLine(IncludedFields->item(row))) {
        if (row + 1 < IncludedFields->count() && isInLine(IncludedFields->item(row + 1))) {
            moveRows(row, 1, row + 1);
            selectIncluded(row + 1);
        }
        return;
    }
    const int end = groupEnd(row);
    if (end >= IncludedFields->count())
        return;
    const int nextEnd = groupEnd(end);
    moveRows(end, nextEnd - end, row);
    selectIncluded(row + nextEnd - end);
}

void TReportDlg::showWidth()
{
    if (m_guard)
        return;
    const QListWidgetItem* line = IncludedFields->currentItem();
    const bool shown = LayoutGroup->checkedId() != 1 && line && !isInLine(line);
    WidthLabel->setVisible(shown);
    WidthEdit->setVisible(shown);
    if (shown)
        WidthEdit->setText(GeneralNumberText(line->data(Qt::UserRole).toInt() / 100.0));
}

void TReportDlg::widthEdited(const QString& text)
{
    QListWidgetItem* line = IncludedFields->currentItem();
    if (!line || isInLine(line))
        return;
    // Hundredths are the finest a width keeps.
    const qsizetype separator = text.indexOf(DecimalSeparator());
    if (separator >= 0 && text.size() - separator - 1 > 2) {
        const int cursor = WidthEdit->cursorPosition();
        WidthEdit->setText(text.left(separator + 3));
        WidthEdit->setCursorPosition(std::min<int>(cursor, static_cast<int>(separator) + 3));
    }
    const double width = ParseNumberText(WidthEdit->text()) * 100;
    line->setData(Qt::UserRole, width < 65535 ? static_cast<int>(std::lround(width)) : 0);
}

} // namespace printing
