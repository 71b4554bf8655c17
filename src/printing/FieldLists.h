#pragma once

#include <functional>
#include <QGroupBox>

class QGridLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace printing {

class ReportFields;
struct ReportField;

// "Data Fields:" of the print dialogs: every caption in "All Fields:", the lines to print in "Included
// Fields:", and the buttons that include, exclude and move them. A line is a caption; a line that shares
// the line before it (in-line) is "+ " and the caption. Memos and pictures never share a line. Each line
// carries a width (Qt::UserRole): what defaultWidth gives a field included on a line of its own, 0 for
// in-line lines.
class FieldLists : public QGroupBox
{
    Q_OBJECT
public:
    static inline const QString InLinePrefix = QStringLiteral("+ ");

    FieldLists(const ReportFields& fields, const QString& includedHint, QWidget* parent);

    // The width a newly included field gets; without it every line has 0.
    std::function<int(const ReportField&)> defaultWidth;

    // --- What the buttons do ---
    void include();
    void includeInLine();
    void includeAll();
    void exclude();
    void excludeAll();
    void moveUp();
    void moveDown();

    // --- Lines ---
    void clearLines();
    void addLine(int fieldIndex, bool inLine, int width = 0);
    static bool isInLine(const QListWidgetItem* line);
    // The field of a line: the first caption equal to it, letter case aside; nullptr when none is.
    const ReportField* fieldOfLine(const QListWidgetItem* line) const;
    bool anyIncluded() const;
    // The first line of both lists, as a dialog shows them when it opens.
    void selectFirstLines();
    void selectIncluded(int row);
    void updateButtons();

    // Where a dialog adds controls of its own below the lists.
    QGridLayout* grid() const { return m_grid; }

    QListWidget* AllFields = nullptr;
    QListWidget* IncludedFields = nullptr;
    QPushButton* IncludeButton = nullptr;
    QPushButton* IncludeInLineButton = nullptr;
    QPushButton* IncludeAllButton = nullptr;
    QPushButton* ExcludeButton = nullptr;
    QPushButton* ExcludeAllButton = nullptr;
    QPushButton* MoveUpButton = nullptr;
    QPushButton* MoveDownButton = nullptr;

signals:
    // The lines or the selection changed: the dialog's own buttons follow.
    void changed();

private:
    QListWidgetItem* makeLine(int fieldIndex, bool inLine, int width) const;
    const ReportField* selectedSourceField() const;
    static bool isMemoOrPicture(const ReportField* field);
    int widthOf(const ReportField& field) const;
    // One past the host's last in-line line.
    int groupEnd(int host) const;
    void moveRows(int from, int count, int to);
    void selectNextSource();

    const ReportFields& m_fields;
    QGridLayout* m_grid = nullptr;
};

} // namespace printing
