// The "Print Report" dialog's field lists: the lines' column widths, and the buttons that follow them.
#include "FieldLists.h"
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

// Each button handler here passes straight through to Lists.
void TReportDlg::include()
{
    Lists->include();
}

void TReportDlg::includeInLine()
{
    Lists->includeInLine();
}

void TReportDlg::includeAll()
{
    Lists->includeAll();
}

void TReportDlg::exclude()
{
    Lists->exclude();
}

void TReportDlg::excludeAll()
{
    Lists->excludeAll();
    // Once no lines are included, the width shown last would stay in the editor, so it is emptied.
    WidthEdit->clear();
}

void TReportDlg::moveUp()
{
    Lists->moveUp();
}

void TReportDlg::moveDown()
{
    Lists->moveDown();
}

int TReportDlg::defaultWidth(const ReportField& field) const
{
    // The result depends on the field's kind, whether it is floating, and the current units, so a
    // new line follows the unit choice in force when it is added.
    return DefaultEntryWidth(field.kind, field.floating, centimetres());
}

void TReportDlg::showWidth()
{
    // While showDefinition is filling the controls, m_guard skips this; definitionShown calls it
    // again afterwards.
    if (m_guard)
        return;
    const QListWidgetItem* line = IncludedFields->currentItem();
    // Widths apply only to the column layout (layout id 1 is rows) and only to lines that are not
    // in-line.
    const bool shown = LayoutGroup->checkedId() != 1 && line && !FieldLists::isInLine(line);
    WidthLabel->setVisible(shown);
    WidthEdit->setVisible(shown);
    if (shown)
        WidthEdit->setText(GeneralNumberText(line->data(Qt::UserRole).toInt() / 100.0));
}

void TReportDlg::widthEdited(const QString& text)
{
    QListWidgetItem* line = IncludedFields->currentItem();
    if (!line || FieldLists::isInLine(line))
        return;
    // Hundredths are the finest a width keeps.
    const qsizetype separator = text.indexOf(DecimalSeparator());
    // For example, "2.345" has its separator at index 1 and three digits after it, so it is cut to
    // "2.34". The cursor is kept no further right than the cut end.
    if (separator >= 0 && text.size() - separator - 1 > 2) {
        const int cursor = WidthEdit->cursorPosition();
        WidthEdit->setText(text.left(separator + 3));
        WidthEdit->setCursorPosition(std::min<int>(cursor, static_cast<int>(separator) + 3));
    }
    const double width = ParseNumberText(WidthEdit->text()) * 100;
    // For example, "1.5" stores 150. A width of 655.35 units or more is stored as 0.
    line->setData(Qt::UserRole, width < 65535 ? static_cast<int>(std::lround(width)) : 0);
}

} // namespace printing
