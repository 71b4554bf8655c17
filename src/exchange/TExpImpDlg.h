#pragma once

#include "TextLayout.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Export Options" / "Import Options": the fields of a text file in their order, what separates and what
// encloses them, and the file's encoding. For comma-separated values the separator and delimiter are fixed,
// and an import takes its fields from the file's first line.
class TExpImpDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int exportHelpContext = 26;
    static constexpr int importHelpContext = 25;

    // The fields a text file can carry: their captions and columns, in field order.
    TExpImpDlg(const QString& caption, const QStringList& captions, const QList<int>& columns, bool csv,
               QWidget* parent = nullptr);

    // Shows a layout: its fields included, its separator, delimiter and encoding chosen.
    void showLayout(const exchange::TextLayout& layout);
    // What the dialog shows now; a separator or delimiter "Other:" with an empty box is none.
    exchange::TextLayout layout() const;

    QListWidget* AllFields;
    QListWidget* IncludedFields;
    QPushButton* IncludeButton;
    QPushButton* IncludeAllButton;
    QPushButton* ExcludeButton;
    QPushButton* ExcludeAllButton;
    QPushButton* MoveUpButton;
    QPushButton* MoveDownButton;
    QGroupBox* SeparatorGroup;
    QRadioButton* TabsButton;
    QRadioButton* CommasButton;
    QRadioButton* OtherSeparatorButton;
    QLineEdit* SeparatorEdit;
    QGroupBox* DelimiterGroup;
    QRadioButton* NothingButton;
    QRadioButton* QuotesButton;
    QRadioButton* OtherDelimiterButton;
    QLineEdit* DelimiterEdit;
    QRadioButton* Windows1252Button;
    QRadioButton* Utf8Button;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

private:
    void includeSelected();
    void includeAll();
    void excludeSelected();
    void excludeAll();
    void move(int step);
    void refreshButtons();

    QList<int> m_columns;
    bool m_csv;
};
